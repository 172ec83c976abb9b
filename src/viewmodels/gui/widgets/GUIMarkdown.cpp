/*
 * Shows wiki articles and other marked-up text in a label, and collects the images and links in
 * it. The text doubles as an address: if it begins with SlugPrefix, the rest names a wiki article,
 * and GetSlug is the one place that decides this. ShowWikiMarkdown sets such a text, which
 * triggers the unlocking handler that Init attached, and may then open the surrounding page and
 * select the article. The two Populate methods refill collections that Init creates, so Init has
 * to come first.
 */
#include "viewmodels/gui/widgets/GUIMarkdown.h"

#include "core/collections/ObservableCollection.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "localization/LocalizationHelper.h"
#include "model/gui/GUIWidgetModels.h"
#include "model/media/MediaModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/progress/MessagingActions.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/Wiki.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

// Keeps a missing attribute (no value) apart from one that is present but empty.
std::optional<std::string> ReadOptionalAttribute(const XmlElement& element, std::string_view name) {
    const std::string* value = element.FindAttribute(name);
    return value ? std::optional(*value) : std::nullopt;
}

// Selects the first article with this slug. If none matches, nothing is selected and no error is
// raised.
void SelectWiki(IEngine& engine, const std::string& slug) {
    for (const Ptr<Wiki> wiki : *engine.GetWikis()) {
        if (wiki->GetSlug() == slug) {
            wiki->SetIsSelected(true);
            return;
        }
    }
}

Ref<Image> FindOrMakeImage(const XmlElement& tag, GUIMarkdown& page) {
    // An image that the engine already has is shared, not duplicated, so its state is the same
    // wherever it is shown.
    if (const Ptr<Image> known = page.FindEngineImage(tag.GetAttribute("src"))) {
        return known;
    }
    const auto model = Make<Model::ImageModel>();
    model->AltText = ReadOptionalAttribute(tag, "alt");
    model->Title = ReadOptionalAttribute(tag, "title");
    model->URL = ReadOptionalAttribute(tag, "src");
    // A new image gets the page as its parent; it is not added to the engine's images here.
    return Make<Image>(*model, page);
}

} // namespace

void Hyperlink::Describe(TypeBuilder<Hyperlink>& type) {
    type.Member("Title", &Hyperlink::Title).Member("Url", &Hyperlink::Url);
}

