#pragma once

#include <string>
#include <string_view>

namespace Testing {

/// The members of a glTF document for its mesh 0: a box one unit wide and high whose pivot is at its bottom, as
/// artists make a container's content. A test's glTF documents carry no mesh data otherwise.
constexpr std::string_view ContentMesh = R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":8,"type":"VEC3","min":[-0.5,0,-0.5],"max":[0.5,1,0.5]},
        {"bufferView":1,"componentType":5123,"count":36,"type":"SCALAR"}],
    "bufferViews":[{"buffer":0,"byteLength":96},{"buffer":0,"byteOffset":96,"byteLength":72}],
    "buffers":[{"uri":"Content.bin","byteLength":168}])";

/// Writes the data of `ContentMesh` into the test's folder `folder`, beside the document.
void WriteContentMesh(const std::string& folder);

/// Writes "Beaker.gltf" and its content mesh into the test's folder `folder`: a beaker as the artists make one, with
/// its opening "Closure" and the "Content" that shows what it holds.
void WriteBeaker(const std::string& folder);

} // namespace Testing
