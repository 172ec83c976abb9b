#pragma once

namespace Zemra::Zarar::Helpers {

namespace WebRequestErrorCode {
/// The status by which a failed request is recognised as one with an expired access token.
inline constexpr const char* NotAuthorized = "401";
} // namespace WebRequestErrorCode

/// Shown when a theory page has no translation. The line breaks are kept escaped, as translation keys hold them.
namespace WikiPageRedirect {
inline constexpr const char* Title = "This page is not available in your language";
inline constexpr const char* Text = "You will now be referred to the corresponding theory page in English.\\n\\n"
                                    "Click `Cancel`, if you do not want to switch to the English theory pages.";
} // namespace WikiPageRedirect

/// The phrase templates of the screen reader.
namespace ScreenReaderPhrase {
inline constexpr const char* PickItem = "You have picked up the {0}.";
inline constexpr const char* DropItem = "You have placed the {0}.";
inline constexpr const char* TrashItem = "You have dropped the {0} to the trash bin.";
inline constexpr const char* EndOfRelatedLinks = "End of Related Links.";
inline constexpr const char* SelectedTheory = "{0} selected.";
inline constexpr const char* CurrentTheoryPage = "Current Theory Page";
} // namespace ScreenReaderPhrase

/// The symbols by which build variants are told apart.
namespace ScriptingDefineSymbols {
inline constexpr const char* UseSpecificBundle = "USE_SPECIFIC_BUNDLE";
inline constexpr const char* Portix = "PORTIX";
inline constexpr const char* ZSpace = "ZSPACE";
inline constexpr const char* BuilderBuild = "BUILDER_BUILD";
inline constexpr const char* Daydream = "DAYDREAM";
inline constexpr const char* Pico = "PICO";
inline constexpr const char* Zurozu = "ZUROZU";
} // namespace ScriptingDefineSymbols

namespace ImageSize {
inline constexpr int MaxWidth = 1024;
inline constexpr int MaxHeight = 1024;
} // namespace ImageSize

} // namespace Zemra::Zarar::Helpers
