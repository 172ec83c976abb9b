/*
 * Checks how AssetBundleManifestHelper answers questions about bundles from an XML manifest:
 * address, hash, size and dependencies. InitManifest reads the text against a root folder and a
 * bundling strategy, and until it has succeeded the lookups find nothing. The strategy decides
 * whether an address is built from an entry's reliable hash or from its path. The tests also
 * follow a dependency cycle, save a manifest and read it back, and try paths that lead out of the
 * root folder.
 */
#include "content/assets/AssetBundleManifestHelper.h"

#include "kit/io/File.h"
#include "support/Testing.h"

namespace {

using Zemra::Zarar::Helpers::AssetBundleManifestHelper;
using BundlingStrategy = Zemra::Zarar::Core::DataLoading::BundlingStrategy;
using testing::ElementsAre;

// The text starts with the UTF-8 byte order mark, which the reader has to accept. Bench and glass
// depend on each other, "lost" has no entry, and a second entry also ends in BENCH, so a lookup
// that ignores case finds two candidates.
constexpr const char* Manifest =
    "\xEF\xBB\xBF"
    R"(<Assets xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Assets>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Bundles/Lab/bench.kelvo3d" Path="Lab/bench.kelvo3d" Hash="h1" )"
    R"(ReliableHash="r1" Size="4096"><Dependencies><Dependency Name="glass.kelvo3d"/><Dependency Name="lost"/>)"
    R"(</Dependencies></Asset>)"
    R"(<Asset Name="glass.kelvo3d" Path="https://cdn.example.org/glass.kelvo3d"><Dependencies>)"
    R"(<Dependency Name="Bundles/Lab/bench.kelvo3d"/></Dependencies></Asset>)"
    R"(<Asset Name="Other/BENCH.kelvo3d" Path="late.kelvo3d" Hash="h3"/>)"
    R"(</Assets></Assets>)";

// The root is given without a closing slash, and the helper adds one when it joins the two parts.
Ref<AssetBundleManifestHelper> Helper(BundlingStrategy strategy) {
    const auto helper = Make<AssetBundleManifestHelper>();
    helper->InitManifest("file:///assets/Android", Manifest, strategy);
    return helper;
}

TEST(AssetManifestTest, HashedStorageLoadsByTheReliableHashAndAnswersTheHash) {
    const auto hashed = Helper(BundlingStrategy::HashedStorage);
    // The lookup ignores case and a folder that does not match: "Props/Bench" finds
    // "Bundles/Lab/bench.kelvo3d". Of the two bench entries the first wins, hence r1 and not the
    // later one.
    EXPECT_EQ(hashed->GetRealAssetPath("Props/Bench"), "file:///assets/Android/r1.kelvo3d");
    EXPECT_EQ(hashed->GetRealAssetPath("bench"), "file:///assets/Android/r1.kelvo3d");
    // The plain hash is answered, h1, although the address above was built from the reliable one,
    // r1.
    EXPECT_EQ(hashed->GetAssetHash("bench"), "h1");
    EXPECT_EQ(hashed->GetAssetSize("bench"), 4096);
    // Without hashes an entry lies where its path says.
    EXPECT_EQ(hashed->GetRealAssetPath("glass"), "https://cdn.example.org/glass.kelvo3d");
    // An entry without a Size attribute counts as 0.
    EXPECT_EQ(hashed->GetAssetSize("glass"), 0);

    const auto original = Helper(BundlingStrategy::Original);
    // The same entry under the other strategy: its hashes are ignored and its path is appended to
    // the root.
    EXPECT_EQ(original->GetRealAssetPath("bench"), "file:///assets/Android/Lab/bench.kelvo3d");
    EXPECT_EQ(original->GetRealAssetPath("nothing"), "");
}

TEST(AssetManifestTest, DependenciesAreWalkedOnceEachThroughACycle) {
    const auto helper = Helper(BundlingStrategy::Original);
    // Direct dependencies keep their places, so the unlisted "lost" shows up as an empty address.
    EXPECT_THAT(helper->GetDirectDependencies("bench"), ElementsAre("https://cdn.example.org/glass.kelvo3d", ""));
    // The walk goes from bench to glass and back to bench, which is listed because glass depends
    // on it, and stops there as glass is known. Unlike above, "lost" leaves no empty entry.
    EXPECT_THAT(helper->GetDependencies({"bench"}),
                ElementsAre("https://cdn.example.org/glass.kelvo3d", "file:///assets/Android/Lab/bench.kelvo3d"));
    // A name without "/" must match whole.
    EXPECT_EQ(helper->GetRealAssetPath("x/glass"), "https://cdn.example.org/glass.kelvo3d");
    EXPECT_EQ(helper->GetRealAssetPath("lass"), "");
}

