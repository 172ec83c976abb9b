#pragma once

#include <unordered_set>

#include "kit/io/Bytes.h"
#include "platform/scene/Entity.h"
#include "platform/widgets/text/GlyphSource.h"

namespace Kelvo {

class FontFace;

ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);

/// A scalable font. Bold and italic are made from its one face. A font that it leans on fills its gaps, then the
/// system's fonts; a character that a font read from a lab draws from neither its own face nor that of the font it
/// leans on is warned of once, as a learner whose system lacks that font sees an empty box.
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

    /// The font whose face draws what this one lacks, as the lab's font of no language does for a language's font
    /// that covers its own script alone; null for none.
    void SetFallback(Ptr<Font> fallback);
    Ptr<Font> GetFallback() const { return _fallback.Get(); }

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
    /// The face that draws the character: this font's, or the one it leans on where only that one has it.
    const FontFace& FaceOf(char32_t code) const;

    std::shared_ptr<const FontFace> _face;
    Weak<Font> _fallback;
    /// Read from a lab rather than installed on this system.
    bool _isTheLabs = false;
    mutable std::unordered_set<char32_t> _warnedOf;
};

} // namespace Kelvo
