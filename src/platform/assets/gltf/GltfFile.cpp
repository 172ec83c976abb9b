/*
 * Turns the bytes of a glTF file, text or binary, into a parsed model, and gives out its numbers,
 * pictures and meshes with checks on the way. The constructor checks in an order that later code
 * relies on: chunks and JSON, then the parser, then node links and scenes. Reads of accessor
 * values check type, size and place before any byte is loaded, and draw on one budget for the
 * whole file. `DecodePictures` and `ReadMeshes` fill caches, failures included, which
 * `DecodePicture` and `TakeMesh` empty; the caches have no lock, so filling must end before taking
 * starts.
 */
#include "platform/assets/gltf/GltfFile.h"

#include "kit/Exception.h"
#include "kit/text/Text.h"
#include "platform/assets/gltf/GltfMeshReader.h"
#include "platform/assets/gltf/GltfSchema.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/system/Debug.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

namespace Kelvo {
namespace {

using Kit::ByteView;
using Kit::FormatException;

/// An accessor without a view costs no bytes in the file, so its size needs a bound of its own.
constexpr size_t MaxAccessorElements = 1 << 24;

bool IsBinary(ByteView content) {
    return content.starts_with("glTF");
}

// Copies the bytes because a number in a file need not lie at an address that suits its type. The
// bytes are taken in the machine's own order.
template <class Number>
Number Load(const void* bytes) {
    Number value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// Checks the chunks of a binary file and gives the first, which is the JSON text.
ByteView JsonChunk(ByteView content) {
    // The file header is three 32-bit words, the last of which, at byte 8, is the length of the
    // whole file. A chunk opens with its length and its type, and the length leaves out those 8
    // bytes: a chunk of length 100 takes 108.
    constexpr size_t FileHeader = 12;
    constexpr size_t ChunkHeader = 8;
    // The first version's binary form has a header of its own, whose words would read as a file cut short.
    if (content.size() >= 8 && Load<uint32_t>(&content[4]) == 1) {
        throw FormatException("glTF 1.0 is not supported; export the model as glTF 2.0.");
    }
    if (content.size() < FileHeader + ChunkHeader || Load<uint32_t>(&content[8]) != content.size()) {
        throw FormatException("The file is cut short.");
    }
    for (ByteView rest = content.substr(FileHeader); !rest.empty();) {
        // The size is tested first because the subtraction would wrap around on a rest shorter
        // than a chunk header.
        if (rest.size() < ChunkHeader || Load<uint32_t>(rest.data()) > rest.size() - ChunkHeader) {
            throw FormatException("A chunk runs past the end of the file.");
        }
        rest.remove_prefix(ChunkHeader + Load<uint32_t>(rest.data()));
    }
    // The walk above has shown that this length fits, and the size test before it that there is a
    // first chunk at all.
    return content.substr(FileHeader + ChunkHeader, Load<uint32_t>(&content[FileHeader]));
}

/// Stands between the parser and the disk, and keeps the first failure, which the parser might only warn of.
struct FileAccess {
    const GltfFile::FileReader& Reader;
    std::string Failure;

    // The parser hands the `FileAccess` back as `self`. An exception is kept as text instead of
    // passing through the parser, and `Parse` throws the first one afterwards.
    static bool Read(std::vector<unsigned char>* out, std::string*, const std::string& path, void* self) {
        auto& access = *static_cast<FileAccess*>(self);
        try {
            const Kit::Bytes bytes = access.Reader(path);
            out->assign(bytes.begin(), bytes.end());
            return true;
        } catch (const std::exception& failure) {
            if (access.Failure.empty()) {
                access.Failure = failure.what();
            }
            return false;
        }
    }
};

/// Pictures stay encoded until a material asks for them.
bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                 int size, void*) {
    image->image.assign(bytes, bytes + size);
    return true;
}

template <class Number, class Take>
void ForEachOf(const unsigned char* first, size_t count, int width, size_t stride, Take& take) {
    // Three floats in each element with a stride of 12 take this way; a stride of 16 leaves 4
    // bytes between elements and needs the loop below.
    if (stride == sizeof(Number) * width) {
        // Elements that lie one after the other are one run of components.
        for (size_t component = 0; component < count * width; component++) {
            take(Load<Number>(first + component * sizeof(Number)));
        }
        return;
    }
    for (size_t element = 0; element < count; element++) {
        const unsigned char* at = first + element * stride;
        for (int component = 0; component < width; component++) {
            take(Load<Number>(at + component * sizeof(Number)));
        }
    }
}

/// Gives `take` each component of `count` elements, in order, as the type that the file stores it in; the loop is
/// made for each component type so that no element asks for its type again.
template <class Take>
void ForEachComponent(const unsigned char* first, size_t count, int width, size_t stride, int componentType,
                      Take&& take) {
    // `FindElements` puts no bound on the offset of an empty accessor, so `first` must not be
    // followed here.
    if (count == 0) {
        return;
    }
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        return ForEachOf<int8_t>(first, count, width, stride, take);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return ForEachOf<uint8_t>(first, count, width, stride, take);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return ForEachOf<int16_t>(first, count, width, stride, take);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return ForEachOf<uint16_t>(first, count, width, stride, take);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        return ForEachOf<uint32_t>(first, count, width, stride, take);
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return ForEachOf<float>(first, count, width, stride, take);
    default:
        throw FormatException("There is no component type {0}.", componentType);
    }
}

// The divisor that brings a normalized integer to at most 1: 255 for an unsigned byte, 32767 for a
// short. Types that are not listed are left as they are.
double FullScale(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        return INT8_MAX;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return UINT8_MAX;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return INT16_MAX;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return UINT16_MAX;
    default:
        return 1;
    }
}

} // namespace

