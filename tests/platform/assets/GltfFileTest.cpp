#include "platform/assets/gltf/GltfFile.h"

#include "support/Testing.h"

#include <cstring>

using namespace Kelvo;
using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;

namespace {

/// One buffer of seven views: two interleaved pairs of floats with a padding float after each (a stride of 12),
/// unsigned bytes 0, 255 and 51, shorts -32768 and 32767, unsigned shorts 0, 2 and 1, the byte -1, and a sparse
/// accessor's index 2 and value 7.
constexpr char Accessors[] = R"({
  "asset": {"version": "2.0"},
  "buffers": [{"byteLength": 52,
    "uri": "data:application/octet-stream;base64,AADAPwAAAMAAABBBAABAQAAAgEAAABBBAP8zAACA/38AAAIAAQAAAP8AAAACAAAAAADgQA=="}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 24, "byteStride": 12},
    {"buffer": 0, "byteOffset": 24, "byteLength": 3},
    {"buffer": 0, "byteOffset": 28, "byteLength": 4},
    {"buffer": 0, "byteOffset": 32, "byteLength": 6},
    {"buffer": 0, "byteOffset": 40, "byteLength": 1},
    {"buffer": 0, "byteOffset": 44, "byteLength": 1},
    {"buffer": 0, "byteOffset": 48, "byteLength": 4}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 2, "type": "VEC2"},
    {"bufferView": 1, "componentType": 5121, "normalized": true, "count": 3, "type": "SCALAR"},
    {"bufferView": 2, "componentType": 5122, "normalized": true, "count": 2, "type": "SCALAR"},
    {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 4, "componentType": 5120, "count": 1, "type": "SCALAR"},
    {"componentType": 5126, "count": 3, "type": "SCALAR",
     "sparse": {"count": 1, "indices": {"bufferView": 5, "componentType": 5121}, "values": {"bufferView": 6}}}]
})";

GltfFile Read() {
    return GltfFile(Accessors, [](const std::string& address) -> Kit::Bytes {
        throw Kit::FileNotFoundException("No file \"{0}\".", address);
    });
}

TEST(GltfFile, AccessorsGiveTheirComponentsWhateverTheirTypeStrideAndScale) {
    const GltfFile file = Read();
    EXPECT_THAT(file.ReadFloats(0, 2), ElementsAre(1.5f, -2.0f, 3.0f, 4.0f));
    EXPECT_THAT(file.ReadFloats(1, 1), ElementsAre(0.0f, 1.0f, FloatEq(0.2f)));
    // The most negative short lies beyond -1 and is held to it.
    EXPECT_THAT(file.ReadFloats(2, 1), ElementsAre(-1.0f, 1.0f));
    EXPECT_THAT(file.ReadIntegers(3, 1), ElementsAre(0u, 2u, 1u));
    EXPECT_THAT(file.ReadFloats(3, 1), ElementsAre(0.0f, 2.0f, 1.0f));
    EXPECT_THAT(file.ReadFloats(5, 1), ElementsAre(0.0f, 0.0f, 7.0f));
}

TEST(GltfFile, AnAccessorReadAsWhatItDoesNotHoldIsRefused) {
    const GltfFile file = Read();
    EXPECT_THAT(Testing::FailureOf([&] { file.ReadIntegers(4, 1); }), HasSubstr("Accessor 4 does not hold indices"));
    EXPECT_THAT(Testing::FailureOf([&] { file.ReadFloats(0, 3); }), HasSubstr("wrong type"));
    EXPECT_THAT(Testing::FailureOf([&] { file.ReadFloats(6, 1); }), HasSubstr("There is no accessor 6"));
}

} // namespace

