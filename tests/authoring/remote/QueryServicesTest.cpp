/*
 * Checks the services that search and list the objects of a scene: filtering by property paths,
 * lookup by id or text, ancestors, states, parameters, local fields and the change of scene. Most
 * tests share one scene, a bench with nested objects followed by twenty numbered flasks, and
 * compare results as lists of ids, so order counts. Filters are lazy sequences, which means that a
 * bad path shows itself only when the result is read. The last test starts its own two scenes,
 * because it has to wait for a change between them.
 */
#include "authoring/remote/DependencyObjectEnumerableExtensions.h"
#include "authoring/remote/QueryCommunicationServices.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

using namespace Zemra::Zarar;
using namespace Builder::CommunicationServices;
using Builder::Extensions::DependencyObjectEnumerableExtensions::Filter;

namespace {

class QueryServicesTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        std::string flasks;
        // Twenty flasks make the number of matches predictable: "flask 1" finds 1 and 10 to 19,
        // "flask 2" finds 2 and 20.
        for (int index = 1; index <= 20; ++index) {
            flasks += Format(R"(<Element Id="Flask{0}" Title="Flask {0}"/>)", index);
        }
        StartScene(R"(<Element Id="Bench" Title="Bench">
                        <Elements>
                          <Container Id="Cup" Title="Red cup" Description="Holds Acid"/>
                          <Element Id="Stand" Title="Stand"/>
                        </Elements>
                        <StateGroups><StateGroup Id="Mode"><States><State Id="Off"/><State Id="On"/></States></StateGroup>
                          <StateGroup Id="Light"><States><State Id="Dim"/></States></StateGroup></StateGroups>
                        <Parameters><Parameter Id="Speed" Value="3"/></Parameters>
                        <Fields><Field Id="Count"/><LocalField Id="Seen"/><LocalField Id="Left"/></Fields>
                      </Element>)" +
                   flasks);
    }

    std::vector<std::string> Ids(const std::vector<Ptr<DependencyObject>>& objects) const {
        std::vector<std::string> ids;
        for (const Ptr<DependencyObject>& object : objects) {
            ids.push_back(object->GetId());
        }
        return ids;
    }

    // Filters four fixed objects rather than the whole scene. ToVector reads the lazy sequence, so
    // errors in a path are thrown from here.
    std::vector<std::string> Search(const std::vector<std::string>& paths, const std::string& text, bool keyWords,
                                    const Type& itemType = TypeOf<ViewModels::Element>()) {
        std::vector<Kit::Value> items;
        for (const char* id : {"Bench", "Cup", "Stand", "Flask1"}) {
            items.emplace_back(FindOrNull(id));
        }
        return Ids(Filter(items, &itemType, paths, text, keyWords).ToVector());
    }

    static std::string FailureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "no failure";
    }
};

TEST_F(QueryServicesTest, FindsTextsThroughPathsAndKeywordsWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> Paths;
        std::string Text;
        bool KeyWords;
        std::vector<std::string> Expected;
    };
    // With keywords the text is split at blanks and one matching word is enough: "red" finds the
    // cup and "flask" finds the flask, while blanks alone find nothing. Without keywords, blank
    // text lets everything through. A type in square brackets also accepts derived types, and one
    // in braces only that exact type, so {Element} passes over the cup, which is a Container, and
    // still finds the stand. A path through a collection returns the object it started from, here
    // the bench, and not the nested item that matched.
    const std::vector<Case> cases = {
        {{"Title", "Description"}, "acid", false, {"Cup"}},
        {{"Title"}, "red  flask", true, {"Cup", "Flask1"}},
        {{"Title"}, "   ", true, {}},
        {{"Title"}, "  ", false, {"Bench", "Cup", "Stand", "Flask1"}},
        {{"Elements.[Zemra.Zarar.ViewModels.Element].Title"}, "red", false, {"Bench"}},
        {{"Elements.[Zemra.Zarar.ViewModels.Container].Title"}, "cup", false, {"Bench"}},
        {{"Elements.{Zemra.Zarar.ViewModels.Element}.Title"}, "cup", false, {}},
        {{"Elements.{Zemra.Zarar.ViewModels.Element}.Title"}, "stand", false, {"Bench"}},
        {{"StateGroups.States.Id"}, "dim", false, {"Bench"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Search(test.Paths, test.Text, test.KeyWords), test.Expected) << test.Paths[0] << " / " << test.Text;
    }
}