GltfFile::GltfFile(ByteView content, const FileReader& readFile)
    : _json(Kit::ParseJson(IsBinary(content) ? JsonChunk(content) : content)) {
    // The parser reads the text again for itself; this copy stays because `GetExtras` answers from
    // it.
    CheckGltfSchema(_json);
    // Counted before the parser makes anything of them.
    if (const auto nodes = _json.find("nodes"); nodes != _json.end() && nodes->is_array() && nodes->size() > MaxNodes) {
        throw FormatException("The file has {0} nodes, more than the {1} that a file may have: each becomes an object "
                              "of the scene. Join the nodes that need not move apart into one mesh, or split the file.",
                              nodes->size(), MaxNodes);
    }
    Parse(content, readFile);
    std::size_t bytes = content.size();
    for (const tinygltf::Buffer& buffer : _model.buffers) {
        bytes += buffer.data.size();
    }
    // Needs the parsed buffers, and must be set before an accessor's values are read. A text file
    // of 1,000 bytes with a buffer of 9,000 may give 16 * 10,000 + 4,194,304 = 4,354,304 numbers.
    _componentBudget = MaxComponentsPerByte * bytes + MaxComponentsBeside;
    // Comes before anything that walks the tree, since it also checks the range of each child
    // index.
    LinkNodes();
    CheckScene();
}

