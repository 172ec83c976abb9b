/*
 * Checks how the engine finds objects and sounds by name, how wiki articles are fetched and stay
 * selected through resumes, and how replays reach a play history's model. The asset tests pack
 * small bundles, hand them to an asset through a temporary file and wait for it to become ready.
 * The wiki tests point the settings at a loopback server before the engine starts, then let its
 * replies succeed, fail or be held back. Downloads end at a later step, so the tests wait with
 * RunUntil before they check results, and they announce expected log messages before causing them.
 */
#include "support/EngineFixture.h"

#include "kit/text/Text.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "platform/assets/BundlePacker.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/Downloads.h"
#include "support/LoopbackServer.h"
#include "viewmodels/actions/flow/Replay.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/library/PlayHistory.h"
#include "viewmodels/progression/library/Wiki.h"

#include <atomic>

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using ViewModels::Asset;
using ViewModels::Wiki;

class AssetTest : public Testing::EngineFixture {
protected:
    /// A bundle with a template for each name, each with a child "<name>Lid".
    static std::string PackBundle(const std::string& bundle, std::initializer_list<std::string> templates) {
        for (const std::string& name : templates) {
            // The number sign stands for the name in both nodes: "Cup" gives a root node "Cup"
            // with the child "CupLid". Only node 0 is listed in the scene, so the lid is reached
            // through its parent.
            Testing::WriteTempFile(bundle + "/" + name + ".gltf", Text::Replace(R"({"asset":{"version":"2.0"},"scene":0,
                "scenes":[{"nodes":[0]}],"nodes":[{"name":"#","children":[1]},{"name":"#Lid"}]})",
                                                                                "#", name));
        }
        return Kelvo::BundlePacker::Pack((Testing::TempFolder() / bundle).string());
    }

    // Replaces the asset's URL and download function before starting the download, so the
    // AssetPath in the document plays no part in what is fetched. Ready means that the wait is
    // over, not that the content was good: content that is no bundle also gets here, without a
    // main asset.
    Asset& Download(const std::string& id, ByteView content) {
        auto& asset = Find<Asset>(id);
        asset.SetUrl(Testing::WriteTempFile(id + ".kelvo3d", content));
        asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
        asset.Download(false);
        EXPECT_TRUE(RunUntil([&] { return asset.IsReady(); }));
        return asset;
    }
};

// A lacks both parts and gets them, while B keeps its address as it is, without a second
// ".kelvo3d".
TEST_F(AssetTest, ItsUrlHasOneExtensionAndThePrefixUnlessItIsAbsolute) {
    Load(
        R"(<Assets><Asset Id="A" AssetPath="cups"/><Asset Id="B" AssetPath="https://cdn.test/cups.kelvo3d"/></Assets>)");
    EXPECT_THAT(Find<Asset>("A").GetUrl(), testing::MatchesRegex("file://.*/cups.kelvo3d"));
    EXPECT_EQ(Find<Asset>("B").GetUrl(), "https://cdn.test/cups.kelvo3d");
}

TEST_F(AssetTest, ObjectsAreFoundInAnyCaseAndAgainAfterAReload) {
    Testing::ExpectLogged("Could not find Asset 'Saucer'");
    Testing::ExpectLogged("Could not find scene object for Asset 'CupLid'");
    Engine& engine = Start(R"(<Assets><Asset Id="Two" AssetPath="two"/><Asset Id="One" AssetPath="one"/></Assets>)");
    // Two templates, Pot and Pan, leave the asset without a main asset; the bundle with Cup alone
    // has one.
    EXPECT_FALSE(Download("Two", PackBundle("two", {"Pot", "Pan"})).GetMainAsset());
    const Bytes bundle = PackBundle("one", {"Cup"});
    Asset& asset = Download("One", bundle);

    EXPECT_EQ(engine.FindAsset("CUP"), asset.GetMainAsset());
    EXPECT_EQ(engine.FindAsset("cuplid")->GetName(), "CupLid");
    EXPECT_FALSE(engine.FindAsset("Saucer"));

    // Destroying the cup takes its child along. The name CupLid is then still known but has no
    // object, which gives a different warning from Saucer, a name that no bundle holds.
    asset.GetMainAsset()->DestroyImmediate();
    EXPECT_FALSE(engine.FindAsset("CupLid"));
    // The same bytes are loaded again under the same asset, and the lookup must then find the new
    // object instead of staying with the destroyed one.
    Download("One", bundle);
    EXPECT_TRUE(engine.FindAsset("Cup"));
    // The exact list also proves that the successful lookups, before and after the reload, warned
    // of nothing.
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("Could not find Asset 'Saucer'"),
                                            HasSubstr("Could not find scene object for Asset 'CupLid'")));
}

