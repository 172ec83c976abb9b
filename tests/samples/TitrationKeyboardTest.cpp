#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReader.h"
#include "accessibility/ScreenReaderVoiceManager.h"
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "audio/voiceovers/SpokenClip.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/PouringManager.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "net/http/WebRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "save/SaveWriter.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "support/ArrowFromThePlace.h"
#include "support/FailedActions.h"
#include "support/InTheView.h"
#include "support/KeyboardChoice.h"
#include "support/KeyboardMoves.h"
#include "support/LogCapture.h"
#include "support/SampleLabRun.h"
#include "support/SceneTest.h"
#include "support/SpeechService.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "views/scene/base/ViewableView.h"

#include <array>
#include <functional>
#include <set>
#include <unordered_set>

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Accessibility::ScreenReaderVoiceManager;
using Kelvo::KeyCode;
using Testing::AcrossTheView;
using testing::ElementsAre;
using Testing::InTheView;
using testing::IsEmpty;

/// The sample lab with the screen reader and keyboard navigation on, played by keys alone, headless: ray casts,
/// bounds and the length of each spoken clip are real. A speech service on this machine answers every text with the
/// same real clip, named by the reader after the text it speaks.
class TitrationKeyboardTest : public Testing::SceneTest {
protected:
    void SetUp() override {
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        LabFolder = Testing::CopySampleLab();
        StartOnLoad(false);
        Kelvo::Application::SetHeadless(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static KeyboardNavigationController& Navigation() { return *KeyboardNavigationController::GetInstance(); }

    /// Has the lab start by keys as it is next loaded: from its start, or from its save with `isResumed`.
    void StartOnLoad(bool isResumed) const {
        Program::ProgramOptions options;
        options.SimulationFolder = LabFolder.string();
        options.DataDirectory = (Testing::TempFolder() / "titration-keyboard").string();
        options.IsAccessibility = true;
        options.IsResume = isResumed;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
    }

    /// Starts the lab by keys where a learner who had played as far as the mission whose first task that is comes
    /// back to it: resumed from the checkpoint that the program left as it played the walkthrough there. An empty
    /// task starts the lab from its start.
    void StartLabAt(const std::string& task) {
        if (!task.empty()) {
            ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(LabFolder, task));
            StartOnLoad(true);
        }
        ASSERT_NO_FATAL_FAILURE(StartLab());
    }

    void StartLab() {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        ASSERT_NE(KeyboardNavigationController::GetInstance(), nullptr);
        Navigation().SubscribeToSelected(
            {Testing::Owner(), [this](ViewModels::Viewable& viewable) {
                 Selected.push_back(viewable.GetId());
                 Place.NoteChosen(viewable);
                 Testing::NoteWhereReturnDoesNothing(viewable, OpenTask(), DoingNothing);
                 const auto phrase =
                     ScreenReaderVoiceManager::PreProcessPhrase(ScreenReaderVoiceManager::ExtractText(viewable));
                 ToBeSpoken.push_back(phrase.value_or(""));
                 // Words that changed in the key's own frame (a salt dissolving
                 // reorders what a vessel holds) could not be asked for ahead: the
                 // words the thing had as the key came down were.
                 const auto before = WordsBeforeThePress.find(viewable.GetId());
                 const bool hasChanged = before != WordsBeforeThePress.end() && before->second != phrase.value_or("");
                 ChangedInTheKeysFrame.push_back(hasChanged);
                 IsKnown.push_back(AskedBeforeThePress.contains(phrase.value_or("")) ||
                                   (hasChanged && AskedBeforeThePress.contains(before->second)));
                 // A press is said as what was pressed was named.
                 WordsOfAPress =
                     ScreenReaderVoiceManager::PreProcessPhrase(ScreenReaderVoiceManager::ExtractClickText(viewable))
                         .value_or("");
             }});
        Navigation().SubscribeToClicked(
            {Testing::Owner(), [this](ViewModels::Viewable& viewable) {
                 const bool isTheChoice = !Selected.empty() && Selected.back() == viewable.GetId();
                 Clicked.push_back(viewable.GetId());
                 ToBeSaidPressed.push_back(isTheChoice ? WordsOfAPress
                                                       : ScreenReaderVoiceManager::PreProcessPhrase(
                                                             ScreenReaderVoiceManager::ExtractClickText(viewable))
                                                             .value_or(""));
             }});
        Run(3);
    }

    /// Runs the lab, noting each clip that the screen reader's source starts to play, and each quarter second what
    /// the cue in the card's place says.
    void Run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= CueLook) {
            Speech.Run(std::min(left, CueLook));
            NoteTheCue();
        }
    }

    /// What the learner can see change on the benches, as the cue to watch asks.
    struct Watched {
        double DissolvedSalt = 0;
        float FlaskGreen = 1;
        double PlottedBase = 0;
    };
    static Watched WhatCanBeWatched() {
        const auto flask = Cast<ViewModels::Substances::Mixture>(GetEngine().GetLookup()->Find("FlaskLiquid"));
        return {.DissolvedSalt = FieldValue("DissolvedSalt"),
                .FlaskGreen = flask ? flask->GetColor().G : 1,
                .PlottedBase = FieldValue("PlottedBase")};
    }
    static double FieldValue(const std::string& id) {
        const Ptr<Object> field = GetEngine().GetLookup()->Find(id);
        return field ? GetEngine()
                           .GetMarkupExtensionFactory()
                           ->CreateBindingFromPath(field, "Value")
                           ->GetValue()
                           .As<double>()
                     : 0;
    }
    /// While the cue shows, its words are noted with what the benches show; once it is gone, it must have named
    /// something that changed meanwhile, and must not have asked the learner to watch where nothing did.
    void NoteTheCue() {
        const auto cue = Cast<ViewModels::GUI::GUILabel>(GetEngine().GetLookup()->Find("OutcomeCue"));
        if (cue && cue->IsVisibleInHierarchy()) {
            CueWords.insert(cue->GetText());
            return;
        }
        if (!CueWords.empty()) {
            JudgeTheCue(WhatCanBeWatched());
            CueWords.clear();
        }
        BeforeTheCue = WhatCanBeWatched();
    }
    void JudgeTheCue(const Watched& after) {
        const std::vector<std::pair<bool, std::string>> changes{
            {after.DissolvedSalt - BeforeTheCue.DissolvedSalt > 0.05, "salt"},
            {BeforeTheCue.FlaskGreen - after.FlaskGreen > 0.2f, "pink"},
            {after.PlottedBase > BeforeTheCue.PlottedBase, "curve"}};
        std::vector<std::string> changed;
        for (const auto& [hasChanged, word] : changes) {
            if (hasChanged) {
                changed.push_back(word);
            }
        }
        for (const std::string& words : CueWords) {
            const bool namesAChange = std::ranges::any_of(
                changed, [&](const std::string& word) { return Text::Contains(Text::ToLower(words), word); });
            if (changed.empty() ? Text::Contains(words, "Watch") : !namesAChange) {
                MisleadingCues.push_back(Format("\"{0}\" while {1} changed at {2}", words,
                                                changed.empty() ? std::string("nothing") : Text::Join(" and ", changed),
                                                OpenTask()));
            }
        }
        ++CuesJudged;
    }

    /// A key pressed for one frame; the lab runs on until what it selected has been spoken and the camera stands.
    /// A learner who does not wait for the voice presses at once, and the service's replies are held through the
    /// key's frame, so that what it selects comes before the words that are on their way.
    void Press(KeyCode key) {
        if (IsImpatient) {
            Speech.Hold();
        } else {
            Speech.AwaitFetches();
        }
        NoteWhatIsRead();
        if (const std::string card = ShownCard(); !card.empty() && std::ranges::count(CardsPressedUnder, card) == 0) {
            CardsPressedUnder.push_back(card);
        }
        const size_t selections = Selected.size();
        const size_t clicks = Clicked.size();
        const size_t spoken = Speech.GetSpoken().size();
        const std::vector<std::string> asked = Testing::SpeechService::AskedByTheReader();
        AskedBeforeThePress = {asked.begin(), asked.end()};
        WordsBeforeThePress.clear();
        for (const auto& listed : Navigation().GetNavigatableElements()) {
            if (listed) {
                WordsBeforeThePress[listed->GetId()] =
                    ScreenReaderVoiceManager::PreProcessPhrase(ScreenReaderVoiceManager::ExtractText(*listed))
                        .value_or("");
            }
        }
        const bool isArrow = key == KeyCode::LeftArrow || key == KeyCode::RightArrow;
        if (isArrow && !Navigation().IsCameraAnimating() && !LeftHand().IsKivtabEnlarged()) {
            NoteTheOrderAcrossTheView();
        }
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Speech.Listen();
        Speech.LetGo();
        Kelvo::InputFeed::SetKey(key, false);
        Run(0.1);
        if (Selected.size() > selections) {
            const std::string phrase = ToBeSpoken.back();
            if (ChangedInTheKeysFrame.back()) {
                // The reader asks for changed words at its own pace; what it has asked for is then waited for.
                RunUntil(
                    [&] {
                        const std::vector<std::string> asked = Testing::SpeechService::AskedByTheReader();
                        return std::ranges::find(asked, phrase) != asked.end();
                    },
                    3);
            }
            const bool isSpoken = Speech.AwaitSpoken(phrase, spoken);
            if (!IsKnown.back()) {
                NewWords.push_back(phrase);
            } else if (!isSpoken) {
                Unspoken.push_back(Selected.back() + ": " + phrase);
            }
        }
        if (Clicked.size() > clicks && !Speech.AwaitSpoken(ToBeSaidPressed.back(), spoken)) {
            UnsaidPresses.push_back(Clicked.back() + ": " + ToBeSaidPressed.back());
        }
        RunUntil([] { return !KeyboardNavigationController::GetInstance()->IsCameraAnimating(); }, 3);
        Run(0.2);
        if (isArrow && Selected.size() > selections) {
            const auto element = Cast<ViewModels::Element>(GetEngine().GetLookup()->Find(Selected.back()));
            if (element && !IsAtTheFocusedElement(*element)) {
                ElsewhereInTheRoom.push_back(Selected.back());
            }
            // The view turns to what is chosen no further than it must: what the arrows walk at the bench stays in
            // view with it.
            for (const auto& listed : Navigation().GetNavigatableElements()) {
                if (listed && !IsInView(*listed)) {
                    OutOfView.push_back(WhereInTheView(*listed) + " once " + Selected.back() + " was chosen");
                }
            }
            const auto placeholder = Cast<ViewModels::Placeholder>(element);
            if (placeholder && placeholder->GetTooltip().empty()) {
                Unlabelled.push_back(Selected.back());
            }
            // What is said of a vessel names it before what it holds, and "Contains:" is followed by what it holds;
            // its label, which the player heads with a bare "Contains:" unless the lab names the vessel there, names
            // it too.
            if (const auto vessel = Cast<ViewModels::Container>(element)) {
                const std::string contains = Helpers::Extensions::StringExtensions::Localize("Contains:");
                const std::string& spoken = ToBeSpoken.back();
                if (spoken.starts_with(contains) || Text::TrimView(spoken).ends_with(contains)) {
                    Nameless.push_back(Selected.back() + " said as: " + spoken);
                }
                if (vessel->IsTooltipShown() && vessel->GetTooltip().starts_with("[66ffff]" + contains)) {
                    Nameless.push_back(Selected.back() + " labelled: " + vessel->GetTooltip());
                }
            }
        }
        NoteWhatIsRead();
    }

    /// Whether the element is part of the bench the learner stands at, or anything at all while none is.
    /// What a hand holds is with the learner at every bench.
    static bool IsHeld(const ViewModels::Element& element) {
        return Is<ViewModels::Hand>(element.GetParentElement().Get());
    }
    static bool IsAtTheFocusedElement(const ViewModels::Element& element) {
        const auto focused = Cast<ViewModels::Element>(GetEngine().GetFocusManager()->GetFocusedObject());
        if (!focused || Is<ViewModels::Scene>(*focused) || IsHeld(element)) {
            return true;
        }
        for (Ptr<const ViewModels::Element> step = &element; step; step = step->GetParentElement()) {
            if (step == focused) {
                return true;
            }
        }
        return false;
    }

    /// The task card and the message on the tablet, as the learner reads them.
    void NoteWhatIsRead() {
        for (const std::string& text :
             {Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay"),
              Find<ViewModels::GUI::GUIDialogue>("Dialogue").GetSentence()}) {
            if (!text.empty() && std::ranges::count(WhatIsRead, text) == 0) {
                WhatIsRead.push_back(text);
            }
        }
    }
    template <class T>
    static T& Find(const std::string& id) {
        return CastOrThrow<T>(GetEngine().GetLookup()->Find(id));
    }

    /// Steps with the arrow key through the lab room until the element or button is selected, and clicks it.
    /// Where nothing is chosen yet, the first arrow is `FirstArrow`: what it chooses is noted where it is not the
    /// thing.
    void SelectAndClick(const std::string& id, KeyCode key = KeyCode::RightArrow) {
        const size_t clicks = Clicked.size();
        Arrows = 0;
        if (!IsAnythingChosen()) {
            const std::string task = OpenTask();
            const size_t selections = Selected.size();
            const bool hasAPlace = Place.IsKnown();
            const Testing::ArrowFromThePlace place = Place;
            Press(FirstArrow);
            ++Arrows;
            if (hasAPlace) {
                ++ArrowsFromThePlace;
                if (const auto fault = place.JudgeFirst(FirstArrow, selections, Selected)) {
                    FromThePlace.push_back(Format("at {0} {1}", task, *fault));
                }
            } else if (++FirstArrows; Selected.size() == selections || Selected.back() != id) {
                FirstChoices.push_back(Format("at {0} the first {1} chose {2}, not {3}", task,
                                              FirstArrow == KeyCode::LeftArrow ? "Left" : "Right",
                                              Selected.size() == selections ? "nothing" : Selected.back(), id));
            }
        }
        for (int step = 0; step < 16 && (Selected.empty() || Selected.back() != id); ++step) {
            Press(key);
            ++Arrows;
        }
        ASSERT_EQ(Selected.back(), id) << "Listed: " << Listed();
        Press(KeyCode::Return);
        ASSERT_EQ(Clicked.size(), clicks + 1);
        ASSERT_EQ(Clicked.back(), id);
        Run(1);
    }

    /// The same on the raised tablet, with Tab.
    void TabAndClick(const std::string& id) {
        const size_t clicks = Clicked.size();
        for (int step = 0; step < 12; ++step) {
            Press(KeyCode::Tab);
            if (Selected.back() == id) {
                break;
            }
        }
        ASSERT_EQ(Selected.back(), id) << "Listed on the tablet: " << ListedOnTheTablet();
        Press(KeyCode::Return);
        ASSERT_EQ(Clicked.size(), clicks + 1);
        ASSERT_EQ(Clicked.back(), id);
        Run(1);
    }

    /// The buttons drawn lit now, by the names of their objects, each once: a button lights its frame and its words.
    static std::vector<std::string> LitButtons() {
        std::vector<std::string> lit;
        for (const Ptr<Kelvo::UIButton>& button : Kelvo::FindObjectsOfType<Kelvo::UIButton>()) {
            if (button->GetGameObject().IsActiveInHierarchy() && button->GetState() == Kelvo::ButtonState::Hover &&
                std::ranges::count(lit, button->GetGameObject().GetName()) == 0) {
                lit.push_back(button->GetGameObject().GetName());
            }
        }
        return lit;
    }
    /// Rests the pointer on the option of the question that has that text, as a learner's idle mouse may lie, and
    /// tells whether the option lights up under it.
    static bool RestThePointerOn(const std::string& option) {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (label->GetGameObject().IsActiveInHierarchy() && label->GetText().ends_with(" " + option)) {
                const Ptr<Kelvo::UICamera> events =
                    Kelvo::UICamera::FindCameraForLayer(label->GetGameObject().GetLayer());
                const Kelvo::Camera& camera = *events->GetGameObject().GetComponent<Kelvo::Camera>();
                const Kelvo::Vector3 point = camera.WorldToScreenPoint(label->GetTransform().GetPosition());
                const size_t before = LitButtons().size();
                // It comes there by a move of the learner's: a pointer only found there would not be one.
                Kelvo::InputFeed::MoveMouse({point.x + 4, point.y});
                RunFrames(1);
                Kelvo::InputFeed::MoveMouse({point.x, point.y});
                RunFrames(3);
                return LitButtons().size() > before;
            }
        }
        return false;
    }

    /// What the learner is told at this moment: the labels drawn on the tablet, and the card while a task is open.
    static std::vector<std::string> Told() {
        std::vector<std::string> told;
        const auto tablet = Cast<Views::ViewableView>(Find<ViewModels::Viewable>("Tablet").GetView());
        if (tablet && tablet->GetGameObject()) {
            for (const Ptr<Kelvo::UILabel>& label :
                 tablet->GetGameObject()->GetComponentsInChildren<Kelvo::UILabel>()) {
                if (label->GetGameObject().IsActiveInHierarchy() && label->IsEnabled() && !label->GetText().empty()) {
                    told.push_back(label->GetText());
                }
            }
        }
        if (ReadValue("ActiveQuest.Missions.HasAvailableItems").As<bool>()) {
            told.push_back(Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay"));
        }
        return told;
    }
    /// Where the next press is on the raised tablet, whose Tab reaches its Lab and Theory tabs first, the learner is
    /// told which keys to press, and for what.
    static void ExpectToBeToldToPressTabAndReturnFor(const std::string& what) {
        EXPECT_THAT(Told(), testing::Contains(testing::AllOf(testing::HasSubstr("Tab"), testing::HasSubstr("Return"),
                                                             testing::HasSubstr(what))))
            << "at " << OpenTask();
    }

    /// Answers the question on the tablet with the option of that text, and goes on. With `pointerOn`, the pointer
    /// rests on another option the while: only what the keys chose is lit.
    void Answer(const std::string& option, const std::string& pointerOn = {}) {
        const std::string task = OpenTask();
        if (!LeftHand().IsKivtabEnlarged()) {
            Press(KeyCode::Space);
        }
        Run(3);
        if (IsInEnglish) {
            ExpectToBeToldToPressTabAndReturnFor("answer");
        }
        if (!pointerOn.empty()) {
            EXPECT_TRUE(RestThePointerOn(pointerOn)) << "no option lit under the pointer";
        }
        VisitEveryStop(KeyCode::Tab);
        for (int step = 0; step < 12; ++step) {
            Press(KeyCode::Tab);
            const auto current = Navigation().GetCurrentKivtabButton();
            if (current && current->GetName().ends_with(" " + option)) {
                break;
            }
        }
        ASSERT_THAT(Navigation().GetCurrentKivtabButton()->GetName(), testing::EndsWith(" " + option));
        if (!pointerOn.empty()) {
            const auto view = Cast<Views::ViewableView>(Navigation().GetCurrentKivtabButton()->GetView());
            EXPECT_THAT(LitButtons(), ElementsAre(view->GetGameObject()->GetName())) << "chosen: " << option;
        }
        Press(KeyCode::Return);
        Run(2);
        // The reply shows, with Continue under it.
        if (IsInEnglish) {
            ExpectToBeToldToPressTabAndReturnFor("Continue");
        }
        if (IsVisitingEveryStop) {
            VisitEveryStop(KeyCode::Tab);
            TabAndClick("NextButton");
        } else {
            // The first Tab after the answer chooses Continue, as the card says, and Return presses it.
            const size_t clicks = Clicked.size();
            Press(KeyCode::Tab);
            ASSERT_EQ(Selected.back(), "NextButton") << "the first Tab after answering " << option;
            Press(KeyCode::Return);
            ASSERT_EQ(Clicked.size(), clicks + 1);
            ASSERT_EQ(Clicked.back(), "NextButton");
            Run(1);
        }
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 10)) << OpenTask();
    }

    /// With `IsVisitingEveryStop`, presses the key until what it chooses comes round to the first thing it chose again:
    /// every stop that the key reaches at this step is chosen once, and what it is to be read out by noted.
    void VisitEveryStop(KeyCode key) {
        if (!IsVisitingEveryStop) {
            return;
        }
        const size_t before = Selected.size();
        // Answers share one id; each says another thing.
        const auto stop = [&](size_t index) { return Selected[index] + "/" + ToBeSpoken[index]; };
        for (int press = 0; press < 40; ++press) {
            Press(key);
            if (Selected.size() > before + 1 && stop(Selected.size() - 1) == stop(before)) {
                ++StepsVisited;
                return;
            }
        }
        ADD_FAILURE() << "the key never came round at " << OpenTask() << ": "
                      << testing::PrintToString(std::vector(Selected.begin() + before, Selected.end()));
    }

    /// Selects and clicks until the open task is another one, noting each moment of the wait at which the learner is
    /// told nothing.
    void Do(const std::string& id) {
        const std::string task = OpenTask();
        VisitEveryStop(RoundArrow);
        if (QuickArrows > 0) {
            // The learner reads the tablet and puts it away, and then presses the arrows quickly.
            if (const auto fault = Testing::ReadTheTabletAndPutItAway()) {
                LostChoices.push_back(Format("at {0}: {1}", OpenTask(), *fault));
            }
            PressQuickly(KeyCode::RightArrow, QuickArrows);
        }
        SelectAndClick(id);
        ExpectTheChoiceToStay(id, "a second after its Return");
        for (double waited = 0; waited < 20 && OpenTask() == task; waited += 0.25) {
            if (!IsToldSomething()) {
                Untold.push_back(Format("{0} s after {1} was pressed at {2}", waited, id, task));
            }
            Run(0.25);
        }
        EXPECT_NE(OpenTask(), task) << id;
        ExpectTheChoiceToStay(id, "once the next step began");
    }
    /// Once the hands and the view rest after a Return, what it pressed is still chosen and lit, for the next Return,
    /// wherever it can still be chosen: listed, shown and at its place, not taken into a hand, nor the bench walked to.
    void ExpectTheChoiceToStay(const std::string& id, const std::string& when) {
        RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating() && !Navigation().IsCameraAnimating(); }, 5);
        const auto& element = Find<ViewModels::Element>(id);
        const bool isListed = std::ranges::any_of(Navigation().GetNavigatableElements(),
                                                  [&](const auto& listed) { return listed.Get() == &element; });
        if (!isListed || !element.IsVisibleInHierarchy() || IsHeld(element) || element.IsFocused() ||
            LeftHand().IsKivtabEnlarged() || ReadValue("MessageDialog.IsVisible").As<bool>()) {
            return;
        }
        if (Selected.back() != id || !IsLit(id)) {
            LostChoices.push_back(Format("{0} {1} at {2}: {3}", id, when, OpenTask(),
                                         Selected.back() != id ? "chosen " + Selected.back() : std::string("dark")));
        }
    }
    void PressQuickly(KeyCode key, int times) {
        for (const std::string& fault : Testing::PressArrowQuickly(key, times)) {
            LostArrows.push_back(Format("at {0}: {1}", OpenTask(), fault));
        }
    }
    /// The card as it is drawn, or nothing while it is hidden.
    static std::string ShownCard() {
        const auto& label = Find<ViewModels::GUI::GUILabel>("Instructions");
        return label.IsVisibleInHierarchy() ? label.GetText() : std::string();
    }
    /// Whether the learner sees what to do or what goes on: the card, the cue to watch in its place, a hand at work,
    /// the raised tablet or a notice, or the lab's end.
    static bool IsToldSomething() {
        const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
        const auto cue = Cast<ViewModels::GUI::GUILabel>(GetEngine().GetLookup()->Find("OutcomeCue"));
        return !ShownCard().empty() || (cue && cue->IsVisibleInHierarchy()) || (player && player->IsHandsAnimating()) ||
               GetEngine().GetPouringManager()->IsPouringModeActive() || LeftHand().IsKivtabEnlarged() ||
               ReadValue("MessageDialog.IsVisible").As<bool>() ||
               !ReadValue("ActiveQuest.Missions.HasAvailableItems").As<bool>();
    }

    /// Each thing of the titration bench by the arrows and Return, as the cards ask, from coming to it to the tap.
    void DoTheTitrationBench() {
        for (const char* id : {"TitrationBench", "Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask",
                               "IndicatorSpot", "Beaker", "Flask", "BeakerSpot", "Flask", "TileSpot"}) {
            Do(id);
            ASSERT_FALSE(HasFailure());
        }
    }
    /// The same at the solutions bench, from the salt to the oil; `afterEach` is told of each thing done.
    void DoTheSolutionsBench(const std::function<void(const std::string&)>& afterEach = {}) {
        for (const char* id : {"SaltJar", "Brine", "Brine", "SaltSpot", "OilBottle", "Brine", "OilSpot"}) {
            Do(id);
            ASSERT_FALSE(HasFailure());
            if (afterEach) {
                afterEach(id);
            }
        }
    }
    /// Raises the lowered tablet by Space, opens its theory tab by Tab and Return, and puts it away again.
    void ReadTheTheoryByKeys() {
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        Run(3);
        TabAndClick("TheoryTab");
        Run(2);
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
        Run(2);
    }
    /// Starts the lab and goes by keys as far as a learner who knows them goes before the first bench: through the
    /// greeting's two pages by Tab and Return, and to the theory and back.
    void StartAndReadTheTheoryByKeys() {
        StartLab();
        for (int tab = 0; tab < 3; ++tab) {
            Press(KeyCode::Tab);
        }
        Press(KeyCode::Return);
        Run(1);
        TabAndClick("NextButton");
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
        ASSERT_NO_FATAL_FAILURE(ReadTheTheoryByKeys());
    }
    /// Presses Tab until the button of that name is chosen, at most `most` times.
    void TabUntilChosen(const std::string& id, int most) {
        for (int step = 0; step < most && (Selected.empty() || Selected.back() != id); ++step) {
            Press(KeyCode::Tab);
        }
        ASSERT_FALSE(Selected.empty());
        ASSERT_EQ(Selected.back(), id);
    }
    /// Tab to the film's Skip and Return, until the question after it is open.
    void SkipTheFilm() {
        VisitEveryStop(KeyCode::Tab);
        ASSERT_NO_FATAL_FAILURE(TabUntilChosen("SkipButton", 4));
        Press(KeyCode::Return);
        // By quarter seconds, so that the cue that the film's end brings is read.
        for (double waited = 0; waited < 10 && OpenTask() != "AnswerReaction"; waited += CueLook) {
            Run(CueLook);
        }
        ASSERT_EQ(OpenTask(), "AnswerReaction");
    }

    static std::string Listed() {
        std::string ids;
        for (const auto& element : Navigation().GetNavigatableElements()) {
            ids += (element ? element->GetId() : "(gone)") + " ";
        }
        ids += "| buttons: ";
        for (const auto& button : Navigation().GetNavigatableGUIButtons()) {
            ids += (button ? button->GetId() : "(gone)") + " ";
        }
        return ids;
    }
    static std::string ListedOnTheTablet() {
        std::string ids;
        for (const auto& button : Navigation().GetNavigatableKivtabButtons()) {
            ids += (button ? button->GetId() : "(gone)") + " ";
        }
        return ids;
    }

    static ViewModels::Hand& LeftHand() {
        return CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
    }
    static std::string Read(const std::string& path) {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(&GetEngine(), path)
            ->GetValue()
            .As<std::string>();
    }
    static Value ReadValue(const std::string& path) {
        return GetEngine().GetMarkupExtensionFactory()->CreateBindingFromPath(&GetEngine(), path)->GetValue();
    }
    /// Whether the middle of the element lies in the view.
    static bool IsInView(const ViewModels::Element& element) {
        const std::optional<Kelvo::Vector3> point = InTheView(element);
        return point && point->z > 0 && point->x >= 0 && point->x <= 1 && point->y >= 0 && point->y <= 1;
    }
    static std::string WhereInTheView(const ViewModels::Element& element) {
        const std::optional<Kelvo::Vector3> point = InTheView(element);
        return element.GetId() + (point ? Format(" at ({0}, {1}, {2})", point->x, point->y, point->z) : " unseen");
    }
    /// The arrows walk the listed things as the learner sees them when pressing: left to right across the screen, and
    /// then what the hands hold, which turns with the view.
    void NoteTheOrderAcrossTheView() {
        std::vector<std::pair<std::string, float>> shown;
        bool isAtTheHands = false;
        for (const auto& element : Navigation().GetNavigatableElements()) {
            if (element && IsHeld(*element) != isAtTheHands) {
                if (isAtTheHands) {
                    OutOfOrder.push_back(element->GetId() + " after what the hands hold");
                }
                isAtTheHands = true;
            }
            if (const std::optional<float> across = element && !isAtTheHands ? AcrossTheView(*element) : std::nullopt) {
                shown.emplace_back(element->GetId(), *across);
            }
        }
        for (size_t i = 1; i < shown.size(); ++i) {
            if (shown[i].second < shown[i - 1].second - 0.03f) {
                OutOfOrder.push_back(Format("{0} at {1} after {2} at {3}", shown[i].first, shown[i].second,
                                            shown[i - 1].first, shown[i - 1].second));
            }
        }
    }

    /// The words that the element's screens show.
    static std::vector<std::string> ShownOn(const std::string& id) {
        std::vector<std::string> shown;
        const auto view = Cast<Views::ViewableView>(Find<ViewModels::Element>(id).GetView());
        if (const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr) {
            for (const Ptr<Kelvo::UILabel>& label : object->GetComponentsInChildren<Kelvo::UILabel>()) {
                shown.push_back(label->GetText());
            }
        }
        return shown;
    }

    /// Whether a click on the thing can ever do anything: a vessel, a place, a thing in a place that a hand can take, a
    /// bench to walk to, or a thing that answers its click.
    static bool CanAClickActOn(const ViewModels::Element& element) {
        if (Is<ViewModels::Container>(element) || Is<ViewModels::Placeholder>(element) ||
            Is<ViewModels::Placeholder>(element.GetParentElement().Get()) || element.IsFocusable()) {
            return true;
        }
        const auto triggers = element.GetTriggers();
        return triggers && std::ranges::any_of(*triggers, [](const auto& trigger) {
                   const auto onEvent = Cast<ViewModels::Triggers::EventTrigger>(trigger);
                   return onEvent && onEvent->GetEvent() == Model::Enums::Event::Click;
               });
    }
    /// Whether the keys have a thing of the room chosen, lit with its label up.
    static bool IsAnythingChosen() {
        return std::ranges::any_of(Navigation().GetNavigatableElements(), [](const auto& element) {
            return element && element->IsTooltipShown() && !element->IsFocused();
        });
    }
    /// Whether the element shows as chosen: its label is up, as when a pointer rests on it.
    static bool IsLit(const std::string& id) { return Find<ViewModels::Element>(id).IsTooltipShown(); }
    static std::string OpenTask() { return Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id"); }

    std::filesystem::path LabFolder;
    /// Whether the lab is played in English, whose cards the test reads.
    bool IsInEnglish = true;
    /// Whether each step has every stop chosen in turn before the one that the card names, and at how many steps the
    /// key came round.
    bool IsVisitingEveryStop = false;
    /// The arrow that goes round the room's things at each step where every stop is visited.
    KeyCode RoundArrow = KeyCode::RightArrow;
    /// What the keys chose in the room that Return would do nothing on, at which step, and why.
    std::vector<std::string> DoingNothing;
    int StepsVisited = 0;
    Testing::SpeechService Speech;
    bool IsImpatient = false;
    static constexpr double CueLook = 0.25;
    /// The words of the cue to watch while it shows, what could be seen before it came, the cues that named nothing
    /// that changed meanwhile or asked to watch where nothing did, and how many cues came and went.
    std::set<std::string> CueWords;
    Watched BeforeTheCue;
    std::vector<std::string> MisleadingCues;
    int CuesJudged = 0;
    /// The arrow keys that the last selection and click took.
    int Arrows = 0;
    /// The first arrow pressed where nothing is chosen and the learner has no place at the bench yet, and each time
    /// that it chose another thing than the card names.
    KeyCode FirstArrow = KeyCode::RightArrow;
    int FirstArrows = 0;
    std::vector<std::string> FirstChoices;
    /// Where the learner stands at the bench, and how the first arrow from there went where nothing was chosen.
    Testing::ArrowFromThePlace Place;
    int ArrowsFromThePlace = 0;
    std::vector<std::string> FromThePlace;
    std::vector<std::string> Selected;
    std::vector<std::string> ToBeSpoken;
    std::vector<std::string> Clicked;
    /// Whether the screen reader had asked for the words of each selection before the key that made it.
    std::vector<bool> IsKnown;
    std::unordered_set<std::string> AskedBeforeThePress;
    /// The words of each listed thing as the key came down, and whether each selection's words changed in its frame.
    std::unordered_map<std::string, std::string> WordsBeforeThePress;
    std::vector<bool> ChangedInTheKeysFrame;
    /// What the arrows selected away from the bench in front of the learner, across the room.
    std::vector<std::string> ElsewhereInTheRoom;
    /// Things listed out of their order across the view, and things chosen whose turn left them or the bench out of
    /// view.
    std::vector<std::string> OutOfOrder;
    std::vector<std::string> OutOfView;
    /// Outlines selected whose label says nothing.
    std::vector<std::string> Unlabelled;
    /// Vessels selected whose spoken words leave out their name, or tell that they hold and not what.
    std::vector<std::string> Nameless;
    std::vector<std::string> WhatIsRead;
    /// The cards under which the learner pressed a key, and the moments at which nothing told the learner anything.
    std::vector<std::string> CardsPressedUnder;
    std::vector<std::string> Untold;
    /// What Return pressed that could still be chosen but was no longer chosen and lit for the next Return.
    std::vector<std::string> LostChoices;
    /// With a number, each step begins with as many quick presses of Right; what they chose that was not one place on
    /// from the press before.
    int QuickArrows = 0;
    std::vector<std::string> LostArrows;
    /// Selections that were not spoken although their words had been asked for before; and those whose words had not.
    std::vector<std::string> Unspoken;
    std::vector<std::string> NewWords;
    /// What pressing the last choice says, as it was named; what each press is to say, and the presses not said.
    std::string WordsOfAPress;
    std::vector<std::string> ToBeSaidPressed;
    std::vector<std::string> UnsaidPresses;
    const Testing::FailedActions Failed;
    const Testing::LogCapture Log;
};

/// The words that the lab's translations into the language have only in English: the words of what they translate,
/// without those of the translations.
std::set<std::string> WordsOnlyInEnglish(const std::filesystem::path& lab, const std::string& language) {
    static const Kit::Regex word{R"(\p{L}+)"};
    std::set<std::string> english;
    std::set<std::string> translated;
    for (const auto& entry : std::filesystem::directory_iterator(lab / "Localizations")) {
        if (!entry.path().stem().string().ends_with("_" + language)) {
            continue;
        }
        for (const std::string& line : Text::Split(File::ReadAllText(entry.path().string()), '\n')) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            for (const Kit::RegexMatch& match : word.Matches(std::string_view(line).substr(0, equals))) {
                english.insert(match.Value);
            }
            for (const Kit::RegexMatch& match : word.Matches(std::string_view(line).substr(equals + 1))) {
                translated.insert(match.Value);
            }
        }
    }
    // A letter alone is a bullet, as "a)", or a unit, as "M", in either language.
    std::erase_if(english, [&](const std::string& found) { return translated.contains(found) || found.size() == 1; });
    return english;
}

/// The lab played by keys alone from its greeting to Leave the lab, in shares that are tests of their own, so that each
/// stays short however busy the machine: the first plays the titration to its question, and the second starts where a
/// learner who left as the second bench's mission opened comes back to the lab, at its checkpoint, and plays on to the
/// end. A share starts at a mission's checkpoint, whose steps all start again after it, with what they put on the list
/// that the keys walk and took off it.
struct WalkShare {
    const char* Name;
    /// The first task of the mission at whose checkpoint the share starts, or nothing for the lab's start.
    const char* Mission;
    /// The keys choose more things than this on the way, each of which is to be spoken.
    size_t FewestChoices;
};
constexpr std::array<WalkShare, 2> WalkShares{{{"FromTheStart", "", 40}, {"FromTheSecondBench", "GoToSolutions", 24}}};

