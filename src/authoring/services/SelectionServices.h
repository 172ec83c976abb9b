#pragma once

#include "authoring/protocol/Service.h"

namespace Zemra::Zarar::ViewModels {
class Focusable;
class StateGroup;
class Viewable;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Components {
class ViewableInput;
}

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {
class ViewableInputFactory;
}

namespace Zemra::Zarar::Builder::Managers {

/// Puts the scene into the states that a selection needs: every group around the selection shows the state
/// that holds it, and the groups switched for the selection before go back to their default state.
class StateManager : public Object {
    PLAIN_OBJECT(StateManager, Object)

public:
    void Init() {}

    void UpdateStatesFor(Ptr<IViewModel> viewModel);

private:
    std::vector<Weak<ViewModels::StateGroup>> _affectedStateGroups;
};

} // namespace Zemra::Zarar::Builder::Managers

namespace Zemra::Zarar::Builder::Services {

/// The catalogue of every tag that the simulation uses: those of its viewables and those its placeholders
/// accept, in the order first met. A tag stays until the catalogue is refreshed.
class TagService : public Service {
    OBJECT(TagService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    void Refresh();
    const OrderedSet<std::string>& GetTags() const { return _tags; }
    void AddTags(const std::optional<std::vector<std::string>>& tags);

private:
    void CollectTags();
    void AddTagsOf(DependencyObject& value);
    void LookupOnItemAdd(const std::string& key, DependencyObject& value);
    void DependencyObjectGlobalPropertyChangedHandler(DependencyObject& sender,
                                                      const DependencyPropertyChangedEventArgs& change);

    OrderedSet<std::string> _tags;
    bool _isSubscribed = false;
};

/// Gives every selectable view model its viewable-input component as soon as its scene object exists, and
/// takes the components away when the builder stops.
class ViewableInputService : public Service {
    OBJECT(ViewableInputService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    /// Skips for good what is never selected: states, the player, 3D tooltips, what is treated as not
    /// persistent and whatever lies below the items.
    void AddViewableInputComponent(ViewModels::Viewable& viewable);
    Managers::ViewableInputCreation::ViewableInputFactory& GetFactory() const { return *_factory; }

    void ReleaseReferences() override;

private:
    void OnItemAddHandler(const std::string& key, DependencyObject& value);
    void OnItemRemovedHandler(const std::string& key, DependencyObject& value);
    void WaitForGameObject(ViewModels::Viewable& viewable);
    void OnElementShown(ViewModels::Element& element);
    void OnSceneStartsShowing(ViewModels::Scene& scene);
    void OnIsShownChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnGameObjectChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Ref<Managers::ViewableInputCreation::ViewableInputFactory> _factory;
    bool _isSubscribed = false;
};

/// Keeps the object the camera is focused on unclickable, so that clicks reach the objects inside it, and
/// makes it clickable again once the focus moves on.
class BuilderFocusService : public Service {
    OBJECT(BuilderFocusService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    bool IsClickable(ViewModels::Viewable& viewable) const;
    static bool IsChildOfFocusable(Ptr<ViewModels::Focusable> child, const ViewModels::Focusable& focusable);
    static bool IsTransparent(const ViewModels::Viewable& viewable);
    static Ptr<Components::ViewableInput> GetViewableInput(const ViewModels::Viewable& viewable);

private:
    void FocusedElementChangedHandler(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void Reevaluate(const Kit::Value& focusedObject);

    Weak<DependencyObject> _focusManager;
};

} // namespace Zemra::Zarar::Builder::Services
