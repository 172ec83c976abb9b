/*
 * Turns a downloaded asset bundle into objects that can be looked up by name or searched for
 * components. Activation asks the download function for the bundle; when the request completes, a
 * coroutine takes the bundle, reads its scene paths or its templates, and sets the asset ready.
 * Until then lookups find nothing. A lone template becomes the main asset, several are kept in a
 * list, and a bundle that stays loaded is read on demand. Destroy releases the bundle and the
 * templates that are still alive.
 */
#include "viewmodels/progression/library/Asset.h"

#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "foundation/text/StringFormatter.h"
#include "kit/text/Text.h"
#include "model/media/MediaModels.h"
#include "platform/assets/AssetBundle.h"
#include "platform/scene/GameObject.h"

namespace Zemra::Zarar::ViewModels {

namespace {

/// Takes an object out of sight, keeping its local position.
void Shelve(Kelvo::GameObject& object, Kelvo::GameObject& shelf) {
    const Kelvo::Vector3 position = object.GetTransform().GetLocalPosition();
    object.SetActive(false);
    Helpers::Extensions::KelvoExtensions::SetParentAndResetTransform(object, shelf);
    // Only the position is put back; rotation and scale stay as the reparenting left them.
    object.GetTransform().SetLocalPosition(position);
}

void CollectComponents(const Kelvo::GameObject& root, const Type& type, std::vector<Ptr<Kelvo::Component>>& found) {
    for (const auto component : root.GetComponentsInChildren<Kelvo::Component>(true)) {
        if (component->RuntimeType().IsA(type)) {
            found.push_back(component);
        }
    }
}

} // namespace

const Property<bool> Asset::IsReadyProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<std::string> Asset::AssetPathProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> Asset::IsDependencyProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void Asset::Describe(TypeBuilder<Asset>& type) {
    type.Property("IsReady", IsReadyProperty)
        .Property("AssetPath", AssetPathProperty)
        .Property("IsDependency", IsDependencyProperty)
        .Member("IsLoading", &Asset::IsLoading)
        .Member("LoadingProgress", &Asset::GetLoadingProgress)
        .Member("MainAssetRootName", &Asset::GetMainAssetRootName);
}

void Asset::Init(Model::AssetModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

float Asset::GetLoadingProgress() const {
    // Tested first because LoadBundle drops the request when it ends: without this, a loaded asset
    // would report 0 instead of 1.
    if (IsReady()) {
        return 1;
    }
    return _loadRequest ? _loadRequest->GetProgress() : 0;
}

const std::string& Asset::GetUrl() {
    namespace Strings = Helpers::Extensions::StringExtensions;
    // Made on first use and then kept, so a later change of the asset path does not alter it.
    if (_url.empty()) {
        const std::string path = GetAssetPath();
        const std::string file = path.empty() ? path : Strings::EnsureEndsWith(path, Kelvo::AssetBundle::Extension);
        // An absolute path comes back as it stands, once the loader has seen that content may read it.
        _url = GetEngineRoot()->GetLoaderHelper()->GenerateAssetPath(file);
    }
    return _url;
}

Ptr<Kelvo::GameObject> Asset::GetMainAsset() const {
    return IsAlive(_mainAsset) ? _mainAsset : nullptr;
}

void Asset::Activate() {
    Super::Activate();
    Download(false);
}

void Asset::Download(bool /*isRedownload*/) {
    // A second request while the first is on its way would take the bundle that the first unloads.
    if (_loadRequest && !IsReady()) {
        return;
    }
    // Cleared before the request is made, because IsReady is read after the call to learn whether
    // loading ended during it.
    SetIsReady(false);
    if (OnDownloadFunction) {
        const Ref<ILoadRequest> request =
            OnDownloadFunction(GetUrl(), false, {this, &Asset::HandleRequestDownloadCompleted});
        // The completion handler may run inside the call above. If the asset is ready by now,
        // LoadBundle has already cleared the request, and storing it here would bring back a
        // finished one.
        _loadRequest = IsReady() ? nullptr : request;
    }
}

void Asset::HandleRequestDownloadCompleted(ILoadRequest& loadRequest) {
    loadRequest.DownloadCompleted -= {this, &Asset::HandleRequestDownloadCompleted};
    GetEngineRoot()->StartCoroutine(LoadBundle(loadRequest));
}

// IsReady means that the attempt is over, not that there is content: a bundle that could not be
// taken skips both branches and still ends ready. A bundle with scenes gives only their paths and
// is not searched for templates.
Routine Asset::LoadBundle(Ref<ILoadRequest> loadRequest) {
    _assetBundle = TakeBundle(*loadRequest);
    if (_assetBundle && !_assetBundle->GetScenePaths().empty()) {
        _scenes = _assetBundle->GetScenePaths();
    } else if (_assetBundle) {
        co_yield NextFrame;
        // A template that cannot be loaded must still let the asset be ready, or the start would wait for ever;
        // the failure stays for the start to report.
        try {
            TakeTemplate();
        } catch (const Exception&) {
            _loadingFailure = std::current_exception();
            DebugHelper::LogError(LogCategory::ContentOrArt,
                                  Format("The template of the asset \"{0}\" could not be loaded", GetAssetPath()),
                                  _loadingFailure);
            UnloadBundle(false);
        }
    }
    // Settled before the asset is set ready, so that whoever reacts to IsReady finds the name and
    // the cleared request in place.
    IdentifyMainRootName();
    _loadRequest = nullptr;
    SetIsReady(true);
}

// An empty result and an IOException both give null and are logged, the latter as the cause. Other
// exceptions pass to the caller.
Ref<Kelvo::AssetBundle> Asset::TakeBundle(ILoadRequest& loadRequest) const {
    std::exception_ptr cause;
    try {
        if (Ref<Kelvo::AssetBundle> bundle = loadRequest.GetResultAsAsset()) {
            return bundle;
        }
    } catch (const IOException&) {
        cause = std::current_exception();
    }
    DebugHelper::LogError(LogCategory::General, "Asset Download Error",
                          PlatformException(Format("_assetBundle is null, Asset: {0}", GetAssetPath()), cause));
    return nullptr;
}

void Asset::TakeTemplate() {
    const std::vector<std::string> names = _assetBundle->GetAssetNames();
    const auto templateCount = std::ranges::count_if(names, &Kelvo::AssetBundle::IsTemplateName);
    if (templateCount == 1) {
        _mainAsset = _assetBundle->LoadAsset<Kelvo::GameObject>(
            *std::ranges::find_if(names, &Kelvo::AssetBundle::IsTemplateName));
    } else if (templateCount > 1) {
        // The bundle goes below, and with it every way to its templates: they are loaded first, so that each is
        // found by its name as the documents promise.
        _mainAsset = nullptr;
        for (const std::string& name : names) {
            if (Kelvo::AssetBundle::IsTemplateName(name)) {
                _templates.emplace_back(_assetBundle->LoadAsset<Kelvo::GameObject>(name));
            }
        }
    }
    // Only a dependency that holds more than templates keeps its bundle. With three names of which
    // two are templates, a dependency stays loaded and its third asset can still be read, while an
    // asset that is no dependency is unloaded. With two of two, either is unloaded.
    if (!IsDependency() || templateCount == std::ssize(names)) {
        UnloadBundle(false);
    }
}

void Asset::UnloadBundle(bool destroyLoadedObjects) {
    // The field is emptied before the unload, so a repeated call does nothing.
    if (const auto bundle = std::exchange(_assetBundle, nullptr); IsAlive(bundle)) {
        bundle->Unload(destroyLoadedObjects);
    }
}

void Asset::IdentifyMainRootName() {
    const Ptr<Kelvo::GameObject> main = GetMainAsset();
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        _mainAssetRootName = "NoKelvo-NoRootName";
    } else if (main && main->GetTransform().GetChildCount() > 0) {
        // This is the name of the first child, not of the template: children "Door" and "Frame"
        // give "Door". A template without children gives no name.
        _mainAssetRootName = main->GetTransform().GetChild(0).GetName();
    } else {
        _mainAssetRootName.reset();
    }
}

// Looks in the main asset, then the bundle, then the list of templates. A living main asset ends
// the search: if neither it nor its children match, the other two are not tried.
Ptr<Kelvo::Transform> Asset::FindAsset(const Helpers::StringFormatter& assetNameFormatter) const {
    if (!IsReady()) {
        return nullptr;
    }
    const std::string name = assetNameFormatter.GetOriginalString().value_or("");
    if (const Ptr<Kelvo::GameObject> main = GetMainAsset()) {
        if (Text::ToLower(main->GetName()) == assetNameFormatter.GetLowerCaseString()) {
            return main->GetTransform();
        }
        return Helpers::Extensions::KelvoExtensions::FindChildRecursively(main->GetTransform(), name, true, false,
                                                                          false);
    }
    const auto object = IsAlive(_assetBundle) ? _assetBundle->LoadAsset<Kelvo::GameObject>(name) : nullptr;
    if (object) {
        return &object->GetTransform();
    }
    // Reached when the bundle is gone or does not give the object. TakeTemplate filled this list
    // before it unloaded the bundle.
    for (const Ref<Kelvo::GameObject>& candidate : _templates) {
        if (IsAlive(candidate) && Text::ToLower(candidate->GetName()) == assetNameFormatter.GetLowerCaseString()) {
            return candidate->GetTransform();
        }
    }
    return nullptr;
}

// No value means that the asset is not ready; an empty list means that no component was found.
std::optional<std::vector<Ptr<Kelvo::Component>>> Asset::PopulateComponentsByType(const Type& type) {
    if (!IsReady()) {
        return std::nullopt;
    }
    std::vector<Ptr<Kelvo::Component>> components;
    if (const Ptr<Kelvo::GameObject> main = GetMainAsset()) {
        CollectComponents(*main, type, components);
    } else if (IsAlive(_assetBundle)) {
        for (const auto object : _assetBundle->LoadAllAssets<Kelvo::GameObject>()) {
            CollectComponents(*object, type, components);
            // The components returned belong to these objects, which are therefore held until
            // Destroy clears the list, even if the bundle is unloaded below.
            _searchedObjects.emplace_back(object);
        }
        if (!IsDependency()) {
            UnloadBundle(false);
        }
    }
    return components;
}

Kelvo::GameObject& Asset::GetAssetRoot() {
    const auto host = Interfaces::IEngineHost::GetDefault();
    if (!host || !host->GetAssetRoot()) {
        throw ElementException(this, "\"AssetRoot\" gameobject not found!");
    }
    return *host->GetAssetRoot();
}

void Asset::ToggleInAssetRoot() {
    if (_isInstantiatedInAssetRoot) {
        RemoveFromAssetRoot();
    } else {
        InstantiateInAssetRoot();
    }
}

void Asset::InstantiateInAssetRoot() {
    if (_isInstantiatedInAssetRoot) {
        return;
    }
    if (!IsReady()) {
        throw ElementException(this, "[Error code: 5] Cannot instantiate asset \"{0}\" because it isn't loaded.",
                               GetAssetPath());
    }
    if (const Ptr<Kelvo::GameObject> main = GetMainAsset()) {
        Shelve(*main, GetAssetRoot());
        main->SetName(GetAssetPath());
    } else if (IsAlive(_assetBundle)) {
        // One parent gathers the bundle's objects under the asset path, the name by which
        // RemoveFromAssetRoot finds them and removes them together.
        Kelvo::GameObject& shelf = Kelvo::GameObject::Create(GetAssetPath(), GetAssetRoot().GetTransform());
        for (const auto object : _assetBundle->LoadAllAssets<Kelvo::GameObject>()) {
            Shelve(*object, shelf);
        }
        _isInstantiatedInAssetRoot = true;
    }
}

void Asset::RemoveFromAssetRoot() {
    _isInstantiatedInAssetRoot = false;
    // The name is compared as a whole: an asset path has slashes, which a search would take for levels.
    const Kelvo::Transform& root = GetAssetRoot().GetTransform();
    for (int index = 0; index < root.GetChildCount(); ++index) {
        if (root.GetChild(index).GetName() == GetAssetPath()) {
            root.GetChild(index).GetGameObject().DestroyImmediate();
            // Only the first match is removed, and the loop must end here because the destruction
            // changes the children that it counts.
            return;
        }
    }
}

// The textures, materials and fonts of the objects are freed with the last object that uses them.
void Asset::Destroy() {
    Super::Destroy();
    UnloadBundle(true);
    // If the bundle was unloaded earlier, the call above did nothing and the main asset must be
    // destroyed here. If that call destroyed it, GetMainAsset gives null and it is not destroyed
    // twice. The templates below are checked for the same reason.
    if (const Ptr<Kelvo::GameObject> main = GetMainAsset()) {
        main->DestroyImmediate();
    }
    _mainAsset = nullptr;
    for (const Ref<Kelvo::GameObject>& object : std::exchange(_templates, {})) {
        if (IsAlive(object)) {
            object->DestroyImmediate();
        }
    }
    _searchedObjects.clear();
}

} // namespace Zemra::Zarar::ViewModels
