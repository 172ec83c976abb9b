#pragma once

#include <string>
#include <string_view>

/// Answers questions about the environment: from the platform once start-up has declared it available,
/// and with fixed values before that, so that engine logic also runs on its own.
namespace Zemra::Zarar::Helpers::KelvoHelper {

/// May be read from any thread.
bool IsKelvoAvailable();
void SetIsKelvoAvailable(bool isAvailable);

bool IsWebGL();
bool IsEditor();
bool IsWindowsEditor();
float GetTimeScale();
void SetTimeScale(float timeScale);
int GetScreenWidth();
int GetScreenHeight();
std::string GetVersion();

/// An ordinary log record, or a bare line on standard output without the platform.
void Log(std::string_view message);

} // namespace Zemra::Zarar::Helpers::KelvoHelper
