#pragma once

#include "platform/audio/Playback.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class Texture2D;

ENUM(VideoEvent, ReadyToPlay, Started, FinishedPlaying, Error);
/// `LoadFailed`: the file or address could not be read. `DecodeFailed`: it holds no video.
ENUM(VideoError, None, LoadFailed, DecodeFailed);

/// Plays a video file, with its sound, into a texture. The file is fetched whole, on another thread, and
/// `ReadyToPlay` or `Error` follows in a later frame. It plays in real time; disabled, it pauses.
class VideoPlayer : public Component {
    OBJECT(VideoPlayer, Component)

public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// Takes a path, or a file, http or https address, and drops the video that it had.
    void Open(std::string location);
    const std::string& GetLocation() const { return _location; }
    bool IsReady() const { return static_cast<bool>(_texture); }

    /// Goes on after a pause, and starts over after the end. Before the video is ready these do nothing.
    void Play();
    void Pause() { _playback.Pause(); }
    /// Back to the first picture.
    void Stop();
    bool IsPlaying() const { return _playback.IsPlaying(); }
    bool IsFinished() const { return _isFinished; }

    float GetCurrentTimeMs() const;
    float GetDurationMs() const;
    int GetVideoWidth() const;
    int GetVideoHeight() const;
    /// Null until the video is ready, and the same from then on.
    Ptr<Texture2D> GetTexture() const { return _texture; }
    float GetVolume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }

    /// Whether it plays as soon as it is ready.
    bool AutoStart = false;
    Event<VideoPlayer&, VideoEvent, VideoError> Events;

protected:
    void OnUpdate() override;
    void OnDisable() override { Pause(); }
    void OnDestroy() override { Close(); }

private:
    struct Video;
    class Preparation;

    void Close();
    void FinishPreparation();
    void ShowPicture(double seconds);

    std::string _location;
    std::unique_ptr<Preparation> _preparation;
    std::unique_ptr<Video> _video;
    Ref<AudioClip> _sound;
    Ref<Texture2D> _texture;
    Playback _playback;
    float _volume = 1;
    bool _isFinished = false;
};

class UITexture;

/// Shows the picture of a video player in a texture widget, which keeps its size.
class VideoTextureAdapter : public Component {
    OBJECT(VideoTextureAdapter, Component)

public:
    Weak<VideoPlayer> Player;
    Weak<UITexture> Target;

protected:
    void OnLateUpdate() override;
};

} // namespace Kelvo
