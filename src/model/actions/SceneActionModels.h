#pragma once

#include "model/Enums.h"
#include "model/actions/ActionModel.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Model::Actions {

/// Switches an element to one of its states.
class GotoStateModel : public ElementActionModel {
    OBJECT(GotoStateModel, ElementActionModel)

public:
    OptionalText StateId;
};

/// An action on the items in placeholders.
class ItemOperationModel : public ElementActionModel {
    OBJECT(ItemOperationModel, ElementActionModel)

public:
    bool IncludeChildren = false;
};

/// Makes an item in the target placeholders.
class CreateItemModel : public ItemOperationModel {
    OBJECT(CreateItemModel, ItemOperationModel)

public:
    OptionalText ItemId;
    bool CanReplace = false;
    OptionalText NewId;
    OptionalText ReplaceFrom;
    Enums::ReplaceItemMode ReplaceMode = Enums::ReplaceItemMode::All;
};

/// Hides, deactivates and destroys an element.
class DestroyItemModel : public ElementActionModel {
    OBJECT(DestroyItemModel, ElementActionModel)
};

/// Destroys the items in the target placeholders.
class DestroyPlaceholderItemModel : public ItemOperationModel {
    OBJECT(DestroyPlaceholderItemModel, ItemOperationModel)

public:
    bool DestroyAll = false;
    OptionalText TargetTag;
};

/// Discards what the primary hand holds.
class DiscardItemInHandModel : public DestroyPlaceholderItemModel {
    OBJECT(DiscardItemInHandModel, DestroyPlaceholderItemModel)
};

/// Clears, adds, removes or sets the content of a container.
class ModifyContentModel : public ElementActionModel {
    OBJECT(ModifyContentModel, ElementActionModel)

public:
    Enums::ContentModifyMode Mode = Enums::ContentModifyMode::Undefined;
    OptionalText Amount = "";
    OptionalText Type;
};

/// Copies the contents of one container into another.
class CopyContentModel : public ActionModel {
    OBJECT(CopyContentModel, ActionModel)

public:
    OptionalText From;
    OptionalText To;
    Enums::ContentCopyMode Mode = Enums::ContentCopyMode::Replace;
    float Amount = 0;
};

/// Blows an element up.
class ExplodeModel : public ElementActionModel {
    OBJECT(ExplodeModel, ElementActionModel)

public:
    float Force = 100;
    float Radius = 2;
    float UpwardsModifier = 0;
    OptionalText SourceId = "Explosion_Chemical";
};

/// Switches to a scene.
class ShowSceneModel : public AsyncActionModel {
    OBJECT(ShowSceneModel, AsyncActionModel)

public:
    OptionalText SceneId;
    OptionalText FocusedElementId;
};

/// Shows an exploration scene.
class ShowExplorationSceneModel : public AsyncActionModel {
    OBJECT(ShowExplorationSceneModel, AsyncActionModel)

public:
    OptionalText SceneId;
};

/// Returns from an exploration scene.
class HideExplorationSceneModel : public AsyncActionModel {
    OBJECT(HideExplorationSceneModel, AsyncActionModel)
};

/// Moves the learner's focus, or a character, to an element or a position.
class MoveToModel : public AsyncActionModel {
    OBJECT(MoveToModel, AsyncActionModel)

public:
    /// The script pauses until the move has ended.
    bool Wait = true;
    bool Instantly = false;
    Vector2 Position = Vector2::Infinity();
    OptionalText Element = "";
    OptionalText TargetCharacter;
    /// The learner's view is on its way, and the list waits for it to arrive.
    bool IsMoving = false;
};

/// Moves to the element that holds the focused one.
class ZoomOutModel : public MoveToModel {
    OBJECT(ZoomOutModel, MoveToModel)
};

/// Moves the clicking hand to an element.
class AnimateHandToModel : public ElementWaitActionModel {
    OBJECT(AnimateHandToModel, ElementWaitActionModel)

public:
    bool IsReverse = false;
    OptionalText AnimatorState;
    bool IsWaitUntilComplete = true;
    float Repeat = 1;
};

/// Cancels the animation of a hand.
class CancelHandAnimationModel : public AsyncActionModel {
    OBJECT(CancelHandAnimationModel, AsyncActionModel)

public:
    HandType Hand = HandType::Primary;
};

} // namespace Zemra::Zarar::Model::Actions