void GltfFile::Parse(ByteView content, const FileReader& readFile) {
    // The parser keeps a pointer to `access`; both are local to this call, so neither is used
    // after the other is gone.
    FileAccess access{readFile, {}};
    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(KeepEncoded, nullptr);
    // Every file is said to exist, so that a missing one reaches the reader and fails with the
    // reader's own message.
    parser.SetFsCallbacks({
        .FileExists = [](const std::string&, void*) { return true; },
        .ExpandFilePath = [](const std::string& path, void*) { return path; },
        .ReadWholeFile = FileAccess::Read,
        .WriteWholeFile = nullptr,
        .user_data = &access,
    });

    std::string errors;
    std::string warnings;
    const auto size = static_cast<unsigned>(content.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    const bool parsed = IsBinary(content)
                            ? parser.LoadBinaryFromMemory(&_model, &errors, &warnings, bytes, size)
                            : parser.LoadASCIIFromString(&_model, &errors, &warnings, content.data(), size, "");
    // A kept failure counts even when the parser reports success, and its text goes before the
    // parser's. The text is passed as an argument so that braces in it are not taken for
    // placeholders.
    if (!parsed || !access.Failure.empty()) {
        throw FormatException("{0}", access.Failure.empty() ? Kit::Text::Trim(errors) : access.Failure);
    }
}

void GltfFile::LinkNodes() {
    const auto count = static_cast<int>(_model.nodes.size());
    _parents.assign(count, -1);
    for (int node = 0; node < count; node++) {
        for (const int child : _model.nodes[node].children) {
            // `GetParent` throws for a child that the file lacks, which keeps the write below in
            // range. Once no node has two parents, the links can only form trees or rings.
            if (GetParent(child) >= 0) {
                throw FormatException("Node {0} has two parents.", child);
            }
            _parents[child] = node;
        }
    }
    for (int node = 0; node < count; node++) {
        int depth = 0;
        // A ring has no top, so only the count ends the climb. A node with 200 ancestors passes;
        // one with 201 is refused.
        for (int above = _parents[node]; above >= 0; above = _parents[above]) {
            if (++depth > MaxNodeDepth) {
                throw FormatException("Node {0} contains itself or is nested too deeply.", node);
            }
        }
    }
}

/// A file that names a scene which it lacks would otherwise show nothing, without a word of why.
void GltfFile::CheckScene() const {
    const auto scenes = std::ssize(_model.scenes);
    // A file that names no scene has -1 here, which passes because both sides are signed.
    if (_model.defaultScene >= scenes) {
        throw FormatException("\"scene\" names the scene {0}, but the file has {1} scenes.", _model.defaultScene,
                              scenes);
    }
    // Scenes that are not shown are checked too, so `GetRootNodes` can index by their nodes
    // whichever one is the default.
    for (int scene = 0; scene < scenes; scene++) {
        for (const int node : _model.scenes[scene].nodes) {
            if (node < 0 || node >= std::ssize(_model.nodes)) {
                throw FormatException("Scene {0} names the node {1}, but the file has {2} nodes.", scene, node,
                                      _model.nodes.size());
            }
        }
    }
}

// Marks the listed nodes and then collects them in node order, so the result is sorted and holds
// no node twice: a scene that lists 4, 1, 4 gives 1, 4. Without scenes every mark starts as true,
// and the lack of a parent alone decides.
std::vector<int> GltfFile::GetRootNodes() const {
    std::vector<bool> isListed(_parents.size(), _model.scenes.empty());
    if (!_model.scenes.empty()) {
        for (const int node : At(_model.scenes, std::max(_model.defaultScene, 0), "scene").nodes) {
            if (GetParent(node) >= 0) {
                throw FormatException("Node {0} is both a root and a child.", node);
            }
            isListed[node] = true;
        }
    }
    std::vector<int> roots;
    for (size_t node = 0; node < _parents.size(); node++) {
        if (isListed[node] && _parents[node] < 0) {
            roots.push_back(static_cast<int>(node));
        }
    }
    return roots;
}

// The result refers into `_json` or to one shared empty object, so it must not be used after the
// file is gone. A negative index becomes a huge unsigned one and gives the empty object as well.
const Kit::Json& GltfFile::GetExtras(const char* list, int index) const {
    static const Kit::Json none = Kit::Json::object();
    const auto items = _json.find(list);
    if (items == _json.end() || !items->is_array() || static_cast<size_t>(index) >= items->size()) {
        return none;
    }
    const Kit::Json* extras = Kit::FindJsonMember((*items)[index], "extras");
    return extras && extras->is_object() ? *extras : none;
}

// A failure is stored instead of thrown, so a broken picture stops nothing until somebody takes
// it. Entries that a stop request left out stay empty, which `DecodePicture` takes as not yet
// decoded.
void GltfFile::DecodePictures(std::stop_token stop) {
    _pictures.resize(_model.images.size());
    for (size_t image = 0; image < _model.images.size() && !stop.stop_requested(); image++) {
        const std::vector<unsigned char>& bytes = _model.images[image].image;
        DecodedPicture& decoded = _pictures[image].emplace();
        try {
            decoded.Picture = Image::Decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, nullptr,
                                            NameOf(image), &decoded.Warnings);
        } catch (...) {
            decoded.Failure = std::current_exception();
        }
    }
}

std::optional<Image> GltfFile::DecodePicture(int image) const {
    const std::vector<unsigned char>& bytes = At(_model.images, image, "image").image;
    if (static_cast<size_t>(image) < _pictures.size() && _pictures[image]) {
        // The entry is emptied before anything can throw, so a stored failure is thrown once and a
        // second call decodes the bytes afresh.
        DecodedPicture decoded = std::move(*std::exchange(_pictures[image], std::nullopt));
        std::ranges::for_each(decoded.Warnings, Debug::LogWarning);
        if (decoded.Failure) {
            std::rethrow_exception(decoded.Failure);
        }
        return std::move(decoded.Picture);
    }
    return Image::Decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, nullptr, NameOf(image));
}

// Gives texts such as `models/a.glb, image 2 ("skin")`. A `data:` address is passed over because
// it holds the whole picture as text, which would flood the message.
std::string GltfFile::NameOf(int image) const {
    const tinygltf::Image& named = At(_model.images, image, "image");
    const bool isNamedByFile = !named.uri.empty() && !named.uri.starts_with("data:");
    return Format("{0}{1}image {2} (\"{3}\")", Name, Name.empty() ? "" : ", ", image,
                  isNamedByFile ? named.uri : named.name);
}

