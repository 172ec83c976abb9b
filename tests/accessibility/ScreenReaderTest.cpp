#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReader.h"
#include "audio/voiceovers/SpokenClip.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "net/http/WebRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "support/ChemistryDocument.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/player/HandView.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class ScreenReaderTest : public Testing::AccessibleLabTest {
protected:
    /// The name of the clip that the reader plays, "" when it plays none.
    std::string Playing() const {
        const auto source = ReaderSource();
        return source && source->IsPlaying() && source->GetClip() ? source->GetClip()->GetName() : "";
    }
    /// Until the reader's audio of the text has been downloaded: the service was asked for it, and no transfer is
    /// still under way, so that the clip has reached the reader once the frames after it have run.
    bool AwaitAudio(const std::string& text) {
        const std::string target = "/audio.mp3?" + Kit::Text::Replace(text, " ", "_");
        const bool isAsked = RunUntil(
            [&] {
                const auto requests = Server.RequestsTo("/audio.mp3");
                return std::ranges::any_of(requests, [&](const auto& request) { return request.Target == target; });
            },
            10);
        const bool isReceived =
            RunUntil([] { return !Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0)); }, 10);
        RunFor(0.1);
        return isAsked && isReceived;
    }
    /// A lab with a thing ahead and a tablet whose page holds the buttons given; the buttons have objects of their own,
    /// for a click to reach them.
    void StartLabWithATablet(const std::string& buttons) {
        SceneRoots::Current().Prepare(false);
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
        StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)",
                 R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"><Screens>
                      <Screen Id="PadScreen" GameObjectId="Display"><GUIScreen Id="PadGUI"><GUIPage Id="Home" IsDefault="true">)" +
                     buttons + "</GUIPage></GUIScreen></Screen></Screens></CurrentElement>");
    }
    /// Space, and the tablet's rise until it has settled.
    bool RaiseTheTablet() {
        auto& view = CastOrThrow<Views::HandView>(Find<ViewModels::Hand>("LeftHand").GetView());
        bool hasSettled = false;
        view.EnlargingKivtabMovementFinished += {Testing::Owner(), [&] { hasSettled = true; }};
        Press(KeyCode::Space, 0);
        return RunUntil([&] { return hasSettled; }, 5);
    }
    bool AwaitAsked(const std::string& text) {
        return RunUntil([&] { return std::ranges::count(AskedTexts(), text + " / 1F1") > 0; }, 5);
    }
    /// Whether the speech service is asked for the text within so much of the lab's time. The service answers in
    /// real time, so each step gives the request a moment to arrive.
    bool IsAskedWithin(const std::string& text, double seconds) {
        return RunUntil(
            [&] {
                Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5));
                return std::ranges::count(AskedTexts(), text + " / 1F1") > 0;
            },
            seconds);
    }
};

TEST_F(ScreenReaderTest, SpeaksTheSelectionAndTheTabletInItsOwnVoice) {
    StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)",
             R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"/>)");
    ASSERT_TRUE(ReaderSource());
    EXPECT_FLOAT_EQ(ReaderSource()->GetPitch(), 0.93f);
    ASSERT_TRUE(AwaitAsked("Flask"));
    EXPECT_THAT(AskedTexts(), Contains("Kivtab Up / 1F1"));
    ASSERT_TRUE(AwaitAudio("Flask"));
    RunFor(0.5);
    Press(KeyCode::RightArrow, 0.1);
    EXPECT_THAT(Selected, ElementsAre("Ahead"));
    // The clip may still be on its way from the speech service.
    EXPECT_TRUE(RunUntil([&] { return Playing() == "Flask"; }, 3));

    // Both tablet phrases are fetched before the keys are pressed, so that each can play at once.
    ASSERT_TRUE(AwaitAudio("Kivtab Up"));
    ASSERT_TRUE(AwaitAudio("Kivtab Down"));
    Press(KeyCode::Space, 0.1);
    EXPECT_TRUE(Find<ViewModels::Hand>("LeftHand").IsKivtabEnlarged());
    EXPECT_TRUE(RunUntil([&] { return Playing() == "Kivtab Up"; }, 3));
    RunFor(2);
    Press(KeyCode::Space, 0.1);
    EXPECT_FALSE(Find<ViewModels::Hand>("LeftHand").IsKivtabEnlarged());
    EXPECT_TRUE(RunUntil([&] { return Playing() == "Kivtab Down"; }, 3));
}

