/*
 * Builds a zip in memory from one picture of noise and `fileCount` small glTF files that all refer
 * to it, then adds the index that lists them.
 */
#include "support/SlowBundle.h"

#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "platform/assets/BundleIndex.h"
#include "platform/render/textures/Image.h"

#include <cstring>

namespace Testing {

Bytes SlowBundle(int fileCount) {
    Kelvo::Image noise(512, 512);
    uint32_t seed = 1;
    for (Kelvo::Color32& pixel : noise.Pixels) {
        // The fixed seed and the wrap at 32 bits give the same pixels in every run; the first is 1
        // * 1664525 + 1013904223 = 1015568748.
        seed = seed * 1664525 + 1013904223;
        std::memcpy(&pixel, &seed, sizeof pixel);
    }
    Kit::ZipWriter writer;
    writer.Add("art/noise.png", noise.EncodePng());
    std::vector<std::string> files;
    for (int file = 0; file < fileCount; file++) {
        writer.Add(Format("Sheet{0}.gltf", file),
                   R"({"asset": {"version": "2.0"}, "images": [{"uri": "art/noise.png"}],
                       "textures": [{"source": 0, "name": "Label"}],
                       "nodes": [{"name": "Root", "extras": {"components": [{"type": "UIAtlas", "Texture": "#Label"}]}}]})");
        // Quoted here, so that joining two files gives `"Sheet0.gltf", "Sheet1.gltf"` inside the
        // index's array.
        files.push_back(Format("\"Sheet{0}.gltf\"", file));
    }
    return writer
        .Add(std::string(Kelvo::BundleIndex::FileName),
             R"({"name": "sheets", "assets": [)" + Kit::Text::Join(", ", files) + "]}")
        .ToBytes();
}

} // namespace Testing
