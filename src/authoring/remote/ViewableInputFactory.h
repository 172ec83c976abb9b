#pragma once

#include "authoring/protocol/IBuilder.h"
#include "core/properties/DependencyObject.h"

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::ViewModels {
class Viewable;
}

namespace Zemra::Zarar::Builder::Components {
class ViewableInput;
}

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {

/// Puts a viewable-input component on the scene object of each selectable view model, keeps it while the view
/// model shows, and takes it away again. It knows every view model it served, also while the view model is
/// hidden and has no component.
class ViewableInputFactory : public Object {
    PLAIN_OBJECT(ViewableInputFactory, Object)

public:
    void Init(Interfaces::IBuilder& builder);

    /// False when the view model is of no kind that takes a component, or has no scene object yet.
    bool AddViewableInputComponent(ViewModels::Viewable& viewable);
    void RemoveViewableInputComponent(ViewModels::Viewable& viewable);
    void RemoveViewableInputComponents();

    bool IsKnown(const ViewModels::Viewable& viewable) const;
    Ptr<Components::ViewableInput> GetViewableInput(const ViewModels::Viewable& viewable) const;

    void ReleaseReferences() override;

private:
    Components::ViewableInput& CreateAndSetupViewableInput(Kelvo::GameObject& gameObject,
                                                           ViewModels::Viewable& viewable);
    void DestroyViewableInput(ViewModels::Viewable& viewable);
    void OnIsShowingChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnIsDestroyedChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnIsVisibleInHierarchyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Weak<Interfaces::IBuilder> _builder;
    OrderedMap<Ref<ViewModels::Viewable>, Weak<Components::ViewableInput>> _viewableInputs;
};

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation
