/*
 * Routes each environment query through one shared strategy pointer, which starts at the fixed
 * answers and is moved by `SetIsKelvoAvailable`. The free functions fetch the current strategy on
 * every call, so a switch takes effect with the next query. `Log` takes the same switch to choose
 * between the log and standard output.
 */
#include "foundation/environment/KelvoHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"

#include <atomic>
#include <iostream>

namespace Zemra::Zarar::Helpers::KelvoHelper {
namespace {

using namespace Kelvo;

/// The strategies hold no state, so one of each serves, and a worker that logs may read the switch while the
/// main thread turns it.
struct Availability {
    KelvoStrategy Platform;
    VSStrategy StandAlone;
    // Declared after the two strategies because its initial value is the address of one of them.
    // Atomic, since threads may read it during a switch.
    std::atomic<IStrategy*> Strategy = &StandAlone;
};

IStrategy& Current() {
    return *Global<Availability>().Strategy;
}

} // namespace

bool KelvoStrategy::IsWebGL() const {
    return Application::GetPlatform() == RuntimePlatform::WebGLPlayer;
}

bool KelvoStrategy::IsEditor() const {
    return Application::IsEditor();
}

bool KelvoStrategy::IsWindowsEditor() const {
    return Application::GetPlatform() == RuntimePlatform::WindowsEditor;
}

float KelvoStrategy::GetTimeScale() const {
    return Time::GetTimeScale();
}

void KelvoStrategy::SetTimeScale(float timeScale) {
    Time::SetTimeScale(timeScale);
}

int KelvoStrategy::GetScreenWidth() const {
    return Screen::GetWidth();
}

int KelvoStrategy::GetScreenHeight() const {
    return Screen::GetHeight();
}

std::string KelvoStrategy::GetVersion() const {
    return Application::GetVersion();
}

bool IsKelvoAvailable() {
    Availability& state = Global<Availability>();
    // There is no separate flag: availability is the pointer's target, so the two cannot disagree.
    return state.Strategy == &state.Platform;
}

void SetIsKelvoAvailable(bool isAvailable) {
    Availability& state = Global<Availability>();
    // The cast gives both branches a common type, as pointers to the two strategy classes do not
    // convert to each other.
    state.Strategy = isAvailable ? static_cast<IStrategy*>(&state.Platform) : &state.StandAlone;
}

bool IsWebGL() {
    return Current().IsWebGL();
}

bool IsEditor() {
    return Current().IsEditor();
}

bool IsWindowsEditor() {
    return Current().IsWindowsEditor();
}

float GetTimeScale() {
    return Current().GetTimeScale();
}

void SetTimeScale(float timeScale) {
    // Before the platform is available the value is dropped: after `SetTimeScale(2)` the scale
    // still reads 1.
    Current().SetTimeScale(timeScale);
}

int GetScreenWidth() {
    return Current().GetScreenWidth();
}

int GetScreenHeight() {
    return Current().GetScreenHeight();
}

std::string GetVersion() {
    return Current().GetVersion();
}

void Log(std::string_view message) {
    if (IsKelvoAvailable()) {
        DebugHelper::Log(LogCategory::Platform, message);
    } else {
        std::cout << message << std::endl;
    }
}

} // namespace Zemra::Zarar::Helpers::KelvoHelper
