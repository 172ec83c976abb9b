/*
 * Decides whether an object may be dragged now and passes the start and end of a drag on to the
 * player. The allowed state is a stored result: it changes when UpdateDragEnabledState runs
 * CalculateDragEnabledState, not by itself when one of the inputs changes. Setting IsOnDragging
 * calls the change handler, which updates the player's items and the cursor, but just between
 * Activate and Deactivate.
 */
#include "viewmodels/base/Draggable.h"

#include "engine/IEngine.h"
#include "engine/managers/PopupManager.h"
#include "foundation/logging/DebugHelper.h"
#include "model/scene/ViewableModel.h"
#include "platform/input/Input.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::ViewModels {

using Model::Enums::NavigationModes;

const Property<bool> Draggable::IsDraggableProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> Draggable::IsDragEnabledProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Draggable::TargetHighlightProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> Draggable::DragModeThresholdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Vector3> Draggable::DragSpeedProperty{
    {.Default = Model::Vector3{1, 0, 1}, .Flags = Flag::EditorChangeable}};
const Property<bool> Draggable::DragLineOnProperty{{.Flags = Flag::EditorChangeable}};
const Property<float> Draggable::DragLineThicknessProperty{{.Default = 0.005f, .Flags = Flag::EditorChangeable}};
const Property<Model::Color> Draggable::DragLineColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable}};
// The callback belongs to the property and so runs for every Draggable; _isFollowingDragging
// filters out the inactive ones.
const Property<bool> Draggable::IsOnDraggingProperty{
    {.Flags = Flag::NonPersistent, .Changed = &Draggable::IsOnDraggingChangedHandler}};

void Draggable::Describe(TypeBuilder<Draggable>& type) {
    type.Property("IsDraggable", IsDraggableProperty)
        .Property("IsDragEnabled", IsDragEnabledProperty)
        .Property("TargetHighlight", TargetHighlightProperty)
        .Property("DragModeThreshold", DragModeThresholdProperty)
        .Property("DragSpeed", DragSpeedProperty)
        .Property("DragLineOn", DragLineOnProperty)
        .Property("DragLineThickness", DragLineThicknessProperty)
        .Property("DragLineColor", DragLineColorProperty)
        .Property("IsOnDragging", IsOnDraggingProperty);
}

void Draggable::Init(Model::DraggableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

bool Draggable::CalculateDragEnabledState() const {
    if (!IsDraggable() || !IsActive() || !IsVisibleInHierarchy()) {
        return false;
    }
    const NavigationModes mode = GetEngineRoot()->GetSetup()->GetNavigationMode();
    // The two modes test different things: in Walking an object that is itself focusable cannot be
    // dragged, while in Classic its focusable parent must hold the focus. Any other mode skips
    // both tests.
    if ((mode == NavigationModes::Walking && IsFocusableAdjusted()) ||
        (mode == NavigationModes::Classic && !IsFocusableParentFocused())) {
        return false;
    }
    // An object without a surface above it passes; one on a surface depends on that surface being
    // clickable.
    if (const Ptr<Surface> surface = GetParent<Surface>(); surface && !surface->IsClickable()) {
        return false;
    }
    return !GetEngineRoot()->GetPopupManager()->IsAnyFullScreenPopup();
}

void Draggable::Activate() {
    Super::Activate();
    _isFollowingDragging = true;
}

void Draggable::Deactivate() {
    // Cleared before the base class deactivates, so a change of IsOnDragging during that step no
    // longer reaches the player or the cursor.
    _isFollowingDragging = false;
    Super::Deactivate();
}

void Draggable::IsOnDraggingChangedHandler(bool wasDragging, bool isDragging) {
    if (!_isFollowingDragging) {
        return;
    }
    if (wasDragging == isDragging) {
        return;
    }
    // A failure is logged and does not reach whoever set the property. Steps done before it are
    // not rolled back.
    try {
        const Ptr<Player> player = GetEngineRoot()->GetPlayer();
        if (!isDragging) {
            // Must come before SetDraggingItem, which overwrites the item read here with null at
            // the end of a drag.
            player->SetLastDraggedItem(player->GetDraggingItem());
        }
        player->SetDraggingItem(isDragging ? this : nullptr);
        // The platform cursor and the player's own flag change together: hidden during a drag,
        // shown after it.
        Kelvo::Input::SetCursorVisible(!isDragging);
        player->SetIsCursorVisible(!isDragging);
    } catch (const std::exception& failure) {
        DebugHelper::LogHandlerError(LogCategory::Platform, "Draggable.IsOnDraggingChangedHandler", failure);
    }
}

} // namespace Zemra::Zarar::ViewModels
