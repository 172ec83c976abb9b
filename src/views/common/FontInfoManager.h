#pragma once

#include "platform/widgets/text/Font.h"

namespace Zemra::Zarar::Components::TextRendering {

/// Makes each request for glyphs cover the printable ASCII characters too, so that they are always in the texture.
class FontInfoManager : public Object {
    PLAIN_OBJECT(FontInfoManager, Object)

public:
    /// Installs a manager as the hook of the widget kit, and keeps it.
    static FontInfoManager& Initialize();
    static const std::string& GetPredefinedChars();

    void RequestCharactersInTexture(Kelvo::Font& font, const std::string& text, int size, Kelvo::FontStyle style);
};

} // namespace Zemra::Zarar::Components::TextRendering
