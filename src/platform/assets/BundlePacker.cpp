/*
 * Packs folders into bundles, loads them back to prove that they work, and writes them with a
 * manifest. `Pack` reads a folder into memory, checks its glTF files and zips everything with a
 * completed index. `Check` then loads those bytes through the same `AssetLoader` that serves a
 * running program. References into other bundles can be followed only while those are loaded, so
 * `PackChecked` and `PackAll` load dependencies first and unload them on the way out. `PackAll`
 * gathers refusals by folder and touches the target only when there are none.
 */
#include "platform/assets/BundlePacker.h"

#include "kit/io/CheckedFiles.h"
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlWriter.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/gltf/GltfContentCheck.h"
#include "platform/assets/gltf/GltfFile.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Kelvo::BundlePacker {
namespace {

using Files = std::map<std::string, Bytes>;

/// A link may lead anywhere inside the folder, and nowhere out of it: what an author links to would otherwise go
/// out with the bundle. The file read by that name is then the one checked, whatever link takes its place meanwhile.
void RequireInside(std::string_view folder, const std::string& path) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(std::filesystem::path(folder), error);
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    // The paths are compared by whole components, and all of the root's must match. "/work/lab2"
    // is therefore not inside "/work/lab", though its text begins the same way.
    if (error || std::ranges::mismatch(root, target).in1 != root.end()) {
        throw IOException("\"{0}\" leads outside the folder \"{1}\", to \"{2}\".", path, folder, target.string());
    }
    CheckedFiles::Note(path, target);
}

/// The listing of the files does not go down a link to a folder, so such a link is refused by name rather than left
/// out without a word. One inside the folder is refused too: it may lead back up, round and round.
void RefuseLinkedFolders(const std::string& folder) {
    // The iterator reports a link to a folder as an entry but by default does not enter it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::error_code error;
        if (!entry.is_symlink(error) || !std::filesystem::is_directory(entry.path(), error)) {
            continue;
        }
        const std::string path = entry.path().string();
        // Comes first so that a link out of the folder is refused with its target named; the
        // message below is for links that stay inside.
        RequireInside(folder, path);
        throw IOException("\"{0}\" is a link to a folder, which the packer does not follow; put the folder itself "
                          "there.",
                          path);
    }
}

// Gives the files by their path relative to the folder. `folder` must not end in a slash, since
// the cut below counts exactly one character after it.
Files ReadFolder(const std::string& folder) {
    RefuseLinkedFolders(folder);
    Files files;
    for (const std::string& path : Directory::GetFiles(folder, "*", Directory::Search::Recursive)) {
        const std::string relative = path.substr(folder.size() + 1);
        // The added slash lets one test find hidden names at the top too: ".git/config" and
        // "a/.cache/b" are skipped, "a.b/c" is kept. The authored index is left out because `Pack`
        // adds the completed one under that name.
        if (!Text::Contains("/" + relative, "/.") && relative != BundleIndex::FileName) {
            RequireInside(folder, path);
            files[relative] = File::ReadAllBytes(path);
        }
    }
    return files;
}

// A folder without an index gets an empty one, with no scenes and no dependencies.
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

// Looks among the files that were read, not on the disk, so a hidden file that a glTF file names
// counts as missing here just as it would in the bundle.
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
        // Buffers and other files are found by the loader's own `ResolvePath`, so an address that
        // leaves the bundle is refused already here.
        GltfFile file(Require(files, path), [&](const std::string& address) {
            return Require(files, AssetLoader::ResolvePath(path, address));
        });
        file.Name = folder + "/" + path;
        CheckGltfContent(file);
        // Content that is left out does not make the file faulty, so it only gives a warning.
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

// The name is in lower case, for the bundle and its dependencies alike, while the path keeps the
// case of the file that is written. Hash and size are taken from the very bytes that go to the
// target.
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

/// Plain files whose fields are authored, and so read by the player's field reader.
bool HasAuthoredFields(const BundleIndex& index, const std::string& path) {
    const std::string extension = Text::ToLower(Path::GetExtension(path));
    return extension == ".material" || extension == ".asset" || index.Fields.contains(path);
}

