#include "platform/render/textures/Image.h"

#include "kit/Exception.h"
#include "platform/system/Debug.h"
#include "platform/window/WindowLibrary.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace Kelvo {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

/// Pictures come from the network, so the decoders of other formats are never offered one.
SDL_Surface* LoadKnownFormat(const WindowLibrary& library, SDL_RWops* stream) {
    if (library.IMG_isJPG(stream)) {
        return library.IMG_LoadJPG_RW(stream);
    }
    return library.IMG_isBMP(stream) ? library.IMG_LoadBMP_RW(stream) : nullptr;
}

void* RowFromBottom(SDL_Surface& surface, int y) {
    return static_cast<char*>(surface.pixels) + static_cast<ptrdiff_t>(surface.h - 1 - y) * surface.pitch;
}

std::uint32_t BigEndianAt(ByteView file, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int index = 0; index < size; index++) {
        value = (value << 8) | static_cast<std::uint8_t>(file[at + index]);
    }
    return value;
}

std::uint32_t LittleEndianAt(ByteView file, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int index = size - 1; index >= 0; index--) {
        value = (value << 8) | static_cast<std::uint8_t>(file[at + index]);
    }
    return value;
}

/// The header chunk must come first.
std::optional<Image::Size> ReadPngSize(ByteView file) {
    if (file.size() < 24 || !file.starts_with("\x89PNG\r\n\x1a\n") || file.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return Image::Size{BigEndianAt(file, 16, 4), BigEndianAt(file, 20, 4)};
}

/// The first frame header, found by walking the segments before it as the decoder does, stray bytes between them
/// skipped; a scan before any frame tells nothing.
std::optional<Image::Size> ReadJpegSize(ByteView file) {
    if (!file.starts_with("\xFF\xD8")) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at < file.size()) {
        while (at < file.size() && file[at] != '\xFF') {
            at++;
        }
        while (at < file.size() && file[at] == '\xFF') {
            at++;
        }
        if (at + 2 >= file.size()) {
            return std::nullopt;
        }
        const auto marker = static_cast<std::uint8_t>(file[at++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt;
        }
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame && at + 7 <= file.size()) {
            return Image::Size{BigEndianAt(file, at + 5, 2), BigEndianAt(file, at + 3, 2)};
        }
        const std::uint32_t length = BigEndianAt(file, at, 2);
        if (isFrame || length < 2) {
            return std::nullopt;
        }
        at += length;
    }
    return std::nullopt;
}

/// The bytes that the pixels of a PNG take once inflated: a filter byte and the samples of each row, and as much
/// again for the rows of the passes of an interlaced one. None where the header is not one that a decoder reads.
std::optional<std::uint64_t> PngPixelBytes(ByteView file, Image::Size size) {
    if (file.size() < 29) {
        return std::nullopt;
    }
    const auto depth = static_cast<std::uint8_t>(file[24]);
    const std::uint8_t channels[] = {1, 0, 3, 1, 2, 0, 4};
    const auto colorType = static_cast<std::uint8_t>(file[25]);
    if (colorType >= std::size(channels) || channels[colorType] == 0 || depth == 0 || depth > 16) {
        return std::nullopt;
    }
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(size.Width) * depth * channels[colorType] + 7) / 8 + 1;
    const std::uint64_t bytes = rowBytes * static_cast<std::uint64_t>(size.Height);
    return file[28] != 0 ? 2 * bytes + 8 * static_cast<std::uint64_t>(size.Height) : bytes;
}

/// The compressed pixels of a PNG: its IDAT chunks together, as far as the file holds them.
std::uint64_t PngCompressedBytes(ByteView file) {
    std::uint64_t bytes = 0;
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint64_t length = BigEndianAt(file, at, 4);
        if (file.substr(at + 4, 4) == "IDAT") {
            bytes += length;
        }
        at += 12 + length;
    }
    return bytes;
}

