/*
 * Checks which objects a cleanup offers for removal, what it then removes, and how
 * DependencyChecker decides that something is still referenced. The service tests start a builder
 * on a document, ask for the categories and may hand back a choice made from them; references are
 * checked again on removal, so a listed item can still be refused. The checker tests question the
 * engine's tree directly, and one test goes through CommunicationManager with JSON. Listings are
 * compared as short lines of text, where "(kept)" marks a child whose ToBeRemoved is false.
 */
#include "authoring/helpers/CleanupCommunicationService.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/remote/DependencyChecker.h"
#include "engine/IEngine.h"
#include "kit/json/Json.h"
#include "model/scene/ElementModel.h"
#include "support/LogCapture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::CleanupCommunicationService;
using Builder::Components::DependencyChecker;
using testing::HasSubstr;

namespace {

using Category = CleanupCommunicationService::CleanupCategory;

class CleanupServiceTest : public Testing::BuilderTest {
protected:
    void StartLab(std::string_view document) {
        Start(document);
        StartBuilderOnEngine();
    }

    // Builds the service on a builder over the engine that is already running, so the document has
    // to be started first; StartLab does both in that order.
    void StartBuilderOnEngine() {
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        _service = Make<CleanupCommunicationService>(_builder);
    }

    void TearDown() override {
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        Testing::BuilderTest::TearDown();
    }

