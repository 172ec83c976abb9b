#include "engine/services/IPlayHistoryReplayer.h"
#include "settings/ISetup.h"
#include "support/EngineFixture.h"
#include "support/RecordingHost.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class SaverTest : public Testing::EngineFixture {
protected:
    Interfaces::IPlayHistorySaver& StartIn(const char* settings) {
        Host = Testing::RecordingHost::Install();
        SettingsAttributes = std::string(R"(EngineXML="Engine_Lab1.xml" )") + settings;
        StartScene(R"(<Element Id="Bell"/>)");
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
    EXPECT_THAT(Host->Calls[0], StartsWith("Zarar.PlayHistory.Save(Engine_Lab1_PlayHistory.xml, <?xml"));
    EXPECT_THAT(Host->Calls[0], testing::HasSubstr("<PlayHistoryModel"));
}

TEST_F(SaverTest, AReplayNeitherSavesNorOffersItsHistoryUntilAskedTo) {
    Interfaces::IPlayHistorySaver& saver = StartIn(R"(IsPlayHistoryRecordMode="true" IsPlayHistoryReplayMode="true")");
    EXPECT_FALSE(saver.IsDownloadEnabled());
    EXPECT_FALSE(saver.TryDownload());
    EXPECT_THAT(Host->Calls, IsEmpty());

    const auto saving = saver.SavePlayHistoryFile();
    ASSERT_TRUE(saving.IsCompleted());
    EXPECT_FALSE(saving.GetResult().has_value());

    saver.TogglePlayHistoryDownload();
    EXPECT_TRUE(saver.TryDownload());
    EXPECT_THAT(Host->Calls, ElementsAre(StartsWith("Zarar.PlayHistory.Save(")));
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory
