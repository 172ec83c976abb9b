#include "platform/render/textures/Texture.h"

namespace Kelvo {
namespace {

struct SharedTextures {
    Ref<Texture2D> White = Make<Texture2D>(Image(1, 1, Color32::From(Color::White)), false);
    Ref<Texture2D> Black = Make<Texture2D>(Image(1, 1, Color32::From(Color::Black)), false);
};

struct TemporaryTargets {
    /// Old sizes drop out of the pool when the window is resized.
    static constexpr size_t MaxIdle = 8;

    std::vector<Ref<RenderTexture>> Idle;
    std::vector<Ref<RenderTexture>> Lent;
};

int WrapCoordinate(int coordinate, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) {
        return std::clamp(coordinate, 0, size - 1);
    }
    const int period = mode == TextureWrapMode::Mirror ? size * 2 : size;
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
}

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
    if (std::ssize(colors) < width * height) {
        throw ArgumentException("A block of {0} by {1} pixels needs more colours.", width, height);
    }
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++) {
            _image.At(x + column, y + row) = Color32::From(colors[row * width + column]);
        }
    }
}

bool Texture2D::LoadImage(ByteView file) {
    std::optional<Image> image = Image::Decode(file);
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
    copy->Filter = Filter;
    copy->Wrap = Wrap;
    return copy;
}

void Texture2D::RequireBlock(int x, int y, int width, int height) const {
    if (x < 0 || y < 0 || width < 0 || height < 0 || width > GetWidth() - x || height > GetHeight() - y) {
        throw ArgumentException("The block at ({0}, {1}) of {2} by {3} pixels leaves the texture.", x, y, width,
                                height);
    }
}

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
    type.Field("Width", &RenderTexture::_width)
        .Field("Height", &RenderTexture::_height)
        .Field("DepthBits", &RenderTexture::_depthBits);
}

void RenderTexture::Init(int width, int height, int depthBits) {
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
    pool.Lent.push_back(*fitting);
    pool.Idle.erase(fitting);
    return *pool.Lent.back();
}

void RenderTexture::ReleaseTemporary(RenderTexture& texture) {
    auto& pool = Global<TemporaryTargets>();
    const auto lent = std::ranges::find(pool.Lent, &texture);
    if (lent == pool.Lent.end()) {
        return;
    }
    if (pool.Idle.size() == TemporaryTargets::MaxIdle) {
        pool.Idle.erase(pool.Idle.begin());
    }
    pool.Idle.push_back(*lent);
    pool.Lent.erase(lent);
}

} // namespace Kelvo
