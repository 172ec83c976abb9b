/*
 * Checks how the content helpers read hash lists, bundle manifests and launch links, from text in
 * memory and, for the first two, also from a loopback server. The network tests set up the
 * server's replies before the helper starts to fetch, then wait on a state it reaches, because the
 * answers come in after the call has returned. The link test puts in a link source that new
 * extractors read, and takes it out again at the end.
 */
#include "content/helpers/IntentExtractor.h"
#include "content/helpers/SimulationHashInfoHelper.h"
#include "content/helpers/SpecificBundleHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "net/queue/ILoadController.h"
#include "support/NetworkTest.h"
#include "support/Testing.h"

namespace {

using namespace Zemra::Zarar::Helpers;
using testing::ElementsAre, testing::Optional;

TEST(HashInfoTest, WhatTheWriterWritesTheReaderReadsBackWhole) {
    const Ref<SimulationHashInfoHelper> helper = Make<SimulationHashInfoHelper>(nullptr);
    // The third value is left out of the line when empty, so this entry is written with two quoted
    // parts and the next with three.
    helper->InsertHashInfo({"Engine/Engine_ABC.xml", "a1b2", ""});
    helper->InsertHashInfo({"Assets/lab.kelvo3d", "c3d4", "md5"});
    EXPECT_EQ(helper->ToText(), std::string(SimulationHashInfoHelper::HeaderLine) +
                                    "\n\"Engine/Engine_ABC.xml\"|\"a1b2\"\n\"Assets/lab.kelvo3d\"|\"c3d4\"|\"md5\"");

    const std::string folder = Testing::TempFolder().string();
    helper->SaveToLocal(folder, "abc.hashInfo");
    const Ref<SimulationHashInfoHelper> reader = Make<SimulationHashInfoHelper>(nullptr);
    // With false the path is a local file, read within this call: no controller is needed and
    // IsInitialized holds at once. Lookups go by the end of the stored name, so Engine_ABC.xml
    // finds Engine/Engine_ABC.xml.
    reader->Init(folder + "/abc.hashInfo", false, {});
    EXPECT_TRUE(reader->IsInitialized());
    EXPECT_THAT(reader->GetHash("Engine_ABC.xml"), Optional(std::string("a1b2")));
    EXPECT_EQ(reader->GetHashInfo("lab.kelvo3d")->Algorithm, "md5");
    EXPECT_FALSE(reader->GetHash("missing.xml"));
}

TEST(HashInfoTest, AFileGivenAgainTakesTheNewHashInItsOwnPlace) {
    const Ref<SimulationHashInfoHelper> helper = Make<SimulationHashInfoHelper>(nullptr);
    EXPECT_TRUE(helper->ParseHashInfoFile("header\n\"a/lab.xml\"|\"1\"\n\"b/lab.xml\"|\"2\"\n\"a/lab.xml\"|\"3\""));
    // The first entry whose name ends so is still the one first given.
    EXPECT_THAT(helper->GetHash("lab.xml"), Optional(std::string("3")));
    // Given as a=1, b=2, a=3, the list comes out as a=3, b=2: the repeated name updates its entry
    // and adds no line.
    EXPECT_EQ(helper->ToText(),
              std::string(SimulationHashInfoHelper::HeaderLine) + "\n\"a/lab.xml\"|\"3\"\n\"b/lab.xml\"|\"2\"");
}

TEST(HashInfoTest, TheFirstLineIsAHeaderAndLinesWithoutAPartAreSkipped) {
    const Ref<SimulationHashInfoHelper> helper = Make<SimulationHashInfoHelper>(nullptr);
    EXPECT_FALSE(helper->ParseHashInfoFile(""));
    // Text of a single line succeeds but yields nothing, as that line is taken for the header even
    // when it looks like an entry.
    EXPECT_TRUE(helper->ParseHashInfoFile("\"a.xml\"|\"1\""));
    EXPECT_FALSE(helper->GetHash("a.xml"));
    // Blanks around an entry are dropped, and the line without a separator does not stop b.xml
    // after it from being read.
    EXPECT_TRUE(helper->ParseHashInfoFile("header\n\"a.xml\"|\"1\"\nno separator\n \"b.xml\"|\"2\" "));
    EXPECT_THAT(helper->GetHash("a.xml"), Optional(std::string("1")));
    EXPECT_THAT(helper->GetHash("b.xml"), Optional(std::string("2")));
}

TEST(SpecificBundleTest, AManifestNamesItsAssetsUntilItsDependencies) {
    std::vector<std::string> names;
    SpecificBundleHelper::PopulateAssetsIncludedInSpecificBundle(
        "ManifestFileVersion: 0\nAssets:\n- Assets/Lab/Beaker.prefab\n- Assets/Lab/Flask.mat\nDependencies:\n- other",
        names);
    EXPECT_THAT(names, ElementsAre("Beaker", "Flask"));
    // The same list is passed again: names are added to it, not replaced, and an empty Assets
    // section adds none.
    SpecificBundleHelper::PopulateAssetsIncludedInSpecificBundle("Assets:\nDependencies: []", names);
    EXPECT_EQ(names.size(), 2u);
}

class HashInfoDownloadTest : public Testing::NetworkTest {};

/// A hash file fetched from the server is read, and one that cannot be fetched is told to the caller.
TEST_F(HashInfoDownloadTest, AFetchedFileIsReadAndAFailedFetchIsReported) {
    Server.Serve("/abc.hashInfo", std::string(SimulationHashInfoHelper::HeaderLine) + "\n\"Engine/lab.xml\"|\"a1\"");
    std::vector<std::string> errors;
    const auto note = [&](const std::string& error) { errors.push_back(error); };
    const Ref<SimulationHashInfoHelper> fetched = Make<SimulationHashInfoHelper>(&Queue);
    fetched->Init(Server.UrlOf("/abc.hashInfo"), true, note);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return fetched->IsInitialized(); }));
    EXPECT_THAT(fetched->GetHash("lab.xml"), Optional(std::string("a1")));
    EXPECT_TRUE(errors.empty());

    Server.On("/missing.hashInfo", {{.Status = 404}});
    const Ref<SimulationHashInfoHelper> missing = Make<SimulationHashInfoHelper>(&Queue);
    missing->Init(Server.UrlOf("/missing.hashInfo"), true, note);
    // A failed fetch leaves IsInitialized false, so the wait is on the error.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !errors.empty(); }));
    EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("404")));
    EXPECT_FALSE(missing->IsInitialized());
}

class SpecificBundleDownloadTest : public Testing::NetworkTest {};

TEST_F(SpecificBundleDownloadTest, AManifestThatFailsCountsAsHandledWithNoNames) {
    Testing::ExpectLogged("FATAL ERROR: HTTP/1.1 404 Not Found");
    Testing::ExpectLogged("HTTP/1.1 404 Not Found. Error: Could not access");
    // The setup comes first because the loader builds its addresses from this prefix.
    // Engine_ABC_Lab.xml with main and extra gives the manifest names engine_abc_lab_main and
    // engine_abc_lab_extra.
    Testing::LoadSetup(R"(EngineXML="Engine_ABC_Lab.xml" AssetBundleManifests="main;extra" AssetUrlPrefix=")" +
                       Server.UrlOf("/assets/") + "\"");
    Zemra::Zarar::Helpers::WWWLoaderHelper& loader = Zemra::Zarar::Helpers::WWWLoaderHelper::Default();
    const auto serve = [&](const std::string& relative, Testing::LoopbackServer::Reply reply) {
        // The loader returns a full address, while replies are kept by path, so the server's root
        // is cut off.
        const std::string url = loader.GenerateAssetPath(relative);
        Server.On(url.substr(Server.UrlOf("").size()), {std::move(reply)});
    };
    serve("Specific/Specific_Assets.txt", {.Body = "engine_abc_lab_main\n\nengine_abc_lab_extra\nengine_xyz_main\n"});
    serve("Specific/engine_abc_lab_main.manifest",
          {.Body = "Assets:\n- Assets/Lab/Beaker.prefab\nDependencies:\n- other"});
    serve("Specific/engine_abc_lab_extra.manifest", {.Status = 404});

    // Making the helper starts its fetches, so the replies must stand by now.
    const Ref<SpecificBundleHelper> helper = Make<SpecificBundleHelper>(&Queue, &loader);
    EXPECT_FALSE(helper->IsInitialized());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return helper->IsInitialized(); }));
    // Beaker was named by the manifest and matches in lower case. The name alone does not decide,
    // as the same file under scenes is turned down, and flask was in no manifest.
    EXPECT_TRUE(helper->IsLoadedAsSpecific(Server.UrlOf("/assets/lab/beaker.kelvo3d")));
    EXPECT_FALSE(helper->IsLoadedAsSpecific(Server.UrlOf("/assets/scenes/beaker.kelvo3d")));
    EXPECT_FALSE(helper->IsLoadedAsSpecific(Server.UrlOf("/assets/lab/flask.kelvo3d")));
}

TEST(IntentTest, ALinkGivesItsThreeValuesOrSaysWhyNot) {
    IntentExtractor::SetIntentSource([] {
        // Only the first equals sign parts key from value, so the grant stays ab=c, and the
        // percent codes of the address are decoded.
        return std::optional<std::string>(IntentExtractor::GetScheme() +
                                          "grant=ab=c;auth=https%3A%2F%2Fauth.example.org;settings=https://x/S.xml");
    });
    IntentExtractor intent;
    EXPECT_TRUE(intent.HasIntent);
    EXPECT_FALSE(intent.ErrorMessage);
    EXPECT_EQ(intent.GrantToken, "ab=c");
    EXPECT_EQ(intent.AuthUrl, "https://auth.example.org");
    intent.ClearGrantToken();
    EXPECT_FALSE(intent.GrantToken);
    EXPECT_EQ(intent.SettingsUrl, "https://x/S.xml");

    IntentExtractor other;
    other.ExtractData(IntentExtractor::GetScheme() + "a;b");
    EXPECT_EQ(other.ErrorMessage, "Intent data is not in the correct format");
    // Values may come without keys. The token is stored before the address is checked, so it is
    // kept though the link fails.
    other.ExtractData(IntentExtractor::GetScheme() + "token;not-an-address;https://x/");
    EXPECT_EQ(other.ErrorMessage, "Intent data is not in the correct format");
    EXPECT_EQ(other.GrantToken, "token");
    other.ExtractData("https://elsewhere/");
    EXPECT_EQ(other.ErrorMessage, "Intent is not in the correct scheme");
    // A good link read after a bad one leaves no word of the earlier failure.
    other.ExtractData(IntentExtractor::GetScheme() + "token;https://auth.example.org;https://x/S.xml");
    EXPECT_FALSE(other.ErrorMessage);
    EXPECT_EQ(other.SettingsUrl, "https://x/S.xml");

    // The source is shared by all extractors, and one left set would reach tests that run later in
    // this process.
    IntentExtractor::SetIntentSource({});
    EXPECT_FALSE(IntentExtractor().HasIntent);
}

} // namespace
