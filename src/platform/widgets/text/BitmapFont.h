#pragma once

#include <map>
#include <unordered_map>

#include "platform/scene/Entity.h"
#include "platform/widgets/text/GlyphSource.h"

namespace Kelvo {

class DataAsset;

/// A font whose glyphs were drawn beforehand into one texture. A character that it lacks takes no room.
class BitmapFont : public Entity, public GlyphSource {
    OBJECT(BitmapFont, Entity)

public:
    /// For content, which then gives the fields "Texture" and "Description".
    void Init() {}
    /// `description` is the common ".fnt" text, of which the "info", "char" and "kerning" lines are read.
    /// Throws `FormatException` when it gives no size.
    void Init(std::string name, std::string_view description, Texture& texture);

    float GetAdvance(char32_t code) const override;
    float GetKerning(char32_t left, char32_t right) const override;
    bool IsScalable() const override { return false; }
    GlyphImage GetGlyph(const GlyphRequest& request) override;
    Vector2 GetSolidUv() override;
    Ptr<Texture> GetTexture() override { return _texture; }

private:
    struct Glyph {
        Rect Area;
        /// From the top left of the texture.
        Rect Pixels;
        float Advance = 0;
    };

    void Read(std::string_view description);
    void ReadLine(std::string_view line);

    Ref<Texture> _texture;
    Ref<DataAsset> _description;
    float _size = 0;
    float _baseline = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, float> _kernings;
};

} // namespace Kelvo
