#include "launcher/menu/CataloguePages.h"

#include "foundation/text/StringExtensions.h"
#include "launcher/api/ApiRecords.h"
#include "launcher/menu/AsyncImageLoader.h"
#include "launcher/menu/MenuStore.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UISwipePager.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
using Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize;
using Zemra::Zarar::Helpers::Logging::LogCategory;

constexpr std::string_view SearchPrompt = "TYPE TO SEARCH";

/// Puts an object under a new parent with the local pose it had.
void PlaceUnder(Kelvo::Transform& child, Kelvo::Transform& parent) {
    child.SetParent(parent, false);
}

} // namespace

void ContentItem::Describe(TypeBuilder<ContentItem>& type) {
    type.Field("itemLabel", &ContentItem::itemLabel)
        .Field("itemPicture", &ContentItem::itemPicture)
        .Field("Label", &ContentItem::Label);
}

void ContentItem::InitContentItem(const std::string& label, Ptr<Kelvo::Texture> picture) {
    if (itemLabel) {
        itemLabel->SetText(Text::ToUpper(Localize(label)));
    }
    UpdateTexture(picture);
    Label = label;
    if (const Ptr<Kelvo::UIButton> button = GetComponentInChildren<Kelvo::UIButton>(true)) {
        button->Clicked += {*this, &ContentItem::OnClick};
    }
}

void ContentItem::UpdateTexture(Ptr<Kelvo::Texture> picture) {
    if (itemPicture) {
        itemPicture->SetMainTexture(picture);
    }
}

void ContentItem::OnClick() {
    if (_clicked) {
        _clicked(Label);
    }
}

void SimulationContentItem::InitContentItem(const std::string& label, Ptr<Kelvo::Texture> picture) {
    ContentItem::InitContentItem(label, picture);
    AsyncImageLoader::Instance().SimulationPicDownloaded += {*this, &SimulationContentItem::OnPictureArrived};
}

void SimulationContentItem::OnDestroy() {
    if (AsyncImageLoader::HasInstance()) {
        AsyncImageLoader::Instance().SimulationPicDownloaded -= {*this, &SimulationContentItem::OnPictureArrived};
    }
    ContentItem::OnDestroy();
}

void SimulationContentItem::OnPictureArrived(const std::string& simulationName, int index) {
    if (simulationName != Label || !itemPicture || itemPicture->GetMainTexture() != MenuStore::GetDefaultThumbnail()) {
        return;
    }
    const TextureList textures = MenuStore::GetTextures(simulationName);
    if (index >= 0 && index < static_cast<int>(textures.size())) {
        UpdateTexture(textures[static_cast<std::size_t>(index)]);
    }
}

void ContentPage::Describe(TypeBuilder<ContentPage>& type) {
    type.Field("contentPlaces", &ContentPage::contentPlaces);
}

void ContentPage::PlaceContentItems(const std::vector<Ptr<ContentItem>>& contentItems) {
    ContentItems.clear();
    for (std::size_t index = 0; index < contentItems.size(); ++index) {
        if (index < contentPlaces.size() && contentPlaces[index]) {
            PlaceUnder(contentItems[index]->GetTransform(), *contentPlaces[index]);
        }
        ContentItems.emplace_back(contentItems[index]);
    }
}

namespace {

struct CreatorSlot {
    Weak<PageCreator> Instance;
};

Weak<PageCreator>& PageCreatorSlot() {
    return Global<CreatorSlot>().Instance;
}

template <class T>
T& InstantiateWith(const Ref<Kelvo::GameObject>& templateObject, std::string_view what) {
    if (!templateObject) {
        throw InvalidOperationException(Format("The page creator has no {0} template.", what));
    }
    Kelvo::GameObject& copy = templateObject->Instantiate();
    copy.SetActive(true);
    const Ptr<T> component = copy.GetComponent<T>();
    if (!component) {
        throw InvalidOperationException(Format("The {0} template has no {1}.", what, T::StaticType().GetName()));
    }
    return *component;
}

} // namespace

void PageCreator::Describe(TypeBuilder<PageCreator>& type) {
    type.Field("PageTemplate", &PageCreator::PageTemplate)
        .Field("CategoryCardTemplate", &PageCreator::CategoryCardTemplate)
        .Field("SimulationCardTemplate", &PageCreator::SimulationCardTemplate)
        .Field("NoResultTemplate", &PageCreator::NoResultTemplate);
}

