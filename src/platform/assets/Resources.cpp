#include "platform/assets/Resources.h"

#include "platform/system/Application.h"

namespace Kelvo::Resources {
namespace {

/// Held apart from the loaded bundles, so that content of the same name cannot take its place.
struct OwnBundle {
    Weak<AssetBundle> Bundle;
};

} // namespace

AssetBundle& GetBundle() {
    Weak<AssetBundle>& bundle = Global<OwnBundle>().Bundle;
    if (!bundle) {
        bundle = AssetBundle::LoadFromFile(
            Format("{0}/{1}{2}", Application::GetDataPath(), BundleName, AssetBundle::Extension));
    }
    return *bundle;
}

} // namespace Kelvo::Resources
