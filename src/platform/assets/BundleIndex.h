#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

/// A bundle's table of contents. An author may start one in the bundle's folder; the packer completes it.
struct BundleIndex {
    static constexpr std::string_view FileName = "index.json";
    static constexpr int FormatVersion = 1;

    /// Throws `FormatException` for a faulty index, or one of a later format.
    static BundleIndex Parse(std::string_view text);
    std::string Write() const;

    static bool IsGltf(std::string_view path);

    /// Any glTF file but a library (".lib.gltf", ".lib.glb"), which only lends its parts to others.
    static bool IsTemplate(std::string_view path);

    std::string Name;
    std::vector<std::string> Scenes;
    std::vector<std::string> Assets;
    /// The names of the bundles that must be loaded first.
    std::vector<std::string> Dependencies;
    /// By path, the JSON text of fields to set on an asset whose file has no room for them.
    std::map<std::string, std::string> Fields;
};

} // namespace Kelvo
