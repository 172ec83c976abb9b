/*
 * Builds what the hand tests act on: a hand under HandsRoot with its colliders, holding point,
 * animator and view model, and containers for it to take. HandsRoot must exist before a hand is
 * added, and HasPourState is read while the hand is built, so a later change does not reach that
 * hand.
 */
#include "views/player/HandRig.h"

#include "platform/animation/AnimatorController.h"
#include "support/HandStates.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/scene/components/QuintorElement.h"

namespace Testing {

namespace {

using namespace Kelvo;

// The clip gets a length but no motion, so a state can last a known time.
Ref<AnimationClip> Still(float length) {
    const Ref<AnimationClip> clip = Make<AnimationClip>();
    clip->ExtendTo(length);
    return clip;
}

Ref<AnimatorController> HandStates(bool hasPourState) {
    const Ref<AnimatorController> controller = HandGripStates();
    // The states go into the first layer, the one that CurrentState and NextState read as layer 0.
    std::vector<AnimatorState>& states = controller->Layers.front().States;
    states.push_back({.Name = "Press", .Clip = Still(HandRigTest::PressLength), .SpeedParameter = "StateSpeed"});
    if (hasPourState) {
        states.push_back({.Name = "Fist_Pour", .Clip = Still(HandRigTest::PourLength), .SpeedParameter = "StateSpeed"});
    }
    return controller;
}

GameObject& Child(GameObject& parent, const std::string& name, Vector3 position) {
    GameObject& child = GameObject::Create(name, parent.GetTransform());
    child.GetTransform().SetLocalPosition(position);
    return child;
}

} // namespace

SixenseHandController& HandRigTest::AddHand(const std::string& id, Vector3 rest) {
    GameObject& hand = Child(*HandsRoot.Get(), id, rest);
    Child(hand, "Hand", Vector3::Zero);
    Child(hand, "PickupCollider", Vector3::Zero).AddComponent<BoxCollider>().SetTrigger(true);
    Child(hand, "JNT_PointerTip", {0, 0, 0.1f}).AddComponent<SphereCollider>();
    Child(hand, "Container", {0, 0, 0.05f});
    hand.AddComponent<Animator>().SetController(HandStates(HasPourState));
    // The id names both the object and its view model, so the scene must already hold a hand with
    // this id.
    hand.AddComponent<Zemra::Zarar::Helpers::Ploma::WexaRootContext>().SetContext(
        &Find<Zemra::Zarar::ViewModels::Hand>(id));
    return hand.AddComponent<SixenseHandController>();
}

GameObject& HandRigTest::AddFlaskOnTable(Vector3 position, const std::string& name) {
    GameObject& table = GameObject::Create("Table");
    table.GetTransform().SetPosition(position);
    // With no offset, a table at height 1 puts the grip at 1.1.
    return AddContainer(table, name, Vector3::Zero);
}

GameObject& HandRigTest::AddContainer(GameObject& parent, const std::string& name, Vector3 position) {
    GameObject& flask = Child(parent, name, position);
    flask.AddComponent<QuintorElement>().Type = QuintorElement::ElementTypes::Container;
    // Without a child of this name, GetObjectGrip logs an error and makes a dummy.
    Child(flask, "Grip", {0, 0.1f, 0});
    Child(flask, "Closure", {0, 0.2f, 0}).AddComponent<BoxCollider>().SetSize({0.05f, 0.01f, 0.05f});
    return flask;
}

} // namespace Testing