class TitrationKeyboardWalkTest : public TitrationKeyboardTest, public testing::WithParamInterface<size_t> {
protected:
    enum Share : size_t { FromTheStart, FromTheSecondBench };

    /// A parameter beyond the shares plays them again in turn, for another way of walking them.
    size_t ShareIndex() const { return GetParam() % WalkShares.size(); }
    bool IsShare(Share share) const { return ShareIndex() == share; }
    /// Starts the share, and runs the lab until the first thing that it asks of the learner at the share's bench.
    /// Plays the share by keys to its end, checking what each key chose and said on the way.
    void FinishTheLabByKeys();
    void StartTheShare() {
        ASSERT_NO_FATAL_FAILURE(StartLabAt(WalkShares[ShareIndex()].Mission));
        if (IsShare(FromTheSecondBench)) {
            ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeSalt"; }, 20)) << OpenTask();
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Shares, TitrationKeyboardWalkTest, testing::Range<size_t>(0, WalkShares.size()),
                         [](const testing::TestParamInfo<size_t>& share) { return WalkShares[share.param].Name; });

TEST_P(TitrationKeyboardWalkTest, TheLabIsFinishedByKeysAloneAndEachSelectionIsSpoken) {
    FinishTheLabByKeys();
}

/// The same walk by a learner who presses each key without waiting for the voice: the words of what the keys choose
/// are often still on their way, the service's replies held through the key's frame, and are said when they come.
using TitrationImpatientWalkTest = TitrationKeyboardWalkTest;

INSTANTIATE_TEST_SUITE_P(Shares, TitrationImpatientWalkTest, testing::Range<size_t>(0, WalkShares.size()),
                         [](const testing::TestParamInfo<size_t>& share) { return WalkShares[share.param].Name; });

TEST_P(TitrationImpatientWalkTest, TheLabIsFinishedByKeysAloneAndEachSelectionIsSpokenWhenItsWordsCome) {
    IsImpatient = true;
    FinishTheLabByKeys();
}

void TitrationKeyboardWalkTest::FinishTheLabByKeys() {
    ASSERT_NO_FATAL_FAILURE(StartTheShare());

    if (IsShare(FromTheStart)) {
        // The greeting is on the raised tablet; the put-away button is hidden while it is asked.
        ExpectToBeToldToPressTabAndReturnFor("Continue");
        Press(KeyCode::Tab);
        Press(KeyCode::Tab);
        Press(KeyCode::Tab);
        EXPECT_THAT(Selected, ElementsAre("LabTab", "TheoryTab", "NextButton"));
        Press(KeyCode::Return);
        Run(1);
        EXPECT_THAT(Clicked, ElementsAre("NextButton"));
        TabAndClick("NextButton");
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5))
            << "The greeting's end lowers the tablet";

        // Raised again, the tablet lists its buttons after it settled; the theory tab opens the theory page.
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        Run(3);
        TabAndClick("TheoryTab");
        EXPECT_EQ(OpenTask(), "ReadTheory");
        // The card names the one key that puts the tablet away.
        Run(2);
        const std::string card = Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay");
        EXPECT_TRUE(Text::Contains(card, "press Space to put your tablet away")) << card;
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
        EXPECT_EQ(OpenTask(), "GoToTitration");
        Run(2);

        // The arrows walk the lab room and Return clicks; a click on the flask with the beaker pours it out.
        ASSERT_NO_FATAL_FAILURE(DoTheTitrationBench());
        EXPECT_FALSE(GetEngine().GetPouringManager()->IsPouringModeActive());
        // The card says to choose the tap and press Return, four times: chosen once, the tap stays chosen and lit,
        // and Return alone presses it again and again, through every task that has the learner press it.
        ASSERT_TRUE(
            Text::Contains(Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay"),
                           "press Return, four times"));
        SelectAndClick("Tap");
        const size_t selections = Selected.size();
        int presses = 1;
        for (; presses < 20 && OpenTask() != "AnswerConcentration"; ++presses) {
            const size_t clicks = Clicked.size();
            Press(KeyCode::Return);
            ASSERT_EQ(Clicked.size(), clicks + 1) << "Return after " << presses << " presses of the tap";
            ASSERT_EQ(Clicked.back(), "Tap");
            EXPECT_TRUE(IsLit("Tap")) << "after " << presses << " presses";
            Run(1);
        }
        EXPECT_GE(presses, 10);
        EXPECT_EQ(Selected.size(), selections) << "Nothing but the tap was chosen: " << Selected.back();
        // The question raises the tablet while the learner may still be pressing Return for the tap. Nothing on the
        // tablet is chosen yet, so the key presses nothing there: not the theory tab pressed long before.
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 10));
        const size_t clicks = Clicked.size();
        Kelvo::InputFeed::SetKey(KeyCode::Return, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(KeyCode::Return, false);
        Run(1);
        EXPECT_EQ(Clicked.size(), clicks) << Clicked.back();
        EXPECT_FALSE(Find<ViewModels::GUI::GUIPage>("TheoryPage").IsVisible()) << "The theory page covers the question";
        Answer("0.100 M", "1.00 M");
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(ReadValue("ScoreManager.Score").As<int>(), 10) << "The question answered rightly at once";
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeSalt"; }, 20)) << OpenTask();
        // Everything pressed has words to be read out: the tablet's tabs and its Continue too.
        EXPECT_THAT(Speech.GetSpoken(), testing::Contains("Clicked Continue"));
        EXPECT_THAT(Speech.GetSpoken(), testing::Contains("Clicked Theory"));
    }

    if (IsShare(FromTheSecondBench)) {
        const int score = ReadValue("ScoreManager.Score").As<int>();
        ASSERT_NO_FATAL_FAILURE(DoTheSolutionsBench([](const std::string& id) {
            // The card that says all of the salt has dissolved comes when the meter says so, and the beaker's box
            // names no salt left undissolved.
            if (OpenTask() == "SaturateWater" && id == "Brine") {
                EXPECT_THAT(ShownOn("SaltMeter"), testing::Contains("30.0 g"));
                EXPECT_FALSE(Text::Contains(Find<ViewModels::Element>("Brine").GetTooltip(), "Salt"))
                    << Find<ViewModels::Element>("Brine").GetTooltip();
            }
            // The bottle poured out by Return is as empty as one tilted empty by the pointer: no trace of oil is left
            // to be drawn as a film at its foot, in the hand or back in its place.
            if (OpenTask() == "ReturnOil" || id == "OilSpot") {
                const auto& bottle = Find<ViewModels::Container>("OilBottle");
                EXPECT_EQ(bottle.GetMixtures()->GetTotalVolume(), 0) << "after " << id;
            }
        }));
        // The question about the layers waits for the learner to look at them and raise the tablet, as the card
        // says.
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "LookAtLayers"; }, 10)) << OpenTask();
        Run(4);
        EXPECT_FALSE(LeftHand().IsKivtabEnlarged()) << "the question covers the layers";
        EXPECT_TRUE(
            Text::Contains(Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay"),
                           "press Space to raise your tablet"));
        Answer("It does not mix with water and is less dense.");
        ASSERT_FALSE(HasFailure());

        // The film can be skipped from the keyboard; then the last question and the result on the raised tablet.
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "WatchFilm"; }, 20)) << OpenTask();
        Run(3);
        ExpectToBeToldToPressTabAndReturnFor("Skip the film");
        ASSERT_NO_FATAL_FAILURE(SkipTheFilm());
        Answer("Water with dissolved table salt");
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(RunUntil([] { return ReadValue("ActiveQuest.Missions.2.IsCompleted").As<bool>(); }, 10));
        EXPECT_EQ(ReadValue("ScoreManager.Score").As<int>(), score + 20) << "Each question answered rightly at once";
        EXPECT_TRUE(LeftHand().IsKivtabEnlarged());
        Run(3);
        // The card is gone with the last task, so what the learner is told here stands on the tablet: it names the
        // keys that leave the lab, and doing as it says leaves it.
        ExpectToBeToldToPressTabAndReturnFor("Leave the lab");
        ASSERT_NO_FATAL_FAILURE(TabUntilChosen("LeaveButton", 12));
    }

    // The arrows keep to the bench in front of the learner, and what they select says what it is.
    EXPECT_THAT(FirstChoices, IsEmpty());
    EXPECT_THAT(FromThePlace, IsEmpty());
    EXPECT_THAT(ElsewhereInTheRoom, IsEmpty());
    EXPECT_THAT(OutOfOrder, IsEmpty());
    EXPECT_THAT(OutOfView, IsEmpty());
    EXPECT_THAT(Unlabelled, IsEmpty());
    EXPECT_THAT(Nameless, IsEmpty());
    EXPECT_THAT(LostChoices, IsEmpty());
    // Each card that the learner pressed keys under names the keys to press, and the learner is told what to do, or
    // to watch, all along.
    for (const std::string& card : CardsPressedUnder) {
        EXPECT_TRUE(std::ranges::any_of(std::array{"Return", "Space", "Tab", "arrow"},
                                        [&](const char* key) { return Text::Contains(card, key); }))
            << "the card names no key: " << card;
    }
    EXPECT_THAT(Untold, IsEmpty());
    // The cue in the card's place says what to watch: the salt dissolving, the flask turning pink, the curve's end.
    EXPECT_THAT(MisleadingCues, IsEmpty());
    EXPECT_GE(CuesJudged, IsShare(FromTheStart) ? 2 : 3);
    // Whatever the arrows offer is something that Return acts on, as a click does: a display that no click acts on is
    // read from the screen, and not offered for Return to press for nothing.
    std::vector<std::string> forNothing;
    for (const std::string& id : std::set<std::string>(Selected.begin(), Selected.end())) {
        const auto element = Cast<ViewModels::Element>(GetEngine().GetLookup()->Find(id));
        if (element && !CanAClickActOn(*element)) {
            forNothing.push_back(id);
        }
    }
    EXPECT_THAT(forNothing, IsEmpty());
    // Nothing asks for a mouse.
    for (const std::string& text : WhatIsRead) {
        EXPECT_FALSE(Text::Contains(Text::ToLower(text), "click") || Text::Contains(Text::ToLower(text), "drag") ||
                     Text::Contains(Text::ToLower(text), "mouse"))
            << text;
    }
    EXPECT_THAT(Unspoken, IsEmpty());
    EXPECT_THAT(UnsaidPresses, IsEmpty());
    // Everything chosen and pressed has words to be read out: each thing of the benches.
    EXPECT_THAT(Log.WarningsSaying("to read out"), IsEmpty());
    // Whatever the keys reach had its words asked for before the learner got there: when it joined the list, when
    // its words changed while listed (a vessel being filled), when a place began to show where the held thing goes,
    // when a popup showed its buttons. Words asked for only as the thing is chosen come a while after the choice.
    EXPECT_GT(Selected.size(), WalkShares[ShareIndex()].FewestChoices);
    EXPECT_THAT(NewWords, IsEmpty());
    // Each step of the lab's own scripts on the way did what it was written for.
    EXPECT_THAT(Failed.Get(), IsEmpty());
    if (IsShare(FromTheSecondBench)) {
        // Return presses the Leave the lab that Tab chose, and the program ends: from here on only the key is
        // pressed, for what the lab is made of goes with it.
        ASSERT_FALSE(Kelvo::Application::IsQuitRequested());
        Kelvo::InputFeed::SetKey(KeyCode::Return, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(KeyCode::Return, false);
        RunFrames(1);
        EXPECT_EQ(Clicked.back(), "LeaveButton");
        EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 5))
            << "Leave the lab leaves nothing";
    }
}

