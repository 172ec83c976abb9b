/*
 * Packs glyph pictures into rows, called shelves, of one square texture and hands out each glyph's
 * quad in ems with its UVs. GetGlyph answers from the cache; on a miss, Add takes the picture from
 * before the last restart or has the face draw it, finds a place and writes it. When no place is
 * left, the texture doubles up to its limit and starts empty. That raises the generation, and UVs
 * handed out earlier no longer hold.
 */
#include "platform/widgets/text/GlyphAtlas.h"

#include "platform/render/textures/Texture.h"
#include "platform/widgets/text/FontFace.h"

namespace Kelvo {

namespace {

constexpr int MaxSize = 4096;
/// Keeps neighbours out of a glyph's first mipmaps.
constexpr int Gap = 6;
// Rounding heights up to this step lets glyphs of nearly equal height share a shelf.
constexpr int ShelfStep = 8;
/// The opaque square in the bottom left corner.
constexpr int SolidSize = 16;

std::uint64_t KeyOf(const FontFace& face, const GlyphRequest& request) {
    // Size, phase and weight pack into one number: 16 pixels, phase 3 and bold give 128 + 6 + 1 =
    // 135. The phase must stay within 0 to 3, or it would run into the size. A code point needs 21
    // bits, hence the shift below.
    const auto look = static_cast<std::uint64_t>(request.PixelSize * 8 + request.Phase * 2 + (request.IsBold ? 1 : 0));
    return std::uint64_t{face.GetId()} << 40 | look << 21 | request.Code;
}

} // namespace

GlyphAtlas::GlyphAtlas() : _texture(Make<Texture2D>(1, 1, true)) {
    _texture->Filter = FilterMode::Trilinear;
    _texture->Wrap = TextureWrapMode::Clamp;
    Clear();
}

void GlyphAtlas::Clear() {
    ++_generation;
    // Pictures not asked for since the previous restart are dropped here, so only one earlier
    // round is kept.
    _drawnBefore.clear();
    for (auto& [key, glyph] : _glyphs) {
        _drawnBefore.emplace(key, std::move(glyph.Bitmap));
    }
    _glyphs.clear();
    // The first shelf starts behind the solid square, 24 high with 22 used, so the list is never
    // empty when Allocate looks at its last shelf.
    _shelves = {{0, SolidSize + ShelfStep, SolidSize + Gap}};

    // Clear pixels are white too, so glyphs need to write only alpha and filtering brings no dark
    // fringe to their edges.
    Image& image = _texture->EditImage() = Image(_size, _size, {255, 255, 255, 0});
    for (int y = 0; y < SolidSize; ++y) {
        for (int x = 0; x < SolidSize; ++x) {
            image.At(x, y).a = 255;
        }
    }
    _texture->Apply();
}

Vector2 GlyphAtlas::GetSolidUv() const {
    // The middle of the square, 8 / 512 at the first size. It moves when the texture grows, so it
    // must be asked for again then.
    return Vector2::One * (SolidSize / 2.0f / static_cast<float>(_size));
}

GlyphImage GlyphAtlas::GetGlyph(const FontFace& face, const GlyphRequest& request) {
    const std::uint64_t key = KeyOf(face, request);
    if (const auto known = _glyphs.find(key); known != _glyphs.end()) {
        return known->second.Image;
    }
    Entry glyph = Add(face, request, key);
    const GlyphImage image = glyph.Image;
    // Stored only now, since Add may clear the map. Glyphs without a picture are stored as well,
    // which saves drawing them again.
    _glyphs[key] = std::move(glyph);
    return image;
}

GlyphAtlas::Entry GlyphAtlas::Add(const FontFace& face, const GlyphRequest& request, std::uint64_t key) {
    // A glyph's picture depends on the request alone, so one drawn before the texture started again is put back.
    Entry glyph;
    if (const auto drawn = _drawnBefore.find(key); drawn != _drawnBefore.end()) {
        glyph.Bitmap = std::move(drawn->second);
        _drawnBefore.erase(drawn);
    } else {
        const float shift = static_cast<float>(request.Phase) / GlyphRequest::Phases;
        glyph.Bitmap = face.Rasterize(request.Code, request.PixelSize, request.IsBold, shift);
    }
    const GlyphBitmap& bitmap = glyph.Bitmap;
    // The limit of half the texture also ensures that the second Allocate below, on an emptied
    // texture, finds room.
    if (bitmap.Coverage.empty() || std::max(bitmap.Width, bitmap.Height) > _size / 2) {
        return glyph;
    }
    std::optional<Place> place = Allocate(bitmap.Width + Gap, bitmap.Height + Gap);
    if (!place) {
        _size = std::min(_size * 2, MaxSize);
        // The new glyph is not in the map yet, so its bitmap stays here and is not moved away with
        // the others.
        Clear();
        place = Allocate(bitmap.Width + Gap, bitmap.Height + Gap);
    }

    const int left = place.value().X + Gap / 2;
    const int bottom = place.value().Y + Gap / 2;
    auto coverage = bitmap.Coverage.begin();
    Image& image = _texture->EditImage();
    // Coverage starts with the top row while the image's row 0 is at the bottom, so y counts down
    // as the coverage is read forward.
    for (int y = bitmap.Height - 1; y >= 0; --y) {
        if (bitmap.Width == 0) {
            break;
        }
        // The place lies within the texture, so the row's last pixel is checked for all of it.
        image.At(left + bitmap.Width - 1, bottom + y);
        Color32* row = &image.At(left, bottom + y);
        for (int x = 0; x < bitmap.Width; ++x) {
            row[x].a = *coverage++;
        }
    }
    _texture->Apply();

    // The quad takes in one empty pixel all round, so that filtering does not cut the glyph's edge.
    const auto frame = [&](int x, int y, int unit) {
        const auto scaled = [unit](int pixels) { return static_cast<float>(pixels) / static_cast<float>(unit); };
        // A 10 by 12 bitmap with Left 1 and Top 12, at 16 pixels, gives x 0, y -1/16, width 12/16
        // and height 14/16.
        return Rect{scaled(x - 1), scaled(y - 1), scaled(bitmap.Width + 2), scaled(bitmap.Height + 2)};
    };
    glyph.Image = {frame(bitmap.Left, bitmap.Top - bitmap.Height, request.PixelSize), frame(left, bottom, _size)};
    return glyph;
}

std::optional<GlyphAtlas::Place> GlyphAtlas::Allocate(int width, int height) {
    // A height of 26 becomes 33 / 8 * 8 = 32 in whole numbers.
    const int shelfHeight = (height + ShelfStep - 1) / ShelfStep * ShelfStep;
    for (Shelf& shelf : _shelves) {
        if (shelf.Height == shelfHeight && shelf.UsedWidth + width <= _size) {
            // The old used width becomes the glyph's x, and the shelf moves on by the new width.
            return Place{std::exchange(shelf.UsedWidth, shelf.UsedWidth + width), shelf.Y};
        }
    }
    const int top = _shelves.back().Y + _shelves.back().Height;
    if (top + shelfHeight > _size) {
        return std::nullopt;
    }
    _shelves.push_back({top, shelfHeight, width});
    return Place{0, top};
}

} // namespace Kelvo