    /// "Scenes: Store, Spare(true)" for each category, names as the tool shows them.
    static std::vector<std::string> Describe(const std::vector<Category>& categories) {
        std::vector<std::string> lines;
        for (const Category& category : categories) {
            std::string line = category.Name + ":";
            for (const auto& child : category.Children) {
                line += " " + Cast<ViewModels::Base>(child.Item)->GetId() + (child.ToBeRemoved ? "" : "(kept)");
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::vector<std::string> IdsIn(Ptr<Tirnel::CollectionBase> collection) {
        std::vector<std::string> ids;
        for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
            ids.push_back(Cast<ViewModels::Base>(item)->GetId());
        }
        return ids;
    }

    Ref<Builder::Core::Builder> _builder;
    Ref<CleanupCommunicationService> _service;
};

// Lab is the current scene and its Shelf uses Jar. Rack in Store uses Spare, so Spare depends on a
// scene that nothing uses. Lone has no user, while Kept and Keep carry the no-auto-remove mark in
// their comments, for Keep after other text.
constexpr std::string_view Lab = R"(<Engine><Scenes CurrentSceneId="Lab">
    <Scene Id="Lab"><Elements><Placeholder Id="Shelf" ItemId="Jar"/></Elements></Scene>
    <Scene Id="Store"><Elements><Placeholder Id="Rack" ItemId="Spare"/></Elements></Scene>
    <Scene Id="Kept" Comments="no-auto-remove"/></Scenes>
    <Items><Element Id="Jar" SourceId="jar"/><Element Id="Spare" SourceId="spare"/>
      <Element Id="Lone" SourceId="lone"/><Element Id="Keep" SourceId="keep" Comments="old; no-auto-remove"/></Items>
    <SubstanceTypes><SubstanceType Id="Water"/></SubstanceTypes></Engine>)";

TEST_F(CleanupServiceTest, ListsWhatNothingUsesCategoryByCategoryLastItemFirst) {
    StartLab(Lab);
    const std::vector<Category> categories = _service->GetCleanupCandidates();
    // Spare is referred to only from Store, which is listed before it; Jar from the scene that is shown.
    EXPECT_EQ(Describe(categories),
              (std::vector<std::string>{"Scenes: Store", "Items: Lone Spare", "Substance Types: Water(kept)"}));
    EXPECT_THAT(categories[0].Id,
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    EXPECT_NE(categories[0].Children[0].Id, categories[1].Children[0].Id);
}

TEST_F(CleanupServiceTest, AnEmptySimulationListsNoCategory) {
    StartLab(R"(<Engine><Scenes CurrentSceneId="Lab"><Scene Id="Lab"/></Scenes></Engine>)");
    EXPECT_TRUE(_service->GetCleanupCandidates().empty());
}

TEST_F(CleanupServiceTest, RemovesOnlyTheChosenAndKeepsWhatHasComeToBeReferenced) {
    StartLab(Lab);
    std::vector<Category> categories = _service->GetCleanupCandidates();
    const Ptr<Tirnel::CollectionBase> items = GetEngine().GetItems();

    // The decisions sent with the categories do not count.
    _service->PerformCleanup(categories, {});
    EXPECT_EQ(IdsIn(items), (std::vector<std::string>{"Jar", "Spare", "Lone", "Keep"}));

    // Spare is chosen, but Store, which refers to it, stays.
    Testing::LogCapture log;
    // The listing runs from last to first, so child 0 is Lone and child 1 is Spare.
    _service->PerformCleanup(categories, {categories[1].Children[0], categories[1].Children[1]});
    EXPECT_EQ(IdsIn(items), (std::vector<std::string>{"Jar", "Spare", "Keep"}));
    EXPECT_TRUE(log.Contains("Removing item [Lone] in category [Items]."));
    EXPECT_TRUE(log.Contains("Cannot remove item [Spare] in category [Items] because it is referenced."));

    // With Store gone, Spare goes in the same run.
    categories = _service->GetCleanupCandidates();
    std::vector<CleanupCommunicationService::ItemForCleanup> chosen;
    for (const Category& category : categories) {
        // Everything listed is chosen, Water included although it is offered as kept. Scenes come
        // before items in both lists, so Store stands ahead of the Spare it refers to.
        chosen.insert(chosen.end(), category.Children.begin(), category.Children.end());
    }
    _service->PerformCleanup(categories, chosen);
    EXPECT_EQ(IdsIn(items), (std::vector<std::string>{"Jar", "Keep"}));
    EXPECT_EQ(IdsIn(GetEngine().GetScenes()), (std::vector<std::string>{"Lab", "Kept"}));
}

// A binding's path passes through objects and ends at a value: the objects on the way are referenced, and the
// number at its end refers to nothing.
TEST_F(CleanupServiceTest, ABindingToANumberRefersToTheObjectsOnItsPathAlone) {
    StartLab(R"(<Engine><Scenes CurrentSceneId="Lab">
      <Scene Id="Lab"><Elements><Element Id="Scale" SourceId="scale" Mass="{Binding Mass, ElementId=Store}"/>
        </Elements></Scene>
      <Scene Id="Store" Mass="2"/><Scene Id="Spare"/></Scenes></Engine>)");
    EXPECT_EQ(Describe(_service->GetCleanupCandidates()), (std::vector<std::string>{"Scenes: Spare"}));
}

TEST_F(CleanupServiceTest, TheCheckerLooksPastReferencesFromInsideAndFromWhatIsExcluded) {
    StartLab(Lab);
    DependencyChecker checker(false);
    auto& store = Find<ViewModels::Scene>("Store");
    auto& spare = CastOrThrow<ViewModels::Element>(GetEngine().GetItems()->FindBaseItem("Spare"));
    EXPECT_FALSE(checker.IsReferenced(&GetEngine(), &store, nullptr)) << "only its own children refer to it";
    EXPECT_TRUE(checker.IsReferenced(&GetEngine(), &spare, nullptr));
    // The exclusion covers what lies inside Store as well: the reference comes from Rack, a child
    // of Store, and not from Store itself.
    const OrderedSet<const IViewModel*> exclude{&store};
    EXPECT_FALSE(checker.IsReferenced(&GetEngine(), &spare, &exclude));
    // The first two arguments are required, while a null exclusion set simply means that nothing
    // is excluded.
    EXPECT_EQ(Testing::FailureOf([&] { checker.IsReferenced(nullptr, &spare, nullptr); }),
              "ArgumentNullException: Value cannot be null.\nParameter name: engine");
    EXPECT_EQ(Testing::FailureOf([&] { checker.IsReferenced(&GetEngine(), nullptr, nullptr); }),
              "ArgumentNullException: Value cannot be null.\nParameter name: viewModelToCheck");
}

/// Buries the shelf that refers to Spare under `depth` nested elements of its scene; gives the innermost.
ViewModels::Element& BuryShelf(ViewModels::Scene& scene, ViewModels::Placeholder& shelf, int depth) {
    // Each turn makes an element inside the one before it, starting in the scene while parent is
    // still null. The depth must be at least 1, since parent is used after the loop, and shelf
    // must be a direct child of scene, as it is removed from there. The shelf leaves its old
    // collection before it enters the new one.
    Ptr<ViewModels::Element> parent;
    for (int level = 0; level < depth; ++level) {
        IViewModel& owner = parent ? static_cast<IViewModel&>(*parent) : scene;
        const auto element = ModelRemoval::CreateViewModel<ViewModels::Element>(*Make<Model::ElementModel>(), owner);
        (parent ? parent->GetElements() : scene.GetElements())->Add(element);
        parent = element;
    }
    scene.GetElements()->Remove(&shelf);
    parent->GetElements()->Add(&shelf);
    return *parent;
}

TEST_F(CleanupServiceTest, TheCheckerGivesUpOnATreeTooDeepToWalkButNotOnANearMatch) {
    StartLab(Lab);
    auto& store = Find<ViewModels::Scene>("Store");
    auto& spare = CastOrThrow<ViewModels::Element>(GetEngine().GetItems()->FindBaseItem("Spare"));
    auto& shelf = Find<ViewModels::Placeholder>("Rack");
    // 1100 levels go past the checker's limit and the 400 used in the next test do not, so the
    // limit must stay between the two for these tests to hold.
    ViewModels::Element& innermost = BuryShelf(store, shelf, 1100);
    DependencyChecker checker(false);
    EXPECT_EQ(Testing::FailureOf([&] { checker.IsReferenced(&GetEngine(), &spare, nullptr); }),
              "PlatformException: DependencyChecker detected too deep tree! Abort to avoid a crash.");
    // The innermost element is 1100 levels below the scene but directly above the shelf, and
    // excluding it gives an answer without an error. The limit thus counts steps up from the
    // referring object and not its depth in the tree.
    const OrderedSet<const IViewModel*> nearby{&innermost};
    EXPECT_FALSE(checker.IsReferenced(&GetEngine(), &spare, &nearby)) << "found before the limit";
    const OrderedSet<const IViewModel*> far{&store};
    EXPECT_THROW(checker.IsReferenced(&GetEngine(), &spare, &far), PlatformException) << "beyond the limit";
}

TEST_F(CleanupServiceTest, TheCheckerWalksAnOrdinarilyDeepTreeToTheEnd) {
    StartLab(Lab);
    auto& store = Find<ViewModels::Scene>("Store");
    auto& spare = CastOrThrow<ViewModels::Element>(GetEngine().GetItems()->FindBaseItem("Spare"));
    BuryShelf(store, Find<ViewModels::Placeholder>("Rack"), 400);
    DependencyChecker checker(false);
    // Here Store is some 400 levels above the shelf and must still be recognised; without the
    // exclusion the walk has to end normally and report the reference.
    const OrderedSet<const IViewModel*> exclude{&store};
    EXPECT_FALSE(checker.IsReferenced(&GetEngine(), &spare, &exclude));
    EXPECT_TRUE(checker.IsReferenced(&GetEngine(), &spare, nullptr));
}

} // namespace

namespace {

using Builder::Managers::CommunicationManager;

/// The tool's side: it lists, picks, and sends the categories back with bare ids where objects were written.
TEST_F(CleanupServiceTest, TheToolGetsTheListingAndSendsItBackThroughTheLink) {
    StartLab(Lab);
    CommunicationManager& manager = CommunicationManager::GetInstance();
    manager.SetupForBuilderMode(*_builder);
    std::vector<std::string> sent;
    // The handler writes to a local list, so it must not be called after the test returns; the
    // manager is a shared instance, and the test ends by clearing it.
    manager.OutputMessage += {Testing::Owner(), [&](std::string text) { sent.push_back(std::move(text)); }};
    // Sends one request and returns the last message it caused, or an empty Json if there was
    // none. The reply is read as soon as HandleMessage returns, so it has to be sent within that
    // call. The arguments are pasted between the brackets as they are and must already be JSON,
    // separated by commas.
    const auto call = [&](const std::string& method, const std::string& arguments) {
        sent.clear();
        manager.HandleMessage(R"({"Type":"execute-method","CallId":"1","ClassName":"Cleanup","MethodName":")" + method +
                              R"(","MethodArguments":[)" + arguments + "]}");
        return sent.empty() ? Json() : ParseJson(sent.back());
    };
    Json categories = call("GetCleanupCandidates", "")["ReturnedValue"];
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[1]["name"], "Items");
    ASSERT_EQ(categories[1]["children"].size(), 2u);
    EXPECT_EQ(categories[1]["children"][0]["name"], "Lone");
    EXPECT_EQ(categories[1]["children"][0]["toBeRemoved"], true);
    // The loops take references because the categories are changed in place: each wrapped object
    // is replaced by its $value.
    for (Json& category : categories) {
        category["Collection"] = category["Collection"]["$value"];
        for (Json& child : category["children"]) {
            child["Item"] = child["Item"]["$value"];
        }
    }
    // The choice is copied after that change, so it carries the bare id too. Category 1 is Items
    // and its first child is Lone, the one item missing at the end.
    const Json chosen = Json::array({categories[1]["children"][0]});
    const Json answer = call("PerformCleanup", WriteJson(categories) + "," + WriteJson(chosen));
    EXPECT_FALSE(answer.contains("ErrorMessage")) << WriteJson(answer);
    EXPECT_EQ(IdsIn(GetEngine().GetItems()), (std::vector<std::string>{"Jar", "Spare", "Keep"}));
    manager.Clear();
}

} // namespace