namespace {

/// A file of one accessor without data, of `count` elements of `type`: its few bytes claim as many zeros.
std::string ZerosOf(int count, const std::string& type) {
    return R"({"asset": {"version": "2.0"}, "accessors": [{"componentType": 5126, "count": )" + std::to_string(count) +
           R"(, "type": ")" + type + R"("}]})";
}

// What the accessors of a file give is bounded by the file's bytes, however they are claimed: one accessor without
// data of many elements, or a small one read again and again as by many meshes. The bound is met before the room is
// made, so a refused file costs nothing.
TEST(GltfFile, AccessorsGiveNoMoreNumbersThanTheFileMayMakeOfItsBytes) {
    const auto none = [](const std::string& address) -> Kit::Bytes {
        throw Kit::FileNotFoundException("No file \"{0}\".", address);
    };
    const struct {
        int Count;
        const char* Type;
        int Width;
        /// How often it is read before the bound is passed; 0 for never within the reads of the table.
        int RefusedAtRead;
    } cases[] = {
        {1 << 24, "SCALAR", 1, 1},   {1 << 24, "VEC3", 3, 1}, {5'000'000, "SCALAR", 1, 1}, {1 << 24, "MAT4", 16, 1},
        {1'000'000, "SCALAR", 1, 5}, {300'000, "VEC4", 4, 4}, {1000, "VEC3", 3, 0},
    };
    for (const auto& [count, type, width, refusedAtRead] : cases) {
        SCOPED_TRACE(Format("{0} x {1}", count, type));
        const GltfFile file(ZerosOf(count, type), none);
        for (int read = 1; read <= std::max(refusedAtRead, 200); ++read) {
            const std::string failure = Testing::FailureOf([&] {
                const std::vector<float> numbers = file.ReadFloats(0, width);
                EXPECT_EQ(numbers.size(), static_cast<std::size_t>(count) * width);
            });
            if (read == refusedAtRead) {
                EXPECT_THAT(failure, HasSubstr("Accessor 0 would make the accessors of the file give"));
                EXPECT_THAT(failure, HasSubstr("makes far more than the file holds"));
                break;
            }
            ASSERT_EQ(failure, "no exception") << "read " << read;
        }
    }
}

// Each node becomes an object of the scene: a file of a few bytes for each node is refused beyond the limit before
// anything is made of them, wide or deep.
TEST(GltfFile, AFileOfMoreNodesThanTheLimitIsRefusedBeforeAnyIsMade) {
    const auto none = [](const std::string& address) -> Kit::Bytes {
        throw Kit::FileNotFoundException("No file \"{0}\".", address);
    };
    const auto nodes = [](int count, bool isChain) {
        std::string list;
        for (int node = 0; node < count; ++node) {
            const bool hasChild = isChain && node + 1 < count && node < GltfFile::MaxNodeDepth - 1;
            list += (node > 0 ? "," : "") + (hasChild ? R"({"children": [)" + std::to_string(node + 1) + "]}" : "{}");
        }
        return R"({"asset": {"version": "2.0"}, "nodes": [)" + list + "]}";
    };
    for (const bool isChain : {false, true}) {
        for (const int count : {1, 1000, GltfFile::MaxNodes, GltfFile::MaxNodes + 1, 400'000}) {
            SCOPED_TRACE(Format("{0} nodes{1}", count, isChain ? " in a chain" : ""));
            const std::string failure = Testing::FailureOf([&] { const GltfFile file(nodes(count, isChain), none); });
            if (count <= GltfFile::MaxNodes) {
                EXPECT_EQ(failure, "no exception");
            } else {
                EXPECT_THAT(failure, HasSubstr(Format("The file has {0} nodes, more than the {1} that a file may have",
                                                      count, GltfFile::MaxNodes)));
            }
        }
    }
}

/// The binary form of a file: its JSON text and, where given, a chunk of bytes for its first buffer.
std::string BinaryOf(std::string json, const std::string& bytes = "") {
    const auto word = [](uint32_t number) {
        std::string four(4, '\0');
        std::memcpy(four.data(), &number, 4);
        return four;
    };
    json.resize((json.size() + 3) / 4 * 4, ' ');
    std::string file = word(static_cast<uint32_t>(json.size())) + "JSON" + json;
    if (!bytes.empty()) {
        file += word(static_cast<uint32_t>(bytes.size())) + std::string("BIN\0", 4) + bytes;
    }
    return "glTF" + word(2) + word(static_cast<uint32_t>(file.size() + 12)) + file;
}

// The bounds of a file hold whether it is written as text or in its binary form, and for sparse accessors, whose
// elements are mostly not in the file: each is refused before its room is made, and what lies within them loads.
TEST(GltfFile, TheBoundsOfAFileHoldInItsBinaryFormAndForSparseAccessors) {
    const auto none = [](const std::string& address) -> Kit::Bytes {
        throw Kit::FileNotFoundException("No file \"{0}\".", address);
    };
    // A sparse accessor of `count` floats without a view, one of which the 8 bytes of the buffer change.
    const auto sparse = [](int count, const char* type, bool isBinary = true) {
        const std::string buffer = isBinary ? "" : R"(, "uri": "data:application/octet-stream;base64,AAAAAAAA4EA=")";
        return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 8)" + buffer + R"(}],
            "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 4}, {"buffer": 0, "byteOffset": 4,
            "byteLength": 4}], "accessors": [{"componentType": 5126, "count": )" +
               std::to_string(count) + R"(, "type": ")" + type +
               R"(", "sparse": {"count": 1, "indices": {"bufferView": 0, "componentType": 5125},
            "values": {"bufferView": 1}}}]})";
    };
    const std::string seven = std::string("\0\0\0\0", 4) + std::string("\0\0\xE0\x40", 4);
    std::string manyNodes = R"({"asset": {"version": "2.0"}, "nodes": [{})";
    for (int node = 1; node <= GltfFile::MaxNodes; ++node) {
        manyNodes += ",{}";
    }
    manyNodes += "]}";
    const struct {
        const char* Name;
        std::string File;
        int Width;
        /// What reading accessor 0 fails with, or empty where it gives `Count` numbers, the first of them `First`.
        const char* Refusal;
        std::size_t Count;
        float First = 7;
    } cases[] = {
        {"a binary accessor without data", BinaryOf(ZerosOf(1 << 24, "MAT4")), 16, "would make the accessors", 0},
        {"a binary accessor without data within the bound", BinaryOf(ZerosOf(1000, "VEC3")), 3, "", 3000, 0},
        {"a sparse accessor of many elements", sparse(1 << 24, "MAT4", false), 16, "would make the accessors", 0},
        {"a binary sparse accessor of many elements", BinaryOf(sparse(1 << 24, "VEC4"), seven), 4,
         "would make the accessors", 0},
        {"a binary sparse accessor within the bound", BinaryOf(sparse(1000, "SCALAR"), seven), 1, "", 1000},
        {"a sparse accessor within the bound", sparse(1000, "SCALAR", false), 1, "", 1000},
        // The first version's header: its length, then the length and the format of its JSON text.
        {"a binary file of the first version",
         "glTF" + std::string("\1\0\0\0\x26\0\0\0\x12\0\0\0\0\0\0\0", 16) + R"({"scene": "s"}    )", 1,
         "glTF 1.0 is not supported; export the model as glTF 2.0.", 0},
        {"a binary file of too many nodes", BinaryOf(manyNodes), 1, "more than the 65536 that a file may have", 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        std::vector<float> numbers;
        const std::string failure = Testing::FailureOf([&] {
            const GltfFile file(test.File, none);
            numbers = file.ReadFloats(0, test.Width);
        });
        if (*test.Refusal != '\0') {
            EXPECT_THAT(failure, HasSubstr(test.Refusal));
        } else {
            ASSERT_EQ(failure, "no exception");
            ASSERT_EQ(numbers.size(), test.Count);
            EXPECT_EQ(numbers[0], test.First);
        }
    }
}

} // namespace
