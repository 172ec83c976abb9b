#include "platform/assets/AssetBundle.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTypes.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"

using namespace Kelvo;

/// Any bytes, as a downloaded bundle, are refused with an exception, or load: then every asset is made, every
/// template instantiated and every scene shown for a few frames, and all of it can be torn down again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterSceneTypes();
    RegisterRenderTypes();
    Application::SetHeadless(true);
    Debug::SetConsoleEnabled(false);
    try {
        const Ref<AssetBundle> bundle =
            AssetBundle::LoadFromMemory(Bytes(reinterpret_cast<const char*>(data), size), "fuzzed");
        for (const std::string& name : bundle->GetAssetNames()) {
            try {
                if (const Ptr<GameObject> original = bundle->LoadAsset<GameObject>(name)) {
                    original->Instantiate();
                } else {
                    bundle->LoadAsset(name);
                }
            } catch (const Exception&) { // NOLINT(bugprone-empty-catch): one faulty asset spoils no other
            }
        }
        for (const std::string& path : bundle->GetScenePaths()) {
            try {
                SceneManager::LoadSceneAsync(path, LoadSceneMode::Additive);
            } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a scene of no usable name
            }
        }
        for (int frame = 0; frame < 3; ++frame) {
            Loop::RunFrame(0.02);
        }
    } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
    }
    SceneManager::DestroyAll();
    AssetBundle::UnloadAll(true);
    ResetGlobals();
    return 0;
}
