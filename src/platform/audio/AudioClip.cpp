/*
 * Measures a sound when it is loaded but decodes it only at the first `GetSamples`, which gives up
 * the file in exchange.
 */
#include "platform/audio/AudioClip.h"

#include "platform/media/MediaFile.h"
#include "platform/media/WaveFile.h"

namespace Kelvo {

Ref<AudioClip> AudioClip::Decode(Bytes file) {
    auto content = std::make_shared<const Bytes>(std::move(file));
    double length = 0;
    if (const std::optional<WaveFile> wave = WaveFile::Read(*content)) {
        length = wave->GetLength();
    } else if (const auto media = MediaFile::Open(content, MediaFile::Track::Sound)) {
        length = media->MeasureLength();
    }
    // Catches both a file that neither reader accepts and a sound without any length.
    if (length <= 0) {
        return nullptr;
    }
    return Make<AudioClip>(std::move(content), static_cast<float>(length));
}

void AudioClip::Init(Samples samples) {
    _samples = std::move(samples);
    _length = static_cast<float>(_samples.GetLength());
}

void AudioClip::Init(std::shared_ptr<const Bytes> file, float length) {
    _file = std::move(file);
    _length = length;
}

const Samples& AudioClip::GetSamples() const {
    // The exchange empties `_file`, so decoding happens once.
    if (_file) {
        _samples = Samples::Decode(std::exchange(_file, nullptr));
    }
    return _samples;
}

} // namespace Kelvo
