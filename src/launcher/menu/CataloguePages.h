#pragma once

#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Texture;
class UILabel;
class UIPopupList;
class UISwipePager;
class UITexture;
class UIButton;
class UIInput;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

using TextureList = std::vector<Ref<Kelvo::Texture>>;

namespace ListExtensions {

/// The items in their order, cut into consecutive chunks of `size`; the last holds the rest.
template <class T>
std::vector<std::vector<T>> ChunkBy(const std::vector<T>& source, int size) {
    std::vector<std::vector<T>> chunks;
    for (std::size_t start = 0; start < source.size(); start += static_cast<std::size_t>(size)) {
        const auto end = std::min(source.size(), start + static_cast<std::size_t>(size));
        chunks.emplace_back(source.begin() + static_cast<std::ptrdiff_t>(start),
                            source.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return chunks;
}

} // namespace ListExtensions

/// One card of a catalogue page: a name and a picture that tell the card's click handler their name.
class ContentItem : public Kelvo::Component {
    OBJECT(ContentItem, Kelvo::Component)

public:
    Weak<Kelvo::UILabel> itemLabel;
    Weak<Kelvo::UITexture> itemPicture;
    /// The item's name, untranslated.
    std::string Label;

    Ptr<Kelvo::UITexture> ItemPicture() const { return itemPicture.Get(); }
    virtual void InitContentItem(const std::string& label, Ptr<Kelvo::Texture> picture);
    void UpdateTexture(Ptr<Kelvo::Texture> picture);
    void RegisterListener(Delegate<void(const std::string&)> callback) { _clicked = std::move(callback); }
    void OnClick();

private:
    Delegate<void(const std::string&)> _clicked;
};

class CategoryContentItem : public ContentItem {
    PLAIN_OBJECT(CategoryContentItem, ContentItem)
};

/// A simulation's card, which takes the first screenshot of its simulation when that arrives.
class SimulationContentItem : public ContentItem {
    PLAIN_OBJECT(SimulationContentItem, ContentItem)

public:
    void InitContentItem(const std::string& label, Ptr<Kelvo::Texture> picture) override;

protected:
    void OnDestroy() override;

private:
    void OnPictureArrived(const std::string& simulationName, int index);
};

/// A page of up to six cards, each placed under its own place.
class ContentPage : public Kelvo::Component {
    OBJECT(ContentPage, Kelvo::Component)

public:
    std::vector<Weak<Kelvo::Transform>> contentPlaces;
    std::vector<Weak<ContentItem>> ContentItems;

    void PlaceContentItems(const std::vector<Ptr<ContentItem>>& contentItems);
};

/// Makes catalogue pages and cards from the templates of the scene; each at the scene root, for the caller to place.
class PageCreator : public Kelvo::Component {
    OBJECT(PageCreator, Kelvo::Component)

public:
    Ref<Kelvo::GameObject> PageTemplate;
    Ref<Kelvo::GameObject> CategoryCardTemplate;
    Ref<Kelvo::GameObject> SimulationCardTemplate;
    Ref<Kelvo::GameObject> NoResultTemplate;

    static Ptr<PageCreator> GetInstance();
    static void SetInstance(Ptr<PageCreator> instance);

    ContentPage& CreatePage(const std::vector<Ptr<ContentItem>>& contentItems);
    ContentItem& CreateCategoryContentItem();
    ContentItem& CreateSimulationContentItem();
    Kelvo::UILabel& CreateNoResultPage();

protected:
    void OnCreate() override;
};

/// Cards cut into swipeable pages of six, with page indicators, asking for the thumbnails of the page in view.
class SwipePageView : public Kelvo::Component {
    OBJECT(SwipePageView, Kelvo::Component)

public:
    static constexpr int CardsPerPage = 6;

    Weak<Kelvo::Transform> pagination;
    Weak<Kelvo::Transform> scrollView;
    Weak<Kelvo::UISwipePager> screenSwipe;
    /// The template of one page indicator.
    Weak<Kelvo::GameObject> toggle;
    Weak<Kelvo::UILabel> searchText;
    /// The field that the learner types a search into; `searchText` is its label.
    Weak<Kelvo::UIInput> searchInput;

    std::vector<Weak<ContentItem>> ContentItems;

    /// The learner changed the search; with what the field holds now.
    Event<const std::string&> SearchTyped;
    std::vector<Weak<ContentPage>> ContentPages;

    void ResetPage();
    void SpawnPages();
    void SpawnPage(const std::vector<Ptr<ContentItem>>& contentItems);
    void SpawnNoResultPage();
    void SetPagination(int chunkedBy);
    void SetSearchText(const std::string& text);
    /// The field holds the search and is chosen for typing, so that typing goes on here where it began in the field of
    /// another page.
    void ShowSearch(const std::string& query);
    void RequestImages();

protected:
    void SetPagerOn(bool isOn);
    void ResetSearchText();
    void ListenToSearch();

private:
    void OnSearchChanged();

    bool _isSettingSearch = false;
};

/// A category's name and picture, as the scene sets them.
struct TextureName {
    std::string Name;
    Ref<Kelvo::Texture> Img;
};

/// The pages of categories, with the language drop-down and the way back to the courses.
class CategoryViewController : public SwipePageView {
    OBJECT(CategoryViewController, SwipePageView)

public:
    Weak<Kelvo::UIButton> returnButton;
    Weak<Kelvo::UIPopupList> languageDropdown;
    std::vector<TextureName> TextureNames;

    Event<> ReturnClicked;
    Event<const std::string&> CategoryClicked;
    Event<const std::string&> OnLanguageChosen;

    void ActivatePage(const std::vector<std::string>& categories);
    void ActivatePage();
    void DeactivatePage();
    void AddCategory(const std::string& name, Ptr<Kelvo::Texture> picture);

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    void OnCategoryCardClicked(const std::string& name);
    void OnLanguageSelected();
    void FillLanguages();

    bool _isFillingLanguages = false;
};

/// The pages of the simulations of one category.
class SimulationsViewController : public SwipePageView {
    OBJECT(SimulationsViewController, SwipePageView)

public:
    Weak<Kelvo::UIButton> returnButton;
    /// In the order of the map given on activation.
    std::vector<std::pair<std::string, TextureList>> NameToTextureDictionary;

    Event<const std::string&> SimulationButtonClicked;
    Event<> ReturnButtonClicked;

    void ActivateSimulationsPage(const std::vector<std::pair<std::string, TextureList>>& nameToTextures);
    void ActivateSimulationPage();
    void DeactivateSimulationsPage(bool onReturn);
    void AddSimulation(const std::string& name, Ptr<Kelvo::Texture> picture);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSimulationCardClicked(const std::string& name);
    void OnReturn();
    void OnPageChanged(int page);
    /// Keeps the textures of the simulation in `NameToTextureDictionary` those of the store.
    void OnPictureArrived(const std::string& simulationName, int index);
    Routine NudgePager();

    bool _isReturnHooked = false;
    bool _isListeningToPictures = false;
};

} // namespace Quintor::Portix::Menu::Scripts
