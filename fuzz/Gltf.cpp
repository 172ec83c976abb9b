#include "platform/assets/AssetBundle.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/system/Debug.h"

using namespace Kelvo;

/// Any bytes, as the one template of a bundle, either load or are refused with an exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterSceneTypes();
    RegisterRenderTypes();
    Debug::SetConsoleEnabled(false);
    ZipWriter archive;
    archive.Add("Thing.gltf", Bytes(reinterpret_cast<const char*>(data), size));
    archive.Add(std::string(BundleIndex::FileName), R"({"assets": ["Thing.gltf"]})");
    try {
        AssetBundle::LoadFromMemory(archive.ToBytes(), "fuzzed")->LoadAsset("Thing");
    } catch (const FormatException&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
    }
    AssetBundle::UnloadAll(true);
    ResetGlobals();
    return 0;
}