Ptr<PageCreator> PageCreator::GetInstance() {
    return PageCreatorSlot().Get();
}

void PageCreator::SetInstance(Ptr<PageCreator> instance) {
    PageCreatorSlot() = instance;
}

void PageCreator::OnCreate() {
    if (GetInstance() && GetInstance() != this) {
        Destroy();
        return;
    }
    SetInstance(this);
}

ContentPage& PageCreator::CreatePage(const std::vector<Ptr<ContentItem>>& contentItems) {
    ContentPage& page = InstantiateWith<ContentPage>(PageTemplate, "page");
    page.PlaceContentItems(contentItems);
    return page;
}

ContentItem& PageCreator::CreateCategoryContentItem() {
    return InstantiateWith<ContentItem>(CategoryCardTemplate, "category card");
}

ContentItem& PageCreator::CreateSimulationContentItem() {
    return InstantiateWith<ContentItem>(SimulationCardTemplate, "simulation card");
}

Kelvo::UILabel& PageCreator::CreateNoResultPage() {
    return InstantiateWith<Kelvo::UILabel>(NoResultTemplate, "no-result");
}

void SwipePageView::Describe(TypeBuilder<SwipePageView>& type) {
    type.Field("pagination", &SwipePageView::pagination)
        .Field("scrollView", &SwipePageView::scrollView)
        .Field("screenSwipe", &SwipePageView::screenSwipe)
        .Field("toggle", &SwipePageView::toggle)
        .Field("searchText", &SwipePageView::searchText)
        .Field("searchInput", &SwipePageView::searchInput);
}

void SwipePageView::ResetPage() {
    DebugHelper::Log(LogCategory::Platform, "Reset");
    ContentItems.clear();
    ContentPages.clear();
    for (Kelvo::Transform* parent : {scrollView.Get(), pagination.Get()}) {
        if (parent) {
            for (const Ptr<Kelvo::Transform> child : parent->GetChildren()) {
                if (!toggle || &child->GetGameObject() != toggle.Get()) {
                    child->GetGameObject().DestroyImmediate();
                }
            }
        }
    }
    SetPagination(1);
    if (scrollView) {
        scrollView->SetLocalPosition({0, 0, 0});
    }
}

void SwipePageView::SpawnPages() {
    if (ContentItems.empty()) {
        SpawnNoResultPage();
        SetPagination(1);
        SetPagerOn(false);
        return;
    }
    std::vector<Ptr<ContentItem>> cards;
    for (const Weak<ContentItem>& card : ContentItems) {
        if (card) {
            cards.emplace_back(card.Get());
        }
    }
    const auto chunks = ListExtensions::ChunkBy(cards, CardsPerPage);
    for (const auto& chunk : chunks) {
        SpawnPage(chunk);
    }
    SetPagination(static_cast<int>(chunks.size()));
    SetPagerOn(ContentItems.size() > CardsPerPage);
}

void SwipePageView::SpawnPage(const std::vector<Ptr<ContentItem>>& contentItems) {
    ContentPage& page = PageCreator::GetInstance()->CreatePage(contentItems);
    if (scrollView) {
        PlaceUnder(page.GetTransform(), *scrollView);
    }
    ContentPages.emplace_back(page);
}

void SwipePageView::SpawnNoResultPage() {
    Kelvo::UILabel& label = PageCreator::GetInstance()->CreateNoResultPage();
    if (scrollView) {
        PlaceUnder(label.GetTransform(), *scrollView);
    }
}

void SwipePageView::SetPagination(int chunkedBy) {
    if (ContentItems.size() <= CardsPerPage) {
        SetPagerOn(false);
        return;
    }
    if (!toggle || !pagination) {
        return;
    }
    toggle->SetActive(true);
    for (int index = 0; index < chunkedBy; ++index) {
        Kelvo::GameObject& indicator = toggle->Instantiate(*pagination);
        indicator.GetTransform().SetLocalPosition({(static_cast<float>(index) - (chunkedBy - 1) / 2.0f) * 28, 0, 0});
    }
    toggle->SetActive(false);
}

void SwipePageView::SetSearchText(const std::string& text) {
    if (searchInput) {
        // The field shows the text until the learner types: it holds no search then.
        const bool wasSetting = std::exchange(_isSettingSearch, true);
        searchInput->SetValue("");
        searchInput->SetPlaceholder(text);
        _isSettingSearch = wasSetting;
    } else if (searchText) {
        searchText->SetText(text);
    }
}