TEST_F(AssetTest, ADownloadThatIsNoBundleIsReportedAndEndsTheWait) {
    Testing::ExpectLogged("Asset Download Error PlatformException: _assetBundle is null, Asset: bad");
    Start(R"(<Assets><Asset Id="Bad" AssetPath="bad"/></Assets>)");
    // Returning from Download at all shows that the failure ended the wait, since the helper
    // expects the asset to become ready.
    EXPECT_FALSE(Download("Bad", "<html>").GetMainAsset());
    EXPECT_THAT(Log.Errors(), Contains(HasSubstr("_assetBundle is null, Asset: bad")));
}

TEST_F(AssetTest, SoundsThatArriveLateAreFoundAndTheFirstOfANameWins) {
    Testing::ExpectLogged("Could not find any \"SoundEffects\" asset bundle or scene object.");
    Testing::ExpectLogged("Could not find sound effect with name 'Dong'.");
    Engine& engine = Start("");
    // Asked before any sound exists, so that the later lookup shows that this miss is not
    // remembered.
    EXPECT_FALSE(engine.FindSoundAsset("Ding"));

    const Ref<GameObject> first = GameObject::CreateTemplate("Ding");
    first->AddComponent<Kelvo::AudioSource>();
    // Differs from the first only in case, so both match "ding" and the one created earlier has to
    // be returned.
    GameObject::Create("DING").AddComponent<Kelvo::AudioSource>();
    EXPECT_EQ(engine.FindSoundAsset("ding"), first);
    EXPECT_FALSE(engine.FindSoundAsset("Dong"));
    EXPECT_THAT(Log.Warnings(),
                ElementsAre(HasSubstr("Could not find any \"SoundEffects\""), HasSubstr("with name 'Dong'")));
}

class WikiTest : public Testing::EngineFixture {
protected:
    // The settings must name the server's address before a test starts the engine. Server is a
    // member, so it is already constructed when this body runs.
    WikiTest() {
        SettingsDocument = Format(R"(<Settings Language="de_DE"><Server Url="{0}" Token="t">
            <ServerAPI Id="Wiki" Path="wiki/" CatchError="false"/><ServerAPI Id="GameProgress" Path="progress"/>
            </Server></Settings>)",
                                  Server.UrlOf());
        Server.Serve("/progress", "{}");
    }

    Testing::LoopbackServer Server;
};

TEST_F(WikiTest, FallsBackToMoreGeneralLanguagesAndTakesTheTitleOfTheArticle) {
    Server.Serve("/wiki/weak_acids", R"(<Article title="Weak acids"/>)");
    Engine& engine = Start("");
    // A slug with a language suffix and one in capitals both lead to the article "weak_acids", so
    // the two calls leave one wiki.
    engine.UnlockWiki("weak_acids-fr");
    engine.UnlockWiki("WEAK_ACIDS");
    ASSERT_EQ(engine.GetWikis()->GetCount(), 1);
    Wiki& wiki = *engine.GetWiki("weak_acids");
    // Until the article arrives, the title is made from the slug, with the underscore turned into
    // a space.
    EXPECT_EQ(wiki.GetTitle(), "weak acids");

    ASSERT_TRUE(RunUntil([&] { return wiki.GetSavedDocument().has_value(); }));
    EXPECT_EQ(wiki.GetTitle(), "Weak acids");
    // Only the address without a language is served, so the article could arrive only after de_DE
    // and de had brought nothing.
    EXPECT_THAT(Server.RequestsTo("/wiki/weak_acids-de_DE"), testing::Not(IsEmpty()));
    EXPECT_THAT(Server.RequestsTo("/wiki/weak_acids-de"), testing::Not(IsEmpty()));

    // Unlocking selects the new article at once and deselects the other, with no wait for a
    // download.
    engine.UnlockWiki("bases");
    EXPECT_FALSE(wiki.IsSelected());
    EXPECT_TRUE(engine.GetWiki("bases")->IsSelected());
    EXPECT_THAT(Save(), HasSubstr(R"(Slug="weak_acids" Title="Weak acids")"));
}

/// The article that the learner last chose is the one selected after a resume, whichever article is fetched last, and
/// also when the one chosen was opened first, where each article that the resumed lab fetched selected itself.
TEST_F(WikiTest, AResumedLabKeepsTheArticleThatWasSelected) {
    for (const char* article : {"acids", "bases", "salts"}) {
        Server.Serve(std::string("/wiki/") + article, Format(R"(<Article title="{0}"/>)", article));
    }
    for (const char* chosen : {"acids", "bases", "salts"}) {
        SCOPED_TRACE(chosen);
        Engine& engine = Start("");
        for (const char* article : {"acids", "bases", "salts"}) {
            engine.UnlockWiki(article);
        }
        ASSERT_TRUE(RunUntil(
            [&] { return engine.GetWikis()->AnyItem([](auto wiki) { return !wiki->GetSavedDocument(); }) == false; }));
        engine.GetWiki(chosen)->SetIsSelected(true);
        Engine& resumed = Resume();
        // Selection is checked only after every article has arrived, because an arrival that
        // selected its own article would otherwise go unnoticed.
        ASSERT_TRUE(RunUntil(
            [&] { return resumed.GetWikis()->AnyItem([](auto wiki) { return !wiki->GetSavedDocument(); }) == false; }));
        for (const char* article : {"acids", "bases", "salts"}) {
            EXPECT_EQ(resumed.GetWiki(article)->IsSelected(), std::string(article) == chosen) << article;
        }
        Stop();
    }
}

