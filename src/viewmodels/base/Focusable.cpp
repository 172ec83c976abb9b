/*
 * Tracks whether an object can take the focus, whether it has it, and how it relates to its
 * focusable ancestors. IsFocusable and IsExaminable feed IsFocusableAdjusted, which the search for
 * a focusable parent relies on, while the engine's shared list of focusables is kept by OnLoad,
 * OnIsFocusableChanged and Destroy. Focus requests go to the focus manager; when IsFocused changes
 * on an active object, the handler updates the parent's position marker and raises Focused or
 * Defocused.
 */
#include "viewmodels/base/Focusable.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/logging/DebugHelper.h"
#include "model/scene/ViewableModel.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::ViewModels {

const Property<int> Focusable::VisitProperty;
const Property<bool> Focusable::IsFocusableProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Focusable::OnIsFocusableChanged}};
const Property<bool> Focusable::KeepExamineOnInteractionProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> Focusable::IsFocusableAdjustedProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
// Feeds the adjusted state through UpdateFocusability, so examining can make an object focusable
// for a while although IsFocusable is false.
const Property<bool> Focusable::IsExaminableProperty{
    {.Flags = Flag::NonPersistent | Flag::Internal, .Changed = &Focusable::UpdateFocusability}};
const Property<bool> Focusable::IsFocusedProperty{
    {.Flags = Flag::NonPersistent, .Changed = &Focusable::IsFocusedChangedHandler}};
const Property<std::string> Focusable::GameObjectIdProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> Focusable::IsFreeLookProperty{{.Default = true,
                                                    .Flags = Flag::EditorChangeable | Flag::WriteProtected,
                                                    .Changed = &Focusable::UpdateIsFreeLookInHierarchy}};
