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

struct Availability {
    std::atomic<bool> IsAvailable = false;
};

} // namespace

bool IsKelvoAvailable() {
    return Global<Availability>().IsAvailable;
}

void SetIsKelvoAvailable(bool isAvailable) {
    Global<Availability>().IsAvailable = isAvailable;
}

bool IsWebGL() {
    return IsKelvoAvailable() && Application::GetPlatform() == RuntimePlatform::WebGLPlayer;
}

bool IsEditor() {
    return IsKelvoAvailable() && Application::IsEditor();
}

bool IsWindowsEditor() {
    return IsKelvoAvailable() && Application::GetPlatform() == RuntimePlatform::WindowsEditor;
}

float GetTimeScale() {
    return IsKelvoAvailable() ? Time::GetTimeScale() : 1;
}

void SetTimeScale(float timeScale) {
    if (IsKelvoAvailable()) {
        Time::SetTimeScale(timeScale);
    }
}

int GetScreenWidth() {
    return IsKelvoAvailable() ? Screen::GetWidth() : 800;
}

int GetScreenHeight() {
    return IsKelvoAvailable() ? Screen::GetHeight() : 600;
}

std::string GetVersion() {
    return IsKelvoAvailable() ? Application::GetVersion() : "999.999.999";
}

void Log(std::string_view message) {
    if (IsKelvoAvailable()) {
        DebugHelper::Log(LogCategory::Platform, message);
    } else {
        std::cout << message << std::endl;
    }
}

} // namespace Zemra::Zarar::Helpers::KelvoHelper
