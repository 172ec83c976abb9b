/*
 * Gives each asset its bundle address and decides when its loading starts. LoadAssetsAsync puts
 * the dependencies into the engine as assets; HandOver sets URL and download function and lists
 * the asset; ActivateInItsTurn holds back ordinary assets until the awaited dependencies are
 * ready. Background assets are set aside and handed over by LoadBackgroundAssets, and scenes get
 * an address only. The list of assets, the awaited dependencies and a few flags are shared by the
 * methods and by routines that look at them once per frame.
 */
#include "content/assets/AssetLoader.h"

#include <deque>

#include "content/assets/AssetBundleManifestHelper.h"
#include "content/assets/AssetCollector.h"
#include "content/assets/BackgroundAssets.h"
#include "content/scenes/SceneLoader.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "model/media/MediaModels.h"
#include "model/scene/SceneModels.h"
#include "net/bundles/UwrAssetBundleRequester.h"
#include "net/bundles/UwrCacheHelper.h"
#include "net/http/WebRequest.h"
#include "net/queue/ILoadController.h"
#include "platform/assets/AssetBundle.h"
#include "settings/ISetup.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Services {

namespace {

namespace Web = Core::DataLoading::Web;
using ViewModels::Asset;

bool IsAssetReady(const Ref<Asset>& asset) {
    return asset->IsReady();
}

void AddDependencyAsset(IEngine& engine, const std::string& key) {
    const auto model = Make<Model::AssetModel>();
    model->IsDependency = true;
    model->AssetPath = key;
    // Once LoadAssetsAsync has subscribed to insertions, this also hands the asset to the loader,
    // so callers need not do so.
    engine.GetAssets()->Add(Make<Asset>(*model, engine));
}

/// A bundle of the lab's own folder that will be loaded soon is read and its files prepared meanwhile; one that
/// comes through the cache is read when it is loaded.
void PrepareAhead(const std::optional<std::string>& url) {
    if (url && Helpers::Extensions::StringExtensions::IsFileProtocol(*url)) {
        Kelvo::AssetBundle::PrepareAhead(Kelvo::WebRequest::ToLocalPath(*url));
    }
}

/// What the file name of a dependency must be to stand for this asset.
std::string GetBundleNameOf(const Asset& asset) {
    const std::string path = asset.GetAssetPath();
    // Only a path with a folder loses its extension: "Models/Pump.x" gives "pump", while "Pump.v2"
    // is taken as a bare name and gives "pump.v2".
    return Text::ToLower(Text::Contains(path, '/') ? Path::GetFileNameWithoutExtension(path) : path);
}

} // namespace

Ref<Interfaces::IAssetLoader> CreateAssetLoader(IEngine& engine, const std::string& baseAssetPath,
                                                const Core::DataLoading::DownloadedManifest& manifest) {
    const auto manifestHelper = Make<Helpers::AssetBundleManifestHelper>();
    try {
        // Any failure to read the manifest leaves as one PlatformException that carries the
        // original exception.
        manifestHelper->InitManifest(baseAssetPath, manifest.Text, manifest.Strategy);
    } catch (const std::exception&) {
        throw PlatformException("Could not read Assets.manifest.", std::current_exception());
    }
    const auto collector = Make<AssetCollector>(manifestHelper);
    // The collector must be filled before the loader works, which asks it for dependencies, sizes
    // and the number of bundles.
    collector->Collect(*engine.GetModel(), engine.GetSetup()->GetLanguage());
    return Make<AssetLoader>(
        engine.GetLoadController(), *collector, AssetLoader::RoutineStarter(&engine, &IEngine::StartCoroutine),
        Make<Web::UwrAssetBundleRequester>(*engine.GetCoroutineManager()), Make<Web::UwrCacheHelper>());
}

