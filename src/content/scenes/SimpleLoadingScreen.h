#pragma once

#include "kit/Kit.h"

namespace Kelvo {
class Font;
class RenderTexture;
} // namespace Kelvo

/// The black screen with a label that a camera of its own shows while a scene is switched. There is at most one.
/// In a headset and on a 3D display it fades in and out, and its camera is kept for the next time.
namespace Zemra::Zarar::Helpers::SimpleLoadingScreen {

/// The component class, an `IScreenFade`, that does the fading. Without one the screen comes and goes at once.
void SetScreenFadeType(const Type& type);

std::string GetLoadingText();
bool IsLoadingShown();
/// That of the language among the engine's assets, or else the player's own. It is found once.
Kelvo::Font& GetLoadingFont();

/// With a texture it draws into that instead of covering the screen. Throws while a screen that does not fade is
/// up; `mediaName` is for that message.
void CreateLoadingScreen(Ptr<Kelvo::RenderTexture> renderTexture, std::string_view mediaName);
void DestroyLoadingScreen();
void RecreateLoadingLabel();
void HideCamera();
void ShowCamera();

} // namespace Zemra::Zarar::Helpers::SimpleLoadingScreen
