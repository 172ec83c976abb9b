#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// An action on one element, which is its data context unless the document names another.
class ElementAction : public Action {
    OBJECT(ElementAction, Action)

public:
    static const Property<Weak<Element>> TargetElementProperty;

    Ptr<Element> GetTargetElement() const { return Get(TargetElementProperty); }
    void SetTargetElement(Ptr<Element> value) { Set(TargetElementProperty, value); }

protected:
    void OnLoad() override;
};

/// Switches an element to a state of any of its groups.
class GotoState : public ElementAction {
    OBJECT(GotoState, ElementAction)

public:
    static const Property<std::string> StateIdProperty;

    std::string GetStateId() const { return Get(StateIdProperty); }
    void SetStateId(const std::string& value) { Set(StateIdProperty, value); }

protected:
    void DoInvoke() override;
};

/// Blows an element up. Its view reads from this action how.
class ExplodeAction : public ElementAction {
    OBJECT(ExplodeAction, ElementAction)

public:
    static const Property<float> ForceProperty;
    static const Property<float> RadiusProperty;
    static const Property<float> UpwardsModifierProperty;
    static const Property<std::string> SourceIdProperty;

    float GetForce() const { return Get(ForceProperty); }
    void SetForce(float value) { Set(ForceProperty, value); }
    float GetRadius() const { return Get(RadiusProperty); }
    void SetRadius(float value) { Set(RadiusProperty, value); }
    float GetUpwardsModifier() const { return Get(UpwardsModifierProperty); }
    void SetUpwardsModifier(float value) { Set(UpwardsModifierProperty, value); }
    std::string GetSourceId() const { return Get(SourceIdProperty); }
    void SetSourceId(const std::string& value) { Set(SourceIdProperty, value); }

protected:
    void DoInvoke() override;
};

/// Takes an element out of the simulation.
class DestroyItem : public ElementAction {
    PLAIN_OBJECT(DestroyItem, ElementAction)

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