std::vector<std::string> ListBundlesOfTheStart(const Model::EngineModel& engineModel, std::string_view language,
                                               const Ref<Helpers::AssetBundleManifestHelper>& manifest) {
    // The set keeps the place at which a URL was first added, so a bundle wanted twice is read at
    // its earliest turn.
    OrderedSet<std::string> urls;
    const auto add = [&urls](const std::optional<std::string>& url) {
        if (url && !url->empty()) {
            urls.Add(*url);
        }
    };
    const Ref<Kit::List<Model::SceneModel>>& scenes = engineModel.Scenes->List;
    // The first scene heads the list; a scene without a path is passed over.
    if (!scenes->IsEmpty() && scenes->At(0)->AssetPath) {
        add(manifest->GetRealAssetPath(*scenes->At(0)->AssetPath));
    }
    // As the loader starts them: the dependencies, then the lab's own assets, each largest first; what a task or a
    // state shows later waits for the background pass, and an asset that a dependency stands for is that dependency.
    const auto collector = Make<AssetCollector>(manifest);
    collector->Collect(engineModel, language);
    const auto largestFirst = [&collector](std::vector<std::string> keys) {
        // The sort is stable: sizes 10, 30, 10 become 30 and then the two tens in their collected
        // order. Bundles of unknown size count as 0 and come last.
        std::ranges::stable_sort(keys, std::greater(), [&](const std::string& key) { return collector->GetSize(key); });
        return keys;
    };
    OrderedSet<std::string> dependencyNames;
    for (const std::string& key : largestFirst(collector->GetDependencies())) {
        dependencyNames.Add(Path::GetFileNameWithoutExtension(key));
        add(collector->GetUrl(key));
    }
    const auto isBackground = MakeBackgroundPathTest(engineModel);
    for (const std::string& key : largestFirst(collector->GetAssets())) {
        // Follows the same naming rule as GetBundleNameOf, so that this list leaves out the assets
        // that AddDependencyAssets will replace.
        const std::string name = Text::ToLower(Text::Contains(key, '/') ? Path::GetFileNameWithoutExtension(key) : key);
        if (!isBackground(key) && !dependencyNames.Contains(name)) {
            add(collector->GetUrl(key));
        }
    }
    return urls.ToVector();
}

void ReadBundlesOfTheStartAhead(const Model::EngineModel& engineModel, std::string_view language,
                                const std::string& baseAssetPath,
                                const Core::DataLoading::DownloadedManifest& manifest) {
    const auto manifestHelper = Make<Helpers::AssetBundleManifestHelper>();
    try {
        manifestHelper->InitManifest(baseAssetPath, manifest.Text, manifest.Strategy);
    } catch (const std::exception&) {
        // Reading ahead is only a head start, so an unreadable manifest ends it quietly here;
        // CreateAssetLoader reports the same failure as an exception.
        return;
    }
    for (const std::string& url : ListBundlesOfTheStart(engineModel, language, manifestHelper)) {
        PrepareAhead(url);
    }
}

void AssetLoader::Init(Ptr<ILoadController> loadController, AssetCollector& assetCollector,
                       RoutineStarter startCoroutine, Ptr<Web::IHttpBundleRequester> bundleRequester,
                       Ptr<Web::IUwrCacheHelper> uwrCacheHelper) {
    _loadController = loadController;
    _assetCollector = assetCollector;
    _startCoroutine = std::move(startCoroutine);
    _uwrCacheHelper = uwrCacheHelper;
    // The facade needs both parts. Without it DownloadFileAsync lets the load controller make the
    // request from the path.
    if (bundleRequester && uwrCacheHelper) {
        _bundleRequestFacade = Make<Web::UwrAssetBundleRequesterFacade>(bundleRequester, uwrCacheHelper);
    }
}

float AssetLoader::GetProgress() const {
    // Divides by the bundles that the collector knows, not by those listed so far, so the value
    // does not start high while assets are still being handed over. With 4 known and two listed at
    // 1 and 0.5, it is 1.5 / 4 = 0.375.
    const int count = _assetCollector->GetAssetAndDependencyCount();
    float sum = 0;
    for (const Ref<Asset>& asset : _assets) {
        sum += asset->GetLoadingProgress();
    }
    return count < 1 ? 0 : sum / static_cast<float>(count);
}

bool AssetLoader::AreAllAssetsLoaded() const {
    // The flag is needed because all_of is true for an empty list, which would report success
    // before anything was listed.
    return _allAssetsLoadingStarted && std::ranges::all_of(_assets, IsAssetReady);
}

std::exception_ptr AssetLoader::GetLoadingException() const {
    for (const Ref<Asset>& asset : _assets) {
        if (asset->GetLoadingFailure()) {
            return asset->GetLoadingFailure();
        }
    }
    return nullptr;
}

