#pragma once

#include "kit/io/Bytes.h"

#include <memory>
#include <vector>

namespace Kelvo {

/// A decoded sound: one or two interleaved channels. Plain data, so that any thread may make one.
struct Samples {
    /// Empty when the file has no sound. More than two channels are mixed down.
    static Samples Decode(std::shared_ptr<const Bytes> file);

    std::size_t GetFrameCount() const { return Values.size() / Channels; }
    double GetLength() const { return static_cast<double>(GetFrameCount()) / Frequency; }

    int Frequency = 44100;
    int Channels = 1;
    std::vector<std::int16_t> Values;
};

} // namespace Kelvo
