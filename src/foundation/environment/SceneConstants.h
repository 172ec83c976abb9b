/*
 * Holds the fixed names, tags, layer numbers and area bits by which code and scene content find
 * each other. The strings have to match the content letter for letter, so changing a value here
 * breaks the link unless the content changes too. They are plain character pointers: `==` between
 * two of them compares addresses, so compare through a string type.
 */
#pragma once

/// What the player and its content have agreed on: the names of objects, tags and layers.
namespace Zemra::Zarar::Shared {

namespace GameObjectNames {
inline constexpr const char* AnimRoot = "AnimRoot";
inline constexpr const char* SceneRoot = "SceneRoot";
inline constexpr const char* UIRoot = "UIRoot";
inline constexpr const char* AssetRoot = "AssetRoot";
inline constexpr const char* HandsRoot = "HandsRoot";
inline constexpr const char* BindingHost = "BindingHost";
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* SceneCamera = "SceneCamera";
// The constant's name and its text differ in case here; the text is what counts in a lookup.
inline constexpr const char* SceneCameraVr = "SceneCameraVR";
inline constexpr const char* LoaderSceneRoot = "LoaderSceneRoot";
inline constexpr const char* CinemaScreenName = "CinemaScreen";
// The capitals belong to the name and have to stay.
inline constexpr const char* AnimatedFlaskMedium = "ANIMATEDFlaskMedium";
inline constexpr const char* JavaScriptDispatcher = "JavaScriptDispatcher";
inline constexpr const char* BuilderJavaScriptDispatcher = "BuilderJavaScriptDispatcher";
inline constexpr const char* KeyboardNavigationController = "KeyboardNavigationController";
inline constexpr const char* PositionMarker = "PositionMarker";
inline constexpr const char* FollowForwardDirection = "FollowForwardDirection";
inline constexpr const char* HandPlacement = "HandPlacement";
inline constexpr const char* TimeScaler = "TimeScaler";
inline constexpr const char* ResumeKeyInput = "ResumeKeyInput";
inline constexpr const char* WebSocketJavaScriptDispatcher = "WebSocketJavaScriptDispatcher";
inline constexpr const char* AsyncTaskDispatcher = "AsyncTaskDispatcher";
inline constexpr const char* SetTimeoutDispatcher = "SetTimeoutDispatcher";
} // namespace GameObjectNames

namespace GameObjectTags {
inline constexpr const char* VoiceOverTagName = "VoiceOver";
}

namespace LayerIndices {
// Layer numbers, not masks: a mask needs a shift, so `UI` = 5 becomes 1 << 5 = 32. The numbers 3,
// 6, 7 and 24 to 28 have no name here.
inline constexpr int Default = 0;
inline constexpr int TransparentFx = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Tooltip = 8;
inline constexpr int LoadProgress = 9;
inline constexpr int Scenes = 10;
inline constexpr int Avatar = 11;
inline constexpr int Helper = 12;
// Not adjacent to `Scenes`: a range test from 10 to 13 would also take in `Avatar` and `Helper`.
inline constexpr int Scenes2 = 13;
inline constexpr int Dynamics = 14;
inline constexpr int Layer3DCursor = 15;
inline constexpr int MediaAnimation = 16;
inline constexpr int SkipButton = 17;
inline constexpr int MediaAnimation2 = 18;
inline constexpr int CinemaAnimation = 19;
inline constexpr int Crosshair = 20;
inline constexpr int ModularRoom = 21;
inline constexpr int Kivtab = 22;
inline constexpr int RayBeam = 23;
inline constexpr int Layer3DDock = 29;
inline constexpr int LayerFatalError = 30;
// The top bit of a 32-bit mask, so build that mask from an unsigned value.
inline constexpr int Layer3DCursorCollider = 31;
} // namespace LayerIndices

/// The bits of a navigation area mask.
namespace NavMeshAreas {
// -1 has every bit set, so it includes `NonWalkable` as well. Areas combine with a bitwise or:
// `Walkable` and `Flyable` give 1 | 4 = 5.
inline constexpr int All = -1;
inline constexpr int Nothing = 0;
inline constexpr int Walkable = 1;
inline constexpr int NonWalkable = 2;
inline constexpr int Flyable = 4;
} // namespace NavMeshAreas

} // namespace Zemra::Zarar::Shared
