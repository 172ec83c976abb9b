/*
 * Stands in for a real hand in tests: what a hand view asks for is turned into short strings in
 * Requests, in the order of the calls. The actions that go through Note are logged first and then
 * answered by running their callbacks before the call returns, so a test needs no frames to pass
 * and a callback that asks for something more adds its entry after the one that caused it. The
 * getters give back what the setters stored, or a fixed answer that describes an idle, empty hand.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/PlayerView.h"

namespace Testing {

using Kelvo::GameObject;
using Kelvo::Vector3;
using Zemra::Zarar::Model::HandType;
namespace Interfaces = Zemra::Zarar::Interfaces;
namespace Views = Zemra::Zarar::Views;

/// Notes each request that a hand view passes on, and answers at once, as a hand that has already got there.
class RecordingHandController : public Kelvo::Component, public virtual Interfaces::IHandController {
    PLAIN_OBJECT(RecordingHandController, Kelvo::Component)

public:
    std::vector<std::string> Requests;
    // Set by PourContent alone, because the entry in Requests names only the object poured into.
    // Being weak, it does not keep that hand alive.
    Weak<Interfaces::IHandController> LastTargetHand;

    bool IsTriggerPressed() const override { return false; }
    bool IsTriggerUnpressed() const override { return false; }
    void SetIsTriggerUnpressed(bool) override {}
    Ptr<Views::HandView> GetHandView() const override { return _handView; }
    void SetHandView(Ptr<Views::HandView> view) override { _handView = view; }
    Ptr<Views::PlayerView> GetPlayerView() const override { return _playerView; }
    void SetPlayerView(Ptr<Views::PlayerView> view) override { _playerView = view; }
    Ptr<Kelvo::Collider> GetPointerFingerCollider() const override { return nullptr; }
    bool IsHoldingObject() const override { return false; }
    Ptr<GameObject> GetHoldingObject() const override { return nullptr; }
    void SetHoldingObject(Ptr<GameObject>) override {}
    GameObject& GetSceneObject() const override { return GetGameObject(); }
    Ptr<Kelvo::Transform> GetOrigin() const override { return _origin; }
    void SetOrigin(Ptr<Kelvo::Transform> origin) override { _origin = origin; }

    void DropObject(Ptr<GameObject> target, bool isTrashing, const Callback& onDropped,
                    const Callback& onDone) override {
        Note("Drop", target, onDropped, onDone);
    }
    void PickupObject(Ptr<GameObject> target, const Callback& onPickup, const Callback& onDone) override {
        Note("PickUp", target, onPickup, onDone);
    }
    void ReverseHand(const Callback& onReversed) override { Note("Reverse", nullptr, nullptr, onReversed); }
    void PourContent(Ptr<GameObject> target, Ptr<IHandController> targetHand, const Callback& onPoured,
                     const Callback& onDone) override {
        LastTargetHand = targetHand;
        Note("Pour", target, onPoured, onDone);
    }
    void PrepareToPourContent(Ptr<GameObject> target, const Callback& onReady, const Callback& onDone) override {
        Note("PrepareToPour", target, onReady, onDone);
    }
    // The state comes before the object's name: state "Grab" on an object "Jug" is noted as
    // "MoveTo Grab Jug". The float argument leaves no trace.
    void MoveToObject(Ptr<GameObject> target, const std::string& state, float, const Callback& onDone) override {
        Note("MoveTo " + state, target, nullptr, onDone);
    }
    void SetHandAs(Views::HandSide, HandType) override {}
    void AnimateHandStreaking(Ptr<GameObject> element, Vector3) override { Note("Streak", element, nullptr, nullptr); }
    void CancelHandAnimation(const Callback& onFinish) override { Note("Cancel", nullptr, nullptr, onFinish); }
    void SetGestureVariant(const std::string& variant, bool, Ptr<GameObject>, float, const Callback&) override {
        Requests.push_back("Gesture " + variant);
    }

private:
    // Contact is reported before the end, as a caller may rely on that order. Either callback may
    // be empty and is then skipped; a null target leaves just the action, so "Drop" instead of
    // "Drop Bench".
    void Note(const std::string& what, Ptr<GameObject> target, const Callback& atContact, const Callback& atEnd) {
        Requests.push_back(what + (target ? " " + target->GetName() : ""));
        if (atContact) {
            atContact();
        }
        if (atEnd) {
            atEnd();
        }
    }

    // These three are weak, so the recorder never prolongs the life of the views or the origin
    // handed to it.
    Weak<Views::HandView> _handView;
    Weak<Views::PlayerView> _playerView;
    Weak<Kelvo::Transform> _origin;
};

} // namespace Testing
