#pragma once

#include <string>
#include <string_view>

/// Answers questions about the environment: from the platform once start-up has declared it available,
/// and with fixed values before that, so that engine logic also runs on its own.
namespace Zemra::Zarar::Helpers::KelvoHelper {

/// The answers of one environment.
class IStrategy {
public:
    virtual ~IStrategy() = default;

    virtual bool IsWebGL() const = 0;
    virtual bool IsEditor() const = 0;
    virtual bool IsWindowsEditor() const = 0;
    virtual float GetTimeScale() const = 0;
    virtual void SetTimeScale(float timeScale) = 0;
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual std::string GetVersion() const = 0;
};

/// Asks the platform.
class KelvoStrategy final : public IStrategy {
public:
    bool IsWebGL() const override;
    bool IsEditor() const override;
    bool IsWindowsEditor() const override;
    float GetTimeScale() const override;
    void SetTimeScale(float timeScale) override;
    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    std::string GetVersion() const override;
};

/// Fixed answers for a run without the platform.
class VSStrategy final : public IStrategy {
public:
    bool IsWebGL() const override { return false; }
    bool IsEditor() const override { return false; }
    bool IsWindowsEditor() const override { return false; }
    float GetTimeScale() const override { return 1; }
    void SetTimeScale(float /*timeScale*/) override {}
    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }
    std::string GetVersion() const override { return "999.999.999"; }
};

/// May be read from any thread.
bool IsKelvoAvailable();
/// Switches every answer to the platform, or back to the fixed ones.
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