void SwipePageView::ShowSearch(const std::string& query) {
    if (!searchInput) {
        return;
    }
    if (searchInput->GetValue() != query) {
        const bool wasSetting = std::exchange(_isSettingSearch, true);
        searchInput->SetValue(query);
        searchInput->SetCursorPosition(static_cast<int>(searchInput->GetValue().size()));
        _isSettingSearch = wasSetting;
    }
    searchInput->SetSelected(true);
}

void SwipePageView::ListenToSearch() {
    if (searchInput) {
        searchInput->Changed += {*this, &SwipePageView::OnSearchChanged};
    }
}

void SwipePageView::OnSearchChanged() {
    if (!_isSettingSearch && searchInput) {
        SearchTyped(searchInput->GetValue());
    }
}

void SwipePageView::ResetSearchText() {
    SetSearchText(Localize(SearchPrompt));
}

void SwipePageView::SetPagerOn(bool isOn) {
    if (screenSwipe) {
        screenSwipe->IsSwipeEnabled = isOn;
    }
}

void SwipePageView::RequestImages() {
    const int page = screenSwipe ? screenSwipe->GetCurrentPage() : 0;
    DebugHelper::Log(LogCategory::Platform, Format("Request {0}", page));
    if (ContentItems.empty()) {
        return;
    }
    std::vector<std::string> labels;
    if (page >= 0 && page < static_cast<int>(ContentPages.size()) && ContentPages[static_cast<std::size_t>(page)]) {
        for (const Weak<ContentItem>& card : ContentPages[static_cast<std::size_t>(page)]->ContentItems) {
            if (card) {
                labels.push_back(card->Label);
            }
        }
    }
    std::vector<std::string> batch;
    for (const Ref<DataAndAPI::Simulation>& simulation : MenuStore::GetActiveSimulations()) {
        if (std::ranges::find(labels, simulation->name) != labels.end() && !simulation->screenshots.empty()) {
            batch.push_back(simulation->screenshots.front());
        }
    }
    AsyncImageLoader::Instance().DownloadBatch(batch);
}

void CategoryViewController::Describe(TypeBuilder<CategoryViewController>& type) {
    type.Field("returnButton", &CategoryViewController::returnButton)
        .Field("languageDropdown", &CategoryViewController::languageDropdown);
}

void CategoryViewController::OnStart() {
    ListenToSearch();
    if (returnButton) {
        returnButton->Clicked += {*this, [this] { ReturnClicked(); }};
    }
}

void CategoryViewController::OnEnable() {
    FillLanguages();
}

void CategoryViewController::ActivatePage(const std::vector<std::string>& categories) {
    ResetPage();
    for (const std::string& name : categories) {
        const auto entry = std::ranges::find(TextureNames, name, &TextureName::Name);
        AddCategory(name, entry != TextureNames.end() ? entry->Img.Get() : nullptr);
    }
    SpawnPages();
    GetGameObject().SetActive(true);
}

void CategoryViewController::ActivatePage() {
    GetGameObject().SetActive(true);
    ResetSearchText();
}

void CategoryViewController::DeactivatePage() {
    GetGameObject().SetActive(false);
}

void CategoryViewController::AddCategory(const std::string& name, Ptr<Kelvo::Texture> picture) {
    ContentItem& card = PageCreator::GetInstance()->CreateCategoryContentItem();
    card.InitContentItem(name, picture);
    card.RegisterListener({*this, &CategoryViewController::OnCategoryCardClicked});
    ContentItems.emplace_back(card);
}

void CategoryViewController::OnCategoryCardClicked(const std::string& name) {
    ResetSearchText();
    CategoryClicked(name);
}

void CategoryViewController::OnLanguageSelected() {
    if (_isFillingLanguages || !languageDropdown) {
        return;
    }
    if (languageDropdown->GetValue() != MenuStore::GetCurrentLanguage()) {
        OnLanguageChosen(languageDropdown->GetValue());
    }
}

void CategoryViewController::FillLanguages() {
    if (!languageDropdown) {
        return;
    }
    _isFillingLanguages = true;
    languageDropdown->Items = MenuStore::GetSupportedLanguages();
    languageDropdown->SetValue(MenuStore::GetCurrentLanguage());
    _isFillingLanguages = false;
    languageDropdown->Changed -= {*this, &CategoryViewController::OnLanguageSelected};
    languageDropdown->Changed += {*this, &CategoryViewController::OnLanguageSelected};
}

