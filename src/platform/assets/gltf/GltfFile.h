#pragma once

#include "kit/io/Bytes.h"
#include "kit/json/Json.h"
#include "platform/render/textures/Image.h"

#include <tiny_gltf.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>

namespace Kelvo {

struct MeshData;

/// A parsed glTF 2.0 file that is safe to read: every index is checked when it is followed, every accessor against
/// its buffer, and the nodes are known to form trees. Faults throw `FormatException`.
class GltfFile {
public:
    /// Gives the file that a relative address names, or throws.
    using FileReader = std::function<Kit::Bytes(const std::string& address)>;

    static constexpr int MaxNodeDepth = 200;
    /// Each node becomes an object of the scene, which costs far more than the few bytes that name it.
    static constexpr int MaxNodes = 65536;
    /// What the accessors of a file may give in all: so many numbers for each byte that the file and its buffers
    /// hold, and a few more. An accessor without data gives as many zeros as it claims elements, and one accessor may
    /// be read by many meshes, so that a few bytes would otherwise fill the memory.
    static constexpr std::size_t MaxComponentsPerByte = 16;
    static constexpr std::size_t MaxComponentsBeside = std::size_t{1} << 22;

    GltfFile(Kit::ByteView content, const FileReader& readFile);

    const tinygltf::Model& GetModel() const { return _model; }

    /// The path of the file in its bundle, with which the decoders' warnings about its pictures are logged.
    std::string Name;

    /// The nodes of the default scene; without scenes, all that have no parent.
    std::vector<int> GetRootNodes() const;

    /// -1 for a node without a parent.
    int GetParent(int node) const { return At(_parents, node, "node"); }

    /// The `extras` of an item of a top-level list such as "nodes", in authored order; an empty object without any.
    const Kit::Json& GetExtras(const char* list, int index) const;

    /// The elements of an accessor that must have `width` components each, one after the other.
    std::vector<float> ReadFloats(int accessor, int width) const;
    std::vector<uint32_t> ReadIntegers(int accessor, int width) const;
    int GetWidth(int accessor) const;

    /// Decodes every picture of the file now, so that `DecodePicture` only hands them out; those it has not reached
    /// when `stop` is asked for are decoded when they are asked for.
    void DecodePictures(std::stop_token stop = {});
    /// The picture of an image; none when it is no PNG, JPEG or BMP picture. Throws as `Image::Decode` does. A
    /// picture that `DecodePictures` decoded is handed out once, and decoded again when asked for again.
    std::optional<Image> DecodePicture(int image) const;

    /// Reads the mesh of every node now, with the node's skin, so that `TakeMesh` only hands them out; what it has
    /// not reached when `stop` is asked for is read when it is asked for.
    void ReadMeshes(std::stop_token stop = {});
    /// The arrays of a mesh with a skin (-1 for none) that `ReadMeshes` read, handed out once; none where it read
    /// none. Throws what reading them threw.
    std::shared_ptr<MeshData> TakeMesh(int mesh, int skin) const;

    template <class Item>
    static const Item& At(const std::vector<Item>& items, int index, const char* kind) {
        if (index < 0 || static_cast<size_t>(index) >= items.size()) {
            ThrowMissing(kind, index);
        }
        return items[index];
    }

private:
    [[noreturn]] static void ThrowMissing(const char* kind, int index);
    std::string NameOf(int image) const;
    [[noreturn]] static void ThrowNotFinite(int accessor);
    [[noreturn]] static void ThrowNotIndices(int accessor);

    void Parse(Kit::ByteView content, const FileReader& readFile);
    void LinkNodes();
    void CheckScene() const;
    const tinygltf::Accessor& CheckAccessor(int accessor, int width) const;
    /// How many numbers the accessor's elements hold; throws where they do not lie in the file.
    size_t CountComponents(const tinygltf::Accessor& source, int width) const;
    /// Gives `take` each component of the accessor's elements in order, as the type it is stored in (as a double
    /// where the accessor is sparse or has no buffer view).
    template <class Take>
    void ForEachValue(int accessor, int width, Take&& take) const;
    std::vector<double> ReadAccessor(int accessor, int width) const;
    /// The first of `count` elements in a buffer view, and the bytes from one to the next.
    std::pair<const unsigned char*, size_t> FindElements(int view, size_t offset, size_t count, int width,
                                                         int componentType) const;
    std::vector<double> ReadView(int view, size_t offset, size_t count, int width, int componentType) const;

    struct DecodedPicture {
        std::optional<Image> Picture;
        std::exception_ptr Failure;
        /// Logged when the picture is handed out, by the thread that takes it.
        std::vector<std::string> Warnings;
    };

    Kit::Json _json;
    tinygltf::Model _model;
    std::vector<int> _parents;
    std::size_t _componentBudget = 0;
    /// Counted atomically, since the meshes may be read ahead on another thread.
    mutable std::size_t _componentsGiven = 0;
    /// By image, what `DecodePictures` made and nobody has taken yet.
    mutable std::vector<std::optional<DecodedPicture>> _pictures;

    struct ReadMesh {
        std::shared_ptr<MeshData> Data;
        std::exception_ptr Failure;
    };

    /// By mesh and skin, what `ReadMeshes` made and nobody has taken yet.
    mutable std::map<std::pair<int, int>, ReadMesh> _meshes;
};

} // namespace Kelvo