const Property<std::string> GUIMarkdown::HeaderFontPathProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<float> GUIMarkdown::HeaderSpacingProperty{
    {.Default = 1.0f, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Color> GUIMarkdown::TextColorProperty{
    {.Default = Model::Color::Black(), .Flags = Flag::EditorChangeable | Flag::Internal}};
// This property and those below it are state of the running page: they are not persisted, and
// being write-protected they are set through SetProtected.
const Property<bool> GUIMarkdown::IsViewingImageProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<BaseCollection<Image>>> GUIMarkdown::ImagesProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> GUIMarkdown::HasImagesProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> GUIMarkdown::HasHyperlinksProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> GUIMarkdown::IsIteratingHyperlinksProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<ObservableCollection<Hyperlink>>> GUIMarkdown::HyperlinksProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void GUIMarkdown::Describe(TypeBuilder<GUIMarkdown>& type) {
    type.Property("HeaderFontPath", HeaderFontPathProperty)
        .Property("HeaderSpacing", HeaderSpacingProperty)
        .Property("TextColor", TextColorProperty)
        .Property("IsViewingImage", IsViewingImageProperty)
        .Property("Images", ImagesProperty)
        .Property("HasImages", HasImagesProperty)
        .Property("HasHyperlinks", HasHyperlinksProperty)
        .Property("IsIteratingHyperlinks", IsIteratingHyperlinksProperty)
        .Property("Hyperlinks", HyperlinksProperty)
        .Member("LocalizedHeaderFontPath", &GUIMarkdown::GetLocalizedHeaderFontPath)
        .Member("ViewImageCommand", &GUIMarkdown::_viewImageCommand)
        .Member("CloseImageCommand", &GUIMarkdown::_closeImageCommand)
        .Member("IterateLinksCommand", &GUIMarkdown::_iterateLinksCommand)
        .Member("ReadWikiCommand", &GUIMarkdown::_readWikiCommand);
}

void GUIMarkdown::Init(Model::GUI::GUIMarkdownModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // No extra space between characters and 10 between lines. Set after Super::Init, it replaces
    // whatever value that left.
    SetSpacing({0, 10});
    // Listening to the property covers every way the text can change, whether through
    // ShowWikiMarkdown, a binding or the authored text.
    AddHandler(TextProperty, {this, &GUIMarkdown::UnlockShownWiki});
    _viewImageCommand = Core::Command::Create({this, &GUIMarkdown::ViewImage});
    _closeImageCommand = Core::Command::Create({this, &GUIMarkdown::CloseImage});
    _iterateLinksCommand = Core::Command::Create({this, &GUIMarkdown::IterateHyperlinks});
    _readWikiCommand = Core::Command::Create({this, &GUIMarkdown::ReadWiki});
    SetProtected(ImagesProperty, Make<BaseCollection<Image>>(this, false));
    SetProtected(HyperlinksProperty, Make<ObservableCollection<Hyperlink>>());
}

GUIMarkdown& GUIMarkdown::ShowWikiMarkdown(IEngine& engine, const std::string& markdownId, const std::string& wikiSlug,
                                           bool openPopup, bool selectWiki) {
    const Ptr<GUIMarkdown> markdown = engine.GetLookup()->GetValue<GUIMarkdown>(markdownId);
    if (!markdown) {
        throw ElementException(engine, "Cannot find GUIMarkdown with Id '{0}'", markdownId);
    }
    // Writes the displayed text and leaves InitialText alone, so a later UpdateText puts the
    // authored text back. The slug keeps its language code here.
    markdown->SetText(std::string(SlugPrefix) + wikiSlug);
    if (openPopup) {
        markdown->ForceShow();
    }
    if (selectWiki) {
        // The articles are compared by slugs without a language code, so it is trimmed off first.
        SelectWiki(engine, Helpers::LocalizationHelper::TrimLanguageCode(wikiSlug));
    }
    return *markdown;
}

std::string GUIMarkdown::GetLocalizedHeaderFontPath() const {
    return Helpers::LocalizationHelper::GetLocalizedFontPath(GetHeaderFontPath(),
                                                             GetEngineRoot()->GetSetup()->GetLanguage());
}

std::optional<std::string> GUIMarkdown::GetSlug() const {
    const std::string text = GetText();
    // A text that consists of the prefix alone gives an empty slug, not a missing one.
    return text.starts_with(SlugPrefix) ? std::optional(text.substr(SlugPrefix.size())) : std::nullopt;
}

void GUIMarkdown::ForceShow() {
    // A page takes precedence over a panel, and only a page sends the focus signal. With neither
    // above it, the call does nothing.
    if (const Ptr<GUIPage> page = GetParent<GUIPage>()) {
        page->SetIsVisible(true);
        GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendKivtabUiFocusSignal(page->GetId());
    } else if (const Ptr<GUIPanel> panel = GetParent<GUIPanel>()) {
        panel->SetVisibleInHierarchy(true);
    }
}

void GUIMarkdown::ReadWiki() {
    // Without a slug there is no article to read, so the command does nothing.
    if (const auto slug = GetSlug()) {
        OnReadWiki(*slug);
    }
}

void GUIMarkdown::PopulateImages(const std::string& text) {
    GetImages()->Clear();
    // The text may hold several top-level elements or none, while an XML document needs exactly
    // one root; the wrapper supplies it. Each img tag adds an entry, so an image used twice is
    // listed twice.
    const XmlDocument document = XmlDocument::Parse("<root>" + text + "</root>");
    for (const XmlElementPtr& tag : document.GetRoot().GetDescendants("img")) {
        GetImages()->Add(FindOrMakeImage(*tag, *this));
    }
}

void GUIMarkdown::PopulateHyperlinks(const std::string& text) {
    GetHyperlinks()->Clear();
    // No root is added here, so the text has to bring its own. It is trimmed because XML allows no
    // white space before an XML declaration.
    XmlDocument::Parse(Text::TrimView(text)).GetRoot().ForEachElement([this](const XmlElement& tag) {
        if (tag.GetName() == "Link") {
            GetHyperlinks()->Add({ReadOptionalAttribute(tag, "title"), ReadOptionalAttribute(tag, "url")});
        }
    });
}

void GUIMarkdown::OpenURL(const std::string& url, const std::optional<std::string>& target) {
    Actions::OpenURL::Open(*this, url, target);
}

void GUIMarkdown::UpdateInputs(const std::vector<std::string>& inputs) {
    // Only a dialogue takes inputs; outside one they are dropped.
    if (const Ptr<GUIDialogue> dialogue = GetParent<GUIDialogue>()) {
        dialogue->UpdateInputs(inputs);
    }
}

void GUIMarkdown::MarkdownBindingOnWikiDownloaded(Helpers::Ploma::WikiDownloadEventArgs article) {
    const auto slug = GetSlug();
    // Both a text without a slug and a slug unknown to the engine leave the article's name as it
    // came, and the event is still raised.
    if (const Ptr<Wiki> wiki = slug ? GetEngineRoot()->GetWiki(*slug) : nullptr) {
        article.Name = wiki->GetTitle();
    }
    OnWikiDownloaded(article);
}

void GUIMarkdown::UnlockShownWiki() {
    // Runs on each change of the text; ordinary text has no slug and unlocks nothing.
    if (const auto slug = GetSlug()) {
        GetEngineRoot()->UnlockWiki(*slug);
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