// Looks only at nodes, scenes, materials and animations, and stops at the first extras. Extras
// elsewhere, on a mesh for instance, do not count.
bool HasAnyExtras(const GltfFile& file) {
    const tinygltf::Model& model = file.GetModel();
    const std::pair<const char*, size_t> lists[] = {
        {"nodes", model.nodes.size()},
        {"scenes", model.scenes.size()},
        {"materials", model.materials.size()},
        {"animations", model.animations.size()},
    };
    for (const auto& [list, count] : lists) {
        for (size_t item = 0; item < count; item++) {
            if (!file.GetExtras(list, static_cast<int>(item)).empty()) {
                return true;
            }
        }
    }
    return false;
}

// Both texts are parts of a sentence, to stand after a path or in a list joined by semicolons.
constexpr std::string_view WithoutCameras =
    "it has no camera at all, so export it with its cameras (in Blender: Include, Data, Cameras)";
constexpr std::string_view WithoutExtras = "it has no custom properties, which carry the tags, layers and components, "
                                           "so export them too (in Blender: Include, Data, Custom Properties)";

/// What an exporter leaves out unless it is asked for, in words that name the setting.
std::vector<std::string> MissingExportSettings(const GltfFile& file) {
    std::vector<std::string> missing;
    if (file.GetModel().cameras.empty()) {
        missing.emplace_back(WithoutCameras);
    }
    if (!HasAnyExtras(file)) {
        missing.emplace_back(WithoutExtras);
    }
    return missing;
}

/// A simulation's scene shows its "SceneRoot" and looks through its "MainCamera"; the player stops without them.
void CheckSceneObjects(AssetLoader& loader, const std::string& path) {
    // The objects belong to the loader's bundle and are destroyed when `Check` unloads it.
    const std::vector<Ref<GameObject>> roots = loader.BuildSceneObjects(path);
    const auto root =
        std::ranges::find_if(roots, [](const Ref<GameObject>& object) { return object->GetName() == "SceneRoot"; });
    // The camera is looked for only below "SceneRoot"; a "MainCamera" beside it does not count.
    const Ptr<Transform> camera = root == roots.end() ? nullptr : (*root)->GetTransform().FindDescendant("MainCamera");
    if (camera && camera->GetGameObject().GetComponent<Camera>()) {
        return;
    }
    std::vector<std::string> faults;
    if (root == roots.end()) {
        faults.emplace_back("it has no root node \"SceneRoot\", which the player shows");
    }
    // Without a root `camera` is null as well, so both faults are named. A node of the right name
    // that lacks the component gets a message of its own.
    if (!camera || !camera->GetGameObject().GetComponent<Camera>()) {
        faults.emplace_back(camera ? "its \"MainCamera\" is no camera" : "no camera \"MainCamera\" stands below it");
    }
    // Looked up only once the scene has failed. Missing extras or cameras are offered as a likely
    // cause and never refuse a scene by themselves.
    const std::vector<std::string> settings = MissingExportSettings(loader.OpenGltf(path));
    faults.insert(faults.end(), settings.begin(), settings.end());
    throw FormatException("The scene \"{0}\" cannot be played: {1}.", path, Text::Join("; ", faults));
}

/// Names a folder's dependencies as the folders beside it that hold them.
std::vector<std::string> DependencyFolders(const std::string& folder) {
    std::vector<std::string> folders;
    for (const std::string& dependency : ReadAuthoredIndex(folder).Dependencies) {
        // The dependency is sought beside `folder`, in its parent, under the bundle's name.
        const std::string path = Path::CombineInside(Path::GetDirectoryName(folder), dependency);
        if (!Directory::Exists(path)) {
            throw IOException("{0} depends on \"{1}\", which is not beside it.", folder, dependency);
        }
        folders.push_back(path);
    }
    return folders;
}

