/*
 * Fetches a theory article, settles its title and manages which wiki is selected. OnLoad derives
 * the slug and a provisional title, then LoadWiki starts a request that ProcessRequest follows
 * until it completes, retrying with a more general language when it fails. Complete parses the
 * page, tells OnDocumentDownloaded and replaces the provisional title. Selection goes through
 * SetIsSelected, which also brings the article into the open panels.
 */
#include "viewmodels/progression/library/Wiki.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/ClickCounter.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlException.h"
#include "localization/LocalizationHelper.h"
#include "model/media/MediaModels.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"

namespace Zemra::Zarar::ViewModels {

namespace {

/// "page-de_DE" falls back to "page-de", and that to "page".
std::string ToMoreGeneralSlug(const std::string& localizedSlug) {
    using Helpers::LocalizationHelper;
    const std::string slug = LocalizationHelper::TrimLanguageCode(localizedSlug);
    const auto general =
        LocalizationHelper::TryGetGeneralLanguageCode(LocalizationHelper::ExtractLanguageCode(localizedSlug));
    return general ? slug + "-" + *general : slug;
}

std::string TitleOfArticle(const XmlDocument& article) {
    const std::string& title = article.GetRoot().GetAttribute("title");
    // The markup's explicit null counts as no title, so Complete falls back to the title made from
    // the slug.
    return title == "{x:Null}" ? "" : title;
}

} // namespace

const Property<std::string> Wiki::SlugProperty;
const Property<std::string> Wiki::TitleProperty;
const Property<bool> Wiki::IsSelectedProperty;

void Wiki::Describe(TypeBuilder<Wiki>& type) {
    type.Property("Slug", SlugProperty)
        .Property("Title", TitleProperty)
        .Property("IsSelected", IsSelectedProperty)
        .Member("ShowMarkdownCommand", &Wiki::_showMarkdownCommand)
        .Method("ShowMarkdown", &Wiki::ShowMarkdown);
}

void Wiki::Init(Model::WikiModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _showMarkdownCommand = Core::Command::Create<std::string>({this, &Wiki::ShowMarkdown});
}

void Wiki::OnLoad() {
    Super::OnLoad();
    AttachModel();
    if (GetSlug().empty()) {
        // An id of "Wiki-ohms_law" gives the slug "ohms_law"; an id without the prefix is taken
        // whole.
        SetSlug(GetId().substr(GetId().starts_with(Prefix) ? Prefix.size() : 0));
    }
    // Must be noted before the title is filled in below, since afterwards a provisional title
    // could not be told from one that was given.
    _takesTitleFromArticle = GetTitle().empty();
    if (_takesTitleFromArticle) {
        SetTitle(GenerateTitleFromSlug());
    }
    // A request that is already completed runs through Complete inside this call, so the slug, the
    // title and _takesTitleFromArticle have to be settled first.
    LoadWiki(GetSlug());

    const auto ownList = GetParent<BaseCollection<Wiki>>();
    // Without a collection of wikis as parent the engine's own list is used. The check keeps a
    // wiki that is already listed from being added twice.
    if (const auto list = ownList ? ownList : GetEngineRoot()->GetWikis(); !list->Contains(this)) {
        list->Add(this);
    }
    // A wiki that a resumed lab brings back keeps the selection of the save; one that the learner opens is chosen.
    const IEngine& engine = *GetEngineRoot();
    _isRestored = engine.GetSetup()->IsResume() && !engine.IsInitialized();
    if (!_isRestored) {
        SetIsSelected(true);
    }
}

std::string Wiki::GenerateTitleFromSlug() const {
    return Text::Replace(Text::Replace(GetSlug(), "_", " "), "-", " ");
}

void Wiki::ShowMarkdown(std::string markdownId) {
    GUI::GUIMarkdown::ShowWikiMarkdown(*GetEngineRoot(), markdownId, GetSlug(), true, true);
    // Only this path counts as a theory click; ShowInOpenPanels shows the markdown without
    // counting.
    GetEngineRoot()->GetClickCounter()->IncreaseTheoryClicks();
}

void Wiki::SetIsSelected(bool value) {
    if (value) {
        for (const auto wiki : *GetEngineRoot()->GetWikis()) {
            // The nested call passes false, which skips both branches, so the recursion ends after
            // one level. This wiki may be cleared here too; it is set again below.
            wiki->SetIsSelected(false);
        }
    }
    Set(IsSelectedProperty, value);
    if (value) {
        ShowInOpenPanels();
    }
}

void Wiki::ShowInOpenPanels() {
    IEngine& engine = *GetEngineRoot();
    // The ids are gathered first, so that the lookup is not being walked while the panels are
    // shown.
    std::vector<std::string> markdownIds;
    for (const Ptr<DependencyObject> viewModel : engine.GetLookup()->GetValues()) {
        const auto dialogue = Cast<GUI::GUIDialogue>(viewModel);
        if (dialogue && !dialogue->GetMarkdownId().empty() && dialogue->IsActive() && dialogue->IsVisible()) {
            markdownIds.push_back(dialogue->GetMarkdownId());
        }
    }
    for (const std::string& markdownId : markdownIds) {
        if (engine.GetWikis()->AnyItem([](auto wiki) { return wiki->IsSelected(); })) {
            GUI::GUIMarkdown::ShowWikiMarkdown(engine, markdownId, GetSlug(), false, false);
        }
    }
}

void Wiki::LoadWiki(const std::string& slug) {
    RequestArticle(GetEngineRoot()->GetLocalizationHelper()->LocalizeUrl(slug));
}

void Wiki::RequestArticle(const std::string& localizedSlug) {
    _loadRequest = GetEngineRoot()->GetServer()->GetWiki().GetWikiArticle(localizedSlug);
    if (_loadRequest) {
        // The localized slug travels with the request, because ProcessRequest needs it to work out
        // the next fallback.
        _loadRequest->SetParameter(localizedSlug);
        ProcessRequest();
    }
}

void Wiki::ProcessRequest() {
    if (!_loadRequest) {
        return;
    }
    // Runs both as a direct call and as the event handler. Removing the handler before it may be
    // added again keeps it to one subscription per request.
    _loadRequest->DownloadCompleted -= {this, &Wiki::ProcessRequest};
    if (!_loadRequest->IsCompleted()) {
        _loadRequest->DownloadCompleted += {this, &Wiki::ProcessRequest};
        return;
    }

    // The field is emptied before a fallback puts its own request there, and the local reference
    // keeps the finished one alive to the end of this method.
    const Ref<ILoadRequest> request = std::exchange(_loadRequest, nullptr);
    const auto slug = request->GetParameter().As<std::string>();
    // The retries end once the slug can't be made more general: "page-de_DE" is followed by
    // "page-de" and then "page", whose failure goes to Complete.
    const bool hasFallback =
        Helpers::LocalizationHelper::HasLanguageCode(request->GetUrl()) && ToMoreGeneralSlug(slug) != slug;
    if (request->HasError() && hasFallback) {
        RequestArticle(ToMoreGeneralSlug(slug));
    } else {
        Complete(*request);
    }
}

void Wiki::Complete(ILoadRequest& request) {
    // The mark is used up by the first completion, so a later LoadWiki selects the wiki as usual.
    const bool isRestored = std::exchange(_isRestored, false);
    const std::optional<std::string> error = ReadArticle(request);
    // The order of the cases matters: the document is read only when there was no error, as it may
    // be unset otherwise. A failed download gives an empty title, which becomes the slug's title
    // below.
    const std::string title = !_takesTitleFromArticle ? GetTitle() : error ? "" : TitleOfArticle(*_savedDocument);
    if (!error && OnDocumentDownloaded) {
        OnDocumentDownloaded(GetSlug(), title, *_savedDocument);
    }
    if (!_takesTitleFromArticle) {
        return;
    }
    if (error) {
        const std::string message =
            Format("Error downloading Wiki `{0}`. Error message: `{1}`", request.GetUrl(), *error);
        DebugHelper::LogError(LogCategory::General, request.MaskSecrets(message), Exception("Error downloading Wiki"));
    }
    // The listener above got the article's title as it stands, possibly empty; the property gets
    // the slug's words instead.
    SetTitle(title.empty() ? GenerateTitleFromSlug() : title);
    if (!isRestored) {
        SetIsSelected(true);
    }
}

/// A page that is no XML counts as one that could not be fetched: the wiki keeps its title from the slug.
std::optional<std::string> Wiki::ReadArticle(ILoadRequest& request) {
    if (request.HasError()) {
        return request.GetError();
    }
    try {
        // The assignment happens only if parsing succeeds, so a malformed page leaves the
        // previously saved document as it was.
        _savedDocument = XmlDocument::Parse(request.GetResultAsText());
        return std::nullopt;
    } catch (const XmlException& malformed) {
        return malformed.what();
    }
}

} // namespace Zemra::Zarar::ViewModels
