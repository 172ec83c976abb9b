#pragma once

#include "kit/Kit.h"

namespace Kelvo {

ENUM(RuntimePlatform, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer, WindowsEditor,
     OSXEditor);

/// The running program: what kind of build it is, where its files lie, and its life cycle.
namespace Application {

/// Linux unless set. It is a run-time value, so that the branches of every build can run here.
RuntimePlatform GetPlatform();
void SetPlatform(RuntimePlatform platform);
bool IsMobilePlatform();
bool IsEditor();
bool IsWebBuild();
bool IsPlaying();
void SetPlaying(bool isPlaying);
/// Running without a window or a sound device.
bool IsHeadless();
void SetHeadless(bool isHeadless);
/// Whether anything draws what the scenes hold; a run without a screen says that nothing does. What is there only to
/// be seen, as the panels' geometry or a hint's arrow, is then not made, and only what the lab can see of it is kept.
bool IsDrawn();
void SetDrawn(bool isDrawn);

const std::string& GetVersion();
void SetVersion(std::string version);
/// The address of the page that holds a web build, with its parameters.
const std::string& GetAbsoluteUrl();
void SetAbsoluteUrl(std::string url);

/// Where saves, downloads and preferences go: "quintor" under `$XDG_DATA_HOME` unless set. The folder exists.
/// Like the other paths it has no slash at its end.
std::string GetPersistentDataPath();
void SetPersistentDataPath(std::string path);
std::string GetTemporaryCachePath();
/// The folder of the executable unless set.
std::string GetDataPath();
void SetDataPath(std::string path);
/// "StreamingAssets" under the data path.
std::string GetStreamingAssetsPath();

/// -1 follows the display.
int GetTargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// Whether a network interface other than the loopback is up, unless set.
bool IsInternetReachable();
void SetInternetReachable(std::optional<bool> isReachable);

/// Hands a web or mail address to the desktop, or to the opener that was set. Others are logged and ignored,
/// because addresses come from content.
void OpenUrl(const std::string& url);
void SetUrlOpener(std::function<void(const std::string&)> opener);

/// Asks the owner of the loop to stop after this frame.
void Quit(int exitCode = 0);
bool IsQuitRequested();
int GetExitCode();

bool IsPaused();
bool IsFocused();
Event<bool>& PauseChanged();
Event<bool>& FocusChanged();
Event<>& Quitting();

/// The owner of the loop reports these; they reach the events above and the components' hooks.
void NotifyPause(bool isPaused);
void NotifyFocus(bool hasFocus);
void NotifyQuit();

} // namespace Application

} // namespace Kelvo
