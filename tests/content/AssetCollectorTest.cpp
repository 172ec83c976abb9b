/*
 * Checks how AssetCollector turns a lab and a bundle manifest into two lists, the assets to load
 * and the dependencies they need. A manifest helper is filled first and handed to the collector,
 * which then reads either the engine's model or the lab's XML document; both must give the same
 * answer. Later calls to AddAsset extend the collected lists and report only what is new. Language
 * matters too, since fonts join the dependencies for Japanese but not for the other languages
 * tried.
 */
#include "content/assets/AssetCollector.h"

#include "content/assets/AssetBundleManifestHelper.h"
#include "kit/xml/XmlDocument.h"
#include "support/EngineFixture.h"

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Makes one manifest entry whose Path is the name without its first folder: "Props/big" is stored
// as "big.kelvo3d". For a name without a slash, find gives npos, adding 1 wraps to 0, and the
// whole name is kept.
std::string Bundle(std::string_view name, std::vector<std::string_view> dependencies = {}, int size = 10) {
    std::string listed;
    for (const std::string_view dependency : dependencies) {
        listed += Format(R"(<Dependency Name="{0}.kelvo3d"/>)", dependency);
    }
    return Format(R"(<Asset xsi:type="AssetManifestExtended" Name="{0}.kelvo3d" Path="{1}.kelvo3d" Size="{2}">)"
                  R"(<Dependencies>{3}</Dependencies></Asset>)",
                  name, name.substr(name.find('/') + 1), size, listed);
}

// The entries are chosen for their links: ring1 and ring2 depend on each other, lib is shared by
// several bundles, and only the Japanese head font has a dependency, Atlas. There is no entry for
// Props/loose, which the lab names.
const std::string Manifest =
    R"(<Assets xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Assets>)" +
    Bundle("Props/big", {"Props/lib", "Props/ring1"}, 300) + Bundle("Props/small", {"Props/lib"}) +
    Bundle("Props/ring1", {"Props/ring2"}) + Bundle("Props/ring2", {"Props/ring1"}) + Bundle("Props/lib") +
    Bundle("Props/extra", {"Props/lib", "Props/new"}) + Bundle("Props/new") + Bundle("Props/solo", {"Props/lib"}) +
    Bundle("Fonts/Main.ja") + Bundle("Fonts/Label.ja") + Bundle("Fonts/Head.ja", {"Fonts/Atlas"}) +
    Bundle("Fonts/Atlas") + Bundle("Fonts/Cell.ja") + Bundle("Fonts/Page.ja") + "</Assets></Assets>";

/// Fonts in each place that a lab can name one: the default, a widget, a header, a table's cells and a screen's page.
constexpr std::string_view Lab =
    R"(<Assets><Asset Id="Big" AssetPath="Props/big"/><Asset Id="Small" AssetPath="Props/small"/>)"
    R"(<Asset Id="BigAgain" AssetPath="Props/big"/><Asset Id="Loose" AssetPath="Props/loose"/></Assets>)"
    R"(<GUI DefaultFont="Fonts/Main"><GUIPanel Id="Panel"><GUILabel Id="Label" FontPath="Fonts/Label"/>)"
    R"(<GUIMarkdown Id="Text" HeaderFontPath="Fonts/Head"/><GUITable Id="Table"><GUIItemTemplate>)"
    R"(<GUILabel Id="Cell" FontPath="Fonts/Cell"/></GUIItemTemplate></GUITable></GUIPanel></GUI>)"
    R"(<GUIScreenItems><GUIScreen Id="Screen"><GUIPage Id="Page"><GUILabel Id="PageLabel" FontPath="Fonts/Page"/>)"
    R"(</GUIPage></GUIScreen></GUIScreenItems>)";

class AssetCollectorTest : public Testing::EngineFixture {
protected:
    // The manifest must be read before the collector is used, as the collector finds addresses,
    // sizes and dependencies through it.
    static Ref<Services::AssetCollector> MakeCollector() {
        const auto manifest = Make<Helpers::AssetBundleManifestHelper>();
        manifest->InitManifest("file:///bundles/Android", Manifest, Core::DataLoading::BundlingStrategy::Original);
        return Make<Services::AssetCollector>(manifest);
    }

