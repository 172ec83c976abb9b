#pragma once

#include "views/gui/bindings/media/ExternalImageBinding.h"

namespace Kelvo {
class Font;
class VideoPlayer;
enum class VideoEvent;
enum class VideoError;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers::Ploma {

/// Plays a video file or stream in the texture widget. While it prepares, the loading bar fills over half a minute.
class ExternalVideoBinding : public ExternalImageBinding {
    OBJECT(ExternalVideoBinding, ExternalImageBinding)

public:
    static constexpr float PreparationSeconds = 30;

    Ptr<Kelvo::Font> Font;
    bool IsAutoPlay = false;
    bool IsAutoRepeat = true;
    bool IsTimeVisible = true;
    bool IsPausable = false;

    /// The address that the player opens for an authored one.
    static std::string ProcessAddress(std::string address, IEngine& engine);

    void ApplyNewValue(const std::string& newValue) override;
    void UpdatePivot(Kelvo::Pivot pivot) override;
    Ptr<Kelvo::VideoPlayer> GetPlayer() const { return _player; }

protected:
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void PlayerEventHandler(Kelvo::VideoPlayer& player, Kelvo::VideoEvent event, Kelvo::VideoError error);
    void SoundEnabledChanged();
    void StopListening();

    Weak<Kelvo::VideoPlayer> _player;
    float _preparationStart = -1;
    bool _isReady = false;
};

} // namespace Zemra::Zarar::Helpers::Ploma
