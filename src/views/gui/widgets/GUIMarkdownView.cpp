/*
 * Shows the view model's page through a MarkdownBinding component on the view's own game object.
 * Size, fonts, colours, depth and pivot are copied into the component when it is set up, so a
 * change of text size, text colour, alignment or depth destroys it and builds a new one. The page
 * text is not copied: the binding receives a path to it. Inputs, opened links and downloaded
 * articles come back through the binding's events and are handed to the view model.
 */
#include "views/gui/widgets/GUIMarkdownView.h"

#include "core/bindings/BindingHelper.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/text/Font.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/document/MarkdownBinding.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::Ploma::MarkdownBinding;
using ViewModels::GUI::GUIMarkdown;
namespace JvdModelExtensions = Helpers::Extensions::JvdModelExtensions;

namespace {

/// The atlases of the loading bar and of the horizontal lines, which every page of the simulation shares.
struct SharedDocumentAtlases {
    // Weak, so this cache does not keep an atlas alive; once it is gone, the getter looks it up
    // again.
    Weak<Kelvo::UIAtlas> LoadingBar;
    Weak<Kelvo::UIAtlas> HorizontalLine;
};

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

GUIMarkdown& GUIMarkdownView::GetViewModel() const {
    return CastOrThrow<GUIMarkdown>(GetViewable());
}

Kelvo::UIAtlas& GUIMarkdownView::GetLoadingBarAtlas() const {
    SharedDocumentAtlases& atlases = Global<SharedDocumentAtlases>();
    if (!atlases.LoadingBar) {
        atlases.LoadingBar = FindAtlas("_Atlas");
    }
    return *atlases.LoadingBar;
}

Kelvo::UIAtlas& GUIMarkdownView::GetHorizontalLineAtlas() const {
    SharedDocumentAtlases& atlases = Global<SharedDocumentAtlases>();
    if (!atlases.HorizontalLine) {
        atlases.HorizontalLine = FindAtlas("MachineUIAtlas");
    }
    return *atlases.HorizontalLine;
}

void GUIMarkdownView::OnShow() {
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    InitializeMarkdownBinding();
    Follow(GUIMarkdown::TextSizeProperty, {this, &GUIMarkdownView::RefreshMarkdownBinding});
    Follow(GUIMarkdown::TextColorProperty, {this, &GUIMarkdownView::RefreshMarkdownBinding});
}

void GUIMarkdownView::OnHide() {
    // Goes before the base class hides the view; the next OnShow sets up a new binding.
    DestroyMarkdownBinding();
    Super::OnHide();
}

void GUIMarkdownView::InitializeMarkdownBinding() {
    GUIMarkdown& page = GetViewModel();
    // On a rebuild the old component must be gone by now, or it would be found here and the
    // handlers added with += would be attached twice.
    MarkdownBinding& binding = GetGameObject()->GetOrAddComponent<MarkdownBinding>();
    _markdownBinding = binding;
    binding.ViewModel = page;
    binding.IsVisible = page.IsVisibleInHierarchy();
    binding.Width = RoundToEven(page.GetSize().X);
    binding.Height = RoundToEven(page.GetSize().Y);
    binding.Depth = page.GetDepth();
    binding.Spacing = JvdModelExtensions::ToKelvoVector2(page.GetSpacing());
    binding.DefaultFont = GetFont(page.GetLocalizedFontPath());
    binding.DefaultTextColor = JvdModelExtensions::ToKelvoColor(page.GetTextColor());
    binding.DefaultTextSize = page.GetScaledTextSize();
    binding.FontSize = page.GetFontSize();
    binding.FontScale = page.GetFontScale();
    const std::string headerFont = page.GetLocalizedHeaderFontPath();
    // Without a header font path the binding gets null, and GetFont is not asked for an empty
    // path.
    binding.HeaderFont = headerFont.empty() ? nullptr : GetFont(headerFont);
    binding.HeaderSpacing = page.GetHeaderSpacing();
    binding.DefaultPivot = GetPivot();
    binding.LoadingBarAtlas = GetLoadingBarAtlas();
    binding.LoadingBarSpriteName = "progressBar_Large";
    binding.HorizontalLineAtlas = GetHorizontalLineAtlas();
    binding.HorizontalLineSpriteName = "ChartLine";
    binding.InputUpdated += {this, &GUIMarkdownView::OnInputUpdated};
    binding.OnOpenURL = {
        this, [this](const std::string& url, const std::string& target) { GetViewModel().OpenURL(url, target); }};
    binding.OnOpenAnotherWiki = {this, [this](const std::string& slug) {
                                     GUIMarkdown::ShowWikiMarkdown(GetEngineRoot(), GetViewModel().GetId(), slug, true,
                                                                   true);
                                 }};
    binding.WikiDownloaded += {this, &GUIMarkdownView::OnWikiDownloaded};
    // The text itself only decides which path is used. For plain text on a page with the id "help"
    // the path is EngineRoot.Lookup.help.Text.
    const std::string text = page.GetText();
    // Plain text is followed through the engine's lookup, so the page shows the view model's own text.
    binding.Path = !text.empty() && Helpers::Ploma::BindingHelper::IsBindingExpression(text)
                       ? Helpers::Ploma::BindingHelper::GetBindingPath(text)
                       : Text::Join(".", std::vector<std::string>{"EngineRoot", "Lookup", page.GetId(), "Text"});
}

void GUIMarkdownView::OnInputUpdated(const MarkdownBinding::InputUpdateEventArgs& args) {
    GetViewModel().UpdateInputs(args.InputValues);
}

void GUIMarkdownView::OnWikiDownloaded(const Helpers::Ploma::WikiDownloadEventArgs& article) {
    GetViewModel().MarkdownBindingOnWikiDownloaded(article);
}

void GUIMarkdownView::DestroyMarkdownBinding() {
    // The component may already have gone with its object; then only the reference is cleared.
    if (const Ptr<MarkdownBinding> binding = _markdownBinding.Get()) {
        // Detached first, so that nothing raised during destruction reaches the view model's
        // inputs.
        binding->InputUpdated -= {this, &GUIMarkdownView::OnInputUpdated};
        // Immediate, because a refresh asks for the component again straight away and must not get
        // the old one.
        binding->DestroyImmediate();
    }
    _markdownBinding = nullptr;
}

void GUIMarkdownView::RefreshMarkdownBinding() {
    // While hidden there is no binding and nothing to rebuild; the next show reads the current
    // values anyway.
    if (_markdownBinding) {
        DestroyMarkdownBinding();
        InitializeMarkdownBinding();
    }
}

// The argument is not needed, since the rebuild reads GetPivot itself.
void GUIMarkdownView::UpdateAlign(Kelvo::Pivot /*pivot*/) {
    RefreshMarkdownBinding();
}

void GUIMarkdownView::UpdateDepth() {
    RefreshMarkdownBinding();
}

} // namespace Zemra::Zarar::Views::GUI
