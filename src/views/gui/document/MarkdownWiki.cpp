/*
 * Fetches a wiki article by its slug, falls back to other languages when it is missing, and shows
 * the parsed result as HTML. RequestWikiArticle works out the slug, RequestArticle makes the
 * request, and ProcessLoadRequest either handles it at once or waits for its event.
 * ProcessCompletedLoadRequest then hands the reply to DownloadCompleted or goes back to
 * RequestArticle with a less specific slug. _loadRequest marks the one request that counts, and
 * the parameter set on a request tells whether a fallback is left to try.
 */
#include "views/gui/document/MarkdownBinding.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/MessageDialog.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/PhrasePreparer.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "localization/LocalizationHelper.h"
#include "net/queue/ILoadRequest.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

namespace StringExtensions = Extensions::StringExtensions;
using Model::Enums::MessageDialogButtons;

constexpr std::string_view TabletDialogueId = "Conversation_Kivtab";
constexpr std::string_view ExpiredTokenText =
    "Theory page's Access Token has expired.\nPlease refresh this page to request new Access Token.";

// A parameter that holds no text gives an empty string, so callers need no test of their own.
std::string ParameterOf(const ILoadRequest& request) {
    const Value parameter = request.GetParameter();
    return parameter.IsText() ? parameter.GetText() : std::string();
}

} // namespace

// Builds the label on the first call and hands out the same one for as long as _loadingLabel
// refers to it. Both the waiting text and download errors are written to it.
Ptr<Kelvo::UILabel> MarkdownBinding::GetLoadingLabel() {
    if (const Ptr<Kelvo::UILabel> label = _loadingLabel) {
        return label;
    }
    Kelvo::UILabel& label = AddStandardLabel("", false);
    label.SetPivot(Kelvo::Pivot::Center);
    // The middle of the page, with y counted downwards as negative: 800 by 600 gives (400, -300).
    label.GetTransform().SetLocalPosition({static_cast<float>(Width) * 0.5f, -static_cast<float>(Height) * 0.5f, 0});
    // An invisible rule at the top keeps the page's extent from the top edge down.
    Kelvo::GameObject& line = Kelvo::GameObject::Create("Line", GetTransform());
    CreateHorizontalSprite(line, Width, 2).SetAlpha(0);
    _loadingLabel = &label;
    return &label;
}

// Starts loading the article unless the same one is already current. The request goes out under
// the localized slug, while _wikiSlug keeps the plain one, so that a change of language alone does
// not count as another article.
void MarkdownBinding::RequestWikiArticle(const std::string& value) {
    const std::string slug = Text::Replace(value, WikiSlugPrefix, "");
    const Ptr<LocalizationHelper> localization = GetEngineRoot().GetLocalizationHelper();
    const std::string requested = localization ? localization->LocalizeUrl(slug) : slug;
    const std::string plain = LocalizationHelper::TrimLanguageCode(slug);
    // The test for an empty _wikiSlug lets the first request through even if its slug trims to
    // nothing.
    if (!_wikiSlug.empty() && plain == LocalizationHelper::TrimLanguageCode(_wikiSlug)) {
        return; // the same article, in whatever language, is shown or on its way
    }
    // The handler can be removed only through _loadRequest, so this must come before
    // RequestArticle overwrites that pointer.
    ClearLoadRequest();
    // Both values still describe the article being left and must be saved before _wikiSlug
    // changes. They decide later whether the reader is asked about English and where a refusal
    // leads back to.
    _isPrevWikiLocalized = _isWikiLocalized;
    _prevWikiSlug = _wikiSlug;
    _wikiSlug = plain;
    RequestArticle(requested, requested);
}