TEST_F(QueryServicesTest, RefusesMalformedPathsWhenTheResultIsFirstRead) {
    // Each path breaks a different rule: an empty name between two dots, a bracket left open, a
    // character that names can't have, nested brackets, a last property that isn't text, and a
    // text in the middle of a path, where only objects can be followed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Elements..Title", "Can't find DependencyProperty Element."},
        {"[Zemra.Zarar.ViewModels.Element.Title",
         "Invalid Property [Zemra.Zarar.ViewModels.Element.Title (non-closing brackets ] or })"},
        {"Ti!tle", "Invalid Property Ti!tle (unexpected '!')"},
        {"[A[B]].Title", "Invalid Property [A[B]].Title (unexpected nested [)"},
        {"Mass", "DependencyProperty Element.Mass is not string"},
        {"Title.Id", "DependencyProperty Element.Title should be DependencyObject or collection of DependencyObjects"},
    };
    for (const auto& [path, message] : cases) {
        EXPECT_EQ(FailureOf([&] { Search({path}, "x", false); }), message);
    }
    // The call itself succeeds even though there are no paths. Reading the result fails, although
    // there isn't a single item to filter.
    const auto sequence =
        Filter(std::vector<Kit::Value>(), &TypeOf<ViewModels::Element>(), std::vector<std::string>(), "x", false);
    EXPECT_NE(FailureOf([&] { sequence.ToVector(); }).find("There is no properties to filter by"), std::string::npos);

    // Properties are looked up on the given item type and not on the actual objects. IViewModel
    // has no Title, so the search fails although the objects have one; a leading type in brackets
    // narrows the items to a type that does.
    EXPECT_EQ(FailureOf([&] { Search({"Title"}, "x", false, TypeOf<IViewModel>()); }),
              "Can't find DependencyProperty IViewModel.Title");
    EXPECT_EQ(Search({"[Zemra.Zarar.ViewModels.Container].Title"}, "cup", false, TypeOf<IViewModel>()),
              std::vector<std::string>{"Cup"});
}

TEST_F(QueryServicesTest, ListsAncestorsOutermostFirstWithoutTheEngine) {
    auto hierarchy = Make<HierarchyCommunicationService>();
    const std::vector<Ptr<DependencyObject>> parents = hierarchy->GetParents(Cast<DependencyObject>(FindOrNull("Cup")));
    ASSERT_FALSE(parents.empty());
    EXPECT_EQ(parents.back()->GetId(), "Bench");
    // The cup's ancestors must be the bench's ancestors followed by the bench, whatever stands
    // above the bench.
    std::vector<std::string> expected = Ids(hierarchy->GetParents(Cast<DependencyObject>(FindOrNull("Bench"))));
    expected.push_back("Bench");
    EXPECT_EQ(Ids(parents), expected);
    EXPECT_TRUE(hierarchy->GetParents(nullptr).empty());
    EXPECT_TRUE(hierarchy->GetGUIParents(Cast<DependencyObject>(FindOrNull("Cup"))).empty());
}