TEST_F(WikiTest, AMalformedArticleCountsAsAFailedDownload) {
    Testing::ExpectLogged("Error downloading Wiki `");
    // The element is never closed, so the reply arrives but cannot be read as XML. The wiki keeps
    // the title from its slug and has no saved document.
    Server.Serve("/wiki/salts-de_DE", "<Article>");
    Start("").UnlockWiki("salts");
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("Error downloading Wiki `"); }));
    EXPECT_EQ(GetEngine().GetWiki("salts")->GetTitle(), "salts");
    EXPECT_FALSE(GetEngine().GetWiki("salts")->GetSavedDocument());
}

/// The article chosen last stays selected whatever order the articles come in: through a resume whose fetches come
/// late, a choice made in the resumed lab while they are on their way, and a second resume before they came, with the
/// choice made before the first resume or after it.
TEST_F(WikiTest, TheArticleChosenLastStaysSelectedThroughResumesWhoseArticlesComeLate) {
    std::atomic<bool> isLet = true;
    const std::vector<std::string> articles = {"acids", "bases", "salts"};
    for (const std::string& article : articles) {
        // The flag is captured by reference, so that changing it later also reaches replies that
        // are already waiting; the article's name is copied into the handler.
        Server.Respond("/wiki/" + article, [&isLet, article](const Testing::LoopbackServer::Request&) {
            return Testing::LoopbackServer::Reply{.Body = Format(R"(<Article title="{0}"/>)", article),
                                                  .IsLet = [&isLet] { return isLet.load(); }};
        });
    }
    // Served without the flag, so this article can arrive while the other three are held back.
    Server.Serve("/wiki/oxides", R"(<Article title="oxides"/>)");
    // Asks for the current engine at each call, since a resume in between replaces the one that
    // Start returned.
    const auto allCame = [this] {
        return RunUntil(
            [this] { return !GetEngine().GetWikis()->AnyItem([](auto wiki) { return !wiki->GetSavedDocument(); }); });
    };
    // The last is chosen in the resumed lab, while the others are on their way.
    for (const std::string chosen : {"acids", "bases", "salts", "oxides"}) {
        SCOPED_TRACE(chosen);
        isLet = true;
        Engine& engine = Start("");
        for (const std::string& article : articles) {
            engine.UnlockWiki(article);
        }
        ASSERT_TRUE(allCame());
        if (chosen != "oxides") {
            engine.GetWiki(chosen)->SetIsSelected(true);
        }
        isLet = false;
        Resume();
        // Lets the resumed lab run while its fetches are held back, so that the next resume
        // happens before those articles have come.
        Step(5);
        if (chosen == "oxides") {
            // Unlocking is itself the choice here, made after the first resume. The wait is for
            // this article alone, as the others cannot arrive yet.
            GetEngine().UnlockWiki("oxides");
            ASSERT_TRUE(RunUntil([this] { return GetEngine().GetWiki("oxides")->GetSavedDocument().has_value(); }));
        }
        Resume();
        Step(5);
        isLet = true;
        ASSERT_TRUE(allCame());
        // In the round for "acids", acids must be selected and bases and salts must not; the last
        // round has oxides as a fourth article.
        for (const Ptr<Wiki> wiki : *GetEngine().GetWikis()) {
            EXPECT_EQ(wiki->IsSelected(), wiki->GetSlug() == chosen) << wiki->GetSlug();
        }
        Stop();
    }
}

using PlayHistoryTest = Testing::EngineFixture;

// The model holds one replay before the history is made from it, and one more is added through the
// history, so both must count 2. Had the replay taken over from the model been added back to it,
// the model would count 3.
TEST_F(PlayHistoryTest, OnlyReplaysThatComeLaterAreAddedToTheModel) {
    const auto model = Make<Model::PlayHistoryModel>();
    model->Replays->Add(Make<Model::ReplayModel>());
    const auto history = Make<ViewModels::PlayHistory>(*model, Load(""));
    history->GetReplays()->Add(Make<ViewModels::Replay>(*Make<Model::ReplayModel>(), history));

    EXPECT_EQ(history->GetReplays()->GetCount(), 2);
    EXPECT_EQ(model->Replays->GetCount(), 2);
}

} // namespace
