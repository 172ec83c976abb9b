#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReader.h"
#include "audio/voiceovers/SpokenClip.h"
#include "audio/voiceovers/VoiceManager.h"
#include "core/IoCContainer.h"
#include "engine/services/IEngineHost.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "net/http/WebRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/KeyCode.h"
#include "settings/ISetup.h"
#include "support/BareEngineHost.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;
using testing::ElementsAreArray;

/// What happens while the words of the lamp or the stool, changed while listed, are on their way from the speech
/// service, in the order of a table. A held reply goes only when the test lets it go.
enum class Move {
    ChangeTheLamp,
    ChangeTheStool,
    ChooseTheLamp,
    ChooseTheStool,
    ChooseTheShelf,
    LetTheLampGo,
    LetTheStoolGo,
    CutTheLampOff,
    RaiseTheTablet,
    RunOn,
    /// The lamp's words change a second time; these are answered at once, after whatever was asked before them.
    ChangeTheLampAgain,
    /// The lamp's audio comes as an empty file.
    BreakTheLamp,
    LetTheBrokenLampGo,
    SwitchTheModeOffAndOn,
    /// The second change of the lamp's words is held as well, and let go after.
    HoldTheLampAgain,
    LetTheLampAgainGo,
    /// A phase of the lab is completed, and the next task's instructions begin to be spoken as a voice-over.
    StartTheNextTask,
    /// The voice-over is heard to its end.
    HearTheVoiceOverOut,
};

struct LateOrder {
    std::string Name;
    std::vector<Move> Moves;
    /// The words that the reader began to say from the first step on, in order.
    std::vector<std::string> Heard;
    Ref<Testing::BareEngineHost> _host = Make<Testing::BareEngineHost>();
};

void PrintTo(const LateOrder& order, std::ostream* stream) {
    *stream << order.Name;
}

constexpr const char* LampWords = "Lamp lit";
constexpr const char* StoolWords = "Stool moved";
constexpr const char* LampWordsAgain = "Lamp dim";
constexpr const char* NextInstructions = "Light the lamp.";

class LateSpeechTest : public Testing::AccessibleLabTest, public testing::WithParamInterface<LateOrder> {
protected:
    LateSpeechTest() {
        // A batch that holds a held text is answered once the test lets it go; every other one at once.
        Server.Respond(
            "/tts", [this](const Testing::LoopbackServer::Request& request) -> Testing::LoopbackServer::Reply {
                std::vector<std::string> urls;
                std::shared_ptr<std::atomic<bool>> gate;
                const Json body = ParseJson(request.Body);
                for (const auto& text : body["text"]) {
                    const std::string words = text.get<std::string>();
                    urls.push_back(Format(R"({{"url": "{0}?{1}"}})", Server.UrlOf("/audio.mp3"),
                                          Kit::Text::Replace(words, " ", "_")));
                    if (const auto held = Gates.find(words); held != Gates.end()) {
                        gate = held->second;
                    }
                }
                Testing::LoopbackServer::Reply reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
                if (gate) {
                    reply.IsLet = [gate] { return gate->load(); };
                }
                return reply;
            });
        // The audio of the lamp's words is cut off halfway the first time, where the test asks for it.
        Server.Respond("/audio.mp3", [this](const Testing::LoopbackServer::Request& request) {
            const bool isLamp = request.Target == "/audio.mp3?Lamp_lit";
            const bool isCut = isLamp && IsLampCut->exchange(false);
            const bool isBroken = isLamp && IsLampBroken->load();
            return Testing::LoopbackServer::Reply{.Body = isBroken ? std::string() : Testing::SpokenClip(),
                                                  .IsCutOff = isCut};
        });
        for (const char* words : {LampWords, StoolWords}) {
            Gates[words] = std::make_shared<std::atomic<bool>>(false);
        }
        Gates[LampWordsAgain] = std::make_shared<std::atomic<bool>>(true);
        // The lab's own voice speaks from the program's root, as the program's does.
        GetRegistry().RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(
            Make<Core::VoiceOvers::VoiceManagerFactory>());
        _host->Root = Kelvo::GameObject::Create("AssetRoot");
        _host->Root->KeepAcrossSceneLoads();
        Interfaces::IEngineHost::SetDefault(_host);
    }
    ~LateSpeechTest() override { Interfaces::IEngineHost::SetDefault(nullptr); }

