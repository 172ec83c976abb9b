#include "launcher/explorer/SimpleAssetLoader.h"
#include "platform/system/Debug.h"
#include "support/NetworkTest.h"

namespace {

using testing::ElementsAre, testing::HasSubstr;
using Zemra::Zarar::Zurozu::AssetExplorer::SimpleAssetLoader;

using SimpleAssetLoaderTest = Testing::NetworkTest;

TEST_F(SimpleAssetLoaderTest, AnUnreachableBundleIsLoggedAndTheNextIsStillFetched) {
    std::vector<std::string> lines;
    Kelvo::Debug::LogMessageReceived() += {
        Testing::Owner(),
        [&](const std::string& message, const std::string&, Kelvo::LogType) { lines.push_back(message.substr(0, 5)); }};
    Kelvo::GameObject& holder = Kelvo::GameObject::Create("Explorer");
    SimpleAssetLoader& loader = holder.AddComponent<SimpleAssetLoader>();
    loader.ContentServerUrl = Server.UrlOf("");
    loader.AssetHashes = {"aaa", "bbb"};
    EXPECT_EQ(loader.GetAssetPath("aaa"), Server.UrlOf("/content/assets/release/v5/Android/aaa.kelvo3d"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        Kelvo::Debug::DeliverQueuedMessages();
        return lines.size() >= 4;
    }));
    EXPECT_THAT(lines, ElementsAre("Url: ", "Done", "Url: ", "Done"));
    EXPECT_EQ(Server.RequestsTo("/content/assets/release/v5/Android/bbb.kelvo3d").size(), 1u);
    EXPECT_EQ(holder.GetTransform().GetChildCount(), 0);
}

} // namespace