Task<> AssetLoader::LoadAssetsAsync(Ref<IEngine> engine) {
    _allAssetsLoadingStarted = false;
    // Subscribed before the dependencies are added, so that their insertion runs through HandOver.
    // The flag is read at each insertion: during the start an asset is only listed, afterwards it
    // is loaded at once.
    engine->GetAssets()->OnItemInsert += {this, [this](Tirnel::CollectionBase&, int, Ptr<DependencyObject> item) {
                                              HandOver(CastOrThrow<Asset>(item), _allAssetsLoadingStarted);
                                          }};
    // A copy, because AddDependencyAssets removes from and adds to the engine's collection. It
    // holds the assets present before any dependency was added.
    const Assets authored(engine->GetAssets()->begin(), engine->GetAssets()->end());
    // In builder mode the background list stays as it is, so no asset is newly set aside for
    // later.
    if (!engine->GetSetup()->IsBuilderMode()) {
        _backgroundAssets = FindBackgroundAssets(*engine);
    }
    if (_uwrCacheHelper) {
        // The wait must not keep an engine alive that is being torn down.
        const Weak<IEngine> waiting = std::exchange(engine, nullptr);
        // Awaited before the assets found above are handed over, so none of their bundles is
        // requested until the cache status has been read.
        co_await _uwrCacheHelper->ReadCacheStatus(_assetCollector);
        engine = waiting;
    }

    // Starts with the replaced assets, and the next step adds the background ones. Add gives false
    // for a serial already present: with 7 replaced and 7 and 9 in the background, 7 is erased, 9
    // stays, and the set ends as 7 and 9. The loop then lists only authored assets in neither
    // group.
    OrderedSet<std::uint64_t> passedOver = AddDependencyAssets(*engine);
    // An asset that a dependency has replaced is loaded as that dependency, and not again in the background.
    std::erase_if(_backgroundAssets, [&](const Ref<Asset>& asset) { return !passedOver.Add(asset->GetSerial()); });
    for (const Ref<Asset>& asset : authored) {
        if (!passedOver.Contains(asset->GetSerial())) {
            // Listed without starting, so that the sort below sees all of them before the first
            // one is activated.
            HandOver(*asset, false);
        }
    }
    ActivateLargestFirst();
    // These are loaded as soon as the lab has started. They are read once the lab's own bundles are in, so that the
    // threads that read ahead help with those first.
    if (!_backgroundAssets.empty()) {
        // The addresses are taken now, since LoadBackgroundAssets may empty the list before the
        // routine gets to read ahead.
        std::vector<std::optional<std::string>> urls;
        for (const Ref<Asset>& asset : _backgroundAssets) {
            urls.push_back(_assetCollector->GetUrl(asset->GetAssetPath()));
        }
        _startCoroutine(ReadAheadOnceLoaded(std::move(urls)));
    }
    // Set before the event, so that a listener which asks AreAllAssetsLoaded already gets an
    // answer about the listed assets.
    _allAssetsLoadingStarted = true;
    AssetLoadingStarted();
}

/// A dependency takes the place of the authored asset of the same name. Gives the serials of those replaced.
OrderedSet<std::uint64_t> AssetLoader::AddDependencyAssets(IEngine& engine) {
    // Gathered before the collection changes, so a dependency added below never counts as a
    // namesake of a later one. The queue lets several assets share a name; each dependency takes
    // the place of one, the earliest first.
    OrderedMap<std::string, std::deque<Ptr<Asset>>> assetsByName;
    for (const auto asset : *engine.GetAssets()) {
        assetsByName[GetBundleNameOf(*asset)].push_back(asset);
    }
    OrderedSet<std::uint64_t> replaced;
    for (const std::string& key : _assetCollector->GetDependencies()) {
        if (auto* namesakes = assetsByName.Find(Path::GetFileNameWithoutExtension(key));
            namesakes && !namesakes->empty()) {
            // The serial is noted before the removal, because the caller uses it to pass over its
            // own copy of this asset.
            replaced.Add(namesakes->front()->GetSerial());
            engine.GetAssets()->Remove(namesakes->front());
            namesakes->pop_front();
        }
        AddDependencyAsset(engine, key);
    }
    return replaced;
}

void AssetLoader::LoadBackgroundAssets() {
    // The list is emptied before the loop, so a second call does nothing and changes to the member
    // cannot disturb the iteration.
    for (const Ref<Asset>& asset : std::exchange(_backgroundAssets, {})) {
        HandOver(*asset, true);
    }
}

