/*
 * Keeps the pixels of textures in main memory and lets callers read, write, replace and copy them.
 * Two global stores stand beside the classes: the list of pictures made, which `Init` of a
 * `Texture2D` adds to and `GetAllLoaded` reads, and the pool that render targets are borrowed from
 * and returned to. Writing pixels leaves the version as it is, so a caller finishes its edits with
 * `Apply`; `LoadImage` does that itself.
 */
#include "platform/render/textures/Texture.h"

namespace Kelvo {
namespace {

/// The pictures made so far. Entries of freed ones are dropped whenever the list has doubled since.
struct LoadedTextures {
    std::vector<Weak<Texture2D>> All;
    size_t PruneAt = 64;

    void Add(Texture2D& texture) {
        // Sweeping at each addition would cost a full pass every time. The next limit is twice
        // what survives: with 50 of 64 alive it becomes 100, with 10 alive it stays 64.
        if (All.size() >= PruneAt) {
            std::erase_if(All, [](const Weak<Texture2D>& entry) { return !entry; });
            PruneAt = std::max<size_t>(64, All.size() * 2);
        }
        All.emplace_back(&texture);
    }

    void Remove(const Texture2D& texture) {
        std::erase_if(All, [&](const Weak<Texture2D>& entry) { return entry == &texture; });
    }
};

struct SharedTextures {
    Ref<Texture2D> White = MakeBuiltIn(Color::White);
    Ref<Texture2D> Black = MakeBuiltIn(Color::Black);
    Ref<Texture3D> WhiteVolume = MakeWhiteVolume();

    static Ref<Texture3D> MakeWhiteVolume() {
        auto texture = Make<Texture3D>(1, 1, 1);
        texture->SetPixels(std::array{Color::White});
        return texture;
    }

    /// The built-in pictures outlive every scene, so they are not listed as loaded.
    static Ref<Texture2D> MakeBuiltIn(const Color& color) {
        auto texture = Make<Texture2D>(Image(1, 1, Color32::From(color)), false);
        // `Init` has just listed the picture, so it is taken off again.
        Global<LoadedTextures>().Remove(*texture);
        return texture;
    }
};

// A target is in `Lent` while a caller uses it and in `Idle` once returned. Both lists own what
// they hold, since callers get a plain reference.
struct TemporaryTargets {
    /// Old sizes drop out of the pool when the window is resized.
    static constexpr size_t MaxIdle = 8;

    std::vector<Ref<RenderTexture>> Idle;
    std::vector<Ref<RenderTexture>> Lent;
};

// Maps a coordinate to one from 0 to `size` - 1; `size` must be at least 1. With a size of 4, -1
// becomes 3 when repeating and 0 when mirroring, and 5 becomes 1 or 2.
int WrapCoordinate(int coordinate, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) {
        return std::clamp(coordinate, 0, size - 1);
    }
    const int period = mode == TextureWrapMode::Mirror ? size * 2 : size;
    // `%` keeps the sign of a negative coordinate, so the period is added before a second `%`.
    const int wrapped = (coordinate % period + period) % period;
    return wrapped < size ? wrapped : period - 1 - wrapped;
}

} // namespace

void Texture::Describe(TypeBuilder<Texture>& type) {
    type.Field("Filter", &Texture::Filter).Field("Wrap", &Texture::Wrap);
}

void Texture2D::Init(int width, int height, bool hasMipmaps) {
    Init(Image(width, height), hasMipmaps);
}

void Texture2D::Init(Image image, bool hasMipmaps) {
    _image = std::move(image);
    _hasMipmaps = hasMipmaps;
    Filter = hasMipmaps ? FilterMode::Trilinear : FilterMode::Bilinear;
    Global<LoadedTextures>().Add(*this);
}

// A picture beyond the limits of `Image::Decode` throws here instead of giving null.
Ref<Texture2D> Texture2D::Decode(ByteView file) {
    std::optional<Image> image = Image::Decode(file);
    return image ? Make<Texture2D>(std::move(*image)) : nullptr;
}

Texture2D& Texture2D::White() {
    return *Global<SharedTextures>().White;
}

Texture2D& Texture2D::Black() {
    return *Global<SharedTextures>().Black;
}

std::vector<Ref<Texture2D>> Texture2D::GetAllLoaded() {
    std::vector<Ref<Texture2D>> loaded;
    // Entries of freed pictures stay until the next sweep, so each is checked. The result owns its
    // pictures and keeps them alive while the caller holds it.
    for (const Weak<Texture2D>& entry : Global<LoadedTextures>().All) {
        if (const Ptr<Texture2D> texture = entry) {
            loaded.emplace_back(texture);
        }
    }
    return loaded;
}

Color Texture2D::GetPixel(int x, int y) const {
    return _image.At(WrapCoordinate(x, GetWidth(), Wrap), WrapCoordinate(y, GetHeight(), Wrap)).ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    _image.At(WrapCoordinate(x, GetWidth(), Wrap), WrapCoordinate(y, GetHeight(), Wrap)) = Color32::From(color);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int width, int height) const {
    RequireBlock(x, y, width, height);
    std::vector<Color> colors;
    colors.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++) {
            colors.push_back(_image.At(x + column, y + row).ToColor());
        }
    }
    return colors;
}

