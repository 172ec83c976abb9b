/*
 * Fetches the listed bundles one after another when the scene starts and puts one object from the
 * last under this component's own object. OnStart runs LoadAll, which waits for each Fetch before
 * the next begins; Fetch keeps the bundles it loads in _bundles. A failed fetch is logged and the
 * list goes on.
 */
#include "launcher/explorer/SimpleAssetLoader.h"

#include "net/http/WebRequest.h"
#include "net/pipeline/UwrCoroutines.h"
#include "platform/assets/AssetBundle.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Zurozu::AssetExplorer {

void SimpleAssetLoader::Describe(TypeBuilder<SimpleAssetLoader>& type) {
    type.Field("ContentServerUrl", &SimpleAssetLoader::ContentServerUrl)
        .Field("ScaleFactor", &SimpleAssetLoader::ScaleFactor)
        .Field("AssetHashes", &SimpleAssetLoader::AssetHashes)
        .Field("FermentorAssetHashes", &SimpleAssetLoader::FermentorAssetHashes);
}

std::string SimpleAssetLoader::GetAssetPath(std::string_view hash) const {
    return ContentServerUrl + Format(ASSET_PATH, hash);
}

void SimpleAssetLoader::OnStart() {
    StartRoutine(LoadAll());
}

Routine SimpleAssetLoader::LoadAll() {
    // A copy held by the routine, so that a change to AssetHashes while it waits does not disturb
    // the loop or its references into the list. An empty list fetches nothing.
    const std::vector<std::string> hashes = AssetHashes;
    for (const std::string& hash : hashes) {
        co_yield Fetch(GetAssetPath(hash), hash == hashes.back());
    }
}

// The address is taken by value because the routine outlives the call that made the string.
Routine SimpleAssetLoader::Fetch(std::string address, bool isShown) {
    const Ref<Kelvo::WebRequest> request = Make<Kelvo::WebRequest>(address);
    // A server that falls silent ends the fetch in an error, so that the bundles after it still come.
    request->StallTimeout = Core::DataLoading::Web::UwrCoroutines::GetStallTimeout();
    request->Send();
    while (!request->IsDone()) {
        co_yield NextFrame;
    }
    if (!request->GetError().empty()) {
        Kelvo::Debug::Log("Url: " + address + "\nError: " + request->GetError());
    } else {
        Kelvo::Debug::Log("Downloading: " + address);
        // Bundles stay loaded: what is shown may still need them.
        const Ref<Kelvo::AssetBundle> bundle = Kelvo::AssetBundle::LoadFromMemory(request->TakeData(), address);
        _bundles.push_back(bundle);
        if (isShown) {
            for (const Ptr<Kelvo::GameObject> asset : bundle->LoadAllAssets<Kelvo::GameObject>()) {
                if (asset->GetComponent<::QuintorElement>()) {
                    Kelvo::GameObject& shown = asset->Instantiate(&GetTransform());
                    // Replaces the asset's own scale: with the default factor it becomes 3 on each
                    // axis, relative to this object.
                    shown.GetTransform().SetLocalScale({ScaleFactor, ScaleFactor, ScaleFactor});
                    break;
                }
            }
        }
    }
    Kelvo::Debug::Log("Done");
}

} // namespace Zemra::Zarar::Zurozu::AssetExplorer