    static std::string Url(std::string_view bundle) { return Format("file:///bundles/Android/{0}", bundle); }
};

// Big and BigAgain name the same bundle and Loose has none, so four assets in the lab give two in
// the list. Walking big yields lib, ring1 and ring2 and stops when ring2 leads back to ring1;
// small adds nothing, because lib is known.
TEST_F(AssetCollectorTest, TheLabAndTheManifestGiveEachBundleOnceAndTheFontsOfALanguageWithItsOwn) {
    Start(Lab);
    const std::vector<std::string> bundleDependencies = {Url("lib"), Url("ring1"), Url("ring2")};
    std::vector<std::string> withFonts = bundleDependencies;
    // A font is listed by its lower-case path with the language ending, a bundle by its address
    // without the file extension. Atlas stands before the head font because that font depends on
    // it.
    withFonts.insert(withFonts.end(), {"fonts/main.ja", "fonts/label.ja", Url("Atlas"), "fonts/head.ja",
                                       "fonts/cell.ja", "fonts/page.ja"});
    // A document needs a single root, and the lab text has several elements side by side, hence
    // the wrapper.
    const XmlDocument document = XmlDocument::Parse(Format("<Engine>{0}</Engine>", Lab));
    const struct {
        const char* Language;
        bool FromDocument;
        // Refers to one of the two vectors above, which outlive the table.
        const std::vector<std::string>& Dependencies;
    } cases[] = {
        {"ja_JP", false, withFonts},
        {"ja_JP", true, withFonts},
        {"en_US", false, bundleDependencies},
        {"de_DE", true, bundleDependencies},
    };
    for (const auto& [language, fromDocument, dependencies] : cases) {
        SCOPED_TRACE(Format("{0} from the {1}", language, fromDocument ? "document" : "model"));
        const auto collector = MakeCollector();
        if (fromDocument) {
            collector->Collect(document, language);
        } else {
            collector->Collect(*GetEngine().GetModel(), language);
        }
        EXPECT_TRUE(collector->IsInitialized());
        EXPECT_THAT(collector->GetAssets(), ElementsAre("Props/big", "Props/small"));
        EXPECT_THAT(collector->GetDependencies(), ElementsAreArray(dependencies));
        EXPECT_EQ(collector->GetUrl("Props/big"), Url("big.kelvo3d"));
        EXPECT_EQ(collector->GetSize("Props/big"), 300);
        // An asset that the manifest does not list has no address at all, and its size counts as
        // 0.
        EXPECT_EQ(collector->GetUrl("Props/loose"), std::nullopt);
        EXPECT_EQ(collector->GetSize("Props/loose"), 0);
    }
}

TEST_F(AssetCollectorTest, AnAssetAddedLaterBringsOnlyTheDependenciesNotKnownYet) {
    Start(Lab);
    const auto collector = MakeCollector();
    collector->Collect(*GetEngine().GetModel(), "en_US");

    // Extra needs lib and new. Lib came with the first collection, so new alone is reported.
    const Services::AssetCollector::AddedAsset extra = collector->AddAsset("Props/extra");
    EXPECT_EQ(extra.Url, Url("extra.kelvo3d"));
    EXPECT_THAT(extra.Dependencies, ElementsAre(Url("new")));
    EXPECT_THAT(collector->AddAsset("Props/solo").Dependencies, IsEmpty());
    // The second time new is known as well, and the asset list below still holds extra once.
    EXPECT_THAT(collector->AddAsset("Props/extra").Dependencies, IsEmpty());
    // An unlisted asset gives an empty address here, where GetUrl gives nullopt, and it does not
    // join the list.
    EXPECT_EQ(collector->AddAsset("Props/unlisted").Url, "");
    EXPECT_THAT(collector->GetAssets(), ElementsAre("Props/big", "Props/small", "Props/extra", "Props/solo"));
}

} // namespace