    void StartTheLab() {
        StartLab({{"Lamp", -0.4f, 1.5f}, {"Stool", 0, 1.5f}, {"Shelf", 0.4f, 1.5f}},
                 R"(<Element Id="Lamp" GameObjectId="Lamp" Tooltip="Lamp"/>
                    <Element Id="Stool" GameObjectId="Stool" Tooltip="Stool"/>
                    <Element Id="Shelf" GameObjectId="Shelf" Tooltip="Shelf"/>)",
                 R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"/>)",
                 // The lab speaks its tasks' instructions; the first has none, and ends with a phase of the lab.
                 Format(R"(<VoiceManagerData IsEnabled="true" DefaultVoiceId="A"><Voice Id="A" Gender="Male"/>
                    </VoiceManagerData>
                    <Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
                      <Task Id="Look" Instructions=""><CompletedWhen>
                        <NotificationCondition Notification="PhaseCompleted" Parameter="looked"/></CompletedWhen></Task>
                      <Task Id="Light" Instructions="{0}" VoiceId="A"><CompletedWhen>
                        <NotificationCondition Notification="PhaseCompleted" Parameter="lit"/></CompletedWhen></Task>
                    </Tasks></Mission></Missions></Quest></Quests>)",
                        NextInstructions));
        ASSERT_EQ(ListedIds(), (std::vector<std::string>{"Lamp", "Stool", "Shelf"}));
        for (const char* words : {"Lamp", "Stool", "Shelf", "Kivtab Up"}) {
            ASSERT_TRUE(AwaitArrival(words)) << words;
        }
        for (int press = 0; press < 3 && (Selected.empty() || Selected.back() != "Shelf"); ++press) {
            Press(KeyCode::RightArrow, 0.5);
        }
        ASSERT_EQ(Selected.back(), "Shelf");
        Listen();
    }

    /// Records the words that the reader begins to say.
    void Listen() {
        Accessibility::ScreenReader::GetInstance()->AudioPlaying +=
            {Testing::Owner(), [this](Interfaces::IAudioClip& clip) {
                 const auto wrapper = Cast<Helpers::KelvoAudioClip>(&clip);
                 if (wrapper && wrapper->GetClip()) {
                     Heard.push_back(wrapper->GetClip()->GetName());
                 }
             }};
    }

    static bool HasAudio(const std::string& words) {
        const auto voice = Accessibility::ScreenReader::GetInstance()->GetVoiceManager();
        const auto clip = Cast<Helpers::KelvoAudioClip>(voice->GetPhraseAudioClip(words, ""));
        return clip && clip->GetClip();
    }

    /// Runs the lab until the words' audio has come, for as long in real time as the service takes on a busy machine.
    /// Each frame waits for the network's news first, so that the lab's clock does not run ahead of the service.
    bool AwaitArrival(const std::string& words) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!HasAudio(words) && std::chrono::steady_clock::now() < deadline) {
            Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(50));
            Step();
        }
        RunFor(0.1);
        return HasAudio(words);
    }

    /// One press of the arrow toward the element next to the chosen one.
    void Choose(const std::string& id) {
        const std::vector<std::string> listed = ListedIds();
        const auto at = [&](const std::string& each) { return std::ranges::find(listed, each) - listed.begin(); };
        const auto from = at(Selected.back());
        const auto to = at(id);
        const auto count = static_cast<std::ptrdiff_t>(listed.size());
        ASSERT_TRUE((from + 1) % count == to || (to + 1) % count == from) << Selected.back() << " to " << id;
        Press((from + 1) % count == to ? KeyCode::RightArrow : KeyCode::LeftArrow, 0.1);
        ASSERT_EQ(Selected.back(), id);
    }

    /// The words of a listed thing change, and are asked for at once; changes are asked for at most twice a second.
    void Change(const std::string& id, const std::string& more) {
        Find<ViewModels::Element>(id).SetAccessibilityTooltip(more);
        RunFor(0.6);
    }

    void Take(Move move) {
        switch (move) {
        case Move::ChangeTheLamp:
            Change("Lamp", "lit");
            break;
        case Move::ChangeTheStool:
            Change("Stool", "moved");
            break;
        case Move::ChooseTheLamp:
            Choose("Lamp");
            break;
        case Move::ChooseTheStool:
            Choose("Stool");
            break;
        case Move::ChooseTheShelf:
            Choose("Shelf");
            break;
        case Move::LetTheLampGo:
            Gates[LampWords]->store(true);
            ASSERT_TRUE(AwaitArrival(LampWords));
            if (IsCutAsked) {
                // The download that was cut off is made again.
                EXPECT_FALSE(*IsLampCut);
                EXPECT_EQ(
                    std::ranges::count_if(Server.RequestsTo("/audio.mp3"),
                                          [](const auto& request) { return request.Target == "/audio.mp3?Lamp_lit"; }),
                    2);
            }
            break;
        case Move::LetTheStoolGo:
            Gates[StoolWords]->store(true);
            ASSERT_TRUE(AwaitArrival(StoolWords));
            break;
        case Move::CutTheLampOff:
            IsLampCut->store(true);
            IsCutAsked = true;
            break;
        case Move::RaiseTheTablet:
            Press(KeyCode::Space, 0.1);
            ASSERT_TRUE(Find<ViewModels::Hand>("LeftHand").IsKivtabEnlarged());
            break;
        case Move::RunOn:
            RunFor(3);
            break;
        case Move::ChangeTheLampAgain:
            Change("Lamp", "dim");
            break;
        case Move::BreakTheLamp:
            IsLampBroken->store(true);
            break;
        case Move::LetTheBrokenLampGo: {
            Gates[LampWords]->store(true);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            const auto isAsked = [this] {
                return std::ranges::any_of(Server.RequestsTo("/audio.mp3"),
                                           [](const auto& request) { return request.Target == "/audio.mp3?Lamp_lit"; });
            };
            while (!isAsked() && std::chrono::steady_clock::now() < deadline) {
                Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(50));
                Step();
            }
            ASSERT_TRUE(isAsked());
            RunFor(1);
            EXPECT_FALSE(HasAudio(LampWords));
            break;
        }
        case Move::SwitchTheModeOffAndOn:
            GetEngine().GetSetup()->SetIsAccessibilityMode(false);
            RunFor(0.2);
            ASSERT_FALSE(Accessibility::ScreenReader::GetInstance());
            GetEngine().GetSetup()->SetIsAccessibilityMode(true);
            RunFor(0.2);
            ASSERT_TRUE(Accessibility::ScreenReader::GetInstance());
            Listen();
            break;
        case Move::HoldTheLampAgain:
            Gates[LampWordsAgain]->store(false);
            Change("Lamp", "dim");
            break;
        case Move::LetTheLampAgainGo:
            Gates[LampWordsAgain]->store(true);
            ASSERT_TRUE(AwaitArrival(LampWordsAgain));
            break;
        case Move::StartTheNextTask: {
            GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "looked");
            const auto& voices = *GetEngine().GetVoiceManager();
            ASSERT_TRUE(RunUntil([&] { return voices.GetPlayingVoice(); }, 3))
                << Kit::Text::Join(" | ", AskedTexts()) << " enabled " << voices.IsEnabled() << " last "
                << (voices.GetLastPlayedPhrase() ? voices.GetLastPlayedPhrase()->Phrase : "none") << " quest "
                << (GetEngine().GetActiveQuest() != nullptr);
            const auto phrase = voices.GetLastPlayedPhrase();
            ASSERT_TRUE(phrase);
            EXPECT_EQ(phrase->Phrase, NextInstructions);
            break;
        }
        case Move::HearTheVoiceOverOut:
            ASSERT_TRUE(RunUntil([&] { return !GetEngine().GetVoiceManager()->GetPlayingVoice(); }, 5));
            break;
        }
    }

    std::map<std::string, std::shared_ptr<std::atomic<bool>>> Gates;
    std::shared_ptr<std::atomic<bool>> IsLampCut = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> IsLampBroken = std::make_shared<std::atomic<bool>>(false);
    bool IsCutAsked = false;
    std::vector<std::string> Heard;
    Ref<Testing::BareEngineHost> _host = Make<Testing::BareEngineHost>();
};

