#pragma once

#include "platform/media/Samples.h"

#include <optional>

namespace Kelvo {

/// A WAV file of plain 8- or 16-bit PCM in one or two channels, the form that sound effects usually take, read
/// without the media library. Any other WAV file (compressed, floating-point, wider, surround, big-endian, or
/// carrying a compressed stream inside its PCM) is left to the library, which gives the same samples and length
/// for the plain ones.
struct WaveFile {
    /// None when the file is not of that form.
    static std::optional<WaveFile> Read(ByteView file);

    /// In seconds.
    double GetLength() const { return static_cast<double>(FrameCount) / Frequency; }
    /// The samples, capped at `mostValues` values.
    Samples Decode(std::size_t mostValues) const;

    int Frequency = 0;
    int Channels = 0;
    int BytesPerSample = 0;
    std::size_t FrameCount = 0;
    ByteView Data;
};

} // namespace Kelvo