void AssetLoader::SetSceneUrl(ViewModels::Scene& scene) {
    // A scene gets the function and the address but is not listed, so it counts neither in the
    // progress nor in AreAllAssetsLoaded.
    scene.OnDownloadFunction = {this, &AssetLoader::DownloadAsset};
    if (const std::string url = GetUrl(scene.GetAssetPath(), *scene.GetEngineRoot()); !url.empty()) {
        scene.SetUrl(url);
    } else {
        WarnUnlisted(scene, scene.GetAssetPath());
    }
}

void AssetLoader::SetSceneUrls(ViewModels::Collections::SceneCollection& scenes) {
    for (const auto scene : scenes) {
        SetSceneUrl(*scene);
    }
    // The first scene is shown once the assets are in.
    if (const Ptr<ViewModels::Scene> first = Helpers::SceneLoader::ChooseDefaultScene(scenes)) {
        PrepareAhead(_assetCollector->GetUrl(first->GetAssetPath()));
    }
}

/// The loader skips a bundle that the manifest lacks, as it must; without a word, a misspelt path would only show as a
/// missing model.
void AssetLoader::WarnUnlisted(const ViewModels::Base& owner, const std::string& assetPath) {
    // A scene without a path of its own is one that the player makes empty.
    if (assetPath.empty()) {
        return;
    }
    // The path is remembered once, though the warning is logged for each owner that names it.
    if (std::ranges::find(_unlistedAssetPaths, assetPath) == _unlistedAssetPaths.end()) {
        _unlistedAssetPaths.push_back(assetPath);
    }
    const Ptr<ISetup> setup = owner.GetEngineRoot() ? owner.GetEngineRoot()->GetSetup() : nullptr;
    DebugHelper::LogWarning(
        LogCategory::ContentOrArt,
        Format("{0}: the bundle of AssetPath=\"{1}\" is not in Assets.manifest, so it is never loaded. Check the "
               "path, and that its folder was packed.",
               owner.GetModel().PlaceIn(setup ? setup->GetEngineXML() : ""), assetPath));
}

/// A path that the collector does not know yet brings its dependencies into the engine.
std::string AssetLoader::GetUrl(const std::string& assetPath, IEngine& engine) {
    if (const std::optional<std::string> known = _assetCollector->GetUrl(assetPath)) {
        return *known;
    }
    const AssetCollector::AddedAsset added = _assetCollector->AddAsset(assetPath);
    for (const std::string& key : added.Dependencies) {
        // A dependency that the engine already has is not added twice. Adding one may lead back
        // here through the insertion handler, and that ends at the first check, because AddAsset
        // has already recorded the key.
        if (!engine.GetAssets()->AnyItem([&](Ptr<Asset> asset) { return asset->GetAssetPath() == key; })) {
            AddDependencyAsset(engine, key);
        }
    }
    return added.Url;
}

void AssetLoader::HandOver(Asset& asset, bool loadImmediately) {
    std::string url = GetUrl(asset.GetAssetPath(), *asset.GetEngineRoot());
    // An unlisted asset must stay out of the list: it would never become ready, and
    // AreAllAssetsLoaded would never be true.
    if (url.empty()) {
        WarnUnlisted(asset, asset.GetAssetPath());
        return;
    }
    asset.OnDownloadFunction = {this, &AssetLoader::DownloadAsset};
    asset.SetUrl(std::move(url));
    if (loadImmediately) {
        AddAssetToDownloadQueue(asset, true);
    } else {
        List(asset);
    }
}

void AssetLoader::AddAssetToDownloadQueue(Asset& asset, bool addToTheList) {
    if (addToTheList) {
        List(asset);
    }
    ActivateInItsTurn(asset);
}

void AssetLoader::List(Asset& asset) {
    _assets.emplace_back(asset);
    // Dependencies are also kept in a second list, which decides whether ordinary assets may
    // start.
    if (asset.IsDependency()) {
        _awaitedDependencies.emplace_back(asset);
    }
}

void AssetLoader::ActivateLargestFirst() {
    std::ranges::stable_sort(_assets, std::greater(), [this](const Ref<Asset>& asset) {
        return _assetCollector->GetSize(asset->GetAssetPath());
    });
    // Iterates over a copy, since an activation that leads to a new asset would grow the vector
    // during the loop.
    for (const Ref<Asset>& asset : Assets(_assets)) {
        ActivateInItsTurn(*asset);
    }
}

