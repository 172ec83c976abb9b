#pragma once

#include "kit/io/Bytes.h"
#include "platform/scene/Entity.h"
#include "platform/widgets/text/GlyphSource.h"

namespace Kelvo {

class FontFace;

ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);

/// A scalable font. Bold and italic are made from its one face, and the system's fonts fill its gaps.
class Font : public Entity, public GlyphSource {
    PLAIN_OBJECT(Font, Entity)

public:
    using RequestHook = Delegate<void(Font& font, const std::string& text, int size, FontStyle style)>;

    /// From a TrueType or OpenType file. Throws `FormatException` for anything else.
    void Init(std::string name, Bytes file);
    void Init(std::string name, std::shared_ptr<const FontFace> face);

    /// The font of labels that were given none.
    static Font& GetDefault();
    /// The hook hears of each text before its glyphs are drawn.
    static void SetRequestHook(RequestHook hook);
    /// Forgets all glyphs; labels make those that they still need.
    static void RebuildTextures();

    void RequestCharactersInTexture(std::string_view text, int size, FontStyle style = FontStyle::Normal);

    float GetAdvance(char32_t code) const override;
    float GetKerning(char32_t left, char32_t right) const override;
    InkReach GetInkReach(char32_t code) const override;
    bool IsScalable() const override { return true; }
    GlyphImage GetGlyph(const GlyphRequest& request) override;
    Vector2 GetSolidUv() override;
    Ptr<Texture> GetTexture() override;
    void Prepare(std::string_view text, int pixelSize) override;

private:
    std::shared_ptr<const FontFace> _face;
};

} // namespace Kelvo