void GltfFile::ReadMeshes(std::stop_token stop) {
    for (const tinygltf::Node& node : _model.nodes) {
        if (stop.stop_requested()) {
            return;
        }
        // Nodes that share both mesh and skin need one read; the same mesh with another skin has
        // an entry of its own.
        if (node.mesh < 0 || _meshes.contains({node.mesh, node.skin})) {
            continue;
        }
        ReadMesh& read = _meshes[{node.mesh, node.skin}];
        try {
            read.Data = std::make_shared<MeshData>(ReadGltfMeshData(*this, node.mesh, node.skin));
        } catch (...) {
            read.Failure = std::current_exception();
        }
    }
}

std::shared_ptr<MeshData> GltfFile::TakeMesh(int mesh, int skin) const {
    const auto read = _meshes.find({mesh, skin});
    if (read == _meshes.end()) {
        return nullptr;
    }
    // The entry leaves the map before a failure is thrown, so the next call for it gets null, just
    // as for a mesh that was not read ahead.
    ReadMesh taken = std::move(read->second);
    _meshes.erase(read);
    if (taken.Failure) {
        std::rethrow_exception(taken.Failure);
    }
    return std::move(taken.Data);
}

int GltfFile::GetWidth(int accessor) const {
    return tinygltf::GetNumComponentsInType(At(_model.accessors, accessor, "accessor").type);
}

std::vector<float> GltfFile::ReadFloats(int accessor, int width) const {
    const tinygltf::Accessor& source = CheckAccessor(accessor, width);
    const double scale = source.normalized ? FullScale(source.componentType) : 1;
    // Every element gives `width` components, so the numbers are written in place rather than appended.
    std::vector<float> floats(CountComponents(source, width));
    // Nothing checks `next` against the end: `ForEachValue` must give exactly the count of numbers
    // that `CountComponents` made room for. Both work from the same element count and width.
    float* next = floats.data();
    ForEachValue(accessor, width, [&](auto component) {
        if constexpr (std::is_same_v<decltype(component), float>) {
            // A float stays the same float when it is neither scaled nor widened.
            if (!std::isfinite(component)) {
                ThrowNotFinite(accessor);
            }
            if (!source.normalized) {
                *next++ = component;
                return;
            }
        }
        const double value = component;
        // Doubles arrive here from accessors that are sparse or have no view, and need the same
        // test as floats.
        if constexpr (std::is_floating_point_v<decltype(component)>) {
            if (!std::isfinite(value)) {
                ThrowNotFinite(accessor);
            }
        }
        // An unsigned byte of 51 gives 51 / 255 = 0.2. A signed byte of -128 would give -128 /
        // 127, a little below -1, and is held at -1.
        const double scaled = source.normalized ? std::max(value / scale, -1.0) : value;
        *next++ = static_cast<float>(scaled);
    });
    return floats;
}

std::vector<uint32_t> GltfFile::ReadIntegers(int accessor, int width) const {
    std::vector<uint32_t> integers(CountComponents(CheckAccessor(accessor, width), width));
    uint32_t* next = integers.data();
    ForEachValue(accessor, width, [&](auto component) {
        // Unsigned components fit as they are. The test is written as a negation so that NaN, for
        // which both comparisons are false, is refused too.
        if constexpr (!std::is_unsigned_v<decltype(component)>) {
            if (!(component >= 0 && static_cast<double>(component) <= UINT32_MAX)) {
                ThrowNotIndices(accessor);
            }
        }
        *next++ = static_cast<uint32_t>(component);
    });
    return integers;
}

template <class Take>
void GltfFile::ForEachValue(int accessor, int width, Take&& take) const {
    const tinygltf::Accessor& source = CheckAccessor(accessor, width);
    // These accessors are built up as a whole array first, since sparse elements overwrite others.
    // A double holds each value of the component types exactly, 32-bit integers included.
    if (source.bufferView < 0 || source.sparse.isSparse) {
        for (const double value : ReadAccessor(accessor, width)) {
            take(value);
        }
        return;
    }
    const auto [first, stride] =
        FindElements(source.bufferView, source.byteOffset, source.count, width, source.componentType);
    ForEachComponent(first, source.count, width, stride, source.componentType, take);
}

