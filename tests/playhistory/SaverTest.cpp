/*
 * Runs the engine on small scenes and checks where a recorded play history goes: to the host page,
 * to a history API, or into a local folder. The first two tests start through a shared fixture
 * method and read the calls that the recording host noted. The third writes a whole settings
 * document and runs twice, comparing the server's uploads with the local folder after each save.
 * The saver belongs to the engine, so a scene has to be started before a test asks for it.
 */
#include "engine/services/IPlayHistoryReplayer.h"
#include "foundation/files/PathHelper.h"
#include "platform/system/Application.h"
#include "playhistory/PlayHistorySaver.h"
#include "settings/ISetup.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/RecordingHost.h"
#include "viewmodels/scene/elements/Element.h"

#include <filesystem>

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class SaverTest : public Testing::EngineFixture {
protected:
    Interfaces::IPlayHistorySaver& StartIn(const char* settings) {
        Host = Testing::RecordingHost::Install();
        // The space before the raw string's end keeps EngineXML apart from the attributes that the
        // test adds.
        SettingsAttributes = std::string(R"(EngineXML="Engine_Lab1.xml" )") + settings;
        StartScene(R"(<Element Id="Bell"/>)");
        // Drops whatever the start itself sent to the host, so the tests count only calls made by
        // the saver afterwards.
        Host->Calls.clear();
        return *GetEngine().GetPlayHistorySaver();
    }

    Ref<Testing::RecordingHost> Host;
};

TEST_F(SaverTest, ARecordedRunOffersTheOlderHistoryToTheHostPage) {
    Interfaces::IPlayHistorySaver& saver = StartIn(R"(IsPlayHistoryRecordMode="true")");
    EXPECT_TRUE(saver.IsDownloadEnabled());
    EXPECT_TRUE(saver.TryDownload());
    ASSERT_EQ(Host->Calls.size(), 1u);
    // The offered name comes from EngineXML: Engine_Lab1.xml gives Engine_Lab1_PlayHistory.xml.
    EXPECT_THAT(Host->Calls[0], StartsWith("Zarar.PlayHistory.Save(Engine_Lab1_PlayHistory.xml, <?xml"));
    EXPECT_THAT(Host->Calls[0], testing::HasSubstr("<PlayHistoryModel"));
}

TEST_F(SaverTest, AReplayNeitherSavesNorOffersItsHistoryUntilAskedTo) {
    Interfaces::IPlayHistorySaver& saver = StartIn(R"(IsPlayHistoryRecordMode="true" IsPlayHistoryReplayMode="true")");
    EXPECT_FALSE(saver.IsDownloadEnabled());
    EXPECT_FALSE(saver.TryDownload());
    EXPECT_THAT(Host->Calls, IsEmpty());

    const auto saving = saver.SavePlayHistoryFile();
    // No frames are run here: in a replay the save must be complete on return, and its result
    // holds no value.
    ASSERT_TRUE(saving.IsCompleted());
    EXPECT_FALSE(saving.GetResult().has_value());

    saver.TogglePlayHistoryDownload();
    EXPECT_TRUE(saver.TryDownload());
    // Exactly one call in all, so the refused attempt before the toggle sent nothing.
    EXPECT_THAT(Host->Calls, ElementsAre(StartsWith("Zarar.PlayHistory.Save(")));
}

// A finished history goes to the server's history API with the release that it played where the settings name one, and
// into the simulation's own folder where they do not: never both, never the other way round.
TEST_F(SaverTest, AFinishedHistoryGoesToTheServerWhereThereIsOneAndToALocalFileWhereNot) {
    Testing::LoopbackServer server;
    server.Serve("/history", "{}");
    server.Serve("/progress", "{}");
    for (const bool hasServer : {true, false}) {
        SCOPED_TRACE(hasServer ? "with a history API" : "without one");
        // The web build sends its saves to the server; the desktop writes them into its folders.
        IsKelvoAvailable = hasServer;
        Kelvo::Application::SetPlatform(hasServer ? Kelvo::RuntimePlatform::WebGLPlayer
                                                  : Kelvo::RuntimePlatform::LinuxPlayer);
        const std::string api =
            hasServer ? R"(<ServerAPI Id="PlayHistorySave" Path="history" CatchError="false"/>)" : "";
        // Both passes name a server with a progress API; only {1}, the history API, differs. The
        // address carries the ids checked below: 7 is the simulation and r3 is release 3.
        SettingsDocument = Format(R"(<Settings EngineXML="https://labs.example/simulation/7/r3/Engine_Lab1.xml"
            IsPlayHistoryRecordMode="true" PlayHistoryCreator="teacher"><Server Url="{0}" Token="t">{1}
            <ServerAPI Id="GameProgress" Path="progress" CatchError="false"/></Server>
            </Settings>)",
                                  server.UrlOf(), api);
        StartScene(R"(<Element Id="Bell"/>)");
        // The simulation's folder is named as an address.
        std::string folder = GetEngine().GetPathHelper()->GetSimulationPath(PlayHistorySaver::SaveDirectory);
        if (folder.starts_with("file://")) {
            folder.erase(0, 7);
        }
        // The server outlives both passes, so uploads are counted from here: the second pass
        // starts at 1 and must still find 1.
        const size_t uploadsBefore = server.RequestsTo("/history").size();
        const auto saving = GetEngine().GetPlayHistorySaver()->SavePlayHistoryFile();
        ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }));
        const auto uploads = server.RequestsTo("/history");
        // The existence check comes first because is_empty throws on a missing path.
        const bool hasLocalFile = std::filesystem::exists(folder) && !std::filesystem::is_empty(folder);
        if (hasServer) {
            ASSERT_EQ(uploads.size(), uploadsBefore + 1);
            const auto& upload = uploads.back();
            EXPECT_EQ(upload.Parts.at("release.simulation.id").Content, "7");
            EXPECT_EQ(upload.Parts.at("release.id").Content, "3");
            EXPECT_EQ(upload.Parts.at("creator").Content, "teacher");
            EXPECT_FALSE(hasLocalFile);
        } else {
            EXPECT_EQ(uploads.size(), uploadsBefore);
            EXPECT_TRUE(hasLocalFile) << folder;
        }
        // Ends this pass's run before the next one changes the platform and settings.
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory
