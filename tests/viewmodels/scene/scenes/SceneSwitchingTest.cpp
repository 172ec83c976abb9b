/*
 * Checks how scenes replace one another, how explorations lie over a room and lead back to it, and
 * how both survive a save and resume; two last tests cover the moves of an assistant. Show() asks
 * the scene collection for a scene and notes it in Shown when the callback comes, while Step()
 * lets the unfinished part of a switch proceed. An ordinary scene replaces the previous one,
 * whereas an exploration keeps the scene under it active as its background. Hide() on the
 * exploration mode goes back one exploration at a time.
 */
#include "engine/managers/FocusManager.h"
#include "kit/xml/XmlDocument.h"
#include "model/scene/SceneModels.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::ViewModels;
using Model::Vector2;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::Owner;

class SceneSwitchingTest : public Testing::EngineFixture {
protected:
    // One test also calls this inside its loop to begin again from Lab. Lab is marked as not
    // focusable while its Bench is, and Cell is the only exploration that lists an element.
    void SetUp() override {
        Start(R"(<Scenes CurrentSceneId="Lab">
            <Scene Id="Lab" AssetPath="lab" IsFocusable="false"><Elements><Element Id="Bench" IsFocusable="true"/></Elements></Scene>
            <Scene Id="Hall" AssetPath="hall"/>
            <ExplorationScene Id="Cell" AssetPath="cell"><ExploredElements><Element Id="Nucleus"/></ExploredElements></ExplorationScene>
            <ExplorationScene Id="Atom" AssetPath="atom"/></Scenes>)");
    }

    Collections::SceneCollection& Scenes() const { return *GetEngine().GetScenes(); }
    ExplorationMode& Exploration() const { return *GetEngine().GetExplorationMode(); }
    Scene& Lab() const { return Find<Scene>("Lab"); }

    // The id is noted when the callback runs and not when the scene is asked for, so an id missing
    // from Shown means that the caller was never answered.
    void Show(const std::string& id) {
        Scenes().ShowScene(id, {Owner(), [this](Ptr<Scene> scene) { Shown.push_back(scene->GetId()); }});
    }

    std::vector<std::string> Shown;
};

TEST_F(SceneSwitchingTest, TheNextSceneLoadsOnlyAfterThePreviousIsGone) {
    Scene& hall = Find<Scene>("Hall");
    Callback finishDownload;
    // Takes the place of the download and keeps its callback, so the test decides when the asset
    // of Hall has arrived.
    hall.OnSceneLoad = {Owner(),
                        [&](const std::string&, const Callback& onDownloaded) { finishDownload = onDownloaded; }};
    // Marks the asset of Lab as still loaded when Lab is deactivated. That holds up the switch:
    // even after three steps the load of Hall has not been asked for.
    Lab().Deactivated += {Owner(), [&] { Lab().SetIsAssetLoaded(true); }};
    Show("Hall");
    Step(3);
    EXPECT_FALSE(Lab().IsActive());
    EXPECT_FALSE(Lab().GetDoNotDestroy());
    EXPECT_FALSE(finishDownload);

    // With the old asset gone, one step is enough to begin loading. Lab stays the current scene
    // until finishDownload() is called.
    Lab().SetIsAssetLoaded(false);
    Step();
    EXPECT_TRUE(GetEngine().IsLoadingScene());
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Lab");
    finishDownload();
    EXPECT_FALSE(GetEngine().IsLoadingScene());
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Hall");
    EXPECT_TRUE(hall.IsShown());
    EXPECT_THAT(Shown, ElementsAre("Hall"));
    // The address ends with the AssetPath of the scene and the file extension.
    EXPECT_THAT(hall.GetUrl(), testing::EndsWith("hall.kelvo3d"));
}

TEST_F(SceneSwitchingTest, ExploringKeepsTheLabAndReturnsToWhereTheLearnerWas) {
    int activations = 0;
    // Subscribed after the start, so the count covers only what follows. It must stay at zero,
    // because Lab remains active under the exploration and is not activated anew on return.
    Lab().Activated += {Owner(), [&] { ++activations; }};
    Find<Element>("Bench").Focus(true);
    const int visits = Lab().GetVisit();
    Show("Cell");
    // Lab is hidden but neither deactivated nor given up for destruction, which is what allows a
    // quick return to it.
    EXPECT_TRUE(Lab().IsActive() && Lab().GetDoNotDestroy() && !Lab().IsShown());
    EXPECT_EQ(Scenes().GetBackgroundSceneId(), "Lab");
    EXPECT_EQ(Scenes().GetBackgroundFocusedElementId(), "Bench");
    EXPECT_TRUE(Exploration().IsExploring());
    EXPECT_TRUE(Find<Element>("Nucleus").IsShown());

    Exploration().Hide();
    Step(2);
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Lab");
    EXPECT_EQ(Scenes().GetBackgroundSceneId(), "");
    EXPECT_EQ(activations, 0);
    // Coming back counts as a visit although the scene was not activated again.
    EXPECT_GT(Lab().GetVisit(), visits);
    EXPECT_TRUE(Find<Element>("Bench").IsFocused());
    EXPECT_FALSE(Find<Element>("Nucleus").IsShown());
    // No exploration is open any more, yet the toggle still reaches Cell, the one explored last.
    Exploration().ToggleBackground();
    EXPECT_EQ(Find<ExplorationScene>("Cell").GetBackground(), Model::Enums::ExplorationBackground::Dark);

    // The three scenes are asked for without a step between them, and this must not log an error.
    for (const char* id : {"Cell", "Atom", "Lab"}) {
        Show(id);
    }
    EXPECT_THAT(Log.Errors(), IsEmpty());
    Resume();
    // Cell was explored twice by now and is listed once.
    EXPECT_THAT(Exploration().GetExplorationHistory()->ToVector(), ElementsAre("Cell", "Atom"));
}

TEST_F(SceneSwitchingTest, NoCallerIsLeftWaiting) {
    const int visits = Lab().GetVisit();
    // Asking for the scene that is already current answers the caller at once and adds no visit.
    Show("Lab");
    EXPECT_EQ(Lab().GetVisit(), visits);
    Find<Scene>("Cell").SetWasShown(true);
    Show("Cell");
    EXPECT_THAT(Shown, ElementsAre("Lab", "Cell"));

    Ptr<Scene> unloaded;
    // UnloadScene gives a coroutine that does nothing until the engine starts it. It hands over
    // the current scene, which stays current although it is no longer active.
    GetEngine().StartCoroutine(Scenes().UnloadScene({Owner(), [&](Ptr<Scene> scene) { unloaded = scene; }}));
    EXPECT_EQ(unloaded, Scenes().GetCurrentScene());
    EXPECT_FALSE(Find<Scene>("Cell").IsActive());
}

TEST_F(SceneSwitchingTest, FailuresReachTheCallerOrTheLog) {
    Testing::ExpectLogged("DoShowScene failed with error [No disk]");
    // An unknown id is thrown straight to the caller. An exception during loading goes to the log
    // instead, and in both cases the callback is not run, so Shown stays empty.
    EXPECT_THAT(FailureOf([&] { Show("Attic"); }), HasSubstr("No scene with id 'Attic' could be found."));
    Find<Scene>("Hall").OnSceneLoad = {Owner(),
                                       [](const std::string&, const Callback&) { throw Exception("No disk"); }};
    Show("Hall");
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("DoShowScene failed with error [No disk]")));
    EXPECT_THAT(Shown, IsEmpty());
}

TEST_F(SceneSwitchingTest, ASceneIsAlwaysFocusableButRemembersWhatWasAsked) {
    // The markup says that Lab is not focusable; only IsInitiallyFocusable repeats that.
    EXPECT_TRUE(Lab().IsFocusable());
    EXPECT_FALSE(Lab().IsInitiallyFocusable());
    Show("Hall");
    Step();
    Scene& hall = Find<Scene>("Hall");
    EXPECT_TRUE(hall.IsInitiallyFocusable());
    // The setter changes the remembered wish alone, and Hall goes on being focusable.
    hall.SetIsFocusable(false);
    EXPECT_TRUE(hall.IsFocusable());
    EXPECT_FALSE(hall.IsInitiallyFocusable());
}

TEST_F(SceneSwitchingTest, OnlyOrdinaryScenesPlayTheMusicBetweenThem) {
    std::vector<std::string> music;
    for (const std::string id : {"Lab", "Hall", "Cell"}) {
        // The id is copied into the handler because the loop variable is gone by the time the
        // event is raised.
        Find<Scene>(id).OnStartInterSceneAudio += {Owner(), [&music, id] { music.push_back(id); }};
    }
    for (const char* id : {"Cell", "Hall", "Lab"}) {
        Show(id);
        Step(2);
    }
    EXPECT_THAT(Shown, ElementsAre("Cell", "Hall", "Lab"));
    // The way is Lab, Cell, Hall, Lab. Only its last step joins two ordinary scenes, and the event
    // is raised by the scene arrived at, so Hall, reached from an exploration, stays silent.
    EXPECT_THAT(music, ElementsAre("Lab"));

    const auto loader = Make<LoaderScene>(*Make<Model::SceneModel>(), GetEngine());
    EXPECT_EQ(loader->GetUrl(), "");
    // A loader scene asked to take the focus does not get it.
    loader->Focus(true);
    EXPECT_NE(GetEngine().GetFocusManager()->GetFocusedObject(), loader);
}

TEST_F(SceneSwitchingTest, OneExplorationLeadsToAnotherAndBack) {
    Show("Cell");
    Show("Atom");
    // An exploration under another one is kept just as a room would be: active and not to be
    // destroyed.
    EXPECT_TRUE(Find<Scene>("Cell").GetDoNotDestroy() && Find<Scene>("Cell").IsActive());
    EXPECT_EQ(Scenes().GetBackgroundSceneId(), "Cell");
    // Opening Cell again from Atom swaps the two, so Atom becomes the background.
    Show("Cell");
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Cell");
    EXPECT_EQ(Scenes().GetBackgroundSceneId(), "Atom");
    EXPECT_TRUE(Exploration().IsExploring());
    EXPECT_THAT(Exploration().GetExplorationHistory()->ToVector(), IsEmpty());
}

// Leaving an exploration for another room leaves the room under it as leaving that room itself would, however many
// explorations lay over it; going back to it keeps it.
TEST_F(SceneSwitchingTest, LeavingAnExplorationForAnotherRoomLeavesTheRoomUnderIt) {
    // Each way starts from Lab and ends in the room that must be the only one left. In the way
    // Cell, Atom, Hall, for example, Lab lies under two explorations and must still be deactivated
    // and unloaded when Hall is shown.
    const std::vector<std::vector<std::string>> ways = {{"Cell", "Hall"},
                                                        {"Cell", "Atom", "Hall"},
                                                        {"Cell", "Lab"},
                                                        {"Cell", "Atom", "Lab"},
                                                        {"Cell", "Hall", "Atom", "Lab"}};
    for (const auto& way : ways) {
        for (const std::string& id : way) {
            Show(id);
            Step(2);
        }
        const std::string& room = way.back();
        for (const char* id : {"Lab", "Hall"}) {
            const Scene& scene = Find<Scene>(id);
            EXPECT_EQ(scene.IsActive(), id == room) << id << " after " << testing::PrintToString(way);
            EXPECT_EQ(scene.IsAssetLoaded(), id == room) << id << " after " << testing::PrintToString(way);
        }
        EXPECT_EQ(Scenes().GetCurrentSceneId(), room);
        EXPECT_EQ(Scenes().GetBackgroundSceneId(), "");
        // Leaving for a room does not deactivate the exploration itself.
        EXPECT_TRUE(Find<Scene>("Cell").IsActive());
        // Puts the next way back at its starting point; after a way that ended in Lab this changes
        // nothing.
        Show("Lab");
        Step(2);
    }
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

TEST_F(SceneSwitchingTest, TheBackgroundTogglesOnlyOnceThereHasBeenAnExploration) {
    using Model::Enums::ExplorationBackground;
    auto& atom = Find<ExplorationScene>("Atom");
    // An exploration without a root position in its markup reports an infinite one, and without
    // explored elements an empty list.
    EXPECT_TRUE(std::isinf(atom.GetRootPosition().X));
    EXPECT_TRUE(atom.GetExploredElements()->IsEmpty());
    // Nothing has been explored yet, so the toggle has no scene to act on and Atom keeps its Light
    // background.
    Exploration().ToggleBackground();
    EXPECT_EQ(atom.GetBackground(), ExplorationBackground::Light);

    Show("Atom");
    EXPECT_TRUE(atom.IsActive() && atom.IsShown());
    Exploration().ToggleBackground();
    EXPECT_EQ(atom.GetBackground(), ExplorationBackground::Dark);
    Exploration().ToggleBackground();
    EXPECT_EQ(atom.GetBackground(), ExplorationBackground::Light);
}

TEST_F(SceneSwitchingTest, AResumedGameCountsOnlyTheVisitsAfterItHasStarted) {
    const int visits = Lab().GetVisit();
    EXPECT_GT(visits, 0);
    // Resuming shows Lab again without counting it as another visit.
    Resume();
    EXPECT_EQ(Lab().GetVisit(), visits);
    // Read after the resume, so that the difference of one comes from the Show below alone.
    const int hallVisits = Find<Scene>("Hall").GetVisit();
    Show("Hall");
    EXPECT_EQ(Find<Scene>("Hall").GetVisit(), hallVisits + 1);
}

TEST_F(SceneSwitchingTest, TakingTheSceneAwayKeepsItsName) {
    // Showing a null scene takes Lab away, yet the collection goes on naming it as the current
    // scene.
    Scenes().ShowScene(Ptr<Scene>());
    Step();
    EXPECT_FALSE(Lab().IsActive() || Lab().IsShown());
    EXPECT_EQ(Scenes().GetCurrentScene(), &Lab());
}

// The loading scene that a resumed game starts over is no background: leaving leads back where the save was made.
TEST_F(SceneSwitchingTest, AGameSavedWhileExploringResumesThereAndLeadsBackToTheLab) {
    Find<Element>("Bench").Focus(true);
    Show("Cell");
    Resume();
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Cell");
    EXPECT_TRUE(Exploration().IsExploring());
    EXPECT_EQ(Scenes().GetBackgroundSceneId(), "Lab");
    EXPECT_EQ(Scenes().GetBackgroundFocusedElementId(), "Bench");
    // Lists the ids of the saved elements whose name ends in "Scene", which takes in ordinary and
    // exploration scenes alike. A loading scene that slipped into the save under such a name would
    // show up as a fifth entry.
    const auto sceneIds = [](const std::string& saved) {
        std::vector<std::string> ids;
        const Kit::XmlDocument document = Kit::XmlDocument::Parse(saved);
        for (const auto& scene : document.GetRoot().FindElement("Scenes")->GetElements()) {
            if (scene->GetName().ends_with("Scene")) {
                ids.push_back(scene->GetAttribute("Id"));
            }
        }
        return ids;
    };
    // A game saved again keeps its way back and gains no scene.
    EXPECT_THAT(sceneIds(Save()), ElementsAre("Lab", "Hall", "Cell", "Atom"));
    Resume();
    EXPECT_EQ(Scenes().GetBackgroundSceneId(), "Lab");

    Exploration().Hide();
    Step(2);
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Lab");
    EXPECT_TRUE(Lab().IsShown());
    // The focus was saved together with the background, so it returns to the Bench even after two
    // resumes.
    EXPECT_TRUE(Find<Element>("Bench").IsFocused());
    EXPECT_FALSE(Exploration().IsExploring());
    EXPECT_THAT(Exploration().GetExplorationHistory()->ToVector(), ElementsAre("Cell"));
    EXPECT_THAT(sceneIds(Save()), ElementsAre("Lab", "Hall", "Cell", "Atom"));
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

// Leaving the second exploration leads to the first, and leaving that to the room, however often it is resumed.
TEST_F(SceneSwitchingTest, AGameSavedInAnExplorationOpenedFromAnotherLeadsOutOfBothToTheRoom) {
    Find<Element>("Bench").Focus(true);
    Show("Cell");
    Show("Atom");
    const auto expectShown = [&](const char* current, const char* background) {
        EXPECT_EQ(Scenes().GetCurrentSceneId(), current);
        EXPECT_EQ(Scenes().GetBackgroundSceneId(), background);
    };
    // The second resume starts from a game that was itself resumed, and must find the same
    // exploration over the same background.
    for (int resume = 1; resume <= 2; ++resume) {
        SCOPED_TRACE(resume);
        Resume();
        expectShown("Atom", "Cell");
    }

    Exploration().Hide();
    Step(2);
    // One step out of Atom makes Cell current and puts Lab, the room below, back as its
    // background.
    expectShown("Cell", "Lab");
    // Saved again on the way out, it leads on from there.
    Resume();
    expectShown("Cell", "Lab");
    Exploration().Hide();
    Step(2);
    EXPECT_EQ(Scenes().GetCurrentSceneId(), "Lab");
    EXPECT_TRUE(Lab().IsShown());
    EXPECT_FALSE(Exploration().IsExploring());
    EXPECT_THAT(Exploration().GetExplorationHistory()->ToVector(), ElementsAre("Cell"));
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

// The way out of explorations opened one from another, saved and resumed at each step of it, ends in the room with the
// element that was focused there when the first exploration opened, where the resumed way led to the room with
// nothing focused.
TEST_F(SceneSwitchingTest, AResumedChainOfExplorationsLeadsBackToTheElementFocusedInTheRoom) {
    for (const bool isResumedInTheFirst : {false, true}) {
        SCOPED_TRACE(isResumedInTheFirst ? "resumed again in the first exploration" : "resumed in the second");
        // Set anew in each round, because the end of the previous round takes the focus away.
        Find<Element>("Bench").Focus(true);
        Show("Cell");
        Show("Atom");
        Resume();
        Exploration().Hide();
        Step(2);
        ASSERT_EQ(Scenes().GetCurrentSceneId(), "Cell");
        // The second round saves and resumes once more halfway, when Atom has been left and only
        // Cell lies over Lab.
        if (isResumedInTheFirst) {
            Resume();
        }
        Exploration().Hide();
        Step(2);
        EXPECT_EQ(Scenes().GetCurrentSceneId(), "Lab");
        EXPECT_TRUE(Find<Element>("Bench").IsFocused());
        EXPECT_THAT(Log.Errors(), IsEmpty());
        Resume();
        // Clears the focus so that the next round does not start with the one left from this
        // round.
        Find<Element>("Bench").Focus(false);
    }
}

// An exploration opened again from the one opened over it is one more step of the way back, which leads out to the
// room.
TEST_F(SceneSwitchingTest, AnExplorationOpenedAgainFromOneOverItLeadsBackThroughBothToTheRoom) {
    for (const bool isResumed : {false, true}) {
        SCOPED_TRACE(isResumed);
        // Starts the engine afresh, so that the history and the scenes of one round do not reach
        // into the next.
        SetUp();
        Find<Element>("Bench").Focus(true);
        for (const char* exploration : {"Cell", "Atom", "Cell"}) {
            Show(exploration);
            Step(2);
        }
        EXPECT_EQ(Scenes().GetBackgroundSceneId(), "Atom");
        if (isResumed) {
            Resume();
        }
        std::vector<std::string> way;
        // The limit ends the loop if Cell and Atom kept leading back to each other. The right way
        // takes three steps, so six leave room to show a wrong one in the failure message.
        while (Exploration().IsExploring() && way.size() < 6) {
            Exploration().Hide();
            Step(2);
            way.push_back(Scenes().GetCurrentSceneId());
        }
        EXPECT_THAT(way, ElementsAre("Atom", "Cell", "Lab"));
        // A save keeps the way back from each exploration, and what was focused at its far end.
        EXPECT_TRUE(Find<Element>("Bench").IsFocused());
        EXPECT_THAT(Log.Errors(), IsEmpty());
    }
}

using AssistantTest = Testing::EngineFixture;

TEST_F(AssistantTest, MakesOneMoveAtATime) {
    StartScene(R"(<Assistant Id="Doc" IsAutonomous="true"/><Element Id="Desk" Position="3,4"/><Element Id="Air"/>)");
    Assistant& doc = Find<Assistant>("Doc");
    EXPECT_TRUE(doc.IsLookingAtPlayer());
    // An infinite vector stands for no location. Without an element there is then nothing to move
    // to, and the Air, which has no Position in its markup, fails as a destination as well.
    EXPECT_THAT(FailureOf([&] { doc.MoveTo(nullptr, Vector2::Infinity(), false, nullptr); }),
                HasSubstr("either an Element"));
    EXPECT_THAT(FailureOf([&] { doc.MoveTo(Find<Element>("Air"), Vector2::Infinity(), false, nullptr); }),
                HasSubstr("valid Location"));

    std::vector<bool> wasMovingOnArrival;
    // Notes the state at the moment of arrival: the callback runs while the assistant still counts
    // as moving.
    const Callback arrive{Owner(), [&] { wasMovingOnArrival.push_back(doc.IsMoving()); }};
    doc.MoveTo(Find<Element>("Desk"), Vector2::Infinity(), false, arrive);
    // The destination is taken from the Position of the Desk, since no location was given.
    EXPECT_EQ(doc.GetMoveDestination(), (Vector2{3, 4}));
    EXPECT_THAT(FailureOf([&] { doc.MoveTo(nullptr, {1, 1}, false, nullptr); }),
                HasSubstr("Assistant is already moving."));
    doc.InvokeCompleteAction();
    // The assistant already stands at 3,4, so this move ends within the call, without
    // InvokeCompleteAction, and still runs its callback.
    doc.MoveTo(nullptr, {3, 4}, false, arrive);
    EXPECT_THAT(wasMovingOnArrival, ElementsAre(true, true));
    EXPECT_FALSE(doc.IsMoving());

    Resume();
    EXPECT_TRUE(Find<Assistant>("Doc").IsInstantMoving());
}

TEST_F(AssistantTest, TheEndOfAMoveMayStartTheNext) {
    StartScene(R"(<Assistant Id="Doc"/>)");
    Assistant& doc = Find<Assistant>("Doc");
    doc.MoveTo(nullptr, {1, 1}, false, nullptr);
    // Starts a second move from within the notice that the first has ended. The check for an X of
    // 1 keeps the end of the second move, whose X is 2, from starting a third.
    doc.IsMovingChanged += {Owner(), [&] {
                                if (!doc.IsMoving() && doc.GetMoveDestination().X == 1) {
                                    doc.MoveTo(nullptr, {2, 2}, false, nullptr);
                                }
                            }};
    doc.InvokeCompleteAction();
    // Ending the first move must not clear the state of the one begun during its notice, so the
    // assistant is moving again here.
    EXPECT_TRUE(doc.IsMoving());
    doc.InvokeCompleteAction();
    EXPECT_FALSE(doc.IsMoving());
}

} // namespace
