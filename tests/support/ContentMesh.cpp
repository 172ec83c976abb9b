/*
 * Writes the binary buffer that the glTF members in ContentMesh describe, and a beaker document
 * that draws two of its nodes with it. The counts, number types and order of the data here must
 * agree with the accessors and buffer views in that text.
 */
#include "support/ContentMesh.h"

#include <cstdint>
#include <vector>

#include "support/Downloads.h"

namespace Testing {

void WriteContentMesh(const std::string& folder) {
    std::vector<float> positions;
    // The bits of the corner's number choose its side on x, y and z: corner 5 has bits 1 and 4 set
    // and becomes (0.5, 0, 0.5). The triangles below rely on this numbering.
    for (int corner = 0; corner < 8; corner++) {
        positions.insert(positions.end(),
                         {corner & 1 ? 0.5f : -0.5f, corner & 2 ? 1.0f : 0.0f, corner & 4 ? 0.5f : -0.5f});
    }
    // Two triangles a face, turned outwards.
    const std::vector<uint16_t> triangles{4, 6, 2, 4, 2, 0, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                                          6, 7, 3, 6, 3, 2, 2, 3, 1, 2, 1, 0, 4, 5, 7, 4, 7, 6};
    std::string data(reinterpret_cast<const char*>(positions.data()), positions.size() * sizeof(float));
    // The indices start after 96 bytes of positions, 8 corners of three 4-byte floats, and add 36
    // times 2 bytes, which makes the 168 that the buffer declares.
    data.append(reinterpret_cast<const char*>(triangles.data()), triangles.size() * sizeof(uint16_t));
    WriteTempFile(folder + "/Content.bin", data);
}

void WriteBeaker(const std::string& folder) {
    // Scaling the unit box gives Mesh the size of the root's collider, 0.1 by 0.2 by 0.1, and
    // makes Content slightly smaller so that it fits inside.
    WriteTempFile(folder + "/Beaker.gltf",
                  R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)" + std::string(ContentMesh) + R"(,
        "nodes":[{"name":"Beaker","children":[1,2,3,4],"extras":{"components":[
            {"type":"QuintorElement","Type":"Container"},{"type":"BoxCollider","Size":[0.1,0.2,0.1],"Center":[0,0.1,0]}]}},
        {"name":"Grip","translation":[0,0.1,0]},
        {"name":"Closure","translation":[0,0.2,0],"extras":{"components":[{"type":"BoxCollider","Size":[0.05,0.01,0.05]}]}},
        {"name":"Mesh","mesh":0,"scale":[0.1,0.2,0.1],
            "extras":{"components":[{"type":"BoxCollider","Size":[1,1,1],"Center":[0,0.5,0]}]}},
        {"name":"Content","mesh":0,"scale":[0.08,0.18,0.08]}]})");
    WriteContentMesh(folder);
}

} // namespace Testing
