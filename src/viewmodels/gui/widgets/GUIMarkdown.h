#pragma once

#include "viewmodels/gui/widgets/GUILabel.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// A wiki article that has been downloaded and laid out.
struct WikiDownloadEventArgs {
    std::string Url;
    std::string Title;
    std::string Text;
    std::string Links;
    /// The title of the engine's wiki entry for the article.
    std::string Name;
};

} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::ViewModels::GUI {

/// A link of a theory page.
struct Hyperlink {
    VALUE_TYPE(Hyperlink)

    std::optional<std::string> Title;
    std::optional<std::string> Url;

    bool operator==(const Hyperlink&) const = default;
    static void Describe(TypeBuilder<Hyperlink>& type);
};

/// A theory page: rich text, or the wiki article that a text "Slug.name" stands for. Its view fetches and lays
/// out the page; this class connects the page with the rest of the simulation.
class GUIMarkdown : public GUILabel {
    OBJECT(GUIMarkdown, GUILabel)

public:
    static constexpr std::string_view SlugPrefix = "Slug.";

    /// Empty for the body's font.
    static const Property<std::string> HeaderFontPathProperty;
    static const Property<float> HeaderSpacingProperty;
    static const Property<Model::Color> TextColorProperty;
    static const Property<bool> IsViewingImageProperty;
    static const Property<Ref<BaseCollection<Image>>> ImagesProperty;
    static const Property<bool> HasImagesProperty;
    static const Property<bool> HasHyperlinksProperty;
    static const Property<bool> IsIteratingHyperlinksProperty;
    static const Property<Ref<ObservableCollection<Hyperlink>>> HyperlinksProperty;

    /// Makes the panel of that id show an article.
    static GUIMarkdown& ShowWikiMarkdown(IEngine& engine, const std::string& markdownId, const std::string& wikiSlug,
                                         bool openPopup, bool selectWiki);

    void Init(Model::GUI::GUIMarkdownModel& model, Ptr<IViewModel> parent);

    std::string GetHeaderFontPath() const { return Get(HeaderFontPathProperty); }
    float GetHeaderSpacing() const { return Get(HeaderSpacingProperty); }
    Model::Color GetTextColor() const { return Get(TextColorProperty); }
    void SetTextColor(Model::Color value) { Set(TextColorProperty, value); }
    bool IsViewingImage() const { return Get(IsViewingImageProperty); }
    Ptr<BaseCollection<Image>> GetImages() const { return Get(ImagesProperty); }
    bool HasImages() const { return Get(HasImagesProperty); }
    void SetHasImages(bool value) { SetProtected(HasImagesProperty, value); }
    bool HasHyperlinks() const { return Get(HasHyperlinksProperty); }
    void SetHasHyperlinks(bool value) { SetProtected(HasHyperlinksProperty, value); }
    bool IsIteratingHyperlinks() const { return Get(IsIteratingHyperlinksProperty); }
    Ptr<ObservableCollection<Hyperlink>> GetHyperlinks() const { return Get(HyperlinksProperty); }
    std::string GetLocalizedHeaderFontPath() const;
    /// None for rich text.
    std::optional<std::string> GetSlug() const;
    Core::Command& GetIterateLinksCommand() const { return *_iterateLinksCommand; }
    Core::Command& GetReadWikiCommand() const { return *_readWikiCommand; }

    /// Makes its page visible, or else every panel around it.
    void ForceShow();
    void ReadWiki();
    void ViewImage() { SetProtected(IsViewingImageProperty, true); }
    void CloseImage() { SetProtected(IsViewingImageProperty, false); }
    void IterateHyperlinks() { SetProtected(IsIteratingHyperlinksProperty, !IsIteratingHyperlinks()); }
    void PopulateImages(const std::string& text);
    void PopulateHyperlinks(const std::string& text);

    // The view reports what happens on the page.
    void OpenURL(const std::string& url, const std::optional<std::string>& target);
    void UpdateInputs(const std::vector<std::string>& inputs);
    void MarkdownBindingOnWikiDownloaded(Helpers::Ploma::WikiDownloadEventArgs article);

    Event<const Helpers::Ploma::WikiDownloadEventArgs&> OnWikiDownloaded;
    /// The learner asked to hear the article of this slug.
    Event<std::string> OnReadWiki;

private:
    void UnlockShownWiki();

    Ref<Core::Command> _viewImageCommand;
    Ref<Core::Command> _closeImageCommand;
    Ref<Core::Command> _iterateLinksCommand;
    Ref<Core::Command> _readWikiCommand;
};

} // namespace Zemra::Zarar::ViewModels::GUI
