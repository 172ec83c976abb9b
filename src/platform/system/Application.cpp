/*
 * Holds the process-wide facts about the run and its surroundings in one `ApplicationState`, which
 * the getters and setters share. The persistent and data folders are worked out at their first
 * reading unless set before. The pause and focus notices record a change, then tell the
 * components, and lastly raise the event. `Quit` ends nothing itself: it stores an exit code that
 * `IsQuitRequested` and `GetExitCode` report.
 */
#include "platform/system/Application.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Debug.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <thread>

namespace Kelvo::Application {
namespace {

namespace fs = std::filesystem;

struct ApplicationState {
    RuntimePlatform Platform = RuntimePlatform::LinuxPlayer;
    bool IsPlaying = true;
    bool IsHeadless = false;
    bool IsDrawn = true;
    std::string Version = "1.0.0";
    std::string AbsoluteUrl;
    std::string PersistentDataPath;
    std::string DataPath;
    int TargetFrameRate = -1;
    // While this is empty, the network interfaces are asked.
    std::optional<bool> IsInternetReachable;
    std::function<void(const std::string&)> UrlOpener;
    // Empty until a quit is requested, so that a request with code 0 can be told from none.
    std::optional<int> ExitCode;
    bool IsPaused = false;
    bool IsFocused = true;
    Event<bool> PauseChanged;
    Event<bool> FocusChanged;
    Event<> Quitting;
};

ApplicationState& State() {
    return Global<ApplicationState>();
}

// Makes the path absolute and resolves its dots, so that callers can append "/Temp". A trailing
// slash leaves an empty file name, and the parent is then the same folder: "/data/game/" becomes
// "/data/game".
std::string Normalized(const fs::path& path) {
    const fs::path absolute = fs::absolute(path).lexically_normal();
    return absolute.has_filename() ? absolute : absolute.parent_path();
}

/// A folder that cannot be made shows as a failure of whatever is written to it.
std::string Existing(std::string folder) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

fs::path UserDataFolder() {
    // Only an absolute path counts; an unset, empty or relative value falls back to the home
    // folder.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return dataHome;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share";
}

bool HasNetworkInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        // When the list cannot be read, the network is taken to be there rather than reported as
        // missing.
        return true;
    }
    bool isAnyUp = false;
    for (const ifaddrs* each = interfaces; each; each = each->ifa_next) {
        // Loopback can be running on a machine without a network, so it must not count.
        isAnyUp |= (each->ifa_flags & IFF_RUNNING) != 0 && (each->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return isAnyUp;
}

bool IsSafeToOpen(std::string_view url) {
    constexpr std::string_view schemes[] = {"http:", "https:", "mailto:", "market:"};
    return std::ranges::any_of(schemes, [&](std::string_view scheme) {
        // The length test comes first, as the comparison reads up to the scheme's length and the
        // view need not end in a zero. It also turns down a bare "http:". Case is ignored, so
        // "MAILTO:" matches too.
        return url.size() > scheme.size() && strncasecmp(url.data(), scheme.data(), scheme.size()) == 0;
    });
}

// Takes the text by value because the argument list needs writable characters. No shell is
// involved, so the address reaches the program as one argument, whatever characters it holds.
void OpenOnDesktop(std::string url) {
    char program[] = "xdg-open";
    char* arguments[] = {program, url.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        Debug::LogWarning(Format("Cannot open '{0}': xdg-open is not installed.", url));
        return;
    }
    // The child must be waited for, or it stays behind as a zombie; a detached thread does so
    // without holding up the caller.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

void NotifyComponents(const std::function<void(Component&)>& hook) {
    for (Ptr<Component> component : FindObjectsOfType<Component>()) {
        // A hook may destroy components that come later in the list.
        if (!component->IsDestroyed()) {
            // Guarded one by one, so that a failing hook does not keep the notice from the rest.
            Debug::Guard([&] { hook(*component); });
        }
    }
}

} // namespace

RuntimePlatform GetPlatform() {
    return State().Platform;
}

void SetPlatform(RuntimePlatform platform) {
    State().Platform = platform;
}

bool IsMobilePlatform() {
    return GetPlatform() == RuntimePlatform::Android || GetPlatform() == RuntimePlatform::IPhonePlayer;
}

bool IsEditor() {
    return GetPlatform() == RuntimePlatform::WindowsEditor || GetPlatform() == RuntimePlatform::OSXEditor;
}

bool IsWebBuild() {
    return GetPlatform() == RuntimePlatform::WebGLPlayer;
}

bool IsPlaying() {
    return State().IsPlaying;
}

void SetPlaying(bool isPlaying) {
    State().IsPlaying = isPlaying;
}

bool IsHeadless() {
    return State().IsHeadless;
}

void SetHeadless(bool isHeadless) {
    State().IsHeadless = isHeadless;
}

bool IsDrawn() {
    return State().IsDrawn;
}

void SetDrawn(bool isDrawn) {
    State().IsDrawn = isDrawn;
}

const std::string& GetVersion() {
    return State().Version;
}

void SetVersion(std::string version) {
    State().Version = std::move(version);
}

const std::string& GetAbsoluteUrl() {
    return State().AbsoluteUrl;
}

void SetAbsoluteUrl(std::string url) {
    State().AbsoluteUrl = std::move(url);
}

std::string GetPersistentDataPath() {
    if (State().PersistentDataPath.empty()) {
        SetPersistentDataPath(UserDataFolder() / "quintor");
    }
    return State().PersistentDataPath;
}

void SetPersistentDataPath(std::string path) {
    State().PersistentDataPath = Existing(Normalized(path));
}

std::string GetTemporaryCachePath() {
    return Existing(GetPersistentDataPath() + "/Temp");
}

std::string GetDataPath() {
    if (State().DataPath.empty()) {
        // The link leads to the running program, so the data is looked for beside it and not in
        // the working directory.
        SetDataPath(fs::read_symlink("/proc/self/exe").parent_path());
    }
    return State().DataPath;
}

void SetDataPath(std::string path) {
    // Unlike the persistent folder, this one is not created.
    State().DataPath = Normalized(path);
}

std::string GetStreamingAssetsPath() {
    return GetDataPath() + "/StreamingAssets";
}

int GetTargetFrameRate() {
    return State().TargetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond) {
    State().TargetFrameRate = framesPerSecond;
}

bool IsInternetReachable() {
    return State().IsInternetReachable ? *State().IsInternetReachable : HasNetworkInterface();
}

void SetInternetReachable(std::optional<bool> isReachable) {
    State().IsInternetReachable = isReachable;
}

void OpenUrl(const std::string& url) {
    // Checked before everything else, so a custom opener is held to the same schemes.
    if (!IsSafeToOpen(url)) {
        Debug::LogWarning(Format("'{0}' was not opened: it is not a web or mail address.", url));
    } else if (State().UrlOpener) {
        State().UrlOpener(url);
    } else if (IsHeadless()) {
        Debug::Log(Format("'{0}' is not opened in a headless run.", url));
    } else {
        OpenOnDesktop(url);
    }
}

void SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().UrlOpener = std::move(opener);
}

// The first nonzero code stays: 0, then 3, then 5 ends as 3.
void Quit(int exitCode) {
    // A later, ordinary quit must not hide a failure.
    if (GetExitCode() == 0) {
        State().ExitCode = exitCode;
    }
}

bool IsQuitRequested() {
    return State().ExitCode.has_value();
}

int GetExitCode() {
    return State().ExitCode.value_or(0);
}

bool IsPaused() {
    return State().IsPaused;
}

bool IsFocused() {
    return State().IsFocused;
}

Event<bool>& PauseChanged() {
    return State().PauseChanged;
}

Event<bool>& FocusChanged() {
    return State().FocusChanged;
}

Event<>& Quitting() {
    return State().Quitting;
}

void NotifyPause(bool isPaused) {
    // The new value is stored before anyone is told, so hooks that ask `IsPaused` see it, and a
    // repeated value raises nothing.
    if (std::exchange(State().IsPaused, isPaused) != isPaused) {
        NotifyComponents([=](Component& component) { component.OnApplicationPause(isPaused); });
        Debug::Guard([=] { State().PauseChanged(isPaused); });
    }
}

void NotifyFocus(bool hasFocus) {
    if (std::exchange(State().IsFocused, hasFocus) != hasFocus) {
        NotifyComponents([=](Component& component) { component.OnApplicationFocus(hasFocus); });
        Debug::Guard([=] { State().FocusChanged(hasFocus); });
    }
}

void NotifyQuit() {
    // No earlier value is compared here, so each call notifies again.
    NotifyComponents(&Component::OnApplicationQuit);
    Debug::Guard(State().Quitting);
}

} // namespace Kelvo::Application