size_t GltfFile::CountComponents(const tinygltf::Accessor& source, int width) const {
    // Room for the numbers is made only once they are known to lie in the file, and within what it may give.
    if (source.bufferView >= 0 && !source.sparse.isSparse) {
        FindElements(source.bufferView, source.byteOffset, source.count, width, source.componentType);
    }
    const size_t count = source.count * width;
    // Reading an accessor again counts again, and a refused read stays counted, so later reads
    // that give numbers are refused as well.
    const size_t given = std::atomic_ref(_componentsGiven).fetch_add(count) + count;
    if (given > _componentBudget) {
        // The accessor's number is worked out from its address, so `source` must be the element of
        // `_model.accessors` itself and not a copy.
        throw FormatException(
            "Accessor {0} would make the accessors of the file give {1} numbers, more than the {2} that a file of {3} "
            "bytes may give ({4} for each byte and {5} more): an accessor without data, or one that many meshes read, "
            "makes far more than the file holds.",
            static_cast<int>(&source - _model.accessors.data()), given, _componentBudget,
            (_componentBudget - MaxComponentsBeside) / MaxComponentsPerByte, MaxComponentsPerByte, MaxComponentsBeside);
    }
    return count;
}

// The widest type, a 4 by 4 matrix, has 16 components, so after this check `count * width` is at
// most 2^28 and cannot overflow.
const tinygltf::Accessor& GltfFile::CheckAccessor(int accessor, int width) const {
    const tinygltf::Accessor& source = At(_model.accessors, accessor, "accessor");
    if (GetWidth(accessor) != width || source.count > MaxAccessorElements) {
        throw FormatException("Accessor {0} has the wrong type or too many elements.", accessor);
    }
    return source;
}

std::vector<double> GltfFile::ReadAccessor(int accessor, int width) const {
    const tinygltf::Accessor& source = CheckAccessor(accessor, width);
    // An accessor without a view starts as zeros, over which sparse values may then be laid.
    std::vector<double> values = source.bufferView < 0 ? std::vector<double>(source.count * width)
                                                       : ReadView(source.bufferView, source.byteOffset, source.count,
                                                                  width, source.componentType);
    if (!source.sparse.isSparse) {
        return values;
    }
    const auto& [indices, replacements] = std::tie(source.sparse.indices, source.sparse.values);
    const size_t count = source.sparse.count;
    const auto places = ReadView(indices.bufferView, indices.byteOffset, count, 1, indices.componentType);
    const auto changed = ReadView(replacements.bufferView, replacements.byteOffset, count, width, source.componentType);
    for (size_t i = 0; i < count; i++) {
        // Replacement i goes to element `places[i]`: with a width of 3, place 5 fills the values
        // 15 to 17. The negated test refuses NaN along with numbers out of range.
        if (!(places[i] >= 0 && places[i] < static_cast<double>(source.count))) {
            throw FormatException("A sparse index of accessor {0} is out of range.", accessor);
        }
        std::copy_n(&changed[i * width], width, &values[static_cast<size_t>(places[i]) * width]);
    }
    return values;
}

std::pair<const unsigned char*, size_t> GltfFile::FindElements(int view, size_t offset, size_t count, int width,
                                                               int componentType) const {
    const tinygltf::BufferView& source = At(_model.bufferViews, view, "buffer view");
    const std::vector<unsigned char>& buffer = At(_model.buffers, source.buffer, "buffer").data;
    // An unknown component type has no positive size; 1 stands in for it until `ForEachComponent`
    // refuses the type.
    const size_t componentSize = std::max(tinygltf::GetComponentSizeInBytes(componentType), 1);
    const size_t stride = source.byteStride > 0 ? source.byteStride : componentSize * width;
    // The last element needs only its own bytes, not a full stride. Three elements of three floats
    // with offset 4 and stride 16 end at 4 + 2 * 16 + 12 = 48, so a view of 48 bytes is enough.
    const size_t end = count == 0 ? 0 : offset + (count - 1) * stride + componentSize * width;
    if (end > source.byteLength || source.byteOffset + source.byteLength > buffer.size()) {
        throw FormatException("An accessor reaches beyond buffer view {0}.", view);
    }
    return {buffer.data() + source.byteOffset + offset, stride};
}

std::vector<double> GltfFile::ReadView(int view, size_t offset, size_t count, int width, int componentType) const {
    // The elements are known to lie in the view before room is made for their values.
    const auto [first, stride] = FindElements(view, offset, count, width, componentType);
    std::vector<double> values;
    values.reserve(count * width);
    ForEachComponent(first, count, width, stride, componentType, [&](double value) { values.push_back(value); });
    return values;
}

void GltfFile::ThrowNotFinite(int accessor) {
    throw FormatException("Accessor {0} holds a number that is not finite.", accessor);
}

void GltfFile::ThrowNotIndices(int accessor) {
    throw FormatException("Accessor {0} does not hold indices.", accessor);
}

void GltfFile::ThrowMissing(const char* kind, int index) {
    throw FormatException("There is no {0} {1}.", kind, index);
}

} // namespace Kelvo
