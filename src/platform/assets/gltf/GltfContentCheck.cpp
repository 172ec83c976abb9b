/*
 * Reads a glTF file's contents for their errors alone, and names what would be lost in showing it.
 * One entry point runs the mesh, texture and clip readers and throws their results away, so that a
 * fault surfaces as the exception of the reader that met it. The other inspects the parsed model
 * and collects phrases, which the importer joins into one warning. Both take a constructed
 * `GltfFile`, whose constructor has proven that the nodes form trees.
 */
#include "platform/assets/gltf/GltfContentCheck.h"

#include "platform/animation/AnimationClip.h"
#include "platform/assets/gltf/GltfClipReader.h"
#include "platform/assets/gltf/GltfFile.h"
#include "platform/assets/gltf/GltfMaterialReader.h"
#include "platform/assets/gltf/GltfMeshReader.h"
#include "platform/assets/gltf/GltfSchema.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {
namespace {

// A rotation of 0 changes nothing, so it does not count.
bool IsRotated(const tinygltf::TextureInfo& texture) {
    const auto transform = texture.extensions.find("KHR_texture_transform");
    return transform != texture.extensions.end() && transform->second.Has("rotation") &&
           transform->second.Get("rotation").GetNumberAsDouble() != 0;
}

bool HasRotatedTexture(const tinygltf::Model& model) {
    return std::ranges::any_of(model.materials, [](const tinygltf::Material& material) {
        const tinygltf::PbrMetallicRoughness& surface = material.pbrMetallicRoughness;
        return IsRotated(surface.baseColorTexture) || IsRotated(surface.metallicRoughnessTexture) ||
               IsRotated(material.emissiveTexture);
    });
}

// Modes 0 to 3 are points, lines, line loops and line strips, and `TINYGLTF_MODE_TRIANGLES` is 4.
// Triangle strips and fans have higher numbers and do not count here.
bool HasPointsOrLines(const tinygltf::Model& model) {
    return std::ranges::any_of(model.meshes, [](const tinygltf::Mesh& mesh) {
        return std::ranges::any_of(mesh.primitives, [](const tinygltf::Primitive& primitive) {
            return primitive.mode >= 0 && primitive.mode < TINYGLTF_MODE_TRIANGLES;
        });
    });
}

/// The nodes of the file that the scene it shows does not reach, such as those of another scene.
int CountUnlistedNodes(const GltfFile& file) {
    const std::vector<int> roots = file.GetRootNodes();
    int unlisted = 0;
    for (int node = 0; node < std::ssize(file.GetModel().nodes); node++) {
        int top = node;
        // Climbs to the top of the node's tree: where 7 lies in 3 and 3 in 0, node 7 is judged by
        // whether 0 is a root. The climb ends because `GltfFile` refuses rings.
        while (file.GetParent(top) >= 0) {
            top = file.GetParent(top);
        }
        unlisted += std::ranges::count(roots, top) == 0 ? 1 : 0;
    }
    return unlisted;
}

} // namespace

void CheckGltfContent(const GltfFile& file) {
    const tinygltf::Model& model = file.GetModel();
    for (const tinygltf::Node& node : model.nodes) {
        if (node.mesh >= 0) {
            ReadGltfMesh(file, node.mesh, node.skin);
        }
    }
    // A second pass without a skin also covers meshes that no node uses, which a reference by name
    // can still ask for.
    for (int mesh = 0; mesh < std::ssize(model.meshes); mesh++) {
        ReadGltfMesh(file, mesh, -1);
    }
    for (int texture = 0; texture < std::ssize(model.textures); texture++) {
        ReadGltfTexture(file, texture);
    }
    for (int animation = 0; animation < std::ssize(model.animations); animation++) {
        const auto clip = Make<AnimationClip>();
        // The paths may be empty because the clip is dropped once its channels are read.
        ReadGltfChannels(*clip, file, animation, [](int) { return std::string(); });
    }
}

std::vector<std::string> ListDroppedGltfContent(const GltfFile& file) {
    const tinygltf::Model& model = file.GetModel();
    std::vector<std::string> dropped;
    if (HasPointsOrLines(model)) {
        dropped.emplace_back("points and lines");
    }
    if (HasRotatedTexture(model)) {
        dropped.emplace_back("the rotation of textures");
    }
    if (const int unlisted = CountUnlistedNodes(file); unlisted > 0) {
        dropped.push_back(Format("{0} of its {1} nodes, which the scene {2} does not list", unlisted,
                                 model.nodes.size(), std::max(model.defaultScene, 0)));
    }
    for (const std::string& extension : model.extensionsUsed) {
        if (!IsSupportedGltfExtension(extension)) {
            dropped.push_back(Format("the extension {0}", extension));
        }
    }
    return dropped;
}

} // namespace Kelvo