/// The old core header holds 16-bit sizes, every later one 32-bit; a negative height runs from the top.
std::optional<Image::Size> ReadBmpSize(ByteView file) {
    if (file.size() < 26 || !file.starts_with("BM")) {
        return std::nullopt;
    }
    if (LittleEndianAt(file, 14, 4) == 12) {
        return Image::Size{LittleEndianAt(file, 18, 2), LittleEndianAt(file, 20, 2)};
    }
    const auto height = static_cast<std::int32_t>(LittleEndianAt(file, 22, 4));
    return Image::Size{static_cast<std::int32_t>(LittleEndianAt(file, 18, 4)), std::abs(std::int64_t{height})};
}

/// What the PNG decoder reads, and what it has to say about it.
struct PngReading {
    ByteView File;
    std::size_t At = 0;
    std::string_view Name;
    std::string Failure;
    std::vector<std::string> Warnings;
};

void ReadPngBytes(png_structp png, png_bytep data, std::size_t length) {
    auto& reading = *static_cast<PngReading*>(png_get_io_ptr(png));
    if (length > reading.File.size() - reading.At) {
        png_error(png, "the file ends before its pixels do");
    }
    std::memcpy(data, reading.File.data() + reading.At, length);
    reading.At += length;
}

[[noreturn]] void FailPngReading(png_structp png, png_const_charp message) {
    static_cast<PngReading*>(png_get_error_ptr(png))->Failure = message;
    png_longjmp(png, 1);
}

/// The decoder's warnings are kept for the log, with the picture that they are about, where it would write them to
/// the console without it.
void WarnOfPngReading(png_structp png, png_const_charp message) noexcept {
    auto& reading = *static_cast<PngReading*>(png_get_error_ptr(png));
    try {
        reading.Warnings.push_back(Format("'{0}': the PNG decoder warns: {1}",
                                          reading.Name.empty() ? "A PNG picture" : reading.Name, message));
    } catch (...) {
        // A warning that cannot be kept is lost; the picture is decoded all the same.
    }
}

/// Decodes the rows into `image`, from the top, which `image` keeps last. Throws nothing: the decoder's errors leave
/// through the jump, so this frame holds nothing that must be destroyed.
bool ReadPngRows(png_structp png, png_infop info, Image& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_user_limits(png, Image::MaxSize, Image::MaxSize);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    if (width < 1 || height < 1 || png_get_rowbytes(png, info) != width * sizeof(Color32)) {
        png_error(png, "the rows are not of the size that its header gives");
    }
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<std::size_t>(width) * height);
    rows.resize(height);
    for (int row = 0; row < height; row++) {
        rows[row] = reinterpret_cast<png_bytep>(&image.Pixels[static_cast<std::size_t>(height - 1 - row) * width]);
    }
    png_read_image(png, rows.data());
    // What follows the pixels is read too, so that the decoder tells of what is wrong with it.
    png_read_end(png, nullptr);
    return true;
}

std::optional<Image> DecodePng(ByteView file, std::string_view name, std::string* failure,
                               std::vector<std::string>* warnings) {
    PngReading reading{file, 0, name, {}, {}};
    const Finally report{[&] {
        if (warnings) {
            std::ranges::move(reading.Warnings, std::back_inserter(*warnings));
        } else {
            std::ranges::for_each(reading.Warnings, Debug::LogWarning);
        }
    }};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, FailPngReading, WarnOfPngReading);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::bad_alloc();
    }
    png_set_read_fn(png, &reading, ReadPngBytes);
    Image image;
    std::vector<png_bytep> rows;
    bool isRead = false;
    try {
        isRead = ReadPngRows(png, info, image, rows);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!isRead) {
        if (failure) {
            *failure = reading.Failure;
        }
        return std::nullopt;
    }
    return image;
}

size_t AppendToBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<Bytes*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

} // namespace

Image::Image(int width, int height, Color32 fill) : Width(width), Height(height) {
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize) {
        throw ArgumentException("A picture cannot be {0} by {1} pixels.", width, height);
    }
    Pixels.assign(static_cast<size_t>(width) * height, fill);
}

