#include "kit/Exception.h"
#include "platform/render/textures/Image.h"
#include "platform/system/Debug.h"
#include "support/Pictures.h"
#include "support/Ratio.h"

using namespace Kelvo;
using namespace Testing::Pictures;

namespace {

/// What a decoder may take whatever it reads: its own tables and buffers.
constexpr double FixedBase = 4 << 20;

/// The memory that decoding the file takes beyond the fixed base, against the file's bytes.
double PeakAgainstBytesOfDecoding(const Bytes& file) {
    Debug::SetConsoleEnabled(false);
    const double peak = Bench::PeakBytesOf([&] {
        try {
            benchmark::DoNotOptimize(Image::Decode(file));
        } catch (const Kit::FormatException&) {
            // Refused from its header, which is the point.
        }
    });
    return std::max(0.0, peak - FixedBase) / static_cast<double>(file.size());
}

} // namespace

/// A file that claims 16384 by 16384 pixels, each side within its limit, is refused from its header.
RATIO(PicturePeakAgainstBytesOfTheLargestSquare, 100) {
    return PeakAgainstBytesOfDecoding(PngClaiming(16384, 16384));
}

/// 64 by 64 pixels whose data inflate to 16 MB more are decoded row by row, and what follows them is not kept.
RATIO(PicturePeakAgainstBytesOfDataThatInflateBeyondThePixels, 100) {
    return PeakAgainstBytesOfDecoding(PngInflatingBeyond(64, 64, std::size_t{16} << 20));
}
