#pragma once

#include "platform/math/Color.h"
#include "platform/render/GpuMirror.h"
#include "platform/render/textures/Image.h"
#include "platform/scene/Entity.h"

#include <span>

namespace Kelvo {

ENUM(FilterMode, Point, Bilinear, Trilinear);
ENUM(TextureWrapMode, Repeat, Clamp, Mirror);

/// A picture that a material can show. Texture coordinate (0, 0) is its bottom left corner.
class Texture : public Entity {
    OBJECT(Texture, Entity)

public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    GpuMirror& GetGpuMirror() const { return _gpu; }

    FilterMode Filter = FilterMode::Bilinear;
    TextureWrapMode Wrap = TextureWrapMode::Repeat;

protected:
    /// A destroyed texture gives its video memory back; one still drawn is uploaded again.
    void TearDown() override { _gpu = {}; }

private:
    mutable GpuMirror _gpu;
};

/// A texture whose pixels can be read and written. Changes show after `Apply`.
class Texture2D : public Texture {
    PLAIN_OBJECT(Texture2D, Texture)

public:
    /// Starts out transparent.
    void Init(int width, int height, bool hasMipmaps = false);
    void Init(Image image, bool hasMipmaps = true);

    /// From the bytes of a PNG, JPEG or BMP file; none for anything else.
    static Ref<Texture2D> Decode(ByteView file);
    static Texture2D& White();
    static Texture2D& Black();
    /// Every picture that is neither destroyed nor freed, the oldest first, except `White` and `Black`.
    static std::vector<Ref<Texture2D>> GetAllLoaded();

    int GetWidth() const override { return _image.Width; }
    int GetHeight() const override { return _image.Height; }
    bool HasMipmaps() const { return _hasMipmaps; }

    const Image& GetImage() const { return _image; }

    /// For writing many pixels, or replacing the picture by one of another size.
    Image& EditImage() { return _image; }

    /// A place outside the texture wraps or clamps as drawing would.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    /// Row by row from the bottom. A block that leaves the texture, or too few colours, throws.
    std::vector<Color> GetPixels() const { return GetPixels(0, 0, GetWidth(), GetHeight()); }
    std::vector<Color> GetPixels(int x, int y, int width, int height) const;
    void SetPixels(std::span<const Color> colors) { SetPixels(0, 0, GetWidth(), GetHeight(), colors); }
    void SetPixels(int x, int y, int width, int height, std::span<const Color> colors);

    /// Replaces size and pixels by those of a picture file; false, and no change, when it is none, with the
    /// decoder's reason in `failure` where it gave one.
    bool LoadImage(ByteView file, std::string* failure = nullptr);

    void Apply() { _version++; }
    uint32_t GetVersion() const { return _version; }

    Ref<Texture2D> Copy() const;

private:
    void RequireBlock(int x, int y, int width, int height) const;

    Image _image;
    bool _hasMipmaps = false;
    uint32_t _version = 1;
};

/// A block of texels that a shader samples in three dimensions, such as a table of precomputed light. It has no
/// mipmaps and clamps at its faces by default.
class Texture3D : public Texture {
    PLAIN_OBJECT(Texture3D, Texture)

public:
    /// Starts out transparent. A size below 1 or above `Image::MaxSize` throws.
    void Init(int width, int height, int depth);

    /// 1 by 1 by 1, for a shader whose volume is not given.
    static Texture3D& White();

    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }
    int GetDepth() const { return _depth; }

    /// A place outside the block throws.
    Color GetPixel(int x, int y, int z) const;
    /// Every texel, x fastest, then y, then z; too few colours throw.
    void SetPixels(std::span<const Color> colors);
    const std::vector<Color32>& GetTexels() const { return _texels; }

    void Apply() { _version++; }
    uint32_t GetVersion() const { return _version; }

private:
    int _width = 0;
    int _height = 0;
    int _depth = 0;
    std::vector<Color32> _texels;
    uint32_t _version = 1;
};

/// A texture that a camera or `Graphics::Blit` draws into.
class RenderTexture : public Texture {
    OBJECT(RenderTexture, Texture)

public:
    /// `depthBits` is 0 for a picture that no camera draws into, else 16 or 24.
    void Init(int width = 256, int height = 256, int depthBits = 16);

    /// Lends a target from a pool. Its content is undefined.
    static RenderTexture& GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(RenderTexture& texture);

    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }
    int GetDepthBits() const { return _depthBits; }

    /// Gives the video memory back until the next draw.
    void Release() { GetGpuMirror() = {}; }

private:
    int _width = 0;
    int _height = 0;
    int _depthBits = 0;
};

} // namespace Kelvo
