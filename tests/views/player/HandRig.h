#pragma once

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/hands/SixenseHandController.h"

namespace Testing {

/// A lab with two hands and a hand rig for each, as the artists build it: the model "Hand", the grabbing area
/// "PickupCollider", the finger tip "JNT_PointerTip" and the holding point "Container", with an animator whose
/// grips and the state "Press" (0.4 s) a hand can play.
class HandRigTest : public EngineFixture {
public:
    static constexpr float PressLength = 0.4f;
    static constexpr float PourLength = 0.6f;
    static constexpr double Frame = FixedStep;

protected:
    using GameObject = Kelvo::GameObject;
    using Vector3 = Kelvo::Vector3;
    using HandType = Zemra::Zarar::Model::HandType;

    HandRigTest() { AreHandsInstant = false; }

    /// `elements` are the lab's, `held` what the right hand holds, as XML.
    void StartLab(const std::string& elements = {}, const std::string& held = {}, const std::string& rest = {}) {
        StartScene(elements, rest + R"(<Player><Hands><Hand Id="RightHand" HandType="Primary">)" + held +
                                 R"(</Hand><Hand Id="LeftHand" HandType="Secondary"/></Hands></Player>)");
        HandsRoot = GameObject::Create("HandsRoot");
        Right = &AddHand("RightHand", {0.3f, -0.3f, 0.4f});
        Step();
    }

    SixenseHandController& AddHand(const std::string& id, Vector3 rest);
    /// A table top at `position` with a flask on it; the flask's grip is 0.1 above its base.
    GameObject& AddFlaskOnTable(Vector3 position, const std::string& name = "Flask");
    /// A container with an opening 0.2 above its base.
    GameObject& AddContainer(GameObject& parent, const std::string& name, Vector3 position);

    std::string CurrentState() const { return Right->GetAnimator()->GetCurrentStateInfo(0).Name; }
    std::string NextState() const { return Right->GetAnimator()->GetNextStateInfo(0).Name; }
    Vector3 HandPosition() const { return Right->GetTransform().GetPosition(); }
    Vector3 RestPosition() const { return HandsRoot->GetTransform().TransformPoint(Right->GetInitialPosition()); }

    /// Counts the callbacks of a request by name, with the time at which each came.
    Callback Note(const std::string& name) {
        return {Owner(), [this, name] { Heard.emplace_back(name, Elapsed); }};
    }
    void Run(double seconds) {
        for (auto steps = std::lround(seconds / FixedStep); steps > 0; --steps) {
            Step();
            Elapsed += FixedStep;
        }
    }
    std::optional<double> TimeOf(const std::string& name) const {
        for (const auto& [heard, time] : Heard) {
            if (heard == name) {
                return time;
            }
        }
        return std::nullopt;
    }

    /// Whether the hands have the state "Fist_Pour" (0.6 s), with which a fist pours by playing it.
    bool HasPourState = false;
    Weak<GameObject> HandsRoot;
    Ptr<SixenseHandController> Right;
    std::vector<std::pair<std::string, double>> Heard;
    double Elapsed = 0;
};

} // namespace Testing