/// Before its manifest is read the helper knows of no bundle, and refuses to save a manifest that it has not got;
/// once read, the saved manifest reads back to the same answers.
TEST(AssetManifestTest, BeforeItsManifestNothingIsFoundAndNothingCanBeSaved) {
    const auto helper = Make<AssetBundleManifestHelper>();
    EXPECT_FALSE(helper->IsInitialized());
    EXPECT_EQ(helper->GetRealAssetPath("bench"), "");
    EXPECT_EQ(helper->GetAssetHash("bench"), "");
    EXPECT_EQ(helper->GetAssetSize("bench"), 0);
    EXPECT_TRUE(helper->GetDirectDependencies("bench").empty());
    EXPECT_TRUE(helper->GetDependencies({"bench"}).empty());
    const std::string path = (Testing::TempFolder() / "Assets.manifest").string();
    // The refusal must come before the file is touched, which the check for its absence confirms.
    EXPECT_THAT(Testing::FailureOf([&] { helper->SaveManifestToLocal(path); }),
                testing::HasSubstr("No initialized manifest exists to be saved."));
    EXPECT_FALSE(File::Exists(path));

    // Saved from a helper with hashed storage and read back under the same strategy, so an address
    // built from r1 shows that the reliable hash survived the round trip.
    Helper(BundlingStrategy::HashedStorage)->SaveManifestToLocal(path);
    const auto reread = Make<AssetBundleManifestHelper>();
    reread->InitManifest("file:///assets/Android", File::ReadAllText(path), BundlingStrategy::HashedStorage);
    EXPECT_TRUE(reread->IsInitialized());
    EXPECT_EQ(reread->GetRealAssetPath("bench"), "file:///assets/Android/r1.kelvo3d");
    EXPECT_EQ(reread->GetAssetSize("bench"), 4096);
}

} // namespace

/// A manifest that names an address leading out of the lab's folder, in any entry, is refused as it is read, and the
/// helper knows of no bundle after it; one whose addresses stay below the folder, or name another server, is read.
TEST(AssetManifestTest, AManifestNamingAnAddressOutOfTheFolderIsRefusedAsItIsRead) {
    // The entry under test comes second, after a plain one, so a refusal must also discard what
    // was read before it. An empty hash leaves the attribute out.
    const auto manifestWith = [](std::string_view path, std::string_view hash) {
        return Format(
            R"(<Assets><Assets><Asset Name="a.kelvo3d" Path="a.kelvo3d"/><Asset Name="b.kelvo3d" Path="{0}"{1}/>)"
            R"(</Assets></Assets>)",
            path, hash.empty() ? std::string() : Format(R"( ReliableHash="{0}")", hash));
    };
    // Both strategies are tried because an entry without a hash is addressed by its path under
    // either.
    for (const BundlingStrategy strategy : {BundlingStrategy::Original, BundlingStrategy::HashedStorage}) {
        // What counts is where the path ends up, not whether it contains two dots.
        // "Lab/../../b.kelvo3d" goes one level down and two up, ending above the root, while
        // "Lab/../b.kelvo3d" in the second list ends in the root itself and is read.
        for (const std::string_view path : {"../b.kelvo3d", "/abs/b.kelvo3d", "Lab/../../b.kelvo3d", "..", "./../b"}) {
            SCOPED_TRACE(std::string(path));
            const auto helper = Make<AssetBundleManifestHelper>();
            EXPECT_THROW(helper->InitManifest("https://example.org/bundles/", manifestWith(path, ""), strategy),
                         Exception);
            EXPECT_FALSE(helper->IsInitialized());
            // Even the first entry, whose own path is fine, is unknown after the refusal.
            EXPECT_EQ(helper->GetRealAssetPath("a"), "");
            EXPECT_EQ(helper->GetRealAssetPath("b"), "");
        }
        for (const std::string_view path :
             {"b.kelvo3d", "Lab/b.kelvo3d", "Lab/../b.kelvo3d", "https://cdn.example.org/b"}) {
            SCOPED_TRACE(std::string(path));
            const auto helper = Make<AssetBundleManifestHelper>();
            helper->InitManifest("https://example.org/bundles/", manifestWith(path, ""), strategy);
            EXPECT_TRUE(helper->IsInitialized());
            // This root already ends in a slash, and the address must not get a second one.
            EXPECT_EQ(helper->GetRealAssetPath("a"), "https://example.org/bundles/a.kelvo3d");
            EXPECT_NE(helper->GetRealAssetPath("b"), "");
        }
    }
    // Stored by its hash, an entry is read from the folder whatever its path says.
    const auto hashed = Make<AssetBundleManifestHelper>();
    // The same path was refused above without a hash. Here the address is made from r2, so the
    // path plays no part in it.
    hashed->InitManifest("https://example.org/bundles/", manifestWith("../b.kelvo3d", "r2"),
                         BundlingStrategy::HashedStorage);
    EXPECT_EQ(hashed->GetRealAssetPath("b"), "https://example.org/bundles/r2.kelvo3d");
}
