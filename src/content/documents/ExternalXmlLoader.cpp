/*
 * Replaces the objects that name an external XML file with what that file holds, one after another
 * in a coroutine. It works in passes: the pending objects are collected from the engine's lookup,
 * each one's file is requested and instantiated in its place, and the next pass finds the objects
 * that those files brought in. Every object made from a fragment is remembered with the chain of
 * files that led to it, which is how a fragment that includes itself is noticed. A failure costs
 * only the object concerned and is logged, and once the limit on instances is hit the remaining
 * objects are merely counted. When a pass finds nothing new, the loaded paths are handed to the
 * engine and the localization strategy is told.
 */
#include "content/documents/ExternalXmlLoader.h"

#include "content/templates/TemplateLoader.h"
#include "core/attached/AttachedProperties.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/EngineBase.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/ILocalizationLoadingStrategy.h"
#include "model/BaseModel.h"
#include "net/queue/ILoadController.h"
#include "net/queue/LoadRequestInterceptor.h"
#include "settings/ISetup.h"

#include <sys/stat.h>
#include <filesystem>

namespace Zemra::Zarar::Services {

namespace {

constexpr std::string_view RtlXmlExtension = ".RTL.xml";
constexpr std::string_view ExternalXmlFilesSeparator = "|";
/// How many fragments one lab may make in all. Fragments that include others twice over double at every level, so a
/// few small files could else make millions; no lab comes near this.
constexpr int MaxFragmentInstances = 500;

void LogUnusableFragment(const ViewModels::Base& element, const std::exception_ptr& failure) {
    DebugHelper::LogError(LogCategory::ContentOrArt,
                          Format("Can't load external instance {0} ({1}): {2}", element.GetId(),
                                 element.GetExternalXmlPath(), FullTextOf(ExceptionOf(failure))),
                          Exception("Can't load external instance"));
}

} // namespace

void ExternalXmlLoader::Init(IEngine& engine) {
    _engine = engine;
}

void ExternalXmlLoader::Load() {
    _engine->StartCoroutine(LoadAll(_engine->GetLocalizationHelper()->IsCurrentLanguageRtl()));
}

// The direction of the language is read once in `Load`, so it holds for all fragments, even if the
// language changes during the loading.
Routine ExternalXmlLoader::LoadAll(bool isCurrentLanguageRtl) {
    for (auto pending = TakePendingElements(); !pending.empty(); pending = TakePendingElements()) {
        for (const Ref<ViewModels::Base>& element : pending) {
            // After the first refusal nothing more is loaded, but the passes go on until no object
            // is left, so that `Finish` can report the full number.
            if (_refusedCount > 0) {
                ++_refusedCount;
                continue;
            }
            // The wrapper keeps an exception from ending the whole loop: it is logged for this
            // element, and the next one gets its turn.
            const Routine load = Helpers::Extensions::EnumeratorExtensions::BreakOnException(
                LoadFromFile(element, isCurrentLanguageRtl),
                [element](const std::exception_ptr& failure) { LogUnusableFragment(*element, failure); });
            while (load.MoveNext()) {
                co_yield NextFrame;
            }
        }
    }
    Finish();
}

// Collects into a list of its own, because loading a fragment adds and removes objects while the
// caller is still going through the pass. An object is handed out once only, whether or not its
// load succeeds; otherwise one that failed would come back in every pass and `LoadAll` would never
// end.
std::vector<Ref<ViewModels::Base>> ExternalXmlLoader::TakePendingElements() {
    std::vector<Ref<ViewModels::Base>> pending;
    for (const auto object : _engine->GetLookup()->GetValuesInSelfAndChildren()) {
        const auto element = Cast<ViewModels::Base>(object);
        // `Add` comes last so that only an object that passes the other tests is marked as taken.
        // One that gains a path later can still be picked up by a later pass.
        if (element && !element->GetExternalXmlPath().empty() &&
            !Core::AttachedProperties::IsExternal.GetValue(*element) && _takenElements.Add(element->GetSerial())) {
            pending.emplace_back(element);
        }
    }
    return pending;
}

Routine ExternalXmlLoader::LoadFromFile(Ref<ViewModels::Base> element, bool isCurrentLanguageRtl) {
    // It may have gone with an ancestor that was replaced earlier in the pass.
    if (element->IsDestroyed()) {
        co_return;
    }
    const std::string path = element->GetExternalXmlPath();
    IncludeChain chain = GetIncludeChain(element);
    chain.push_back({path, FindFileOf(path)});
    // The chain already holds this file once, at its end, so a count of 2 means that it is also
    // one of its own ancestors: A > B > A is refused, while A > B and A > C > B are both allowed.
    // Files are compared by identity, but the message shows the paths as written.
    if (std::ranges::count(chain, chain.back().File, &Include::File) > 1) {
        std::vector<std::string> paths;
        std::ranges::transform(chain, std::back_inserter(paths), &Include::Path);
        throw PlatformException("The fragment includes itself: {0}", Text::Join(" > ", paths));
    }
    // Counted before the download, so a fragment that fails to load still uses up an instance,
    // while one refused above for including itself does not.
    CountInstance(*element, chain);

    // A request whose failure waits for the learner's retry never completes.
    _hasDownloadFailed = false;
    const Interfaces::LoadRequestEventHandler onFailed{this, [this] { _hasDownloadFailed = true; }};
    const Ref<ILoadRequest> request = Request(path, isCurrentLanguageRtl);
    request->DownloadFailed += onFailed;
    while (!request->IsCompleted() && !request->IsCancelled() && !_hasDownloadFailed) {
        co_yield NextFrame;
    }
    request->DownloadFailed -= onFailed;
    if (request->HasError()) {
        throw IOException(request->MaskSecrets(*request->GetError()));
    }
    Instantiate(*element, request->GetResultAsText(), chain);
}

Ref<ILoadRequest> ExternalXmlLoader::Request(const std::string& path, bool isCurrentLanguageRtl) const {
    Interfaces::ILoaderHelper& locations = *_engine->GetLoaderHelper();
    if (!isCurrentLanguageRtl) {
        return _engine->GetLoadController()->Add(locations.GeneratePath(path), true, false);
    }
    // For right-to-left languages "Fragments/L.xml" is asked for as "Fragments/L.RTL.xml", and the
    // interceptor holds the address with ".xml" put back as the alternative.
    const std::string url = locations.GeneratePath(Path::ChangeExtension(path, RtlXmlExtension));
    const auto fallback =
        Make<Components::AlternateUrlInterceptor>(std::vector{Text::Replace(url, RtlXmlExtension, ".xml")});
    return _engine->GetLoadController()->Add(url, true, false, {}, fallback);
}

/// Since the template waits for nothing, its outcome is known when the loader returns.
void ExternalXmlLoader::Instantiate(ViewModels::Base& element, const std::string& xml, const IncludeChain& chain) {
    const auto settings = Make<Core::Templates::TemplateSettings>();
    settings->IsFromExternalXml = true;
    settings->WaitForLoading = false;
    settings->BaseElementToReplace = element;
    // The chain is copied into the handler and stored under the serial of each object made, where
    // `GetIncludeChain` finds it once an object below includes a further file.
    settings->DependencyInstantiated +=
        {this, [this, chain](Object& made) { _includeChains[made.GetSerial()] = chain; }};
    Make<TemplateLoader>(*_engine, *element.GetParent())->LoadFromXmlString(xml, chain.back().Path, {}, *settings);

    // The template loader leaves its failure in the settings, so it has to be thrown on from here
    // to reach the log in `LoadAll`.
    if (settings->GetFailure()) {
        std::rethrow_exception(settings->GetFailure());
    }
    if (!element.IsDestroyed()) {
        throw PlatformException("The fragment holds nothing to take the object's place.");
    }
    // Reached only when the object has really been replaced, so the list names no fragment that
    // failed.
    if (!_engine->GetSetup()->IsBuilderMode()) {
        _loadedFiles.push_back(chain.back().Path);
    }
}

/// The same file under another spelling ("Fragments/./L.xml", "Fragments//L.xml", "Sub/../L.xml", a link) is one
/// file: a local one is known by its place on the disk, anything else by its address with "." and ".." taken.
std::string ExternalXmlLoader::FindFileOf(const std::string& path) const {
    const std::string address = _engine->GetLoaderHelper()->GeneratePath(path);
    if (!Text::StartsWithIgnoreCase(address, "file://")) {
        const std::size_t start = address.find("://");
        const std::size_t pathStart = start == std::string::npos ? 0 : address.find('/', start + 3);
        if (pathStart == std::string::npos) {
            return address;
        }
        return address.substr(0, pathStart) +
               std::filesystem::path(address.substr(pathStart)).lexically_normal().generic_string();
    }
    const std::filesystem::path local = address.substr(std::string_view("file://").size());
    std::error_code error;
    if (struct stat status{}; ::stat(local.c_str(), &status) == 0) {
        // Hard links and folders that ignore case lead to one file under names that differ.
        return Format("{0}:{1}", status.st_dev, status.st_ino);
    }
    // Reached when `stat` fails, for instance because the file does not exist: links are then
    // resolved in the part of the path that exists, and if that fails too, the path is only tidied
    // as text.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(local, error);
    return (error ? local.lexically_normal() : resolved).generic_string();
}

void ExternalXmlLoader::CountInstance(const ViewModels::Base& element, const IncludeChain& chain) {
    // The 500th instance still passes and the 501st is the first refused. That refusal raises
    // `_refusedCount` to 1, which makes `LoadAll` skip the rest.
    if (_instanceCount < MaxFragmentInstances) {
        ++_instanceCount;
        return;
    }
    // The first is named; the rest, which may be many, are counted once the loading is done.
    ++_refusedCount;
    // The last entry is the refused fragment itself, so the one before it is the file that
    // includes it; with no such entry, the object stands in the lab's own document.
    const std::string document = chain.size() > 1 ? chain[chain.size() - 2].Path : _engine->GetSetup()->GetEngineXML();
    throw PlatformException("{0}: the fragment \"{1}\" would make more than {2} fragments in the lab, which is as many "
                            "as a lab may make; it and those after it are left out. Fragments that each include "
                            "others more than once multiply at every level: include each once, or fewer levels deep.",
                            element.GetModel().PlaceIn(document), chain.back().Path, MaxFragmentInstances);
}

// Walks up from the object to the nearest one made from a fragment, whose chain already covers all
// the files above it. The result is a copy that the caller may extend, and is empty for an object
// that came from no fragment.
ExternalXmlLoader::IncludeChain ExternalXmlLoader::GetIncludeChain(Ptr<IViewModel> viewModel) const {
    for (; viewModel; viewModel = viewModel->GetParent()) {
        if (const IncludeChain* chain = _includeChains.Find(CastOrThrow<Object>(viewModel).GetSerial())) {
            return *chain;
        }
    }
    return {};
}

void ExternalXmlLoader::Finish() {
    auto& engine = CastOrThrow<Core::EngineBase>(_engine);
    if (_refusedCount > 1) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("{0} more objects whose fragments would have gone beyond the limit of {1} were "
                                     "left as the document has them.",
                                     _refusedCount - 1, MaxFragmentInstances),
                              Exception("Can't load external instance"));
    }
    if (!_loadedFiles.empty()) {
        if (!engine.GetExternalXmlFiles().empty()) {
            // The engine's earlier list goes in front as one piece, already joined: "a.xml|b.xml"
            // and a new "c.xml" give "a.xml|b.xml|c.xml".
            _loadedFiles.insert(_loadedFiles.begin(), engine.GetExternalXmlFiles());
        }
        engine.SetExternalXmlFiles(Text::Join(ExternalXmlFilesSeparator, _loadedFiles));
    }
    _isLoaded = true;
    if (const auto strategy = engine.GetLocalizationLoadingStrategy()) {
        strategy->FinishedProcessingExternalXmls();
    }
}

} // namespace Zemra::Zarar::Services
