/*
 * Packs one folder or a set of folders into asset bundles, with the form of the target choosing
 * between the two. Failures inside Pack arrive in main as exceptions, which become a message and
 * exit code 1.
 */
#include "app/Modules.h"
#include "kit/Exception.h"
#include "kit/io/File.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"

#include <iostream>

namespace {

constexpr std::string_view Usage = R"(Packs folders into asset bundles.

  quintor-pack FOLDER FILE.kelvo3d   one folder into one bundle
  quintor-pack SOURCE TARGET         each folder inside SOURCE into TARGET, with Assets.manifest

Each bundle is loaded as the player loads it, every template and scene with all its components, and refused with
the player's message where the player would refuse it, or where it names a component or field that the player does
not know. With several folders, all are checked and every refusal named; nothing is written unless all pass.
Exits 0 when all is packed, 1 when something is refused, 2 for a usage error.
)";

// The target's extension selects the mode: with it, the source is one bundle; without it, the
// target is taken as a folder.
void Pack(std::string_view source, std::string_view target) {
    if (!Directory::Exists(source)) {
        throw IOException("There is no folder \"{0}\".", source);
    }
    if (target.ends_with(Kelvo::AssetBundle::Extension)) {
        // PackChecked runs first, as an argument, so when it throws the target has not been
        // touched.
        File::WriteAtomically(target, Kelvo::BundlePacker::PackChecked(source));
    } else {
        Kelvo::BundlePacker::PackAll(source, target);
    }
}

} // namespace

int main(int count, char** arguments) {
    // The count includes the program's name, so 3 means two arguments. Requested help goes to
    // standard output, a usage error to standard error.
    if (count != 3) {
        const bool wantsHelp = count == 2 && std::string_view(arguments[1]) == "--help";
        (wantsHelp ? std::cout : std::cerr) << Usage;
        return wantsHelp ? 0 : 2;
    }
    try {
        // Checking a bundle loads its components, so their types must be registered before packing
        // starts.
        Zemra::Zarar::Modules::RegisterTypes();
        Pack(arguments[1], arguments[2]);
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "quintor-pack: " << failure.what() << '\n';
        return 1;
    }
}
