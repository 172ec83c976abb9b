#include "platform/assets/BundlePacker.h"

#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlWriter.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/gltf/GltfContentCheck.h"
#include "platform/assets/gltf/GltfFile.h"
#include "platform/system/Debug.h"

#include <algorithm>
#include <filesystem>

namespace Kelvo::BundlePacker {
namespace {

using Files = std::map<std::string, Bytes>;

/// A link may lead anywhere inside the folder, and nowhere out of it: what an author links to would otherwise go
/// out with the bundle.
void RequireInside(std::string_view folder, const std::string& path) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(std::filesystem::path(folder), error);
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error || std::ranges::mismatch(root, target).in1 != root.end()) {
        throw IOException("\"{0}\" leads outside the folder \"{1}\", to \"{2}\".", path, folder, target.string());
    }
}

Files ReadFolder(const std::string& folder) {
    Files files;
    for (const std::string& path : Directory::GetFiles(folder, "*", Directory::Search::Recursive)) {
        const std::string relative = path.substr(folder.size() + 1);
        if (!Text::Contains("/" + relative, "/.") && relative != BundleIndex::FileName) {
            RequireInside(folder, path);
            files[relative] = File::ReadAllBytes(path);
        }
    }
    return files;
}

BundleIndex ReadAuthoredIndex(std::string_view folder) {
    const std::string path = Path::Combine(folder, BundleIndex::FileName);
    if (File::Exists(path)) {
        RequireInside(folder, path);
    }
    try {
        return File::Exists(path) ? BundleIndex::Parse(File::ReadAllText(path)) : BundleIndex{};
    } catch (const std::exception& failure) {
        throw FormatException("{0}: {1}", path, failure.what());
    }
}

const Bytes& Require(const Files& files, const std::string& path) {
    const auto file = files.find(path);
    if (file == files.end()) {
        throw FileNotFoundException("The bundle has no file \"{0}\".", path);
    }
    return file->second;
}

/// Refuses what the player would refuse on loading, with the loader's message.
void CheckGltf(const std::string& folder, const Files& files, const std::string& path) {
    try {
        const GltfFile file(Require(files, path), [&](const std::string& address) {
            return Require(files, AssetLoader::ResolvePath(path, address));
        });
        CheckGltfContent(file);
        if (const std::vector<std::string> dropped = ListDroppedGltfContent(file); !dropped.empty()) {
            Debug::LogWarning(Format("{0}/{1}: the player leaves out {2}.", folder, path, Text::Join(", ", dropped)));
        }
    } catch (const std::exception& failure) {
        throw FormatException("{0}/{1}: {2}", folder, path, failure.what());
    }
}

std::string FileNameOf(std::string_view bundleName) {
    return std::string(bundleName).append(AssetBundle::Extension);
}

void AddEntry(XmlElement& list, const std::string& name, ByteView bundle,
              const std::vector<std::string>& dependencies) {
    XmlElement& entry = list.AppendElement("Asset", {
                                                        {"xsi:type", "AssetManifestExtended"},
                                                        {"Name", Text::ToLower(FileNameOf(name))},
                                                        {"Path", FileNameOf(name)},
                                                        {"Hash", Digest::Md5(bundle)},
                                                        {"Size", std::to_string(bundle.size())},
                                                    });
    XmlElement& needs = entry.AppendElement("Dependencies");
    for (const std::string& dependency : dependencies) {
        needs.AppendElement("Dependency", {{"Name", Text::ToLower(FileNameOf(dependency))}});
    }
}

} // namespace

Bytes Pack(std::string_view folderPath) {
    const std::string folder = Text::TrimEnd(folderPath, "/");
    const Files files = ReadFolder(folder);
    BundleIndex index = ReadAuthoredIndex(folder);
    index.Name = Path::GetFileName(folder);
    index.Assets.clear();
    for (const std::string& scene : index.Scenes) {
        CheckGltf(folder, files, scene);
    }

    ZipWriter archive;
    for (const auto& [path, content] : files) {
        archive.Add(path, content);
        if (std::ranges::count(index.Scenes, path) > 0 || Text::EndsWithIgnoreCase(path, ".bin")) {
            continue;
        }
        if (BundleIndex::IsGltf(path)) {
            CheckGltf(folder, files, path);
        }
        index.Assets.push_back(path);
    }
    return archive.Add(std::string(BundleIndex::FileName), index.Write()).ToBytes();
}

void PackAll(std::string_view source, std::string_view target) {
    XmlDocument manifest(XmlElement::Create("Assets", {{"xmlns:xsi", std::string(XmlSchemaInstanceNamespace)}}));
    manifest.Declaration = XmlDocument::Utf8Declaration;
    XmlElement& list = manifest.GetRoot().AppendElement("Assets");
    for (const std::string& folder : Directory::GetDirectories(source)) {
        RequireInside(source, folder);
        const std::string name = Path::GetFileName(folder);
        const std::vector<std::string> dependencies = ReadAuthoredIndex(folder).Dependencies;
        for (const std::string& dependency : dependencies) {
            if (!Directory::Exists(Path::CombineInside(source, dependency))) {
                throw IOException("{0} depends on \"{1}\", which is not beside it.", folder, dependency);
            }
        }
        const Bytes bundle = Pack(folder);
        File::WriteAtomically(Path::Combine(target, FileNameOf(name)), bundle);
        AddEntry(list, name, bundle, dependencies);
    }
    File::WriteAtomically(Path::Combine(target, ManifestName), WriteIndentedXml(manifest));
}

} // namespace Kelvo::BundlePacker