TEST_F(QueryServicesTest, LooksUpPagesAndCountsObjects) {
    auto lookup = Make<LookupCommunicationService>(&GetEngine());
    EXPECT_EQ(lookup->GetOne("Cup"), FindOrNull("Cup"));
    EXPECT_EQ(lookup->GetOne("Nobody"), nullptr);
    const std::vector<std::string> titles{"[Zemra.Zarar.ViewModels.Element].Title"};
    EXPECT_EQ(Ids(lookup->Get(titles, "flask 1", 0, 0)).size(), 11u) << "Flask 1 and Flask 10 to 19";
    // The numbers are how many matches to skip and how many to take. Of Flask1, Flask10, Flask11
    // and so on, one is skipped and two are taken. A take of 0, as in the call above, sets no
    // limit.
    EXPECT_EQ(Ids(lookup->Get(titles, "flask 1", 1, 2)), (std::vector<std::string>{"Flask10", "Flask11"}));
    EXPECT_EQ(lookup->GetCount(titles, "flask 2"), 2);
    const std::vector<Ptr<DependencyObject>> withIds = lookup->Get({"Id"}, "", 0, 0);
    EXPECT_EQ(static_cast<int>(withIds.size()), lookup->GetCount({"Id"}, ""));
    // Lab, bench, cup, stand and twenty flasks already make 24; the states come on top, hence a
    // lower bound.
    EXPECT_GE(withIds.size(), 24u) << "the lab, the bench, its two children, its states and the flasks";
    EXPECT_THROW(lookup->Get(titles, std::nullopt, 0, 0), ArgumentNullException);

    auto filtration = Make<FiltrationCommunicationService>();
    const auto& scene = CastOrThrow<ViewModels::Element>(GetEngine().GetScenes()->GetCurrentScene());
    const Ptr<DependencyObject> elements = scene.GetElements();
    // The bench is the first item of this collection, so skipping ten passes over it and Flask1 to
    // Flask9.
    const auto page = Ids(filtration->Filter(TypeOf<ViewModels::Element>(), elements, {}, "", false, 10, 5));
    EXPECT_EQ(page, (std::vector<std::string>{"Flask10", "Flask11", "Flask12", "Flask13", "Flask14"}));
    // Only the scene's direct elements count, the bench and twenty flasks; the cup and the stand
    // lie inside the bench. A missing text is accepted here, while the lookup above throws on one.
    EXPECT_EQ(filtration->GetCount(TypeOf<ViewModels::Element>(), elements, {}, std::nullopt, false), 21);
    EXPECT_EQ(filtration->GetCount(TypeOf<ViewModels::Element>(), elements, {"Title"}, "bench", false), 1);

    auto visitor = Make<EngineVisitorCommunicationService>(&GetEngine());
    EXPECT_EQ(Ids(visitor->Get({"[Zemra.Zarar.ViewModels.Element].Title"}, "cup", 0, 0)),
              std::vector<std::string>{"Cup"});
    EXPECT_EQ(visitor->GetCount({"[Zemra.Zarar.ViewModels.Element].Id"}, "stand"), 1);
}

TEST_F(QueryServicesTest, ListsStatesParametersAndLocalFieldsOfAScope) {
    auto scope = Make<ScopeCommunicationService>();
    // The states of both groups come as one list, in the order of the document.
    EXPECT_EQ(Ids(scope->GetStates(&Find<ViewModels::Element>("Bench"))),
              (std::vector<std::string>{"Off", "On", "Dim"}));
    EXPECT_TRUE(scope->GetStates(&Find<ViewModels::Element>("Cup")).empty());
    EXPECT_TRUE(scope->GetStates(nullptr).empty());
    EXPECT_EQ(Ids(scope->GetParameters(&Find<ViewModels::Element>("Bench"))), std::vector<std::string>{"Speed"});
    // The plain field Count is left out, since only local fields are listed. Null, or an element
    // without any, gives an empty list.
    EXPECT_EQ(Ids(scope->GetLocalFields(&Find<ViewModels::Element>("Bench"))),
              (std::vector<std::string>{"Seen", "Left"}));
    EXPECT_TRUE(scope->GetLocalFields(&Find<ViewModels::Element>("Cup")).empty());
    EXPECT_TRUE(scope->GetLocalFields(nullptr).empty());
}

TEST_F(QueryServicesTest, ShowingTheSceneThatShowsAnswersAtOnce) {
    auto scenes = Make<SceneCommunicationService>(&GetEngine());
    const Task<> shown = scenes->ShowScene(GetEngine().GetScenes()->GetCurrentScene());
    // No frame has run since the call, so the task must be complete when it is returned. Passing
    // null throws from the call itself and not through a task.
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_THROW(scenes->ShowScene(nullptr), ArgumentNullException);
}

using SceneServiceTest = Testing::EngineFixture;

TEST_F(SceneServiceTest, AnotherSceneIsAnsweredOnceItShows) {
    Start(R"(<Scenes><Scene Id="Lab"/><Scene Id="Store"/></Scenes>)");
    auto scenes = Make<SceneCommunicationService>(&GetEngine());
    auto& store = Find<ViewModels::Scene>("Store");
    const Task<> shown = scenes->ShowScene(&store);
    // The change of scene takes time, so the engine is run until the task completes. Success, the
    // current scene and the log entry are checked only after that.
    ASSERT_TRUE(RunUntil([&] { return shown.IsCompleted(); }));
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(&store, GetEngine().GetScenes()->GetCurrentScene());
    EXPECT_TRUE(Log.Contains("ShowScene.complete"));
}

} // namespace
