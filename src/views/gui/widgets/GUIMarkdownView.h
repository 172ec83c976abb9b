#pragma once

#include "views/gui/base/GUIWidgetView.h"
#include "views/gui/document/MarkdownBinding.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIMarkdown;
}

namespace Zemra::Zarar::Views::GUI {

/// Shows a theory page or a wiki article. Whatever shapes the layout builds the page anew.
class GUIMarkdownView : public GUIWidgetView {
    PLAIN_OBJECT(GUIMarkdownView, GUIWidgetView)

public:
    ViewModels::GUI::GUIMarkdown& GetViewModel() const;
    /// Null while hidden.
    Ptr<Helpers::Ploma::MarkdownBinding> GetMarkdownBinding() const { return _markdownBinding; }

    /// Shared by all pages, and looked up once.
    Kelvo::UIAtlas& GetLoadingBarAtlas() const;
    Kelvo::UIAtlas& GetHorizontalLineAtlas() const;

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;
    void UpdateDepth() override;

private:
    void InitializeMarkdownBinding();
    void DestroyMarkdownBinding();
    void RefreshMarkdownBinding();
    void OnInputUpdated(const Helpers::Ploma::MarkdownBinding::InputUpdateEventArgs& args);
    void OnWikiDownloaded(const Helpers::Ploma::WikiDownloadEventArgs& article);

    Weak<Helpers::Ploma::MarkdownBinding> _markdownBinding;
};

} // namespace Zemra::Zarar::Views::GUI
