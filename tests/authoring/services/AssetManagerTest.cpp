/*
 * Packs small glTF documents into bundles, lets assets download them, and checks which font and
 * picture descriptors the builder's asset manager lists. Node and Document build the JSON,
 * ServeBundle packs it and points an asset at the result, and Download runs the engine until the
 * asset is ready. An asset has to be served before it is downloaded. Two assets are ready before
 * the builder starts and a third becomes ready afterwards, so both ways into the lists are
 * covered.
 */
#include "authoring/services/AssetManager.h"

#include "authoring/protocol/Builder.h"
#include "model/media/MediaModels.h"
#include "platform/assets/BundlePacker.h"
#include "platform/scene/GameObject.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"

using namespace Zemra::Zarar;
using ViewModels::Asset;

namespace {

/// A bundle of glTF documents, each a node tree whose components the nodes' extras name.
std::string Node(std::string_view name, std::string_view components, std::string_view children = "") {
    // Doubled braces are literal braces in the format string. Children are indices into the
    // document's node list: "1,2,3" adds "children":[1,2,3], and an empty string leaves the key
    // out altogether.
    return Format(R"({{"name":"{0}","extras":{{"components":[{1}]}}{2}}})", name, components,
                  children.empty() ? "" : Format(R"(,"children":[{0}])", children));
}

// The scene's only root is node 0, so the first node passed must be the root of the tree. The
// others belong to it only through the child indices.
std::string Document(std::vector<std::string> nodes) {
    std::string list;
    for (const std::string& node : nodes) {
        list += (list.empty() ? "" : ",") + node;
    }
    return Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[{0}]}})", list);
}

class AssetManagerTest : public Testing::EngineFixture {
protected:
    void TearDown() override {
        // The builder was made with the fixture's engine, so it is destroyed before the base class
        // tears down. A test that never started one skips this.
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    /// Packs the documents into a bundle at `folder` and makes the asset download it.
    void ServeBundle(Asset& asset, const std::string& folder,
                     const std::vector<std::pair<std::string, std::string>>& documents) {
        for (const auto& [name, document] : documents) {
            Testing::WriteTempFile(folder + "/" + name + ".gltf", document);
        }
        // The packer is given a folder, not a list of files, so each asset needs a folder name of
        // its own.
        const Bytes bundle = Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string());
        asset.SetUrl(Testing::WriteTempFile(folder + ".kelvo3d", bundle));
        asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
    }
    void Download(Asset& asset, bool isRedownload = false) {
        asset.Download(isRedownload);
        ASSERT_TRUE(RunUntil([&] { return asset.IsReady(); }));
    }

    static std::vector<std::string> Names(const auto& descriptors) {
        std::vector<std::string> names;
        for (const auto& descriptor : descriptors) {
            names.push_back(descriptor->GetName());
        }
        return names;
    }
    void StartBuilder() {
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
    }
    Builder::Interfaces::IAssetManager& Assets() { return *_builder->GetAssetManager(); }

    Ref<Builder::Core::Builder> _builder;
};

TEST_F(AssetManagerTest, ListsTheFontsAndPicturesOfTheLoadedAssetsAndOfThoseThatLoadLater) {
    Load(R"(<Scenes><Scene Id="Lab"/></Scenes>
        <Assets><Asset Id="Art" AssetPath="art"/><Asset Id="Poster" AssetPath="poster"/></Assets>)");
    // Node 0, Art, holds Caption, Sprites and Shelf (1, 2 and 3), and Shelf holds Board (4). Both
    // mesh renderers therefore sit inside a larger tree, while Poster below is a single node with
    // a renderer.
    ServeBundle(
        Find<Asset>("Art"), "art",
        {{"Art", Document({Node("Art", "", "1,2,3"), Node("Caption", R"({"type":"GUIText","Text":"Hi"})"),
                           Node("Sprites", R"({"type":"UIAtlas"})"), Node("Shelf", R"({"type":"MeshRenderer"})", "4"),
                           Node("Board", R"({"type":"MeshRenderer"})")})}});
    ServeBundle(Find<Asset>("Poster"), "poster",
                {{"Poster", Document({Node("Poster", R"({"type":"MeshRenderer"})")})}});
    Download(Find<Asset>("Art"));
    Download(Find<Asset>("Poster"));
    Initialize();
    StartBuilder();
    EXPECT_EQ(Names(Assets().GetFontDescriptors()), (std::vector<std::string>{"Caption"}));
    EXPECT_EQ(Names(Assets().GetImageDescriptors()), (std::vector<std::string>{"Sprites", "Poster"}))
        << "a renderer in a tree of objects shows no picture of its own";
    // The first picture comes from the atlas and has no renderer; the second is backed by the
    // renderer of the lone Poster node.
    EXPECT_TRUE(Assets().GetImageDescriptors()[0]->GetAtlas());
    EXPECT_FALSE(Assets().GetImageDescriptors()[0]->GetRenderer());
    EXPECT_TRUE(Assets().GetImageDescriptors()[1]->GetRenderer());

    auto model = Make<Model::AssetModel>();
    model->Id = "Later";
    model->AssetPath = "later";
    const Ref<Asset> later = Make<Asset>(*model, Cast<IViewModel>(&GetEngine()));
    // The asset joins the engine's collection while the builder is already running. Nothing calls
    // the asset manager between this and the next check, so it has to notice the new asset itself.
    GetEngine().GetAssets()->Add(later);
    ServeBundle(*later, "later", {{"Note", Document({Node("Note", R"({"type":"GUIText"})")})}});
    Download(*later);
    EXPECT_EQ(Names(Assets().GetFontDescriptors()), (std::vector<std::string>{"Caption", "Note"}));
    // Switching the flag off and on repeats the change to ready without another download.
    later->SetIsReady(false);
    later->SetIsReady(true);
    EXPECT_EQ(Names(Assets().GetFontDescriptors()), (std::vector<std::string>{"Caption", "Note"}))
        << "an asset that becomes ready again adds nothing twice";
}

} // namespace
