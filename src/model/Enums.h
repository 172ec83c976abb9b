/*
 * Gives the models one shared vocabulary of closed choices, from server calls and input modes to
 * scripts, media, GUI widgets and chemistry. `ENUM` declares a type that holds one choice, `FLAGS`
 * one whose members can be combined. Names such as `None`, `Default` and `Drop` recur across
 * types, so code qualifies them, as `EngineModel` does with `Enums::Notification::None`.
 */
#pragma once

#include "foundation/Exceptions.h"
#include "kit/Kit.h"

/// Documents hold these by member name, so a name is part of the file format.
namespace Zemra::Zarar::Model::Enums {

// Settings and the server.
ENUM(AnalyticsLevel, None, Minimum, Normal, Verbose);
ENUM(Api, Unknown, GameProgress, DeviceInfo, QuizStatistic, SaveGame, SaveEngine, TranslationService, PlayerStartEnd,
     Wiki, QuizBlock, SaveQuizBlock, LearningGoalQuizBlock, Login, Tts, Help, Event, Authentication, RefreshToken,
     SettingsXml, Version, PlayHistoryDownload, PlayHistorySave);
// Numbering starts at 1, so a zeroed value names no mode. These are not bits: 3 is `ZSpace`, not
// the first two together.
ENUM(CameraModes, Standard = 1, OculusRift = 2, ZSpace = 3);
// Each value is a single bit, so a sum tells which modes are in it: 5 can only be `Pointing` and
// `Classic`.
ENUM(NavigationModes, Pointing = 1, Walking = 2, Classic = 4);
ENUM(GraphicsLevel, Lowest, Low, Medium, High, Highest);
ENUM(HandednessEnum, Right, Left);

// Elements and scenes.
ENUM(Behaviour, Normal, Duplicate, Trash, Drop, Replace, ShowMessage);
ENUM(ClosureFacing, Irrelevant, Up, Down);
// `Default` is third, with value 2. A value-initialised field is therefore `Clamp`, and one that
// means `Default` has to name it.
ENUM(WrapMode, Clamp, ClampForever, Default, Loop, Once, PingPong);
ENUM(FocusMode, None, Focusable, Examinable);
ENUM(ExplorationBackground, Light, Dark);
ENUM(ExplorationMovePreset, XY, XZ);
ENUM(ExplorationRotatePreset, ConstrainedX, ConstrainedY, ConstrainedBoth, Unconstrained);
// `Total` is no state: coming last, it equals the number of states before it, 8. Add a new state
// ahead of it to keep that count right.
ENUM(CrosshairState, Default, Trash, Focus, Pick, Put, Get, Drop, Pour, Total);
ENUM(CrosshairClickState, Default, WaitForProgressShown, WaitForClick);

// Scripts.
ENUM(Event, NotSpecified, MouseEnter, MouseLeave, PreviewClick, Click, Loaded, Shown, Hidden, Activated, Deactivated,
     PreviewDrop, Drop, Notification, Contaminated, ContentChanged, PreviewItemDrop, BeginItemDrop, ItemDropped,
     PreviewItemPickup, BeginItemPickup, ItemPickup, PreviewItemDrag, ItemDragCancel, PreviewFocus, PreviewDefocus,
     Focused, Defocused);
ENUM(Notification, None, ZoomedIn, ZoomedOut, ZoomFinished, MoveComplete, SliderValueChanged, PopupOpened, PopupClosed,
     AnimationEnded, SliderLocked, ShowMessage, HideMessage, ShowConversation, ShowTitle, HideTitle, PhaseCompleted,
     MediaAnimationStarted, SoundCompleted);
ENUM(Comparison, Equals, NotEquals, GreaterThan, LessThan, GreaterThanOrEqual, LessThanOrEqual, Contains, ContainsAll,
     ContainsOnly, ContainsInOrder, NotContains, NullOrNotContains, Between);
ENUM(ConditionsMatch, All, Any);
ENUM(ContentCopyMode, Replace, Add);
ENUM(ContentModifyMode, Undefined, Clear, Remove, Add, Set, ClearPastContent);
ENUM(ReplaceItemMode, All, Once);

// Dialogues, media and sound.
ENUM(DialogueMode, Reading, Listening);
ENUM(VuZQuizType, MultipleChoice, FillInTheBlank);
// Each button needs its own bit: `Yes` with `No` is 4 + 2 = 6, and a further button would take 16.
FLAGS(MessageDialogButtons, Cancel = 1, No = 2, Yes = 4, Ok = 8);
ENUM(MediaControl, Resume, Pause, Stop, AllowSkip);
ENUM(MediaMode, Cinema, Standard);
ENUM(ControlMusicMode, Play, Stop, PlayDefault);
ENUM(AudioType, Music, Sound);
ENUM(SoundIds, Click, Trash, PickUp, Drop);
ENUM(Gender, Undefined, Male, Female);

// The GUI.
ENUM(GUIType, GUITemplate, GUIPanel, GUITooltip, GUIDialogue, GUIPopup, GUIScreen);
// Row by row from the top left, so value / 3 gives the row and value % 3 the column: `Right` is 5,
// row 1, column 2.
ENUM(WidgetPivot, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);
// Opposites lie two apart, so (value + 2) % 4 reverses a direction: `TopToBottom`, 3, gives 1,
// `BottomToTop`.
ENUM(Direction, LeftToRight, BottomToTop, RightToLeft, TopToBottom);
ENUM(FillDirection, Horizontal, Vertical, Radial90, Radial180, Radial360);
ENUM(Clipping, None, SoftClip, ConstrainButDontClip);
ENUM(ScrollBarShowCondition, Always, OnlyIfNeeded, WhenDragging);
ENUM(SpriteType, Simple, Sliced, Tiled, Filled, Advanced, TiledOffset, Skewed);
// Shares names with `SpriteType` but not their order, so convert by name: `Sliced` is 1 there and
// 4 here.
ENUM(SpriteTileMode, None, Skewed, Tiled, TiledOffset, Sliced, Filled);
ENUM(TextAlignment, Left, Center, Right);
ENUM(LabelOverflow, ShrinkContent, ClampContent, ResizeFreely, ResizeHeight);
ENUM(LabelAspectRatio, Free, BasedOnWidth, BasedOnHeight);
ENUM(LabelEffect, None, Shadow, Outline);
ENUM(SeriesTypes, Plot, Chart, Scatter);
ENUM(TrackType, Lab, Theory);
ENUM(AnimationStyle, Once, Loop);
ENUM(AnimationType, Color, Outline, Both);
ENUM(TweenType, Position, Rotation, Scale, Color);

// Chemistry.
ENUM(ReactionRuleType, Forward, Equilibrium);
ENUM(StateOfMatter, Solid, Liquid, Gas, Plasma, Dissolved);

namespace Substances {
ENUM(MixtureCopyMode, Replace, Add);
// A separate type from `ContentModifyMode`, without its `ClearPastContent`.
ENUM(MixtureModifyMode, Undefined, Clear, Remove, Add, Set);
} // namespace Substances

} // namespace Zemra::Zarar::Model::Enums

namespace Zemra::Zarar::Model {

ENUM(HandType, Unknown, Secondary, Primary);
ENUM(ScreenType, Screen, Tooltip);

} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::GUI {

/// `Hold` repeats the click while the button is pressed.
ENUM(ButtonClickMode, Normal, Hold);

/// How an image fits its box; `GetDescription` explains each to editors.
ENUM(GUIWidgetResizeMode, Stretch, FitIfBigger, AlwaysFit);

/// When a 3D tooltip shows.
ENUM(DisplayMode, Hover, Pouring);
ENUM(GUIHelpPanelState, Default, EmailError, Processing, Success, ServerError);

} // namespace Zemra::Zarar::Model::GUI