/// Every stop that the keys reach at every step of the lab has words for the screen reader: at each step, before the
/// thing that the card names is chosen, the key of the step chooses every stop in turn all the way round: each thing of
/// the room and the bench, the tablet's tabs, Continue, Put away and answers on each page, the film's Skip and Leave
/// the lab. None is without words, and none gives a warning of nothing to read out.
TEST_P(TitrationKeyboardWalkTest, EveryStopOfEveryStepHasWordsToReadOut) {
    IsVisitingEveryStop = true;
    ASSERT_NO_FATAL_FAILURE(StartTheShare());
    const auto expectTablet = [](bool isRaised) {
        return RunUntil([&] { return LeftHand().IsKivtabEnlarged() == isRaised; }, 10);
    };
    if (IsShare(FromTheStart)) {
        // The greeting's two pages, the tablet raised again by Space and its theory page.
        VisitEveryStop(KeyCode::Tab);
        TabAndClick("NextButton");
        VisitEveryStop(KeyCode::Tab);
        TabAndClick("NextButton");
        ASSERT_TRUE(expectTablet(false));
        Press(KeyCode::Space);
        ASSERT_TRUE(expectTablet(true));
        Run(3);
        VisitEveryStop(KeyCode::Tab);
        TabAndClick("TheoryTab");
        Run(2);
        VisitEveryStop(KeyCode::Tab);
        Press(KeyCode::Space);
        ASSERT_TRUE(expectTablet(false));
        Run(2);
        ASSERT_NO_FATAL_FAILURE(DoTheTitrationBench());
        VisitEveryStop(KeyCode::RightArrow);
        SelectAndClick("Tap");
        for (int presses = 1; presses < 20 && OpenTask() != "AnswerConcentration"; ++presses) {
            Press(KeyCode::Return);
            Run(1);
        }
        ASSERT_TRUE(expectTablet(true)) << OpenTask();
        ASSERT_NO_FATAL_FAILURE(Answer("0.100 M"));
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeSalt"; }, 20)) << OpenTask();
    } else {
        // A notice of the player's over the room, with each of its buttons.
        using Model::Enums::MessageDialogButtons;
        GetEngine().GetMessageDialog()->Show(
            "A notice", "Any of its buttons puts it away.",
            MessageDialogButtons::Yes | MessageDialogButtons::No | MessageDialogButtons::Cancel, {});
        Run(1);
        VisitEveryStop(KeyCode::Tab);
        Press(KeyCode::Return);
        ASSERT_TRUE(RunUntil([] { return !ReadValue("MessageDialog.IsVisible").As<bool>(); }, 2));
        Run(1);
        ASSERT_NO_FATAL_FAILURE(DoTheSolutionsBench());
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "LookAtLayers"; }, 10)) << OpenTask();
        Run(4);
        ASSERT_NO_FATAL_FAILURE(Answer("It does not mix with water and is less dense."));
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "WatchFilm"; }, 20)) << OpenTask();
        Run(3);
        ASSERT_NO_FATAL_FAILURE(SkipTheFilm());
        ASSERT_NO_FATAL_FAILURE(Answer("Water with dissolved table salt"));
        ASSERT_TRUE(RunUntil([] { return ReadValue("ActiveQuest.Missions.2.IsCompleted").As<bool>(); }, 10));
        ASSERT_TRUE(expectTablet(true));
        Run(3);
        VisitEveryStop(KeyCode::Tab);
    }
    std::vector<std::string> wordless;
    for (size_t index = 0; index < Selected.size(); ++index) {
        if (ToBeSpoken[index].empty()) {
            wordless.push_back(Selected[index]);
        }
    }
    EXPECT_THAT(wordless, IsEmpty());
    EXPECT_THAT(Log.WarningsSaying("to read out"), IsEmpty());
    EXPECT_THAT(Unspoken, IsEmpty());
    EXPECT_GE(StepsVisited, IsShare(FromTheStart) ? 19 : 12);
    EXPECT_THAT(Failed.Get(), IsEmpty());
}

/// Where nothing is chosen, the first arrow either way goes on from where the learner's last choice at the bench stood,
/// as after each Return, to the first thing beyond it that way across the screen; where the learner has no place at the
/// bench yet, as on coming to it, it chooses what the card names. The walk above holds it of Right, and this of Left.
TEST_P(TitrationKeyboardWalkTest, TheFirstLeftAtEachStepGoesOnFromTheLastChoiceOrToWhatTheCardNames) {
    FirstArrow = KeyCode::LeftArrow;
    if (IsShare(FromTheStart)) {
        ASSERT_NO_FATAL_FAILURE(StartAndReadTheTheoryByKeys());
        ASSERT_EQ(OpenTask(), "GoToTitration");
        ASSERT_NO_FATAL_FAILURE(DoTheTitrationBench());
        ASSERT_NO_FATAL_FAILURE(SelectAndClick("Tap"));
    } else {
        ASSERT_NO_FATAL_FAILURE(StartTheShare());
        ASSERT_NO_FATAL_FAILURE(DoTheSolutionsBench());
    }
    // A step begins with nothing chosen but where the step before poured into a vessel, which stays chosen; the room
    // and each bench are come to with no place there.
    EXPECT_EQ(FirstArrows, IsShare(FromTheStart) ? 2 : 1);
    EXPECT_EQ(ArrowsFromThePlace, IsShare(FromTheStart) ? 7 : 3);
    EXPECT_THAT(FirstChoices, IsEmpty());
    EXPECT_THAT(FromThePlace, IsEmpty());
}