/// The speech service, or the server of its audio files, is lost while accessibility mode starts, and comes back.
class LostSpeechServerTest : public ScreenReaderTest, public testing::WithParamInterface<std::string> {
protected:
    /// How often the lost path was asked for the text.
    long AttemptsAt(const std::string& text) const {
        if (GetParam() == "/tts") {
            return std::ranges::count(AskedTexts(), text + " / 1F1");
        }
        const std::string target = "/audio.mp3?" + Kit::Text::Replace(text, " ", "_");
        return std::ranges::count_if(Server.RequestsTo("/audio.mp3"),
                                     [&](const auto& request) { return request.Target == target; });
    }
    /// Runs until the attempts at the text have stopped for three seconds of the lab's time; their number.
    long AttemptsOnceGivenUp(const std::string& text) {
        for (long seen = -1;;) {
            const long now = AttemptsAt(text);
            if (now == seen) {
                return now;
            }
            seen = now;
            RunUntil(
                [] {
                    Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5));
                    return false;
                },
                3);
        }
    }
};

TEST_P(LostSpeechServerTest, APhraseThatCouldNotBeFetchedIsFetchedAgainWhenTheLearnerNextMeetsIt) {
    Server.On(GetParam(), {{.Status = 503}});
    if (GetParam() == "/tts") {
        // The base downloader reports each batch that it sends again, and each phrase that it then gives up.
        Testing::ExpectLogged("Adding phrases to the queue again.");
        Testing::ExpectLogged(testing::StartsWith("Phrase with error: "));
    }
    StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)",
             R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"/>)");
    const long lostAttempts = AttemptsOnceGivenUp("Kivtab Up");
    ASSERT_GE(lostAttempts, 1);
    ASSERT_GE(AttemptsOnceGivenUp("Flask"), 1);
    if (GetParam() == "/tts") {
        AnswerSpeech();
    } else {
        Server.Serve("/audio.mp3", Testing::SpokenClip());
    }

    // The first time the learner meets a silent phrase asks for it again; from then on it is spoken.
    Press(KeyCode::Space, 0.1);
    ASSERT_TRUE(AwaitAudio("Kivtab Up"));
    EXPECT_EQ(AttemptsOnceGivenUp("Kivtab Up"), lostAttempts + 1);
    Press(KeyCode::Space, 2);
    Press(KeyCode::Space, 0.1);
    EXPECT_TRUE(RunUntil([&] { return Playing() == "Kivtab Up"; }, 3));
    RunFor(2);
    Press(KeyCode::Space, 2);
    Press(KeyCode::RightArrow, 0.1);
    ASSERT_THAT(Selected, ElementsAre("Ahead"));
    AttemptsOnceGivenUp("Flask");
    ASSERT_TRUE(AwaitAudio("Flask"));
    Press(KeyCode::LeftArrow, 0.1);
    EXPECT_TRUE(RunUntil([&] { return Playing() == "Flask"; }, 3));
    // A phrase that has its audio is not fetched again.
    EXPECT_EQ(AttemptsOnceGivenUp("Kivtab Up"), lostAttempts + 1);
}

INSTANTIATE_TEST_SUITE_P(ScreenReader, LostSpeechServerTest, testing::Values("/tts", "/audio.mp3"),
                         [](const auto& info) { return info.param == "/tts" ? "Service" : "AudioFiles"; });

/// The fixture's tablet is whole: with its seen part unnamed, the tablet has no collider, and the test that plays it
/// fails with what the engine logged.
TEST_F(ScreenReaderTest, ATestWhoseTabletLacksItsColliderFailsWithTheLoggedMessage) {
    TabletMesh = "Body";
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)",
                 R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"/>)");
        Press(KeyCode::Space, 1);
    }
    std::vector<std::string> texts;
    for (int index = 0; index < failures.size(); ++index) {
        texts.emplace_back(failures.GetTestPartResult(index).message());
    }
    EXPECT_THAT(texts, Contains(AllOf(HasSubstr("logged an error that it did not declare with ExpectLogged"),
                                      HasSubstr("No Mesh GameObject with a Collider found on Element 'Pad'"))));
}

TEST_F(ScreenReaderTest, ReturnPicksUpTheSelectionAndSaysSo) {
    StartLab({{"Bench", 0, 1.5f}},
             R"(<Placeholder Id="Bench" GameObjectId="Bench">
                  <CurrentElement Id="Flask" GameObjectId="Flask" Tooltip="Flask"/></Placeholder>)");
    ASSERT_TRUE(AwaitAudio("You have picked up the Flask."));
    RunFor(0.5);
    Press(KeyCode::RightArrow, 0.1);
    ASSERT_THAT(Selected, ElementsAre("Flask"));
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(Clicked, ElementsAre("Flask"));
    EXPECT_TRUE(RunUntil([&] { return Playing() == "You have picked up the Flask."; }, 3));
    EXPECT_EQ(GetEngine().GetPlayerHoldingElement(Model::HandType::Primary), &Find<ViewModels::Element>("Flask"));
}

TEST_F(ScreenReaderTest, TabWalksTheRaisedTabletFromItsFirstPressAndAShortcutClicksItsButton) {
    StartLabWithATablet(R"(
        <GUIButton Id="Theory" Name="Theory" Text="Theory" Position="20,20" Size="100,30"><Triggers>
          <EventTrigger Event="Click"><Actions><Debug Message="Theory"/></Actions></EventTrigger></Triggers></GUIButton>
        <GUIButton Id="Blank" Position="20,60" Size="100,30"/>
        <GUIButton Id="Media" Name="Media" Text="Media" ClickTriggerNumberKey="3" Position="20,100" Size="100,30"><Triggers>
          <EventTrigger Event="Click"><Actions><Debug Message="Media"/></Actions></EventTrigger></Triggers></GUIButton>
        <GUIDialogue Id="Question" IsVisible="false"/>)");
    auto& hand = Find<ViewModels::Hand>("LeftHand");
    ASSERT_TRUE(RaiseTheTablet());
    // The tablet's list is built 50 updates after it settled, or by the first Tab that comes before.
    Step(38);
    Press(KeyCode::Tab, 0);
    EXPECT_THAT(Selected, ElementsAre("Theory")) << "A Tab before the tablet's list was built chose nothing";
    Step(20);
    Press(KeyCode::Tab, 0.05);
    Press(KeyCode::Tab, 0.05);
    EXPECT_THAT(Selected, ElementsAre("Theory", "Media", "Theory")) << "A button without a name is passed over";
    Press(KeyCode::RightArrow, 0);
    EXPECT_THAT(Selected, ElementsAre("Theory", "Media", "Theory")) << "The arrows are the lab room's";

    Kelvo::InputFeed::SetKey(KeyCode::LeftControl, true);
    Kelvo::InputFeed::SetKey(KeyCode::LeftShift, true);
    Step();
    Press(KeyCode::Alpha3, 0);
    Kelvo::InputFeed::SetKey(KeyCode::LeftControl, false);
    Kelvo::InputFeed::SetKey(KeyCode::LeftShift, false);
    Step();
    EXPECT_THAT(Clicked, ElementsAre("Media"));

    // A question on the tablet keeps it up; the tablet's keys go on working while it must be answered.
    Find<ViewModels::GUI::GUIDialogue>("Question").SetIsVisible(true);
    Press(KeyCode::Space, 0.05);
    EXPECT_TRUE(hand.IsKivtabEnlarged());
    Selected.clear();
    Press(KeyCode::Tab, 0.05);
    EXPECT_THAT(Selected, ElementsAre("Media"));
}

/// A button whose own words change as it is pressed, as an answer goes with its question, is said pressed as it was
/// named when the keys chose it: the words it has after the press were never asked for, and would leave it silent.
TEST_F(ScreenReaderTest, AButtonWhoseWordsGoWithThePressIsSaidPressedAsItWasNamed) {
    StartLabWithATablet(R"(
        <GUIButton Id="Start" Name="Start" Text="Start" Position="20,20" Size="100,30"><Triggers>
          <EventTrigger Event="Click"><Actions>
            <Setter Target="{Binding Text, ElementId=Start}" Value="Stop"/></Actions></EventTrigger></Triggers></GUIButton>)");
    ASSERT_TRUE(RaiseTheTablet());
    Step(60);
    ASSERT_TRUE(AwaitAudio("Clicked Start"));
    Press(KeyCode::Tab, 0.05);
    ASSERT_THAT(Selected, ElementsAre("Start"));
    RunFor(1.5);
    Press(KeyCode::Return, 0);
    ASSERT_THAT(Clicked, ElementsAre("Start"));
    EXPECT_EQ(Find<ViewModels::GUI::GUIButton>("Start").GetText(), "Stop") << "the press did not change the words";
    Step();
    EXPECT_EQ(Playing(), "Clicked Start");
}

