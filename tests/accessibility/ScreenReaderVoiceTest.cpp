/*
 * Runs the screen reader's voice manager and downloader against a loopback speech service, then
 * checks which words they would speak and which clips they hand out. A phrase travels from the
 * manager to the downloader, which posts texts to /tts, receives one address per text and fetches
 * the audio from there. Lookups return at once, so tests that need real audio repeat them under
 * AwaitNetwork until the clip has arrived. The last test needs no service: it reads the words off
 * a button built inside a table.
 */
#include "accessibility/ScreenReaderVoiceDownloader.h"
#include "accessibility/ScreenReaderVoiceManager.h"
#include "audio/voiceovers/SpokenClip.h"
#include "audio/voiceovers/VoicedPhrase.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "net/queue/ILoadController.h"
#include "platform/audio/AudioClip.h"
#include "settings/Setup.h"
#include "support/Downloads.h"
#include "support/NetworkTest.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "views/gui/GUIViewFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::ScreenReaderVoiceDownloader;
using Accessibility::ScreenReaderVoiceManager;
using testing::ElementsAre;
using testing::Optional;

/// The voice of the screen reader against a speech service on this machine that gives every text the same
/// address, so that the downloads of several phrases share one file.
class ScreenReaderVoiceTest : public Testing::NetworkTest {
protected:
    // The reply must hold as many addresses as the request has texts: a batch of three gets the
    // same address three times.
    ScreenReaderVoiceTest() {
        Server.Serve("/audio/0.mp3", Testing::SpokenClip());
        Server.Respond("/tts", [this](const Testing::LoopbackServer::Request& request) -> Reply {
            const Json body = ParseJson(request.Body);
            std::vector<std::string> urls(body["text"].size(),
                                          Format(R"({{"url": "{0}"}})", Server.UrlOf("/audio/0.mp3")));
            return Reply{.Body = R"({"urls": [)" + Kit::Text::Join(", ", urls) + "]}"};
        });
    }

    // The downloader comes first because the manager is built on it. The fixture owns both, so the
    // returned reference holds until the next call replaces them.
    ScreenReaderVoiceManager& MakeManager(const std::string& serverUrl) {
        Settings::Setup& setup = Testing::LoadSetupDocument(Format(
            R"(<Settings Language="en_US"><Server Url="{0}" Token="t"><ServerAPI Id="Tts" Path="tts"/></Server></Settings>)",
            serverUrl));
        _downloader = Make<ScreenReaderVoiceDownloader>(&setup, *Make<Core::VoiceOvers::RequestProcessor>(), Queue);
        _manager = Make<ScreenReaderVoiceManager>(*_downloader);
        return *_manager;
    }

    /// The clip that a lookup hands out, or null.
    static Ptr<Kelvo::AudioClip> Inner(const Interfaces::IScreenReaderVoiceManager::Clip& clip) {
        // Null covers two cases: no wrapper was handed out, or the wrapper has no audio yet. Tests
        // that wait for audio need the second.
        const auto wrapper = Cast<Helpers::KelvoAudioClip>(clip);
        return wrapper ? wrapper->GetClip() : nullptr;
    }

    Ref<ScreenReaderVoiceDownloader> _downloader;
    Ref<ScreenReaderVoiceManager> _manager;
};

TEST_F(ScreenReaderVoiceTest, CleansTextsIntoWhatIsSpoken) {
    // nullopt means there is nothing to say, as for an empty text or a bare binding; bracketed
    // notes and tags are dropped, and a line break becomes a space.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"REPEAT [b]", "REPEAT"}, {"Add\nwater", "Add water"},   {"{Binding Foo}", std::nullopt},
        {"", std::nullopt},       {"<i>Heat</i> it", "Heat it"},
    };
    for (const auto& [text, spoken] : cases) {
        EXPECT_EQ(ScreenReaderVoiceManager::PreProcessPhrase(text), spoken) << text;
    }
    // The title becomes the first line. Of the three character codes only &#0176; turns into a
    // degree sign; the other two stay as written.
    EXPECT_EQ(ScreenReaderVoiceManager::ExtractTheoryText("<i>Heat</i>", "Intro\n\nBody &#0176;C &#176; &#01760;"),
              "Heat\nIntro\n\nBody \u00B0C &#176; &#01760;");
}