/// By keys, at each step of either share, each thing that the arrows choose, either way all the way round from the
/// first arrow of the step, is one that Return acts on: never what a hand holds while the card asks for another thing,
/// such as the jar or the bottle held while the card asks for its place, nor anything hidden; and Return on what the
/// card names does what the card asks.
using TitrationEveryChoiceByKeysTest = TitrationKeyboardWalkTest;

INSTANTIATE_TEST_SUITE_P(SharesEitherWay, TitrationEveryChoiceByKeysTest,
                         testing::Range<size_t>(0, 2 * WalkShares.size()),
                         [](const testing::TestParamInfo<size_t>& walk) {
                             return std::string(WalkShares[walk.param % WalkShares.size()].Name) +
                                    (walk.param < WalkShares.size() ? "Right" : "Left");
                         });

TEST_P(TitrationEveryChoiceByKeysTest, EveryArrowAtEveryStepChoosesWhatReturnActsOn) {
    RoundArrow = GetParam() < WalkShares.size() ? KeyCode::RightArrow : KeyCode::LeftArrow;
    FirstArrow = RoundArrow;
    IsVisitingEveryStop = true;
    if (IsShare(FromTheStart)) {
        ASSERT_NO_FATAL_FAILURE(StartAndReadTheTheoryByKeys());
        ASSERT_EQ(OpenTask(), "GoToTitration");
        ASSERT_NO_FATAL_FAILURE(DoTheTitrationBench());
        VisitEveryStop(RoundArrow);
        ASSERT_NO_FATAL_FAILURE(SelectAndClick("Tap"));
    } else {
        ASSERT_NO_FATAL_FAILURE(StartTheShare());
        ASSERT_NO_FATAL_FAILURE(DoTheSolutionsBench());
    }
    EXPECT_THAT(DoingNothing, IsEmpty());
    EXPECT_THAT(FromThePlace, IsEmpty());
}