// What the keys reach is asked for before the learner reaches it, however it came to be reached: a popup's buttons,
// a vessel whose contents changed while it was listed, a place that shows where the held thing goes. Each is heard
// at its selection, without waiting for the speech service.

TEST_F(ScreenReaderTest, APopupsButtonsAreAskedForWhenItShows) {
    SceneRoots::Current().Prepare(false);
    Views::GUI::RegisterGUIViewMappings(GetRegistry());
    StartLab({{"Beaker", 0, 2}}, R"(<Element Id="Beaker" GameObjectId="Beaker" Tooltip="Beaker"/>)", {},
             R"(<GUI><GUIPopup Id="Film" IsVisible="false">
                  <GUIButton Id="Skip" Name="Skip" Text="Skip the film" Position="0,0" Size="100,40"/>
                </GUIPopup></GUI>)");
    RunFor(1);
    ASSERT_FALSE(std::ranges::count(AskedTexts(), "Skip the film / 1F1"));
    Find<ViewModels::GUI::GUIPopup>("Film").SetIsVisible(true);
    ASSERT_TRUE(AwaitAudio("Skip the film")) << testing::PrintToString(AskedTexts());
    Press(KeyCode::Tab, 0.1);
    EXPECT_THAT(Selected, ElementsAre("Skip"));
    EXPECT_EQ(Playing(), "Skip the film");
}

TEST_F(ScreenReaderTest, AListedVesselIsAskedForAsSoonAsItsContentsChange) {
    using Testing::Chemistry::Water;
    StartLab(
        {{"Bench", 0, 1.5f}},
        Format(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Beaker"
                        GameObjectId="Beaker" Tooltip="Beaker" TooltipFormatter="{{Binding ElementId=Names}}">
                        <Mixtures>{0}</Mixtures></CurrentElement></Placeholder>)",
               Testing::Chemistry::Mixture({Water(0.1)}, "BeakerMixture")),
        {}, Testing::Chemistry::SubstanceTypes() + R"(<Resources><NoNumbersTooltipFormatter Id="Names"/></Resources>)");
    ASSERT_TRUE(AwaitAudio("Beaker Contains: Water"));
    ASSERT_THAT(ListedIds(), ElementsAre("Beaker"));

    // Salt goes in; the label on screen follows once the contents have settled, half a second later.
    Find<ViewModels::Substances::Mixture>("BeakerMixture")
        .Add(Find<ViewModels::Substances::SubstanceType>("NaCl"), 0.01);
    EXPECT_TRUE(IsAskedWithin("Beaker Contains: Water and  NaCl", 0.3)) << testing::PrintToString(AskedTexts());
    ASSERT_TRUE(AwaitAudio("Beaker Contains: Water and  NaCl"));
    Press(KeyCode::RightArrow, 0.1);
    EXPECT_THAT(Selected, ElementsAre("Beaker"));
    EXPECT_EQ(Playing(), "Beaker Contains: Water and  NaCl");
}

TEST_F(ScreenReaderTest, APlaceThatShowsWhereTheHeldThingGoesIsAskedForBeforeItJoinsTheList) {
    StartLab({{"Bench", -0.3f, 1.5f}, {"Stand", 0.3f, 1.5f}},
             R"(<Placeholder Id="Bench" GameObjectId="Bench">
                  <CurrentElement Id="Flask" GameObjectId="Flask" Tooltip="Flask" Tags="Glass"/></Placeholder>
                <Placeholder Id="Stand" GameObjectId="Stand" Tooltip="Stand" AcceptsTags="Glass"/>)");
    auto& stand = Find<ViewModels::Placeholder>("Stand");
    ASSERT_TRUE(AwaitAudio("You have picked up the Flask."));
    Press(KeyCode::RightArrow, 0.1);
    ASSERT_THAT(Selected, ElementsAre("Flask"));
    Press(KeyCode::Return, 0);
    ASSERT_TRUE(RunUntil([&] { return stand.IsHologramVisible(); }, 3));

    // The stand joins the list a second after it shows; what it will say is asked for at once.
    EXPECT_TRUE(IsAskedWithin("Stand Place Flask here", 0.5)) << testing::PrintToString(AskedTexts());
    EXPECT_THAT(ListedIds(), testing::Not(Contains("Stand")));
    ASSERT_TRUE(AwaitAudio("Stand Place Flask here"));
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(ListedIds(), "Stand") > 0; }, 2));
    for (int step = 0; step < 3 && Selected.back() != "Stand"; ++step) {
        Press(KeyCode::RightArrow, 0.1);
    }
    ASSERT_EQ(Selected.back(), "Stand");
    EXPECT_EQ(Playing(), "Stand Place Flask here");
}