std::optional<Image> Image::Decode(ByteView file, std::string* failure, std::string_view name,
                                   std::vector<std::string>* warnings) {
    const std::optional<Size> claimed = ReadSize(file);
    if (!claimed || claimed->Width < 1 || claimed->Height < 1 || file.size() > INT_MAX) {
        return std::nullopt;
    }
    if (claimed->Width > MaxSize || claimed->Height > MaxSize) {
        throw FormatException("A picture of {0} by {1} pixels is larger than the {2} by {2} that can be shown.",
                              claimed->Width, claimed->Height, MaxSize);
    }
    if (claimed->Width * claimed->Height > MaxArea) {
        throw FormatException("A picture of {0} by {1} pixels has more than the {2} pixels that can be shown: make it "
                              "smaller, or split it into pictures of their own.",
                              claimed->Width, claimed->Height, MaxArea);
    }
    if (ReadPngSize(file)) {
        // Deflate never grows its input by more than five bytes a block of 16 KB, nor by more than an eighth in
        // its fixed codes: more compressed bytes than that hold something beyond the pixels, which the decoder
        // would inflate all the same.
        const std::optional<std::uint64_t> pixels = PngPixelBytes(file, *claimed);
        if (const std::uint64_t compressed = PngCompressedBytes(file);
            pixels && compressed > *pixels + *pixels / 8 + 1024) {
            throw FormatException("A picture of {0} by {1} pixels holds {2} bytes of compressed pixels, more than "
                                  "its pixels can take: save it again.",
                                  claimed->Width, claimed->Height, compressed);
        }
    }
    if (ReadPngSize(file)) {
        return DecodePng(file, name, failure, warnings);
    }
    const WindowLibrary& library = WindowLibrary::Loaded();
    const Stream stream(library.SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), library.SDL_RWclose);
    const Surface loaded(LoadKnownFormat(library, stream.get()), library.SDL_FreeSurface);
    if (!loaded || loaded->w > MaxSize || loaded->h > MaxSize) {
        // Its header is that of a kind the player reads, so the decoder's own reason is the one to give.
        if (!loaded && failure) {
            *failure = library.SDL_GetError();
        }
        return std::nullopt;
    }
    const Surface converted(library.SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                            library.SDL_FreeSurface);
    if (!converted || converted->w < 1 || converted->h < 1) {
        return std::nullopt;
    }
    Image image(converted->w, converted->h);
    for (int y = 0; y < image.Height; y++) {
        std::memcpy(&image.At(0, y), RowFromBottom(*converted, y), image.Width * sizeof(Color32));
    }
    return image;
}

std::optional<Image::Size> Image::ReadSize(ByteView file) {
    for (const auto reader : {ReadPngSize, ReadJpegSize, ReadBmpSize}) {
        if (const std::optional<Size> size = reader(file)) {
            return size;
        }
    }
    return std::nullopt;
}

Bytes Image::EncodePng() const {
    const WindowLibrary& library = WindowLibrary::Loaded();
    const Surface surface(library.SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32),
                          library.SDL_FreeSurface);
    if (!surface) {
        throw IOException("Cannot encode a picture: {0}", library.SDL_GetError());
    }
    for (int y = 0; y < Height; y++) {
        std::memcpy(RowFromBottom(*surface, y), &At(0, y), Width * sizeof(Color32));
    }
    Bytes file;
    SDL_RWops sink{};
    sink.write = AppendToBytes;
    sink.hidden.unknown.data1 = &file;
    if (library.IMG_SavePNG_RW(surface.get(), &sink, 0) != 0) {
        throw IOException("Cannot encode a picture: {0}", library.SDL_GetError());
    }
    return file;
}

Color32& Image::At(int x, int y) {
    return const_cast<Color32&>(std::as_const(*this).At(x, y));
}

const Color32& Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        throw ArgumentException("Pixel ({0}, {1}) lies outside a picture of {2} by {3}.", x, y, Width, Height);
    }
    return Pixels[static_cast<size_t>(y) * Width + x];
}

} // namespace Kelvo