/// In German, to which the lab is translated, the learner who listens hears each thing and button that the keys choose
/// or press in German, from the greeting to Leave the lab: what each vessel holds among them, as it fills.
TEST_P(TitrationKeyboardWalkTest, InGermanEachChoiceAndPressIsSpokenInGerman) {
    // The learner played in German before leaving, too.
    const std::string settings = (LabFolder / "Settings.xml").string();
    File::Write(settings, Text::Replace(File::ReadAllText(settings), R"(Language="en_US")", R"(Language="de_DE")"));
    Settings::Setup::Default().OnLoadSettings +=
        {Testing::Owner(), [](Settings::SetupModel& model) { model.Language = "de_DE"; }};
    IsInEnglish = false;
    ASSERT_NO_FATAL_FAILURE(StartTheShare());
    if (IsShare(FromTheStart)) {
        TabAndClick("NextButton");
        TabAndClick("NextButton");
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
        ASSERT_NO_FATAL_FAILURE(ReadTheTheoryByKeys());
        ASSERT_NO_FATAL_FAILURE(DoTheTitrationBench());
        SelectAndClick("Tap");
        for (int presses = 1; presses < 20 && OpenTask() != "AnswerConcentration"; ++presses) {
            Press(KeyCode::Return);
            Run(1);
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 10));
        Answer("0,100 M");
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeSalt"; }, 20)) << OpenTask();
        EXPECT_THAT(Speech.GetSpoken(), testing::Contains("Weiter gedrückt"));
    }
    if (IsShare(FromTheSecondBench)) {
        ASSERT_NO_FATAL_FAILURE(DoTheSolutionsBench());
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "LookAtLayers"; }, 10)) << OpenTask();
        // The layers are looked at, and named, before the tablet rises for the question about them.
        SelectAndClick("Brine");
        Answer("Es mischt sich nicht mit Wasser und ist weniger dicht.");
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "WatchFilm"; }, 20)) << OpenTask();
        Run(3);
        ASSERT_NO_FATAL_FAILURE(SkipTheFilm());
        Answer("Wasser mit gelöstem Kochsalz");
        ASSERT_FALSE(HasFailure());
        Run(3);
        ASSERT_NO_FATAL_FAILURE(TabUntilChosen("LeaveButton", 12));
    }

    EXPECT_THAT(Unspoken, IsEmpty());
    EXPECT_THAT(UnsaidPresses, IsEmpty());
    EXPECT_THAT(Nameless, IsEmpty());
    const std::set<std::string> english = WordsOnlyInEnglish(LabFolder, "de_DE");
    ASSERT_TRUE(english.contains("Contains")) << "the translations hold no English to look for";
    static const Kit::Regex word{R"(\p{L}+)"};
    std::vector<std::string> inEnglish;
    for (const std::string& words : Speech.GetSpoken()) {
        for (const Kit::RegexMatch& match : word.Matches(words)) {
            if (english.contains(match.Value)) {
                inEnglish.push_back(match.Value + " in: " + words);
                break;
            }
        }
    }
    EXPECT_THAT(inEnglish, IsEmpty()) << "of all that was said: " << testing::PrintToString(Speech.GetSpoken());
    // And what each vessel holds is shown in German as it is said, under the German heading of its box.
    static const Kit::Regex markup{R"(\[[^\]]*\])"};
    int shown = 0;
    for (const char* id : {"Flask", "Beaker", "Acid", "Burette", "Brine"}) {
        const std::string box = markup.Replace(Find<ViewModels::Element>(id).GetTooltip(), "");
        shown += Text::Contains(box, "Im ") ? 1 : 0;
        for (const Kit::RegexMatch& match : word.Matches(box)) {
            EXPECT_FALSE(english.contains(match.Value)) << id << " shows " << match.Value << " in: " << box;
        }
    }
    EXPECT_GT(shown, 0) << "no vessel shows what it holds";
    EXPECT_GT(Selected.size(), WalkShares[ShareIndex()].FewestChoices);
    EXPECT_THAT(Failed.Get(), IsEmpty());
}

/// Each bench's road by keys in a window of each shape that learners have, where the learner reads the tablet and puts
/// it away, and then presses Right four times quickly, at every step before the thing that the card names is chosen:
/// at every step each press moves the choice one place, in the order of the things across the view, which keeps the
/// bench in view as it turns, and what Return pressed stays chosen and lit for the next Return while it can still be
/// chosen, the tablet read or not.
class TitrationKeyboardRoadTest : public TitrationKeyboardWalkTest {
public:
    static constexpr std::array<Kelvo::Vector2, 3> Windows{{{800, 600}, {1024, 768}, {1280, 720}}};
    static size_t ShareOf(size_t param) { return param / Windows.size(); }
    static Kelvo::Vector2 WindowOf(size_t param) { return Windows[param % Windows.size()]; }
};

INSTANTIATE_TEST_SUITE_P(SharesAndWindows, TitrationKeyboardRoadTest,
                         testing::Range<size_t>(0, WalkShares.size() * TitrationKeyboardRoadTest::Windows.size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             const Kelvo::Vector2 window = TitrationKeyboardRoadTest::WindowOf(param.param);
                             return Format("{0}In{1}x{2}",
                                           WalkShares[TitrationKeyboardRoadTest::ShareOf(param.param)].Name, window.x,
                                           window.y);
                         });

TEST_P(TitrationKeyboardRoadTest, EveryQuickArrowMovesOncePlaceAcrossTheViewAndEveryPressedThingStaysChosen) {
    const Kelvo::Vector2 window = WindowOf(GetParam());
    Kelvo::Screen::SetSize(static_cast<int>(window.x), static_cast<int>(window.y));
    QuickArrows = 4;
    if (ShareOf(GetParam()) == FromTheStart) {
        ASSERT_NO_FATAL_FAILURE(StartAndReadTheTheoryByKeys());
        ASSERT_EQ(OpenTask(), "GoToTitration");
        ASSERT_NO_FATAL_FAILURE(DoTheTitrationBench());
        PressQuickly(KeyCode::RightArrow, QuickArrows);
        ASSERT_NO_FATAL_FAILURE(SelectAndClick("Tap"));
        for (int press = 0; press < 3; ++press) {
            const size_t clicks = Clicked.size();
            Press(KeyCode::Return);
            EXPECT_EQ(Clicked.size(), clicks + 1) << "Return after " << press + 1 << " presses of the tap";
            ExpectTheChoiceToStay("Tap", Format("after {0} presses", press + 2));
        }
        // The learner raises the tablet to read it and puts it away again: the tap is still chosen, and Return alone
        // presses it on.
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        Run(2);
        Press(KeyCode::Space);
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
        Run(2);
        ExpectTheChoiceToStay("Tap", "after the tablet went up and down");
        const size_t clicks = Clicked.size();
        Press(KeyCode::Return);
        EXPECT_EQ(Clicked.size(), clicks + 1) << "Return after the tablet went up and down";
    } else {
        ASSERT_NO_FATAL_FAILURE(StartLabAt(WalkShares[FromTheSecondBench].Mission));
        ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeSalt"; }, 20)) << OpenTask();
        ASSERT_NO_FATAL_FAILURE(DoTheSolutionsBench());
    }
    EXPECT_EQ(Kelvo::Screen::GetWidth(), static_cast<int>(window.x));
    EXPECT_THAT(LostArrows, IsEmpty());
    EXPECT_THAT(LostChoices, IsEmpty());
    EXPECT_THAT(OutOfOrder, IsEmpty());
    EXPECT_THAT(OutOfView, IsEmpty());
    EXPECT_THAT(ElsewhereInTheRoom, IsEmpty());
    EXPECT_THAT(Failed.Get(), IsEmpty());
}

/// The titration bench's first task takes the other bench off the list that the arrows walk, for its mission: a learner
/// who leaves the lab inside that mission and comes back to its save walks the same bench by the same arrows, where the
/// resumed lab had forgotten what the task took off and the arrows reached the other bench again.
TEST_F(TitrationKeyboardTest, ALabResumedInsideAMissionKeepsTheArrowsToTheBenchThatTheMissionKeepsThemTo) {
    ASSERT_NO_FATAL_FAILURE(StartAndReadTheTheoryByKeys());
    ASSERT_EQ(OpenTask(), "GoToTitration");
    ASSERT_NO_FATAL_FAILURE(Do("TitrationBench"));
    ASSERT_EQ(OpenTask(), "TakePipette");
    Run(2);
    const auto reach = [this] {
        std::set<std::string> reached;
        Selected.clear();
        for (int press = 0; press < 12; ++press) {
            Press(KeyCode::RightArrow);
        }
        reached.insert(Selected.begin(), Selected.end());
        return reached;
    };
    const std::set<std::string> wentOn = reach();
    ASSERT_FALSE(wentOn.contains("SolutionsBench")) << testing::PrintToString(wentOn);
    ASSERT_TRUE(wentOn.contains("Pipette")) << testing::PrintToString(wentOn);

    // Saved as the player saves, and opened again from that save as the program opens a lab to resume.
    const std::filesystem::path checkpoint = LabFolder / "autosave.xml";
    std::filesystem::remove(checkpoint);
    const auto saving =
        Make<ViewModels::ModelSavingInfo>(GetEngine().GetPathHelper()->GetSimulationPath(""), *GetEngine().GetModel());
    saving->ServerApi = Model::Enums::Api::SaveGame;
    const Kit::Task<> saved = GetEngine().SaveGameRoutine(saving, {});
    Helpers::Serialization::SaveWriter::Settle();
    ASSERT_TRUE(RunUntil([&] { return saved.IsCompleted(); }, 10));
    ASSERT_TRUE(std::filesystem::exists(checkpoint));
    Selected.clear();
    Clicked.clear();
    // The lab closes as the player's reload closes it, and the program opens it again from its save.
    const Weak<ViewModels::Engine> before = &GetEngine();
    GetEngine().Reload();
    ASSERT_TRUE(RunUntil([&] { return !before || before->IsDestroyed(); }, 10));
    StartOnLoad(true);
    ASSERT_NO_FATAL_FAILURE(StartLab());
    Run(2);
    ASSERT_EQ(OpenTask(), "TakePipette");
    EXPECT_EQ(reach(), wentOn);
    EXPECT_NO_FATAL_FAILURE(Do("Pipette")) << "The pipette is still picked up by keys";
}

