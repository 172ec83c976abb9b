/*
 * Plays a video by letting `Playback` keep the time and drawing the picture that belongs to it.
 * `Open` only notes the location; the next `OnUpdate` starts a `Preparation`, which loads on
 * another thread, and a later one collects the result in `FinishPreparation`. That makes the sound
 * and the texture on the updating thread, and the texture is what marks the player as ready. Each
 * update while playing then moves the playback on and shows its picture.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/media/PictureStream.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Application.h"
#include "platform/widgets/graphics/UITexture.h"

#include <future>

namespace Kelvo {
namespace {

std::string WithoutFileScheme(const std::string& location) {
    constexpr std::string_view Scheme = "file://";
    return location.starts_with(Scheme) ? location.substr(Scheme.size()) : location;
}

} // namespace

struct VideoPlayer::Video {
    VideoError Error = VideoError::None;
    // Kept after loading, because `Stop` opens a new picture stream from it.
    std::shared_ptr<const Bytes> File;
    std::unique_ptr<PictureStream> Pictures;
    Samples Sound;
    double Length = 0;
};

/// The fetching of a video, which ends early when this is dropped.
class VideoPlayer::Preparation {
public:
    Preparation(std::string location, bool needsSound)
        : _result(std::async(std::launch::async, &Preparation::Load, this, std::move(location), needsSound)) {}
    // The running load holds `this`, so the object must stay where it is.
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    // The flag only asks the load to end. The future from `std::async` then waits for it as it is
    // destroyed, so dropping a preparation can block for a moment.
    ~Preparation() { _isCancelled = true; }

    /// Without a window the clock runs as fast as it can, and would leave the other thread far behind.
    bool IsDone() const {
        const std::chrono::milliseconds patience{Application::IsHeadless() ? 20 : 0};
        return _result.wait_for(patience) == std::future_status::ready;
    }
    // Works once, since `get` empties the future.
    Video Take() { return _result.get(); }

private:
    Video Load(const std::string& location, bool needsSound) const {
        Video video;
        video.File = MediaFile::Fetch(location, _isCancelled);
        video.Pictures = video.File ? PictureStream::Open(video.File) : nullptr;
        if (!video.Pictures) {
            video.Error = video.File ? VideoError::DecodeFailed : VideoError::LoadFailed;
            return video;
        }
        // Reached only when the file has given a picture stream.
        video.Length = MediaFile::Open(video.File, MediaFile::Track::Picture)->MeasureLength();
        if (needsSound && !_isCancelled) {
            video.Sound = Samples::Decode(video.File);
        }
        return video;
    }

    // Declared before `_result`, so it exists before the thread starts and until the thread has
    // ended.
    std::atomic<bool> _isCancelled = false;
    std::future<Video> _result;
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& type) {
    type.Field("Location", &VideoPlayer::GetLocation, &VideoPlayer::Open)
        .Field("AutoStart", &VideoPlayer::AutoStart)
        .Field("Volume", &VideoPlayer::GetVolume, &VideoPlayer::SetVolume)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Open(std::string location) {
    Close();
    _location = std::move(location);
}

void VideoPlayer::Close() {
    _playback.Stop();
    _preparation = nullptr;
    _video = nullptr;
    _sound = nullptr;
    _texture = nullptr;
    _isFinished = false;
}

void VideoPlayer::Play() {
    if (!IsReady() || IsPlaying() || !IsActiveAndEnabled()) {
        return;
    }
    if (_isFinished) {
        Stop();
    }
    _playback.Start(_sound, _video->Length, {.Gain = _volume});
    Events(*this, VideoEvent::Started, VideoError::None);
}

void VideoPlayer::Stop() {
    // The flag is cleared in any case, as the exchange comes first. The position has to be read
    // before the playback stops. If nothing has played, `_video` may be null and is not touched.
    const bool hasMoved = std::exchange(_isFinished, false) || _playback.GetPosition() > 0;
    _playback.Stop();
    if (hasMoved) {
        _video->Pictures = PictureStream::Open(_video->File);
        ShowPicture(0);
    }
}

float VideoPlayer::GetCurrentTimeMs() const {
    return _isFinished ? GetDurationMs() : static_cast<float>(_playback.GetPosition() * 1000);
}

float VideoPlayer::GetDurationMs() const {
    return IsReady() ? static_cast<float>(_video->Length * 1000) : 0;
}

int VideoPlayer::GetVideoWidth() const {
    return IsReady() ? _texture->GetWidth() : 0;
}

int VideoPlayer::GetVideoHeight() const {
    return IsReady() ? _texture->GetHeight() : 0;
}

void VideoPlayer::OnUpdate() {
    // A failed load leaves a `_video` too, so it is not tried again until `Open` drops it.
    if (!_video && !_location.empty()) {
        if (!_preparation) {
            _preparation =
                std::make_unique<Preparation>(WithoutFileScheme(_location), AudioDevice::Channel::IsAvailable());
        }
        if (_preparation->IsDone()) {
            FinishPreparation();
        }
    }
    if (!IsPlaying()) {
        return;
    }
    _playback.Apply({.Gain = _volume});
    _playback.Advance();
    // It was playing just above, so if it no longer is, it has reached the end. Set before the
    // picture is chosen, this makes `GetCurrentTimeMs` give the full length.
    _isFinished = !IsPlaying();
    ShowPicture(GetCurrentTimeMs() / 1000);
    if (_isFinished) {
        Events(*this, VideoEvent::FinishedPlaying, VideoError::None);
    }
}

void VideoPlayer::FinishPreparation() {
    // Empties `_preparation` first; the old one lives just until its result is taken.
    _video = std::make_unique<Video>(std::exchange(_preparation, nullptr)->Take());
    if (_video->Error != VideoError::None) {
        Events(*this, VideoEvent::Error, _video->Error);
        return;
    }
    _sound = Make<AudioClip>(std::move(_video->Sound));
    _texture = Make<Texture2D>(_video->Pictures->GetWidth(), _video->Pictures->GetHeight());
    _texture->Wrap = TextureWrapMode::Clamp;
    ShowPicture(0);
    Events(*this, VideoEvent::ReadyToPlay, VideoError::None);
    // A listener may already have called `Play` or `Open` in the event above; `Play` checks for
    // both and then does nothing.
    if (AutoStart) {
        Play();
    }
}

void VideoPlayer::ShowPicture(double seconds) {
    // Without a window no pictures are decoded, while time and events go on.
    if (!Application::IsHeadless() && _video->Pictures->Advance(seconds, _texture->EditImage())) {
        _texture->Apply();
    }
}

void VideoTextureAdapter::Describe(TypeBuilder<VideoTextureAdapter>& type) {
    type.Field("Player", &VideoTextureAdapter::Player).Field("Target", &VideoTextureAdapter::Target);
}

void VideoTextureAdapter::OnLateUpdate() {
    // The widget keeps its old texture while another video loads, and is set only when the texture
    // differs.
    if (Player && Target && Player->IsReady() && Target->GetMainTexture() != Player->GetTexture()) {
        Target->SetMainTexture(Player->GetTexture());
    }
}

} // namespace Kelvo
