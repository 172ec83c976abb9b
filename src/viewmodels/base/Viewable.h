#pragma once

#include "viewmodels/base/EventArgs.h"
#include "viewmodels/base/IView.h"
#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::Model {
class ViewableModel;
}

namespace Zemra::Zarar::ViewModels {

/// A view model that has a view. Showing is separate from activation: an active one stays hidden until
/// something shows it. The view is made during `Init`, before a subclass has set itself up.
class Viewable : public Scopeable {
    OBJECT(Viewable, Scopeable)

public:
    using PointerEvent = SideEvent<Viewable&, Triggers::ClickEventArgs&>;

    static const Property<bool> IsVisibleProperty;
    /// It is visible, and so is every viewable above it.
    static const Property<bool> IsVisibleInHierarchyProperty;
    /// Saved with the game; every hide clears it.
    static const Property<bool> WasShownProperty;
    /// Between `Show` and `Hide`.
    static const Property<bool> IsShownProperty;
    /// What the view follows. A subclass may let it lag behind `IsShown`.
    static const Property<bool> IsShowingProperty;
    static const Property<std::vector<std::string>> TagsProperty;

    void Init(Model::ViewableModel& model, Ptr<IViewModel> parent);

    bool IsVisible() const { return Get(IsVisibleProperty); }
    void SetIsVisible(bool value) { Set(IsVisibleProperty, value); }
    bool IsVisibleInHierarchy() const { return Get(IsVisibleInHierarchyProperty); }
    bool WasShown() const { return Get(WasShownProperty); }
    void SetWasShown(bool value) { SetProtected(WasShownProperty, value); }
    bool IsShown() const { return Get(IsShownProperty); }
    void SetIsShown(bool value) { Set(IsShownProperty, value); }
    bool IsShowing() const { return Get(IsShowingProperty); }
    void SetIsShowing(bool value) { Set(IsShowingProperty, value); }
    std::vector<std::string> GetTags() const { return Get(TagsProperty); }
    void SetTags(const std::vector<std::string>& value) { Set(TagsProperty, value); }
    /// Whether `GetTags()` holds the tag, read where the tags lie.
    bool HasTag(std::string_view tag) const;

    /// Null when no view is registered for the class.
    Ptr<Views::IView> GetView() const { return _view; }
    void SetView(Ptr<Views::IView> view) { _view = view; }
    void EnsureViewInstantiated();

    void Show();
    virtual void Hide();
    void Deactivate() override;
    void ReleaseReferences() override;

    bool HasClickEvents() const {
        MakeTriggersThatWaitForAClick();
        return Click.HasHandlers();
    }
    void OnPreviewClick(Triggers::ClickEventArgs& args) { PreviewClick(*this, args); }
    void OnClick(Triggers::ClickEventArgs& args) {
        MakeTriggersThatWaitForAClick();
        Click(*this, args);
    }
    /// Follows `Click` after the handlers of the triggers that wait for it, as they would have followed it.
    void FollowClick(const PointerEvent::Handler& handler) {
        MakeTriggersThatWaitForAClick();
        Click += handler;
    }
    void OnMouseEnter(Triggers::ClickEventArgs& args) { MouseEnter(*this, args); }
    void OnMouseLeave(Triggers::ClickEventArgs& args) { MouseLeave(*this, args); }

    PointerEvent PreviewClick;
    PointerEvent Click;
    PointerEvent MouseEnter;
    PointerEvent MouseLeave;

protected:
    virtual void OnShow() { SetIsShowing(true); }
    virtual void OnHide() { SetIsShowing(false); }
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override;
    void UnregisterFromEngine() override;

private:
    void FollowVisibilityOf(Ptr<IViewModel> parent);
    void UpdateIsVisibleInHierarchy();
    void OnIsVisibleChanged();
    void ForgetWasShownWhenHidden(bool isShown);
    void OnTagsChanged(const std::vector<std::string>& oldTags, const std::vector<std::string>& newTags);

    Ref<Views::IView> _view;
    /// From the end of `Init`; the class's handler of `IsShown` asks this, so that no object needs a handler of its
    /// own.
    bool _isFollowingShowing = false;
};

} // namespace Zemra::Zarar::ViewModels