TEST_F(ScreenReaderVoiceTest, RegistersTheFixedPhrasesOnceAndReadsATheoryParagraphByParagraph) {
    auto& manager = MakeManager(Server.UrlOf());
    EXPECT_EQ(manager.GetKnownTexts().size(), 14u);
    EXPECT_EQ(manager.GetKnownTexts().front(), "Kivtab Up");

    int calls = 0;
    // The first callback still waits for audio, so the one call counted below comes from the
    // second registration, whose differing text does not replace the first.
    manager.ProcessTheory("heat", "<i>Heat</i>", "Intro\n\nBody &#0176;C", [&] { ++calls; });
    manager.ProcessTheory("heat", "Other", "Other", [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "A known theory runs its callback at once";
    int index = 0;
    std::vector<int> indices;
    // The lookup moves the index itself: 0 gives the title and becomes 1, 1 gives "Intro" and
    // becomes 2, 2 gives the last paragraph and becomes -1. The blank line takes no turn.
    while (index != -1) {
        EXPECT_TRUE(manager.GetTheoryPhraseAudioClip("heat", index));
        indices.push_back(index);
    }
    EXPECT_THAT(indices, ElementsAre(1, 2, -1));

    // A theory whose pieces all clean to nothing has nothing to read, and the reading ends.
    manager.ProcessTheory("empty", "", "[note]\n<br>", nullptr);
    index = 0;
    EXPECT_FALSE(manager.GetTheoryPhraseAudioClip("empty", index));
    EXPECT_EQ(index, -1);
    // An unknown theory leaves the index untouched, unlike an empty one, so a loop that waits for
    // -1 would not end on it.
    index = 0;
    EXPECT_FALSE(manager.GetTheoryPhraseAudioClip("unknown", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(Log.Contains("Wiki has no phrase to read out : unknown"));
}

TEST_F(ScreenReaderVoiceTest, EveryPhraseGetsItsClipAlsoWhenTheServiceGivesThemOneAddress) {
    auto& manager = MakeManager(Server.UrlOf());
    const std::vector<std::string> texts{"Kivtab Up", "Kivtab Down", "REPEAT", "CONTINUE", "HOME Tab"};
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        return std::ranges::all_of(
            texts, [&](const std::string& text) { return Inner(manager.GetPhraseAudioClip(text, "")) != nullptr; });
    })) << "A completion for a phrase that has its clip already still frees the download slot";
    // The clip carries its phrase's name although all phrases share one file.
    EXPECT_EQ(Inner(manager.GetPhraseAudioClip("REPEAT", ""))->GetName(), "REPEAT");

    // A text that was never registered is fetched, and gives no clip this time.
    EXPECT_FALSE(manager.GetPhraseAudioClip("Pour it", ""));
    EXPECT_THAT(manager.GetKnownTexts(), testing::Contains("Pour it"));
    manager.Destroy();
    EXPECT_FALSE(_downloader->GetAudioClip(*ScreenReaderVoiceManager::CreateVoicedPhrase("REPEAT")));
}

TEST_F(ScreenReaderVoiceTest, ATheoryParagraphWhoseAudioWasLostIsFetchedAgainAtItsNextTurn) {
    // The audio files cannot be had while the article is registered; later the server is back.
    Server.On("/audio/0.mp3", {{.Status = 503}});
    auto& manager = MakeManager(Server.UrlOf());
    int calls = 0;
    manager.ProcessTheory("heat", "Heat", "Water boils.", [&] { ++calls; });
    // Index 1 is the paragraph after the title. It is set afresh for each lookup, since a lookup
    // advances it.
    const auto secondParagraph = [&] {
        int index = 1;
        return Inner(manager.GetTheoryPhraseAudioClip("heat", index));
    };
    // Until every download has been tried and given up.
    Testing::AwaitNetwork([] { return false; });
    EXPECT_EQ(calls, 0) << "A download that failed brought no audio";
    Server.Serve("/audio/0.mp3", Testing::SpokenClip());
    // Looking the paragraph up is what asks for its lost audio again, so this polling drives the
    // new download.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return secondParagraph() != nullptr; }));
    EXPECT_EQ(secondParagraph()->GetName(), "Water boils.");
    // The callback given at registration outlived the failed downloads and ran once.
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenReaderVoiceTest, AServiceAddressThatIsNoWebAddressIsStillAsked) {
    MakeManager("tts-on-this-machine");
    EXPECT_FALSE(_downloader->IsOffline());
}

using ScreenReaderTextTest = Views::GUI::GUIViewFixture;

TEST_F(ScreenReaderTextTest, AButtonInATableRowSpeaksWhatItsLabelShows) {
    StartGUI(R"(<GUIPanel><GUITable Id="Table" Columns="1" ItemSource="{Binding Scenes, ElementId=Engine}">
        <GUIItemTemplate Size="100,10"><GUIButton Size="100,10" Command="NextConversationCommand" Text="{Binding Id}"
        AccessibilityText="room"/></GUIItemTemplate></GUITable></GUIPanel>)");
    // The button's text is bound to its row's scene, so it can be read only after the table has
    // built its rows.
    RunFor(0.1);
    const auto rows = Find<ViewModels::GUI::GUITable>("Table").GetItems();
    ASSERT_TRUE(rows && rows->GetCount() == 1);
    const auto& button = CastOrThrow<ViewModels::GUI::GUIButton>(*rows->GetItem(0)->GetGUIChildren()->GetItem(0));
    EXPECT_EQ(ScreenReaderVoiceManager::ExtractText(button), "Lab room");
}

} // namespace
