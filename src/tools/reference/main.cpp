/*
 * Registers the types first, then gathers example uses from the given folders and prints the
 * finished reference to standard output.
 */
#include "app/Modules.h"
#include "tools/reference/ReferenceWriter.h"

#include <iostream>

namespace {

constexpr std::string_view Usage = R"(Writes the reference of the engine document, the quiz blocks and the settings.

  quintor-reference [FOLDER...] > docs/reference.md

Its examples are the first uses in the XML documents in the folders, where they have one.
)";

} // namespace

int main(int count, char** arguments) {
    const std::vector<std::string> folders(arguments + 1, arguments + count);
    // `--help` alone goes to standard output with code 0; `-x` or `--help docs` goes to standard
    // error with code 2.
    if (std::ranges::any_of(folders, [](const std::string& folder) { return folder.starts_with("-"); })) {
        const bool wantsHelp = folders.size() == 1 && folders[0] == "--help";
        (wantsHelp ? std::cout : std::cerr) << Usage;
        return wantsHelp ? 0 : 2;
    }
    try {
        Zemra::Zarar::Modules::RegisterTypes();
        using namespace Zemra::Zarar::Reference;
        // The whole text is built before any is printed, so a failure leaves no partial reference.
        std::cout << WriteReference(AuthoredDocuments(), ReadUses(folders));
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "quintor-reference: " << failure.what() << '\n';
        return 1;
    }
}
