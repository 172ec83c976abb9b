/*
 * Stands between the widget kit and its fonts: once the hook is set, a request that reaches it
 * goes on to the font with the printable ASCII characters put before the text asked for.
 */
#include "views/common/FontInfoManager.h"

namespace Zemra::Zarar::Components::TextRendering {
namespace {

struct InstalledFontInfoManager {
    Ref<FontInfoManager> Instance = Make<FontInfoManager>();
};

} // namespace

FontInfoManager& FontInfoManager::Initialize() {
    FontInfoManager& manager = *Global<InstalledFontInfoManager>().Instance;
    Kelvo::Font::SetRequestHook({manager, &FontInfoManager::RequestCharactersInTexture});
    return manager;
}

const std::string& FontInfoManager::GetPredefinedChars() {
    static const std::string printable = [] {
        std::string characters;
        // The range runs from code 32 to 126, which is 95 characters; the string is built at the
        // first call and shared afterwards.
        for (char character = ' '; character <= '~'; ++character) {
            characters += character;
        }
        return characters;
    }();
    return printable;
}

void FontInfoManager::RequestCharactersInTexture(Kelvo::Font& font, const std::string& text, int size,
                                                 Kelvo::FontStyle style) {
    font.RequestCharactersInTexture(GetPredefinedChars() + text, size, style);
}

} // namespace Zemra::Zarar::Components::TextRendering