/// Packs and loads the dependencies of `folder`, theirs first, so that its references into them can be followed.
void LoadDependencies(const std::string& folder, std::map<std::string, Ref<AssetBundle>>& loaded, int depth = 0) {
    // In a circle no folder ever gets into `loaded`, because that happens after the recursion, so
    // only the depth ends it.
    if (depth > 32) {
        throw FormatException("The dependencies of {0} lead round in a circle.", folder);
    }
    for (const std::string& dependency : DependencyFolders(folder)) {
        if (!loaded.contains(dependency)) {
            LoadDependencies(dependency, loaded, depth + 1);
            // Packed but not put through `Check`; here a dependency only has to be there for
            // references to reach.
            loaded[dependency] = AssetBundle::LoadFromMemory(Pack(dependency), dependency);
        }
    }
}

/// The folders inside `source`, each after those it depends on. One whose dependencies cannot be found is refused.
std::vector<std::string> InDependencyOrder(std::string_view source, std::map<std::string, std::string>& refusals) {
    // Goes depth first: a folder is added once all its dependencies are. If "lab" needs "shared",
    // the order is "shared", "lab", whichever is listed first.
    std::vector<std::string> ordered;
    std::set<std::string> visiting;
    const std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        if (std::ranges::count(ordered, folder) > 0 || refusals.contains(folder)) {
            return;
        }
        // The folder was entered before but has not made it into `ordered`.
        if (!visiting.insert(folder).second) {
            throw FormatException("The dependencies of {0} lead round in a circle.", folder);
        }
        for (const std::string& dependency : DependencyFolders(folder)) {
            visit(dependency);
        }
        ordered.push_back(folder);
    };
    for (const std::string& folder : Directory::GetDirectories(source)) {
        // Stands outside the `try`, so a link that leads out of `source` ends the whole run
        // instead of becoming one folder's refusal.
        RequireInside(source, folder);
        try {
            visit(Text::TrimEnd(folder, "/"));
        } catch (const std::exception& failure) {
            refusals[Text::TrimEnd(folder, "/")] = failure.what();
        }
    }
    return ordered;
}

} // namespace

Bytes Pack(std::string_view folderPath) {
    const std::string folder = Text::TrimEnd(folderPath, "/");
    const Files files = ReadFolder(folder);
    BundleIndex index = ReadAuthoredIndex(folder);
    // Whatever the author wrote as the name or the list of assets is replaced; scenes,
    // dependencies and fields are kept.
    index.Name = Path::GetFileName(folder);
    index.Assets.clear();
    // Also catches a scene that is listed but has no file, which the loop over the files below
    // would never come across.
    for (const std::string& scene : index.Scenes) {
        CheckGltf(folder, files, scene);
    }

    ZipWriter archive;
    // The map is sorted by path, so the order in the archive does not hang on how the disk lists
    // the folder.
    for (const auto& [path, content] : files) {
        archive.Add(path, content);
        // Scenes and ".bin" files go into the archive but not into the list of assets. Scenes were
        // checked above and have their own list.
        if (std::ranges::count(index.Scenes, path) > 0 || Text::EndsWithIgnoreCase(path, ".bin")) {
            continue;
        }
        if (BundleIndex::IsGltf(path)) {
            CheckGltf(folder, files, path);
        }
        index.Assets.push_back(path);
    }
    // The index can be added only now, when its list of assets is complete.
    return archive.Add(std::string(BundleIndex::FileName), index.Write()).ToBytes();
}

void Check(ByteView bundle, std::string_view origin) {
    const Ref<AssetBundle> loaded = AssetBundle::LoadFromMemory(Bytes(bundle), origin);
    // Runs on failure too, and destroys everything that the check has built.
    const Finally unload([&loaded] { loaded->Unload(true); });
    // While this stands, an unknown component or field throws instead of giving a warning.
    const FieldReader::UnknownNamesRefused refused;
    AssetLoader& loader = loaded->GetLoader();
    const std::vector<std::string>& scenes = loaded->GetScenePaths();
    // Read once more from the bytes, because the authored fields are needed to choose the plain
    // files below.
    const BundleIndex index = BundleIndex::Parse(ZipReader::FromBytes(Bytes(bundle)).ReadText(BundleIndex::FileName));
    for (const std::string& path : loaded->GetAssetNames()) {
        if (BundleIndex::IsGltf(path)) {
            // A template without any extras has no component of the player's, not even a collider to be clicked by.
            if (BundleIndex::IsTemplate(path) && !HasAnyExtras(loader.OpenGltf(path))) {
                Debug::LogWarning(Format("{0}: {1}.", path, WithoutExtras));
            }
            loader.LoadFile(path);
        } else if (HasAuthoredFields(index, path)) {
            // Other plain files, such as an image without authored fields, are not imported for
            // their own sake, only when something refers to them.
            loader.LoadFile(path);
        }
    }
    for (const std::string& scene : scenes) {
        CheckSceneObjects(loader, scene);
    }
}