TEST_F(ScreenReaderTest, WhatStaysListedThroughRebuildsIsWatchedOnceAndWhatLeavesTheListIsLetGo) {
    using Testing::Chemistry::Water;
    StartLab(
        {{"Bench", 0, 1.5f}, {"Lamp", 0.3f, 1.5f}},
        Format(R"(<Placeholder Id="Bench" GameObjectId="Bench"><CurrentElement xsi:type="ContainerModel" Id="Beaker"
                        GameObjectId="Beaker" Tooltip="Beaker" TooltipFormatter="{{Binding ElementId=Names}}">
                        <Mixtures>{0}</Mixtures></CurrentElement></Placeholder>
                  <Element Id="Lamp" GameObjectId="Lamp" Tooltip="Lamp"/>)",
               Testing::Chemistry::Mixture({Water(0.1)}, "BeakerMixture")),
        {}, Testing::Chemistry::SubstanceTypes() + R"(<Resources><NoNumbersTooltipFormatter Id="Names"/></Resources>)");
    ASSERT_TRUE(AwaitAudio("Beaker Contains: Water"));
    ASSERT_THAT(ListedIds(), testing::UnorderedElementsAre("Beaker", "Lamp"));
    const auto& lamp = Find<ViewModels::Element>("Lamp");
    const auto& beaker = Find<ViewModels::Container>("Beaker");
    const auto watches = [&] {
        return std::vector<int>{
            lamp.ChangedHandlersCount(ViewModels::Element::TooltipProperty),
            beaker.ChangedHandlersCount(ViewModels::Element::TooltipProperty),
            beaker.GetContents()->ChangedHandlersCount(ViewModels::Collections::ContentCollection::AmountProperty)};
    };
    const std::vector<int> listedOnce = watches();

    const auto navigation = KeyboardNavigationController::GetInstance();
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        navigation->UpdateNavigatables();
    }
    EXPECT_EQ(watches(), listedOnce);
    Find<ViewModels::Substances::Mixture>("BeakerMixture")
        .Add(Find<ViewModels::Substances::SubstanceType>("NaCl"), 0.01);
    EXPECT_TRUE(IsAskedWithin("Beaker Contains: Water and  NaCl", 0.3)) << testing::PrintToString(AskedTexts());

    navigation->RemoveNavigatable(&Find<ViewModels::Container>("Beaker"));
    ASSERT_TRUE(RunUntil([&] { return ListedIds() == std::vector<std::string>{"Lamp"}; }, 2));
    EXPECT_EQ(watches(), (std::vector<int>{listedOnce[0], listedOnce[1] - 1, listedOnce[2] - 1}));
}

TEST_F(ScreenReaderTest, TheVoiceManagerGivesBackTheSpokenWordsOfWhatItIsGiven) {
    StartLab({{"Lamp", 0, 1.5f}, {"Stool", 0.3f, 1.5f}},
             R"(<Element Id="Lamp" GameObjectId="Lamp" Tooltip="Lamp" ExtendedTooltip="[b]on&#10;the bench"/>
                <Element Id="Stool" GameObjectId="Stool"/>)");
    const auto voice = Accessibility::ScreenReader::GetInstance()->GetVoiceManager();
    EXPECT_THAT(voice->ProcessItems({&Find<ViewModels::Element>("Stool"), nullptr, &Find<ViewModels::Element>("Lamp")}),
                ElementsAre("", "Lamp on the bench"));
}

} // namespace
