#pragma once

#include "kit/xml/XmlDocument.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Model {
class WikiModel;
}

namespace Zemra::Zarar::ViewModels {

/// A theory article. It is fetched in the learner's language or the nearest that the server has, and the
/// selected one is shown in every visible wiki panel.
class Wiki : public Base {
    OBJECT(Wiki, Base)

public:
    /// The id of a wiki is this and its slug.
    static constexpr std::string_view Prefix = "Wiki-";

    /// The key of the article on the server, without a language.
    static const Property<std::string> SlugProperty;
    static const Property<std::string> TitleProperty;
    static const Property<bool> IsSelectedProperty;

    void Init(Model::WikiModel& model, Ptr<IViewModel> parent);

    std::string GetSlug() const { return Get(SlugProperty); }
    void SetSlug(const std::string& value) { Set(SlugProperty, value); }
    std::string GetTitle() const { return Get(TitleProperty); }
    void SetTitle(const std::string& value) { Set(TitleProperty, value); }
    bool IsSelected() const { return Get(IsSelectedProperty); }
    /// Selecting one wiki deselects the others.
    void SetIsSelected(bool value);
    const std::optional<XmlDocument>& GetSavedDocument() const { return _savedDocument; }
    Ptr<Core::Command> GetShowMarkdownCommand() const { return _showMarkdownCommand; }

    void ShowMarkdown(std::string markdownId);
    std::string GenerateTitleFromSlug() const;
    void LoadWiki(const std::string& slug);

    Delegate<void(const std::string& slug, const std::string& title, const XmlDocument& document)> OnDocumentDownloaded;

protected:
    void OnLoad() override;

private:
    void RequestArticle(const std::string& localizedSlug);
    void ProcessRequest();
    void Complete(Interfaces::ILoadRequest& request);
    /// Gives the error, if there is one.
    std::optional<std::string> ReadArticle(Interfaces::ILoadRequest& request);
    void ShowInOpenPanels();

    Ref<Core::Command> _showMarkdownCommand;
    Ref<Interfaces::ILoadRequest> _loadRequest;
    std::optional<XmlDocument> _savedDocument;
    bool _takesTitleFromArticle = false;
    /// Brought back by a resumed lab, until its article has come: it keeps the selection of the save.
    bool _isRestored = false;
};

} // namespace Zemra::Zarar::ViewModels
