#include "platform/media/Samples.h"

#include "platform/media/MediaFile.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/WaveFile.h"

#include <algorithm>

namespace Kelvo {
namespace {

/// More than an hour and a half of stereo; a small file can unfold into any length.
constexpr std::size_t MostSamples = std::size_t{1} << 29;

/// Brings frames of any format, which may change in mid-file, into that of the samples.
class Resampler {
public:
    /// For the frames of an opened file, so the library is there.
    explicit Resampler(Samples& samples) : _samples(samples) {}
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler() {
        _av.swr_free(&_context);
        _av.av_frame_free(&_converted);
    }

    void Append(const AVFrame& frame) {
        if (!Convert(frame)) {
            _av.swr_close(_context);
            if (!Convert(frame)) {
                return;
            }
        }
        const auto* values = reinterpret_cast<const std::int16_t*>(_converted->data[0]);
        _samples.Values.insert(_samples.Values.end(), values,
                               values + std::ptrdiff_t{_converted->nb_samples} * _samples.Channels);
    }

private:
    bool Convert(const AVFrame& frame) {
        _av.av_frame_unref(_converted);
        _converted->format = AV_SAMPLE_FMT_S16;
        _converted->sample_rate = _samples.Frequency;
        _av.av_channel_layout_default(&_converted->ch_layout, _samples.Channels);
        return _av.swr_convert_frame(_context, _converted, &frame) >= 0;
    }

    const MediaLibrary& _av = MediaLibrary::Loaded();
    Samples& _samples;
    SwrContext* _context = _av.swr_alloc();
    AVFrame* _converted = _av.av_frame_alloc();
};

} // namespace

Samples Samples::Decode(std::shared_ptr<const Bytes> file) {
    if (const std::optional<WaveFile> wave = file ? WaveFile::Read(*file) : std::nullopt) {
        return wave->Decode(MostSamples);
    }
    Samples samples;
    const auto media = MediaFile::Open(std::move(file), MediaFile::Track::Sound);
    const AVFrame* frame = media ? media->ReadFrame() : nullptr;
    if (!frame || frame->sample_rate <= 0) {
        return samples;
    }
    samples.Frequency = frame->sample_rate;
    samples.Channels = std::clamp(frame->ch_layout.nb_channels, 1, 2);
    Resampler resampler(samples);
    for (; frame && samples.Values.size() < MostSamples; frame = media->ReadFrame()) {
        resampler.Append(*frame);
    }
    return samples;
}

} // namespace Kelvo