/// The learner hears the words of what is chosen now, once they come, and never the words of an earlier choice after
/// them; a reply that comes late, never, cut off or out of the order of the choices leaves the lab running.
TEST_P(LateSpeechTest, TheWordsOfWhatIsChosenNowAreSaidWhenTheyCome) {
    ASSERT_NO_FATAL_FAILURE(StartTheLab());
    const double before = GetClock().GetMonotonicTime().GetTotalSeconds();
    for (const Move move : GetParam().Moves) {
        ASSERT_NO_FATAL_FAILURE(Take(move)) << static_cast<int>(move);
    }
    RunFor(1);
    EXPECT_THAT(Heard, ElementsAreArray(GetParam().Heard));
    // The lab went on all along: the held replies held nothing of it up.
    EXPECT_GT(GetClock().GetMonotonicTime().GetTotalSeconds() - before, 1.0);
}

std::vector<LateOrder> LateOrders() {
    using enum Move;
    return {
        // Chosen while its words are on their way, it is named once they come.
        {"Alone", {ChangeTheLamp, ChooseTheLamp, LetTheLampGo}, {LampWords}},
        // A choice made meanwhile whose words have come is said at once, and the earlier words are not said after it.
        {"ThenAChoiceWithItsWords", {ChangeTheLamp, ChooseTheLamp, ChooseTheShelf, LetTheLampGo}, {"Shelf"}},
        // Both on their way: the words of the first come while the second is chosen, and only the second is said.
        {"BothOnTheirWay",
         {ChangeTheLamp, ChangeTheStool, ChooseTheLamp, ChooseTheStool, LetTheLampGo, LetTheStoolGo},
         {StoolWords}},
        // The learner comes back to the first before either came: the first is said, the second not.
        {"BackToTheFirst",
         {ChangeTheLamp, ChangeTheStool, ChooseTheLamp, ChooseTheStool, ChooseTheLamp, LetTheLampGo, LetTheStoolGo},
         {LampWords}},
        // The words of the later choice come first, those of the earlier one after them: only the later is said.
        {"TheLaterChoiceRepliedFirst",
         {ChangeTheStool, ChangeTheLamp, ChooseTheLamp, ChooseTheStool, LetTheStoolGo, LetTheLampGo},
         {StoolWords}},
        // Something else is said before the words come: the tablet's rise, which the late words do not cut.
        {"SomethingElseSaidFirst", {ChangeTheLamp, ChooseTheLamp, RaiseTheTablet, LetTheLampGo}, {"Kivtab Up"}},
        // A reply that never comes: the lab runs on, and what has its words is said.
        {"NeverComes", {ChangeTheLamp, ChooseTheLamp, RunOn, ChooseTheShelf, RunOn}, {"Shelf"}},
        // The service goes away halfway through the audio, and the download is made again: the lamp, still chosen,
        // is named once it has come.
        {"CutOffHalfway",
         {ChangeTheLamp, CutTheLampOff, ChooseTheLamp, LetTheLampGo, ChooseTheShelf},
         {std::string(LampWords), std::string("Shelf")}},
        // Both changes on their way, the old text's words coming first: they are not said, and the words it has now
        // are, once they come.
        {"ChangedAgainTheOldRepliedFirst",
         {ChangeTheLamp, ChooseTheLamp, HoldTheLampAgain, LetTheLampGo, LetTheLampAgainGo},
         {LampWordsAgain}},
        // Said once its words came, the lamp says nothing more when it changes again while still chosen.
        {"ChangedAfterItWasSaid",
         {ChangeTheLamp, ChooseTheLamp, LetTheLampGo, ChangeTheLampAgain, LetTheLampAgainGo},
         {LampWords}},
        // The audio comes as an empty file: nothing is said for it, and the lab goes on saying what has its words.
        {"AnEmptyFile", {ChangeTheLamp, BreakTheLamp, ChooseTheLamp, LetTheBrokenLampGo, ChooseTheShelf}, {"Shelf"}},
        // The mode is switched off and on while the words are on their way: the reader that comes back has chosen
        // nothing, and says nothing of the lamp when they come.
        {"TheModeSwitchedOffAndOn", {ChangeTheLamp, ChooseTheLamp, SwitchTheModeOffAndOn, LetTheLampGo, RunOn}, {}},
        // The lab's voice-over is heard between the choice and its words, which are not said after it: the learner
        // heard the lab speak since the choice, and the reader says nothing over or after a voice-over.
        {"AVoiceOverHeardBetween",
         {ChangeTheLamp, ChooseTheLamp, StartTheNextTask, HearTheVoiceOverOut, LetTheLampGo, RunOn},
         {}},
        // Chosen again after the voice-over, the lamp is named once its words come.
        {"ChosenAgainAfterAVoiceOver",
         {ChangeTheLamp, ChooseTheLamp, StartTheNextTask, HearTheVoiceOverOut, ChooseTheShelf, ChooseTheLamp,
          LetTheLampGo},
         {std::string("Shelf"), std::string(LampWords)}},
        // The words come while the voice-over speaks: they are not said, then or after it.
        {"TheWordsComeAsAVoiceOverSpeaks",
         {ChangeTheLamp, ChooseTheLamp, StartTheNextTask, LetTheLampGo, HearTheVoiceOverOut, RunOn},
         {}},
        // A voice-over heard before the choice takes nothing from it: the lamp is named once its words come.
        {"AVoiceOverHeardBeforeTheChoice",
         {StartTheNextTask, HearTheVoiceOverOut, ChangeTheLamp, ChooseTheLamp, LetTheLampGo},
         {LampWords}},
    };
}

INSTANTIATE_TEST_SUITE_P(Orders, LateSpeechTest, testing::ValuesIn(LateOrders()),
                         [](const testing::TestParamInfo<LateOrder>& order) { return order.param.Name; });

} // namespace