void AssetLoader::ActivateInItsTurn(Asset& asset) {
    // A dependency starts at once, as waiting for the dependencies would make it wait for itself.
    // Of several ordinary assets held back only the first starts the routine, which later
    // activates the whole list.
    if (asset.IsDependency() || AreDependenciesReady()) {
        Activate(asset);
    } else if (!std::exchange(_isAwaitingDependencies, true)) {
        _startCoroutine(ActivateAfterDependencies());
    }
}

void AssetLoader::Activate(Asset& asset) {
    // Makes repeated activation harmless, which ActivateAfterDependencies relies on when it goes
    // over assets that are already under way.
    if (asset.IsLoading() || asset.IsReady()) {
        return;
    }
    if (UseParallelLoading) {
        asset.Activate();
    } else if (!std::exchange(_isLoadingOneAtATime, true)) {
        // The asset passed in only wakes the routine, which picks from the lists itself. The flag
        // keeps a second routine from running beside it.
        _startCoroutine(ActivateOneAtATime());
    }
}

bool AssetLoader::AreDependenciesReady() {
    // Shortens the list from the back and stops at the first one not ready. With A ready and B
    // behind it still loading, both stay; once B is ready, both go. Each dependency is removed
    // once, so asking every frame costs little.
    while (!_awaitedDependencies.empty() && _awaitedDependencies.back()->IsReady()) {
        _awaitedDependencies.pop_back();
    }
    return _awaitedDependencies.empty();
}

Routine AssetLoader::ActivateAfterDependencies() {
    while (!AreDependenciesReady()) {
        co_yield NextFrame;
    }
    // Cleared before the activations, so that an asset held back by a newly added dependency can
    // start another wait.
    _isAwaitingDependencies = false;
    for (const Ref<Asset>& asset : Assets(_assets)) {
        Activate(*asset);
    }
}

// The addresses are passed by value, because the routine outlives the call that starts it and must
// own them across its yields.
Routine AssetLoader::ReadAheadOnceLoaded(std::vector<std::optional<std::string>> urls) {
    // The list is looked at anew each frame, so an asset added meanwhile is waited for too.
    while (!std::ranges::all_of(_assets, IsAssetReady)) {
        co_yield NextFrame;
    }
    for (const std::optional<std::string>& url : urls) {
        PrepareAhead(url);
    }
}

Routine AssetLoader::ActivateOneAtATime() {
    while (!std::ranges::all_of(_assets, IsAssetReady)) {
        // The search below always finds one: if the dependencies are not ready, the last awaited
        // one is not, and otherwise the loop condition says that some listed asset is not.
        if (std::ranges::none_of(_assets, [](const Ref<Asset>& asset) { return asset->IsLoading(); })) {
            // Even one at a time, a bundle starts only after the bundles that it depends on are ready.
            const Assets& candidates = AreDependenciesReady() ? _assets : _awaitedDependencies;
            (*std::ranges::find_if_not(candidates, IsAssetReady))->Activate();
        }
        co_yield NextFrame;
    }
    // Lets the next Activate start a new routine for assets that arrive after all the others were
    // ready.
    _isLoadingOneAtATime = false;
}

Ref<ILoadRequest> AssetLoader::DownloadAsset(const std::string& url, bool allowCache,
                                             const Interfaces::LoadRequestEventHandler& eventHandler) {
    return DownloadFileAsync(url, true, allowCache, eventHandler);
}

Ref<ILoadRequest> AssetLoader::DownloadFileAsync(const std::string& path, bool catchError, bool allowCache,
                                                 const Interfaces::LoadRequestEventHandler& eventHandler) {
    // Without a load controller there is no request, so the caller gets null and the handler is
    // not called.
    if (!_loadController) {
        return nullptr;
    }
    // The arguments catchError and allowCache go only to the plain path request; the facade builds
    // its own GET request.
    const Ref<ILoadRequest> request =
        _bundleRequestFacade
            ? _loadController->Add(*_bundleRequestFacade->Request(Web::HttpData(path, "GET"), true), false)
            : _loadController->Add(path, catchError, allowCache);
    // A request that is already complete gets its handler called directly, since subscribing now
    // would come after the completion. Otherwise one handler serves both outcomes and has to look
    // at the request to tell them apart.
    if (request->IsCompleted()) {
        if (eventHandler) {
            eventHandler(*request);
        }
    } else {
        request->DownloadCompleted += eventHandler;
        request->DownloadFailed += eventHandler;
    }
    return request;
}

} // namespace Zemra::Zarar::Services
