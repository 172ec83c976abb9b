#pragma once

#include "model/values/Vector3.h"
#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Model {
class FocusableModel;
}

namespace Zemra::Zarar::ViewModels {

/// A viewable that the camera can focus and examine. The moves themselves belong to the engine's focus
/// manager, which raises the preview events; a handler cancels the move by setting `Handled`.
class Focusable : public Viewable {
    OBJECT(Focusable, Viewable)

public:
    using PreviewEvent = SideEvent<Ptr<Focusable>, Triggers::HandableEventArgs&>;

    /// How often the learner has focused it.
    static const Property<int> VisitProperty;
    static const Property<bool> IsFocusableProperty;
    static const Property<bool> KeepExamineOnInteractionProperty;
    /// Focusable or examinable.
    static const Property<bool> IsFocusableAdjustedProperty;
    static const Property<bool> IsExaminableProperty;
    static const Property<bool> IsFocusedProperty;
    /// The name of the scene object that presents it.
    static const Property<std::string> GameObjectIdProperty;
    static const Property<bool> IsFreeLookProperty;
    static const Property<bool> IsFreeLookInHierarchyProperty;
    static const Property<bool> IsPositionMarkerVisibleProperty;
    /// The camera's Euler angles when it last lost the focus; zero for none.
    static const Property<Model::Vector3> PlayerLookAtProperty;

    void Init(Model::FocusableModel& model, Ptr<IViewModel> parent);

    int GetVisit() const { return Get(VisitProperty); }
    void SetVisit(int value) { Set(VisitProperty, value); }
    bool IsFocusable() const { return Get(IsFocusableProperty); }
    void SetIsFocusable(bool value) { Set(IsFocusableProperty, value); }
    bool GetKeepExamineOnInteraction() const { return Get(KeepExamineOnInteractionProperty); }
    void SetKeepExamineOnInteraction(bool value) { Set(KeepExamineOnInteractionProperty, value); }
    bool IsFocusableAdjusted() const { return Get(IsFocusableAdjustedProperty); }
    bool IsExaminable() const { return Get(IsExaminableProperty); }
    void SetIsExaminable(bool value) { Set(IsExaminableProperty, value); }
    bool IsFocused() const { return Get(IsFocusedProperty); }
    void SetIsFocused(bool value) { Set(IsFocusedProperty, value); }
    std::string GetGameObjectId() const { return Get(GameObjectIdProperty); }
    void SetGameObjectId(const std::string& value) { Set(GameObjectIdProperty, value); }
    bool IsFreeLook() const { return Get(IsFreeLookProperty); }
    void SetIsFreeLook(bool value) { SetProtected(IsFreeLookProperty, value); }
    bool IsFreeLookInHierarchy() const { return Get(IsFreeLookInHierarchyProperty); }
    void SetIsFreeLookInHierarchy(bool value) { SetProtected(IsFreeLookInHierarchyProperty, value); }
    bool IsPositionMarkerVisible() const { return Get(IsPositionMarkerVisibleProperty); }
    void SetIsPositionMarkerVisible(bool value) { Set(IsPositionMarkerVisibleProperty, value); }
    Model::Vector3 GetPlayerLookAt() const { return Get(PlayerLookAtProperty); }
    void SetPlayerLookAt(Model::Vector3 value) { Set(PlayerLookAtProperty, value); }

    virtual void Focus(bool instant = false, const Callback& onTransitionCompleted = nullptr);

    /// The nearest element above it that is focusable or examinable.
    virtual Ptr<Focusable> GetFocusableParent() const;
    /// Only for the classes that have such children.
    virtual std::vector<Ptr<Focusable>> GetFocusableChildren() const;
    virtual bool IsParentOf(Ptr<Focusable> focusable) const;
    /// For null: whether it lies outside every scene.
    virtual bool IsChildOf(Ptr<Focusable> focusable) const;
    /// Whether it is above `child` with no surface in between.
    bool IsParentOnSurface(Ptr<Viewable> child) const;
    /// Also true for what the player holds.
    bool IsFocusableParentFocused() const;

    /// `defocusSender` is what is about to be focused.
    virtual void OnPreviewDefocus(Ptr<Focusable> defocusSender, Triggers::HandableEventArgs& args);
    virtual void OnPreviewFocus(Triggers::HandableEventArgs& args);
    virtual void OnPreviewInstantFocus(Triggers::HandableEventArgs& args);

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    SideEvent<Focusable&> Focused;
    SideEvent<Focusable&> Defocused;
    PreviewEvent PreviewFocus;
    PreviewEvent PreviewDefocus;
    PreviewEvent PreviewInstantFocus;
    /// As a resumed lab makes again a move to it that the save broke into, before the move begins: the click or the
    /// list that asked for it, and its vetoes, came before the save.
    Event<> FocusMoveTakenUp;

protected:
    void OnLoad() override;

private:
    void SetListedAsFocusable(bool isListed);
    void UpdateFocusability();
    void UpdateIsFreeLookInHierarchy();
    void UpdatePositionMarkerOfParent();
    void OnIsFocusableChanged(bool wasFocusable, bool isFocusable);
    void IsFocusedChangedHandler(bool wasFocused, bool isFocused);

    /// While active, it answers its focus; the class's handler asks this, so that no object needs a handler of its
    /// own.
    bool _isFollowingFocus = false;
};

} // namespace Zemra::Zarar::ViewModels