/// By keys, a notice over the room, here of a language that the lab is not translated into, says which keys put it
/// away; and those keys put it away, and the lab goes on.
TEST_F(TitrationKeyboardTest, ANoticeOverTheRoomSaysWhichKeysPutItAway) {
    Settings::Setup::Default().OnLoadSettings +=
        {Testing::Owner(), [](Settings::SetupModel& model) { model.Language = "fr_FR"; }};
    StartLab();
    ASSERT_TRUE(ReadValue("MessageDialog.IsVisible").As<bool>()) << "no notice of the language";
    std::vector<std::string> told;
    const auto notice = Cast<Views::ViewableView>(Find<ViewModels::Viewable>("Message").GetView());
    ASSERT_TRUE(notice && notice->GetGameObject());
    for (const Ptr<Kelvo::UILabel>& label : notice->GetGameObject()->GetComponentsInChildren<Kelvo::UILabel>()) {
        if (label->GetGameObject().IsActiveInHierarchy() && label->IsEnabled() && !label->GetText().empty()) {
            told.push_back(label->GetText());
        }
    }
    EXPECT_THAT(told, testing::Contains(testing::AllOf(testing::HasSubstr("Tab"), testing::HasSubstr("Return"))));
    const size_t clicks = Clicked.size();
    Press(KeyCode::Tab);
    Press(KeyCode::Return);
    ASSERT_EQ(Clicked.size(), clicks + 1) << "Tab chose nothing for Return to press";
    // The notice's own Ok, over the raised tablet, and not the tablet's first tab behind it.
    EXPECT_EQ(Find<ViewModels::GUI::GUIButton>(Clicked.back()).GetName(), "Ok") << Clicked.back();
    EXPECT_TRUE(RunUntil([] { return !ReadValue("MessageDialog.IsVisible").As<bool>(); }, 2)) << "Return left it up";
    EXPECT_EQ(OpenTask(), "Greet");
}

/// A button on the tablet chosen by keys is lit until the learner's pointer takes over, as a thing of the bench is:
/// once the pointer moves, only what it lies on is lit, and the next Tab gives the keys their say again.
/// By keys, whatever notice the player shows next, over the raised tablet or over one that is being lowered, in
/// place of one still up or after one put away, is put away by Tab and Return on its own Ok.
TEST_F(TitrationKeyboardTest, EachNoticeInARowIsPutAwayByTabAndReturnOnItsOwnOk) {
    enum class When { AfterTheLastWentAway, OverTheLastStillUp, WhileTheTabletIsLowered };
    StartLab();
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 10)) << "the greeting raises no tablet";
    Run(2);
    for (const When when : {When::AfterTheLastWentAway, When::OverTheLastStillUp, When::AfterTheLastWentAway,
                            When::WhileTheTabletIsLowered}) {
        Interfaces::IMessageDialog& dialog = *GetEngine().GetMessageDialog();
        const std::string title = Format("Notice {0}", static_cast<int>(when));
        if (when == When::OverTheLastStillUp) {
            dialog.Show("Notice before", "Put away by the next one.", Model::Enums::MessageDialogButtons::Ok, {});
            Run(1);
        } else if (when == When::WhileTheTabletIsLowered) {
            Press(KeyCode::Space);
            RunFrames(2);
        }
        dialog.Show(title, "Tab chooses its Ok.", Model::Enums::MessageDialogButtons::Ok, {});
        Run(2);
        const size_t clicks = Clicked.size();
        Press(KeyCode::Tab);
        Press(KeyCode::Return);
        ASSERT_EQ(Clicked.size(), clicks + 1) << title << ": Tab chose nothing for Return to press";
        EXPECT_EQ(Find<ViewModels::GUI::GUIButton>(Clicked.back()).GetName(), "Ok") << title << ": " << Clicked.back();
        EXPECT_TRUE(RunUntil([] { return !ReadValue("MessageDialog.IsVisible").As<bool>(); }, 2)) << title;
        Run(1);
    }
}

TEST_F(TitrationKeyboardTest, ATabletButtonChosenByKeysGoesDarkWhenThePointerTakesOver) {
    StartLab();
    const auto objectOf = [](const Ptr<ViewModels::GUI::GUIButton>& button) {
        const auto view = button ? Cast<Views::ViewableView>(button->GetView()) : nullptr;
        return view && view->GetGameObject() ? view->GetGameObject()->GetName() : std::string{"(none)"};
    };
    Press(KeyCode::Tab);
    ASSERT_THAT(LitButtons(), ElementsAre(objectOf(Navigation().GetCurrentKivtabButton())));
    // Over the wall above the raised tablet, where nothing takes a click: found there, and moved there.
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    for (const Kelvo::Vector2 point :
         {Kelvo::Vector2{width / 2, height - 8}, Kelvo::Vector2{width / 2 + 6, height - 8}}) {
        Kelvo::InputFeed::MoveMouse(point);
        RunFrames(3);
    }
    Run(0.5);
    EXPECT_EQ(Kelvo::UICamera::GetCurrentScheme(), Kelvo::ControlScheme::Mouse);
    EXPECT_THAT(LitButtons(), IsEmpty()) << "the button chosen by keys stays lit once the pointer has taken over";
    Press(KeyCode::Tab);
    EXPECT_THAT(LitButtons(), ElementsAre(objectOf(Navigation().GetCurrentKivtabButton())));
}

/// The same in a window of each shape that learners have.
class TitrationKeyboardWindowShapeTest : public TitrationKeyboardTest,
                                         public testing::WithParamInterface<Kelvo::Vector2> {};

INSTANTIATE_TEST_SUITE_P(Windows, TitrationKeyboardWindowShapeTest,
                         testing::Values(Kelvo::Vector2{800, 600}, Kelvo::Vector2{1024, 768}, Kelvo::Vector2{960, 540},
                                         Kelvo::Vector2{1280, 720}, Kelvo::Vector2{1280, 1024}),
                         [](const testing::TestParamInfo<Kelvo::Vector2>& size) {
                             return Format("{0}x{1}", size.param.x, size.param.y);
                         });

/// A learner who knows the bench presses the arrows quickly, faster than the view turns: each press moves the choice
/// one place, in the order pressed, and a Return pressed before the view stands clicks what the presses came to.
TEST_P(TitrationKeyboardWindowShapeTest, EachQuickArrowMovesTheChoiceOncePlaceWhileTheViewTurns) {
    Kelvo::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    ASSERT_NO_FATAL_FAILURE(StartAndReadTheTheoryByKeys());
    Do("TitrationBench");
    ASSERT_FALSE(HasFailure());
    Run(2);

    // From each end of the bench, both ways: the first press turns the view to the far side, the others come while
    // it turns.
    int pressesWhileTurning = 0;
    for (const KeyCode key : {KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::LeftArrow}) {
        std::vector<std::string> listed;
        for (const auto& element : Navigation().GetNavigatableElements()) {
            listed.push_back(element->GetId());
        }
        ASSERT_GE(listed.size(), 5u);
        const size_t before = Selected.size();
        for (int press = 0; press < 4; ++press) {
            pressesWhileTurning += Navigation().IsCameraAnimating() ? 1 : 0;
            Kelvo::InputFeed::SetKey(key, true);
            RunFrames(1);
            Kelvo::InputFeed::SetKey(key, false);
            Run(0.25);
        }
        // The presses that waited for a turn take their turns in order, one frame after the turn before ends: the
        // view stands for that frame only, with presses still to come.
        RunUntil([&] { return Selected.size() >= before + 4 && !Navigation().IsCameraAnimating(); }, 8);
        Run(0.5);
        ASSERT_EQ(Selected.size(), before + 4) << "Listed: " << Listed();
        // Each choice is the next of the list after the one before it.
        const int step = key == KeyCode::RightArrow ? 1 : -1;
        const auto at = [&](const std::string& id) {
            return static_cast<int>(std::ranges::find(listed, id) - listed.begin());
        };
        const auto count = static_cast<int>(listed.size());
        for (size_t i = before + 1; i < Selected.size(); ++i) {
            EXPECT_EQ((at(Selected[i - 1]) + step + count) % count, at(Selected[i]))
                << Selected[i - 1] << " then " << Selected[i];
        }
        // Only the last choice is lit.
        for (const auto& id : listed) {
            EXPECT_EQ(IsLit(id), id == Selected.back()) << id;
        }
    }
    EXPECT_GT(pressesWhileTurning, 0) << "the view stood still for every press";
    // A Return pressed while the view still turns waits for it, and clicks the thing that was chosen last.
    const size_t clicks = Clicked.size();
    Kelvo::InputFeed::SetKey(KeyCode::LeftArrow, true);
    RunFrames(1);
    Kelvo::InputFeed::SetKey(KeyCode::LeftArrow, false);
    Kelvo::InputFeed::SetKey(KeyCode::Return, true);
    RunFrames(1);
    Kelvo::InputFeed::SetKey(KeyCode::Return, false);
    RunUntil([] { return !Navigation().IsCameraAnimating(); }, 5);
    Run(1);
    ASSERT_EQ(Clicked.size(), clicks + 1);
    EXPECT_EQ(Clicked.back(), Selected.back());
    EXPECT_THAT(Failed.Get(), IsEmpty());
}

} // namespace

namespace {

/// A quick learner's keys come to what a learner who waits comes to. Return sends the view to the chosen bench and
/// Backspace back to the room; a second key at every frame of the move that the first began, and a third at once or
/// at frames of the move that the second began, each take their turn, and the view rests where the last sent it, with
/// no move under way, the same thing chosen and the same things pressed. Each share of an order of keys is a test of
/// its own.
class TitrationKeysDuringMovesTest : public TitrationKeyboardTest, public testing::WithParamInterface<int> {};

TEST_P(TitrationKeysDuringMovesTest, KeysPressedWhileTheViewMovesComeToWhatTheyComeToAtRest) {
    ASSERT_NO_FATAL_FAILURE(StartAndReadTheTheoryByKeys());
    ASSERT_EQ(Testing::RestNow().Focused, "Lab");
    EXPECT_THAT(Testing::CompareKeysDuringMovesWithKeysAtRest("TitrationBench", GetParam()), IsEmpty());
    EXPECT_THAT(Failed.Get(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Orders, TitrationKeysDuringMovesTest, testing::Range(0, Testing::KeySharesDuringMoves));

} // namespace