// Without a server or a request it logs a warning and leaves the page as it was. A parameter makes
// the language fallback possible if the request fails; nullopt is passed for the last attempt, in
// English.
void MarkdownBinding::RequestArticle(const std::string& slug, const std::optional<std::string>& parameter) {
    const Ptr<Interfaces::IServer> server = GetEngineRoot().GetServer();
    _loadRequest = server ? server->GetWiki().GetWikiArticle(slug) : nullptr;
    if (!_loadRequest) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt, Kit::Format("Failed to find wiki article for {0}", slug));
        return;
    }
    // Must be set before ProcessLoadRequest, which reads it within the same call when the request
    // is already complete.
    if (parameter) {
        _loadRequest->SetParameter(*parameter);
    }
    ProcessLoadRequest();
}

// The member is emptied first, while the local reference keeps the request alive until the handler
// is off.
void MarkdownBinding::ClearLoadRequest() {
    if (const Ref<ILoadRequest> request = std::exchange(_loadRequest, nullptr)) {
        request->DownloadCompleted -= {this, &MarkdownBinding::LoadRequestCompleted};
    }
}

void MarkdownBinding::ProcessLoadRequest() {
    const Ref<ILoadRequest> request = _loadRequest;
    if (!request) {
        return;
    }
    // Removing the handler first means that a second call for the same request does not subscribe
    // twice.
    request->DownloadCompleted -= {this, &MarkdownBinding::LoadRequestCompleted};
    Reset();
    // A request that is already complete may have raised its event before, so waiting for it could
    // leave the loading text up for good.
    if (request->IsCompleted()) {
        ProcessCompletedLoadRequest();
        return;
    }
    GetLoadingLabel()->SetText(StringExtensions::Localize(Helpers::MarkdownLabel::LoadingText));
    request->DownloadCompleted += {this, &MarkdownBinding::LoadRequestCompleted};
}

// A fallback replaces _loadRequest without unsubscribing from the failed request, so a report from
// any request but the current one is dropped here.
void MarkdownBinding::LoadRequestCompleted(ILoadRequest& request) {
    if (&request == _loadRequest.Get()) {
        ProcessCompletedLoadRequest();
    }
}

// Decides between showing the reply and trying another language. If the trimmed slug is ohms-law
// and the general code is pt, the next request is for ohms-law-pt. When there is no general code,
// the plain ohms-law is requested, after a question if the previous article was localized.
void MarkdownBinding::ProcessCompletedLoadRequest() {
    const Ref<ILoadRequest> request = _loadRequest;
    if (!request) {
        return;
    }
    IEngine& engine = GetEngineRoot();
    const Ptr<Interfaces::IConversationManager> conversations = engine.GetConversationManager();
    const Ptr<ViewModels::GUI::GUIDialogue> dialogue =
        conversations ? conversations->SearchGUIDialogue(std::string(TabletDialogueId)) : nullptr;
    const auto localized = LocalizationHelper::TryTrimLanguageCode(ParameterOf(*request));
    const bool hasError = request->HasError();
    // The English fallback sets no parameter, so the flag tells of a success under a slug with a
    // language code.
    _isWikiLocalized = !hasError && localized.has_value();
    // A success is shown, and so is an error for a slug without a language code, since no fallback
    // is left for it.
    if (!localized || !hasError) {
        DownloadCompleted(*request);
        if (dialogue) {
            dialogue->SetWikiReferralDialog(false, {});
        }
        return;
    }
    // The article is missing in the learner's language: its general language next, then English.
    const std::string& slug = localized->TrimmedUrl;
    if (const auto general = LocalizationHelper::TryGetGeneralLanguageCode(localized->LanguageCode)) {
        const std::string generalSlug = Kit::Format("{0}-{1}", slug, *general);
        RequestArticle(generalSlug, generalSlug);
        return;
    }
    // A reader whose previous article was not localized goes on to English without being asked.
    if (!_isPrevWikiLocalized) {
        RequestArticle(slug, std::nullopt);
        return;
    }
    // slug refers into the local variable localized, so the delegate captures a copy: the answer
    // may come after this method has returned.
    const Delegate<void(MessageDialogButtons)> referral{this, [this, slug](MessageDialogButtons answer) {
                                                            if (answer == MessageDialogButtons::Ok) {
                                                                RequestArticle(slug, std::nullopt);
                                                            } else if (OnOpenAnotherWiki) {
                                                                OnOpenAnotherWiki(_prevWikiSlug);
                                                            }
                                                        }};
    const Ptr<ViewModels::GUI::GUIMarkdown> markdown = Cast<ViewModels::GUI::GUIMarkdown>(ViewModel.Get());
    const Ptr<Interfaces::IMessageDialog> messageDialog = engine.GetMessageDialog();
    if (markdown && markdown->IsVisibleInHierarchy() && messageDialog) {
        messageDialog->Show(
            StringExtensions::Localize("This page is not available in your language"),
            StringExtensions::Localize("You will now be referred to the corresponding theory page in English.\\n\\n"
                                       "Click `Cancel`, if you do not want to switch to the English theory pages."),
            MessageDialogButtons::Ok | MessageDialogButtons::Cancel, referral);
    } else if (dialogue) {
        // With the page out of sight, the same question goes to the dialogue, and its answer runs
        // the same delegate.
        dialogue->SetWikiReferralDialog(true, referral);
    }
}

