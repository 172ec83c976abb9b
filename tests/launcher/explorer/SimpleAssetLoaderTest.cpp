/*
 * Tests how a loader component works through a list of bundle hashes against a loopback server.
 * Two tests make the first bundle fail, once with no reply set up and once with a reply that is
 * held back, and read the log to see that the second is still requested. The third serves a real
 * packed bundle and inspects the children that appear under the loader's object. Each sets the
 * address and hashes first and then waits, as the loading goes on during the wait.
 */
#include "app/Modules.h"
#include "kit/io/File.h"
#include "launcher/explorer/SimpleAssetLoader.h"
#include "platform/assets/BundlePacker.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "support/NetworkTest.h"

namespace {

using testing::ElementsAre, testing::HasSubstr;
using Zemra::Zarar::Zurozu::AssetExplorer::SimpleAssetLoader;

using SimpleAssetLoaderTest = Testing::NetworkTest;

TEST_F(SimpleAssetLoaderTest, AnUnreachableBundleIsLoggedAndTheNextIsStillFetched) {
    std::vector<std::string> lines;
    // Five characters drop the part that varies: a message starting "Url: " loses its address,
    // while "Done" is kept whole and matches only a message of exactly that text.
    Kelvo::Debug::LogMessageReceived() += {
        Testing::Owner(),
        [&](const std::string& message, const std::string&, Kelvo::LogType) { lines.push_back(message.substr(0, 5)); }};
    Kelvo::GameObject& holder = Kelvo::GameObject::Create("Explorer");
    SimpleAssetLoader& loader = holder.AddComponent<SimpleAssetLoader>();
    loader.ContentServerUrl = Server.UrlOf("");
    loader.AssetHashes = {"aaa", "bbb"};
    EXPECT_EQ(loader.GetAssetPath("aaa"), Server.UrlOf("/content/assets/release/v5/Android/aaa.kelvo3d"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        // Log messages are queued, so without this call the listener would add no lines and the
        // wait would run out.
        Kelvo::Debug::DeliverQueuedMessages();
        return lines.size() >= 4;
    }));
    // The order shows that the bundles are fetched one after another: the second "Url: " comes
    // only after the first "Done".
    EXPECT_THAT(lines, ElementsAre("Url: ", "Done", "Url: ", "Done"));
    EXPECT_EQ(Server.RequestsTo("/content/assets/release/v5/Android/bbb.kelvo3d").size(), 1u);
    EXPECT_EQ(holder.GetTransform().GetChildCount(), 0);
}

/// A bundle whose server takes the request and never answers is logged as an error, and the bundles after it are
/// still fetched, where it once held the whole list for ever.
TEST_F(SimpleAssetLoaderTest, ABundleWhoseServerFallsSilentIsLoggedAndTheNextIsStillFetched) {
    const Testing::ShortStallLimit shortStallLimit;
    Server.On("/content/assets/release/v5/Android/aaa.kelvo3d", {{.Body = "not a bundle", .IsHeld = true}});
    std::vector<std::string> lines;
    Kelvo::Debug::LogMessageReceived() += {
        Testing::Owner(),
        [&](const std::string& message, const std::string&, Kelvo::LogType) { lines.push_back(message.substr(0, 5)); }};
    SimpleAssetLoader& loader = Kelvo::GameObject::Create("Explorer").AddComponent<SimpleAssetLoader>();
    loader.ContentServerUrl = Server.UrlOf("");
    loader.AssetHashes = {"aaa", "bbb"};
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        Kelvo::Debug::DeliverQueuedMessages();
        return lines.size() >= 4;
    }));
    EXPECT_THAT(lines, ElementsAre("Url: ", "Done", "Url: ", "Done"));
    EXPECT_EQ(Server.RequestsTo("/content/assets/release/v5/Android/bbb.kelvo3d").size(), 1u);
    // The held reply is let go only after the checks, so it cannot be what moved the loader on to
    // the second bundle.
    Server.Release();
}

TEST_F(SimpleAssetLoaderTest, TheLastBundlesFirstElementIsShownThreeTimesItsSizeWhereverItsHashStands) {
    Zemra::Zarar::Modules::RegisterTypes();
    const std::string folder = (Testing::TempFolder() / "shelf").string();
    File::Write(folder + "/Plain.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Plain"}]})");
    // Only this node carries a QuintorElement, so the name check below tells whether the loader
    // picked the element or merely the first file.
    File::Write(folder + "/Jar.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Jar", "extras": )"
                                      R"({"components": [{"type": "QuintorElement"}]}}]})");
    Server.Serve("/content/assets/release/v5/Android/ccc.kelvo3d", Kelvo::BundlePacker::Pack(folder));
    Kelvo::GameObject& holder = Kelvo::GameObject::Create("Explorer");
    SimpleAssetLoader& loader = holder.AddComponent<SimpleAssetLoader>();
    loader.ContentServerUrl = Server.UrlOf("");
    // The same hash stands first and last around one that is not served, so two children are
    // expected from three entries, both at triple scale.
    loader.AssetHashes = {"ccc", "ddd", "ccc"};
    ASSERT_TRUE(Testing::AwaitNetwork([&] {
        // Both conditions are needed, as the second request reaches the server before its bundle
        // can be shown.
        return Server.RequestsTo("/content/assets/release/v5/Android/ccc.kelvo3d").size() == 2 &&
               holder.GetTransform().GetChildCount() == 2;
    }));
    for (int index = 0; index < 2; ++index) {
        const Kelvo::Transform& shown = holder.GetTransform().GetChild(index);
        EXPECT_THAT(shown.GetGameObject().GetName(), HasSubstr("Jar"));
        EXPECT_EQ(shown.GetLocalScale().x, 3);
        EXPECT_EQ(shown.GetLocalScale().z, 3);
    }
    TakeWarnings();
}

} // namespace