const Property<bool> Focusable::IsFreeLookInHierarchyProperty{
    {.Default = true, .Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Focusable::IsPositionMarkerVisibleProperty{{.Flags = Flag::NonPersistent}};
const Property<Model::Vector3> Focusable::PlayerLookAtProperty{{.Flags = Flag::NonPersistent | Flag::Internal}};

void Focusable::Describe(TypeBuilder<Focusable>& type) {
    type.Property("Visit", VisitProperty)
        .Property("IsFocusable", IsFocusableProperty)
        .Property("KeepExamineOnInteraction", KeepExamineOnInteractionProperty)
        .Property("IsFocusableAdjusted", IsFocusableAdjustedProperty)
        .Property("IsExaminable", IsExaminableProperty)
        .Property("IsFocused", IsFocusedProperty)
        .Property("GameObjectId", GameObjectIdProperty)
        .Property("IsFreeLook", IsFreeLookProperty)
        .Property("IsFreeLookInHierarchy", IsFreeLookInHierarchyProperty)
        .Property("IsPositionMarkerVisible", IsPositionMarkerVisibleProperty)
        .Property("PlayerLookAt", PlayerLookAtProperty);
}

void Focusable::Init(Model::FocusableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void Focusable::Focus(bool instant, const Callback& onTransitionCompleted) {
    GetEngineRoot()->GetFocusManager()->Focus(*this, instant, onTransitionCompleted);
}

// Returns the nearest ancestor element that is focusable at the moment, skipping the others, or
// null if there is none. The answer can change as ancestors become examinable or stop being so.
Ptr<Focusable> Focusable::GetFocusableParent() const {
    Ptr<Element> ancestor = GetParentElement();
    while (ancestor && !ancestor->IsFocusableAdjusted()) {
        ancestor = ancestor->GetParentElement();
    }
    return ancestor;
}

// A type that may be passed to IsChildOf has to override this, since the base version throws.
std::vector<Ptr<Focusable>> Focusable::GetFocusableChildren() const {
    throw NotImplementedException("{0} has no focusable children.", RuntimeType().GetName());
}

bool Focusable::IsParentOf(Ptr<Focusable> focusable) const {
    // The walk starts at the parent, so an object is not its own parent, and null gives false.
    Ptr<Element> ancestor = focusable ? focusable->GetParentElement() : nullptr;
    while (ancestor && ancestor != this) {
        ancestor = ancestor->GetParentElement();
    }
    return static_cast<bool>(ancestor);
}

bool Focusable::IsChildOf(Ptr<Focusable> focusable) const {
    // Null stands for the level above the scenes: what has no scene above it counts as a child of
    // it.
    if (!focusable) {
        return !GetParent<Scene>();
    }
    return std::ranges::any_of(focusable->GetFocusableChildren(),
                               [this](Ptr<Focusable> child) { return child == this; });
}

// Looks for this object between the child and the nearest surface. With a child in panel A on
// surface S, A gives true; S gives false, because the walk stops at a surface before comparing it.
bool Focusable::IsParentOnSurface(Ptr<Viewable> child) const {
    Ptr<Focusable> ancestor = child ? child->GetParent<Focusable>() : nullptr;
    while (ancestor && !Is<Surface>(ancestor)) {
        if (ancestor == this) {
            return true;
        }
        ancestor = ancestor->GetParent<Focusable>();
    }
    return false;
}

bool Focusable::IsFocusableParentFocused() const {
    // With no focusable parent and nothing focused, both sides are null and the test passes.
    // Anything under the player passes whatever has the focus.
    return GetFocusableParent() == GetEngineRoot()->GetFocusManager()->GetFocusedObject() || GetParent<Player>();
}

void Focusable::OnPreviewDefocus(Ptr<Focusable> defocusSender, Triggers::HandableEventArgs& args) {
    PreviewDefocus(defocusSender, args);
}

void Focusable::OnPreviewFocus(Triggers::HandableEventArgs& args) {
    PreviewFocus(this, args);
}

void Focusable::OnPreviewInstantFocus(Triggers::HandableEventArgs& args) {
    PreviewInstantFocus(this, args);
}

void Focusable::Activate() {
    Super::Activate();
    // Set after the base class has activated, so a change of focus during that step raises no
    // event.
    _isFollowingFocus = true;
}

void Focusable::Deactivate() {
    // Cleared first, so losing the focus while the base class deactivates raises no Defocused
    // event and leaves the parent's marker alone.
    _isFollowingFocus = false;
    Super::Deactivate();
}

void Focusable::Destroy() {
    // Whether or not it is focusable now: one listed while examinable stays listed once that has passed.
    if (!IsActive()) {
        SetListedAsFocusable(false);
    }
    Super::Destroy();
}

void Focusable::OnLoad() {
    Super::OnLoad();
    UpdateIsFreeLookInHierarchy();
    // Uses the adjusted state, so an object that is merely examinable is listed too.
    if (IsFocusableAdjusted()) {
        SetListedAsFocusable(true);
    }
}

void Focusable::SetListedAsFocusable(bool isListed) {
    const auto focusables = GetEngineRoot()->GetFocusables();
    if (!isListed) {
        focusables->Remove(this);
    } else if (!focusables->Contains(this)) {
        focusables->Add(this);
    }
}

void Focusable::UpdateFocusability() {
    UpdateIsFreeLookInHierarchy();
    SetProtected(IsFocusableAdjustedProperty, IsFocusable() || IsExaminable());
}

// Free look needs the object's own flag together with either a player in free look or OVR mode.
// The player may still be null here, in which case OVR mode alone decides.
void Focusable::UpdateIsFreeLookInHierarchy() {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    const bool canLookAround = (player && player->IsFreeLook()) || GetEngineRoot()->GetSetup()->IsOVRMode();
    SetIsFreeLookInHierarchy(canLookAround && IsFreeLook());
}

void Focusable::UpdatePositionMarkerOfParent() {
    if (const Ptr<Focusable> parent = GetFocusableParent()) {
        const Ptr<Scene> scene = Cast<Scene>(parent);
        // A parent that is no scene can always have a marker; a scene must be initially focusable.
        const bool hasMarker = !scene || scene->IsInitiallyFocusable();
        // The marker belongs to the parent but follows this child's state: it shows while the
        // child is focused with free look and is not being examined.
        parent->SetIsPositionMarkerVisible(hasMarker && IsFocused() && IsFreeLookInHierarchy() && !IsExaminable());
    }
}

void Focusable::OnIsFocusableChanged(bool wasFocusable, bool isFocusable) {
    // The list and the adjusted state need work just on a real change, but the follower below runs
    // at every call.
    if (wasFocusable != isFocusable) {
        SetListedAsFocusable(isFocusable);
        UpdateFocusability();
    }
    RunFollowerInPlace(IsFocusableFollower);
}

void Focusable::IsFocusedChangedHandler(bool wasFocused, bool isFocused) {
    if (!_isFollowingFocus) {
        return;
    }
    try {
        UpdatePositionMarkerOfParent();
        if (isFocused && !wasFocused) {
            Focused(*this);
        } else if (wasFocused && !isFocused) {
            // Examining ends with the focus. It is reset before Defocused is raised, so listeners
            // already find the object no longer examinable.
            SetIsExaminable(false);
            Defocused(*this);
        }
    } catch (const std::exception& failure) {
        DebugHelper::LogHandlerError(LogCategory::Platform, "Focusable.IsFocusedChangedHandler", failure);
    }
}

} // namespace Zemra::Zarar::ViewModels