// Expects a root with a title attribute and, inside it, Content with an HTML element and optional
// Links. The caller must hold its own reference to the request, as ClearLoadRequest drops the
// member's before the reply is read.
void MarkdownBinding::DownloadCompleted(ILoadRequest& request) {
    ClearLoadRequest();
    if (request.HasError()) {
        const std::string error = request.GetError().value_or("");
        // An error with 401 anywhere in its text is shown as the expired token message, any other
        // as it stands.
        GetLoadingLabel()->SetText(Text::Contains(error, "401") ? std::string(ExpiredTokenText) : error);
        return;
    }
    const std::string url = request.GetUrl();
    const auto fail = [&](std::string_view what) {
        Reset();
        DebugHelper::LogError(LogCategory::Platform, "MarkdownBinding: Wiki '" + url + "' " + std::string(what),
                              NullReferenceException("The wiki article is incomplete."));
    };
    XmlElementPtr root;
    try {
        // The parsed document is a temporary, so the root is taken as a shared pointer that can
        // outlive this statement.
        root = XmlDocument::Parse(request.GetResultAsText()).GetRoot().Share();
    } catch (const std::exception&) {
        root = nullptr; // a reply that is no XML has no article in it
    }
    if (!root) {
        fail("root XML is null");
        return;
    }
    const std::string* titleAttribute = root->FindAttribute("title");
    // Escaping keeps a character such as & in the title from being read as markup. A missing title
    // gives an empty heading.
    const std::string title =
        "<h1>" + StringExtensions::EscapeXMLCharacters(titleAttribute ? *titleAttribute : "") + "</h1>";
    const XmlElement* content = root->FindElement("Content");
    if (!content) {
        fail("cannot find <Content> node");
        return;
    }
    const XmlElement* html = content->FindElement("HTML");
    if (!html) {
        fail("cannot find <HTML> node");
        return;
    }
    std::string htmlText;
    // Joins the text nodes directly under the element and skips child elements, so the article's
    // markup has to arrive as text.
    for (XmlNode* node = html->GetFirstNode(); node; node = node->GetNext()) {
        if (const XmlText* text = node->AsText()) {
            htmlText += text->Value;
        }
    }
    WikiDownloadEventArgs article;
    article.Url = url;
    article.Title = title;
    article.Text = htmlText;
    if (const XmlElement* links = content->FindElement("Links")) {
        article.Links = links->ToString();
    }
    // Listeners get the text as it was downloaded; the page itself shows it after
    // GetWriteablePhrase.
    WikiDownloaded(article);
    DisplayMarkdownFromHTML(title + Core::VoiceOvers::PhrasePreparer::GetWriteablePhrase(htmlText));
}

} // namespace Zemra::Zarar::Helpers::Ploma
