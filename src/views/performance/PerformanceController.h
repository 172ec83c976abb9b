#pragma once

#include "engine/services/IPerformanceController.h"
#include "model/Enums.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class AudioSource;
class Renderer;
class Shader;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

class DeveloperShortcuts;
enum class CheatCode;

/// Measures the frame rate and reports it, keeps the platform's frame-rate target and anti-aliasing, and serves the
/// developer shortcuts. It does nothing in a frame until it has an engine, or while `ShortcutsEnabled` is off.
class PerformanceController : public Kelvo::Component, public Interfaces::IPerformanceController {
    OBJECT(PerformanceController, Kelvo::Component)

public:
    static constexpr float FpsUpdateInterval = 0.5f;
    static constexpr float FpsSendInterval = 30;

    /// What is kept from one simulation to the next.
    struct Statistics {
        FrameRates Rates;
        /// The last measurement as text.
        std::string FrameRate;
        Model::Enums::GraphicsLevel GraphicsLevel = Model::Enums::GraphicsLevel::Highest;
        bool IsMeasuring = false;
    };

    static Statistics& GetStatistics() { return Global<Statistics>(); }
    static void StartMeasuringFPS() { GetStatistics().IsMeasuring = true; }
    /// The device report, which needs an engine.
    static void SendSystemData();
    /// Marks the scenery below `root` as never moving.
    static void MarkAsStatic(Kelvo::GameObject& root);
    /// The objects below `parent` that count as scenery, depth first.
    static std::vector<Ptr<Kelvo::GameObject>> GetAllChild(const Kelvo::Transform& parent);

    void Init();

    void InitializeFrameRateControl(IEngine& engine) override;
    void AdjustFrameRateLimit() override;
    void AdjustAntiAliasing() override;
    bool IsHardwareAccelerationOn() const override;
    void IncreaseFrameRateForAnimation(const Object& sender) override;
    void DecreaseFrameRateAfterAnimation(const Object& sender) override;
    FrameRates GetFrameRates() const override { return GetStatistics().Rates; }

    /// Gives everything under "SceneRoot" the shader, or back the one that it had first.
    void ChangeAllShadersTo(std::string_view shaderName, bool changeToVL);
    void ChangeAllShadersTo(Kelvo::Shader& shader, bool changeToVL);

    DeveloperShortcuts& GetShortcuts() const { return *_shortcuts; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnOverlay() override;
    void OnDestroy() override;

    /// Played when a shortcut switches the accessibility mode on or off; set in the scene.
    Weak<Kelvo::AudioSource> ToggleOnSound;
    Weak<Kelvo::AudioSource> ToggleOffSound;

private:
    void Dispatch(CheatCode code);
    void StepGameSpeed();
    void SetStatus(std::string status);
    void MeasureFrame();
    void PublishMeasurement();

    Weak<IEngine> _engine;
    Ref<DeveloperShortcuts> _shortcuts;
    float _timeToMeasurement = FpsUpdateInterval;
    float _timeToReport = 0;
    float _frameRateSum = 0;
    int _frameCount = 0;
    /// Both by the serial of the object.
    std::vector<std::uint64_t> _animatingObjects;
    std::unordered_map<std::uint64_t, Ref<Kelvo::Shader>> _firstShaders;
};

} // namespace Zemra::Zarar::Components
