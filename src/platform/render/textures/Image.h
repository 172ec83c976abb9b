#pragma once

#include "kit/io/Bytes.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

/// Pixels in memory, row by row from the bottom. Plain data, so that any thread may decode or encode one.
struct Image {
    static constexpr int MaxSize = 16384;
    /// Decoding costs some bytes a pixel twice over, so a picture's area has a limit of its own: 64 MB of pixels.
    static constexpr std::int64_t MaxArea = std::int64_t{4096} * 4096;

    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    struct Size {
        std::int64_t Width = 0;
        std::int64_t Height = 0;
    };

    /// Reads a PNG, JPEG or BMP file; none for anything else. Throws for a picture wider or taller than `MaxSize`,
    /// or of more pixels than `MaxArea`, which its header tells before any decoder allocates for it, and for a PNG
    /// whose compressed pixels are more than its pixels could ever take, which would be inflated whole. Where the
    /// header is whole and the decoder still fails, its reason goes to `failure`. What the decoder warns of is
    /// logged with `name`, the file that the picture came from, or handed to `warnings` for the caller to log, as a
    /// thread that decodes ahead does.
    static std::optional<Image> Decode(ByteView file, std::string* failure = nullptr, std::string_view name = {},
                                       std::vector<std::string>* warnings = nullptr);
    /// The size that the header of a PNG, JPEG or BMP file claims; none where it tells none.
    static std::optional<Size> ReadSize(ByteView file);
    Bytes EncodePng() const;

    /// Both throw for a place outside the image.
    Color32& At(int x, int y);
    const Color32& At(int x, int y) const;

    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
};

} // namespace Kelvo
