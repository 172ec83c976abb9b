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
#include "net/queue/ILoadController.h"
#include "net/queue/LoadRequestInterceptor.h"
#include "settings/ISetup.h"

namespace Zemra::Zarar::Services {

namespace {

constexpr std::string_view RtlXmlExtension = ".RTL.xml";
constexpr std::string_view ExternalXmlFilesSeparator = "|";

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

Routine ExternalXmlLoader::LoadAll(bool isCurrentLanguageRtl) {
    for (auto pending = TakePendingElements(); !pending.empty(); pending = TakePendingElements()) {
        for (const Ref<ViewModels::Base>& element : pending) {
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

std::vector<Ref<ViewModels::Base>> ExternalXmlLoader::TakePendingElements() {
    std::vector<Ref<ViewModels::Base>> pending;
    for (const auto object : _engine->GetLookup()->GetValuesInSelfAndChildren()) {
        const auto element = Cast<ViewModels::Base>(object);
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
    if (std::ranges::count(chain, path) > 0) {
        throw PlatformException("The fragment includes itself: {0} > {1}", Text::Join(" > ", chain), path);
    }
    chain.push_back(path);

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
    settings->DependencyInstantiated +=
        {this, [this, chain](Object& made) { _includeChains[made.GetSerial()] = chain; }};
    Make<TemplateLoader>(*_engine, *element.GetParent())->LoadFromXmlString(xml, chain.back(), {}, *settings);

    if (settings->GetFailure()) {
        std::rethrow_exception(settings->GetFailure());
    }
    if (!element.IsDestroyed()) {
        throw PlatformException("The fragment holds nothing to take the object's place.");
    }
    if (!_engine->GetSetup()->IsBuilderMode()) {
        _loadedFiles.push_back(chain.back());
    }
}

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
    if (!_loadedFiles.empty()) {
        if (!engine.GetExternalXmlFiles().empty()) {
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