namespace {

// Glassware is held by Jar's SourceId and Kept by its comment. HUD_Icons is skipped although no
// element here uses it, and Unused is what remains. The panel is listed but kept by default, and
// the tooltip Tip does not appear at all.
TEST_F(CleanupServiceTest, BundlesAndPanelsFollowTheirOwnRules) {
    StartLab(R"(<Engine><Scenes CurrentSceneId="Lab"><Scene Id="Lab"><Elements>
        <Element Id="Jar" SourceId="Glassware"/></Elements></Scene></Scenes>
      <Assets><Asset AssetPath="Glassware"/><Asset AssetPath="Lab/HUD_Icons"/><Asset AssetPath="Unused"/>
        <Asset AssetPath="Kept" Comments="no-auto-remove"/></Assets>
      <GUI><GUIPanel Id="Spare"/><GUITooltip3D Id="Tip"/></GUI></Engine>)");
    Testing::LogCapture log;
    const std::vector<Category> categories = _service->GetCleanupCandidates();
    std::vector<std::string> lines;
    for (const Category& category : categories) {
        std::string line = category.Name + ":";
        for (const auto& child : category.Children) {
            line += " " + child.Name + (child.ToBeRemoved ? "" : "(kept)");
        }
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"GUIs: Spare(kept)", "Assets: Unused"}));
    EXPECT_TRUE(log.Contains("Skip asset [HUD_Icons]"));
    EXPECT_TRUE(log.Contains("Skip asset [Kept]"));
    EXPECT_TRUE(log.Contains("Asset to remove [Unused]"));
}

} // namespace