Bytes PackChecked(std::string_view folderPath) {
    const std::string folder = Text::TrimEnd(folderPath, "/");
    std::map<std::string, Ref<AssetBundle>> dependencies;
    // Declared after the map, so it runs while the map still exists, and before the loading, so it
    // also covers a failure halfway through.
    const Finally unload([&dependencies] {
        for (const auto& [path, bundle] : dependencies) {
            bundle->Unload(true);
        }
    });
    LoadDependencies(folder, dependencies);
    Bytes bundle = Pack(folder);
    try {
        Check(bundle, Path::GetFileName(folder));
    } catch (const std::exception& failure) {
        throw FormatException("{0}: {1}", folder, failure.what());
    }
    return bundle;
}

void PackAll(std::string_view source, std::string_view target) {
    XmlDocument manifest(XmlElement::Create("Assets", {{"xmlns:xsi", std::string(XmlSchemaInstanceNamespace)}}));
    manifest.Declaration = XmlDocument::Utf8Declaration;
    XmlElement& list = manifest.GetRoot().AppendElement("Assets");
    // The finished bundles wait here in memory, since a later folder may still be refused.
    std::map<std::string, Bytes> bundles;
    std::vector<Ref<AssetBundle>> loaded;
    const Finally unload([&loaded] {
        for (const Ref<AssetBundle>& bundle : loaded) {
            bundle->Unload(true);
        }
    });
    std::map<std::string, std::string> refusals;
    for (const std::string& folder : InDependencyOrder(source, refusals)) {
        const std::string name = Path::GetFileName(folder);
        try {
            for (const std::string& dependency : DependencyFolders(folder)) {
                // The folders come in dependency order, so a dependency's fate is settled by now.
                // A refusal passes on in this way to all that build on it.
                if (refusals.contains(dependency)) {
                    throw FormatException("It depends on {0}, which is refused.", dependency);
                }
            }
            Bytes bundle = Pack(folder);
            Check(bundle, name);
            // `Check` has unloaded its own copy. This one stays loaded until the end, so that the
            // folders that follow can refer to it.
            loaded.push_back(AssetBundle::LoadFromMemory(bundle, name));
            AddEntry(list, name, bundle, ReadAuthoredIndex(folder).Dependencies);
            // Moved last, after the loading and the manifest's entry have used the bytes.
            bundles[name] = std::move(bundle);
        } catch (const std::exception& failure) {
            refusals[folder] = failure.what();
        }
    }
    if (!refusals.empty()) {
        std::vector<std::string> lines;
        for (const auto& [folder, refusal] : refusals) {
            lines.push_back(Format("{0}: {1}", folder, refusal));
        }
        // Each folder ends up either refused or packed, so the two counts add up to the total: 2
        // refusals and 3 bundles give "2 of 5".
        throw FormatException("{0} of {1} folders are refused, so nothing was written:\n{2}", refusals.size(),
                              refusals.size() + bundles.size(), Text::Join("\n", lines));
    }
    for (const auto& [name, bundle] : bundles) {
        File::WriteAtomically(Path::Combine(target, FileNameOf(name)), bundle);
    }
    // The manifest goes last, so a failure while the bundles are written leaves the old manifest
    // in place and never one that names a missing file.
    File::WriteAtomically(Path::Combine(target, ManifestName), WriteIndentedXml(manifest));
}

} // namespace Kelvo::BundlePacker