void Texture2D::SetPixels(int x, int y, int width, int height, std::span<const Color> colors) {
    RequireBlock(x, y, width, height);
    // Surplus colours are ignored. In a block 3 wide, row 2 and column 1 take colour 2 * 3 + 1 =
    // 7.
    if (std::ssize(colors) < width * height) {
        throw ArgumentException("A block of {0} by {1} pixels needs more colours.", width, height);
    }
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++) {
            _image.At(x + column, y + row) = Color32::From(colors[row * width + column]);
        }
    }
}

bool Texture2D::LoadImage(ByteView file, std::string* failure) {
    std::optional<Image> image = Image::Decode(file, failure);
    if (!image) {
        return false;
    }
    _image = std::move(*image);
    Apply();
    return true;
}

Ref<Texture2D> Texture2D::Copy() const {
    auto copy = Make<Texture2D>(_image, _hasMipmaps);
    copy->SetName(GetName());
    // Set after `Make`, since `Init` picks a filter of its own.
    copy->Filter = Filter;
    copy->Wrap = Wrap;
    return copy;
}

void Texture2D::RequireBlock(int x, int y, int width, int height) const {
    // `x` is known not to be negative when it is subtracted, so this cannot overflow as `x +
    // width` could. An empty block may start at the far edge: x = 4 and width 0 fit a texture 4
    // wide.
    if (x < 0 || y < 0 || width < 0 || height < 0 || width > GetWidth() - x || height > GetHeight() - y) {
        throw ArgumentException("The block at ({0}, {1}) of {2} by {3} pixels leaves the texture.", x, y, width,
                                height);
    }
}

void Texture3D::Init(int width, int height, int depth) {
    // All sizes are checked before a field changes, so a throw leaves the volume as it was.
    for (const int size : {width, height, depth}) {
        if (size < 1 || size > Image::MaxSize) {
            throw ArgumentException("A volume of {0} by {1} by {2} texels cannot be made.", width, height, depth);
        }
    }
    _width = width;
    _height = height;
    _depth = depth;
    _texels.assign(static_cast<size_t>(width) * height * depth, Color32{});
    Wrap = TextureWrapMode::Clamp;
}

Texture3D& Texture3D::White() {
    return *Global<SharedTextures>().WhiteVolume;
}

Color Texture3D::GetPixel(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= _width || y >= _height || z >= _depth) {
        throw ArgumentException("The texel ({0}, {1}, {2}) is outside the volume.", x, y, z);
    }
    // In a volume of 4 by 3 by 2, texel (1, 2, 1) is at 1 + 4 * (2 + 3 * 1) = 21.
    return _texels[x + static_cast<size_t>(_width) * (y + static_cast<size_t>(_height) * z)].ToColor();
}

void Texture3D::SetPixels(std::span<const Color> colors) {
    if (colors.size() < _texels.size()) {
        throw ArgumentException("A volume of {0} texels needs more colours.", _texels.size());
    }
    std::ranges::transform(colors.first(_texels.size()), _texels.begin(), Color32::From);
}

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
    type.Field("Width", &RenderTexture::_width)
        .Field("Height", &RenderTexture::_height)
        .Field("DepthBits", &RenderTexture::_depthBits);
}

void RenderTexture::Init(int width, int height, int depthBits) {
    // Sizes out of range are clamped here, where a `Texture3D` throws: a width of 0 becomes 1.
    _width = std::clamp(width, 1, Image::MaxSize);
    _height = std::clamp(height, 1, Image::MaxSize);
    _depthBits = depthBits;
    Wrap = TextureWrapMode::Clamp;
}

RenderTexture& RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = Global<TemporaryTargets>();
    const auto fitting = std::ranges::find_if(pool.Idle, [&](const Ref<RenderTexture>& texture) {
        return texture->_width == width && texture->_height == height && texture->_depthBits == depthBits;
    });
    if (fitting == pool.Idle.end()) {
        return *pool.Lent.emplace_back(Make<RenderTexture>(width, height, depthBits));
    }
    // The copy into `Lent` comes before the erase, which makes `fitting` invalid and drops the
    // pool's other hold on the target.
    pool.Lent.push_back(*fitting);
    pool.Idle.erase(fitting);
    return *pool.Lent.back();
}

void RenderTexture::ReleaseTemporary(RenderTexture& texture) {
    auto& pool = Global<TemporaryTargets>();
    // A target that is not lent, such as one released twice, is ignored.
    const auto lent = std::ranges::find(pool.Lent, &texture);
    if (lent == pool.Lent.end()) {
        return;
    }
    // The front has been idle longest, as returned targets join at the back.
    if (pool.Idle.size() == TemporaryTargets::MaxIdle) {
        pool.Idle.erase(pool.Idle.begin());
    }
    pool.Idle.push_back(*lent);
    pool.Lent.erase(lent);
}

} // namespace Kelvo
