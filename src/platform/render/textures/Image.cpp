#include "platform/render/textures/Image.h"

#include "kit/Exception.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>

namespace Kelvo {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

/// Pictures come from the network, so the decoders of other formats are never offered one.
SDL_Surface* LoadKnownFormat(SDL_RWops* stream) {
    if (IMG_isPNG(stream)) {
        return IMG_LoadPNG_RW(stream);
    }
    if (IMG_isJPG(stream)) {
        return IMG_LoadJPG_RW(stream);
    }
    return IMG_isBMP(stream) ? IMG_LoadBMP_RW(stream) : nullptr;
}

void* RowFromBottom(SDL_Surface& surface, int y) {
    return static_cast<char*>(surface.pixels) + static_cast<ptrdiff_t>(surface.h - 1 - y) * surface.pitch;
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

std::optional<Image> Image::Decode(ByteView file) {
    if (file.empty() || file.size() > INT_MAX) {
        return std::nullopt;
    }
    const Stream stream(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), SDL_RWclose);
    const Surface loaded(LoadKnownFormat(stream.get()), SDL_FreeSurface);
    if (!loaded || loaded->w > MaxSize || loaded->h > MaxSize) {
        return std::nullopt;
    }
    const Surface converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!converted || converted->w < 1 || converted->h < 1) {
        return std::nullopt;
    }
    Image image(converted->w, converted->h);
    for (int y = 0; y < image.Height; y++) {
        std::memcpy(&image.At(0, y), RowFromBottom(*converted, y), image.Width * sizeof(Color32));
    }
    return image;
}

Bytes Image::EncodePng() const {
    const Surface surface(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (!surface) {
        throw IOException("Cannot encode a picture: {0}", SDL_GetError());
    }
    for (int y = 0; y < Height; y++) {
        std::memcpy(RowFromBottom(*surface, y), &At(0, y), Width * sizeof(Color32));
    }
    Bytes file;
    SDL_RWops sink{};
    sink.write = AppendToBytes;
    sink.hidden.unknown.data1 = &file;
    if (IMG_SavePNG_RW(surface.get(), &sink, 0) != 0) {
        throw IOException("Cannot encode a picture: {0}", SDL_GetError());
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