void SimulationsViewController::Describe(TypeBuilder<SimulationsViewController>& type) {
    type.Field("returnButton", &SimulationsViewController::returnButton);
}

void SimulationsViewController::OnStart() {
    ListenToSearch();
    if (screenSwipe) {
        screenSwipe->PageChangeFinished += {*this, &SimulationsViewController::OnPageChanged};
    }
}

void SimulationsViewController::OnDestroy() {
    if (_isListeningToPictures && AsyncImageLoader::HasInstance()) {
        AsyncImageLoader::Instance().SimulationPicDownloaded -= {*this, &SimulationsViewController::OnPictureArrived};
    }
    SwipePageView::OnDestroy();
}

void SimulationsViewController::OnPageChanged(int /*page*/) {
    RequestImages();
}

void SimulationsViewController::OnPictureArrived(const std::string& simulationName, int /*index*/) {
    const auto entry =
        std::ranges::find(NameToTextureDictionary, simulationName, &std::pair<std::string, TextureList>::first);
    if (entry != NameToTextureDictionary.end()) {
        entry->second = MenuStore::GetTextures(simulationName);
    }
}

void SimulationsViewController::ActivateSimulationsPage(
    const std::vector<std::pair<std::string, TextureList>>& nameToTextures) {
    if (!std::exchange(_isReturnHooked, true) && returnButton) {
        returnButton->Clicked += {*this, &SimulationsViewController::OnReturn};
    }
    // The pages are shown again with the pictures that came meanwhile, which are not fetched a second time.
    if (!std::exchange(_isListeningToPictures, true)) {
        AsyncImageLoader::Instance().SimulationPicDownloaded += {*this, &SimulationsViewController::OnPictureArrived};
    }
    NameToTextureDictionary = nameToTextures;
    for (const auto& [name, textures] : NameToTextureDictionary) {
        AddSimulation(name, textures.empty() ? nullptr : textures.front().Get());
    }
    SpawnPages();
    GetGameObject().SetActive(true);
    if (scrollView && scrollView->GetChildCount() > 1) {
        (void)StartRoutine(NudgePager());
    }
    RequestImages();
}

Routine SimulationsViewController::NudgePager() {
    co_yield WaitForSeconds{0.2f};
    SetPagerOn(false);
    co_yield WaitForSeconds{0.3f};
    SetPagerOn(true);
}

void SimulationsViewController::ActivateSimulationPage() {
    if (screenSwipe) {
        screenSwipe->SkipsAnimation = true;
    }
    for (const Weak<ContentItem>& card : ContentItems) {
        if (!card) {
            continue;
        }
        const auto entry =
            std::ranges::find(NameToTextureDictionary, card->Label, &std::pair<std::string, TextureList>::first);
        // The pictures that a simulation's start took away with it are shown no more: the store has made them anew.
        if (entry != NameToTextureDictionary.end() && !entry->second.empty() && entry->second.front() &&
            !entry->second.front()->IsDestroyed()) {
            card->UpdateTexture(entry->second.front().Get());
        } else if (const TextureList stored = MenuStore::GetTextures(card->Label); !stored.empty()) {
            card->UpdateTexture(stored.front().Get());
        }
    }
    GetGameObject().SetActive(true);
    RequestImages();
}

void SimulationsViewController::DeactivateSimulationsPage(bool onReturn) {
    if (!onReturn && screenSwipe) {
        try {
            screenSwipe->GoToPage(0);
        } catch (const std::exception&) {
            // A pager without pages has nowhere to go.
        }
    }
    if (screenSwipe) {
        screenSwipe->SkipsAnimation = false;
    }
    GetGameObject().SetActive(false);
}

void SimulationsViewController::AddSimulation(const std::string& name, Ptr<Kelvo::Texture> picture) {
    ContentItem& card = PageCreator::GetInstance()->CreateSimulationContentItem();
    card.InitContentItem(name, picture);
    card.RegisterListener({*this, &SimulationsViewController::OnSimulationCardClicked});
    ContentItems.emplace_back(card);
}

void SimulationsViewController::OnSimulationCardClicked(const std::string& name) {
    ResetSearchText();
    SimulationButtonClicked(name);
}

void SimulationsViewController::OnReturn() {
    ResetSearchText();
    ReturnButtonClicked();
}

} // namespace Quintor::Portix::Menu::Scripts
