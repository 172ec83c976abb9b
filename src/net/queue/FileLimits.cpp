/*
 * Looks up how many bytes a file may hold, and the words that go with the limit, from the
 * extension in its address; whatever matches no row is treated as a document.
 */
#include "net/queue/FileLimits.h"

#include "kit/text/Text.h"

#include <array>

namespace Zemra::Zarar::Components::FileLimits {
namespace {

struct KindOfFile {
    std::array<std::string_view, 4> Extensions;
    std::int64_t Bytes;
    std::string_view Kind;
    std::string_view Advice;
};

constexpr std::string_view DocumentAdvice = "split it into fragments, or leave out what the simulation never uses.";

// The rows of 0 keep bundles, archives, sounds and videos from falling through to the document
// limit.
const KindOfFile Kinds[] = {
    {{".txt"},
     MostTranslationBytes,
     "translation file",
     "split it into the common file of the language and that of the simulation, or leave out what the simulation "
     "never shows."},
    {{".png", ".jpg", ".jpeg", ".bmp"}, MostPictureBytes, "picture", "save it smaller."},
    {{".kelvo3d", ".manifest", ".zip", ".obb"}, 0, "", ""},
    {{".mp3", ".ogg", ".wav"}, 0, "", ""},
    {{".mp4", ".webm", ".ogv"}, 0, "", ""},
};

/// The extension of the last segment of the path, without query or fragment, in lower case.
std::string ExtensionOf(std::string_view address) {
    // The query goes first, as it may hold slashes and dots of its own: `a/pic.PNG?v=1.2` becomes
    // `a/pic.PNG`, then `pic.PNG`, then `.png`. Without a slash, `npos + 1` wraps to 0 and the
    // whole text is the name.
    address = address.substr(0, address.find_first_of("?#"));
    const std::string_view name = address.substr(address.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? "" : Text::ToLower(name.substr(dot));
}

} // namespace

Kelvo::ByteLimit ForAddress(std::string_view address) {
    const std::string extension = ExtensionOf(address);
    for (const KindOfFile& kind : Kinds) {
        // Short lists are padded with empty views, so an empty extension would otherwise match the
        // first row.
        if (std::ranges::find(kind.Extensions, extension) != kind.Extensions.end() && !extension.empty()) {
            return {kind.Bytes, std::string(kind.Kind), std::string(kind.Advice)};
        }
    }
    // Whatever else is read whole is read as a document is.
    return {MostDocumentBytes, "document", std::string(DocumentAdvice)};
}

} // namespace Zemra::Zarar::Components::FileLimits
