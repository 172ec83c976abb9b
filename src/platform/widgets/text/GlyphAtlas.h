#pragma once

#include <unordered_map>

#include "platform/widgets/text/FontFace.h"
#include "platform/widgets/text/GlyphSource.h"

namespace Kelvo {

class Texture2D;

/// The one texture that holds the glyphs of all scalable fonts, so that all text can be drawn together.
/// When it is full it starts again, larger if it may, and whatever was built from it must be built anew.
class GlyphAtlas {
public:
    GlyphAtlas();

    static GlyphAtlas& GetShared() { return Global<GlyphAtlas>(); }

    GlyphImage GetGlyph(const FontFace& face, const GlyphRequest& request);
    Vector2 GetSolidUv() const;
    Texture2D& GetTexture() const { return *_texture; }

    /// Grows each time that the glyphs handed out so far lose their places.
    int GetGeneration() const { return _generation; }
    void Clear();

private:
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int UsedWidth = 0;
    };
    struct Place {
        int X = 0;
        int Y = 0;
    };

    /// A glyph handed out, with its picture as it was drawn.
    struct Entry {
        GlyphImage Image;
        GlyphBitmap Bitmap;
    };

    Entry Add(const FontFace& face, const GlyphRequest& request, std::uint64_t key);
    std::optional<Place> Allocate(int width, int height);

    Ref<Texture2D> _texture;
    int _size = 512;
    int _generation = 0;
    std::vector<Shelf> _shelves;
    std::unordered_map<std::uint64_t, Entry> _glyphs;
    /// The pictures of the glyphs that the texture held when it last started again, which are put back as they
    /// are asked for again rather than drawn anew.
    std::unordered_map<std::uint64_t, GlyphBitmap> _drawnBefore;
};

} // namespace Kelvo
