#pragma once

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "platform/assets/BundlePacker.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "support/WidgetTest.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/library/Asset.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/gui/base/GUIViewBase.h"
#include "views/gui/bindings/WexaDataContext.h"

namespace Zemra::Zarar::Views::GUI {

using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::FailureOf;
using ::testing::HasSubstr;
using Testing::IsNear;

/// The view of the GUI's root, whose atlas is the widget kit's own: the views below inherit it.
class BuiltInAtlasRootView : public GUIViewBase {
    PLAIN_OBJECT(BuiltInAtlasRootView, GUIViewBase)

public:
    using GUIViewBase::GetUIAtlas;
    Ptr<Kelvo::UIAtlas> GetUIAtlas(const std::string& /*atlasPath*/) override { return &Kelvo::UIAtlas::GetBuiltIn(); }
};

/// A real engine whose GUI has its real views, on the overlay of a headless screen of 1280 by 720.
class GUIViewFixture : public Testing::EngineFixture {
protected:
    GUIViewFixture() {
        IsKelvoAvailable = true;
        GameObject& root = Testing::CreateOverlay();
        GameObject& anchor = GameObject::Create("Anchor", root.GetTransform().GetChild(0));
        anchor.SetLayer(root.GetLayer());
        // What the bindings under the GUI resolve against, as the bootstrapper gives it.
        root.AddComponent<Helpers::Ploma::WexaRootContext>();
        SceneRoots& roots = SceneRoots::Current();
        roots.GUIRoot = root;
        roots.GUICamera = root.GetTransform().GetChild(0).GetGameObject();
        roots.GuiAnchor = anchor;
        RegisterGUIViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::GUIBase>().TypeOf<IView>().To<BuiltInAtlasRootView>();
    }

    void StartGUI(std::string_view panels, std::string_view rest = {}) {
        if (rest.find(PicturesAsset) != std::string_view::npos) {
            // `LoadPictures` hands the bundle to its asset; no manifest lists it.
            Testing::ExpectLogged(R"(AssetPath="pictures" is not in Assets.manifest)");
        }
        Start(Format("<GUI>{0}</GUI>{1}", panels, rest));
        SceneRoots::Current().SetRootContext(GetEngine());
    }

    template <class View = GUIViewBase>
    View& ViewOf(const std::string& id) const {
        return CastOrThrow<View>(Find<ViewModels::Viewable>(id).GetView());
    }
    GameObject& ObjectOf(const std::string& id) const { return *ViewOf(id).GetGameObject(); }

    /// The pixel, from the bottom left, of a point of the model. The anchor lies in the middle of the screen.
    static Kelvo::Vector2 PixelOf(float x, float y) { return {640 + x, 360 - y}; }
    /// Counts the clicks that reach each of the buttons in `Clicks`.
    void CountClicks(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            Find<ViewModels::GUI::GUIButton>(id).Click += {Testing::Owner(), [this, id] { ++Clicks[id]; }};
        }
    }

    std::map<std::string, int> Clicks;

    /// Right to left, that a label wrapped at its most width shows its first words on the top line: its lines are
    /// broken before they are put in display order, and the label wraps none of them again.
    static void ExpectWrappedFromTheFirstWord(const Kelvo::UILabel& label, const std::string& firstWord) {
        ASSERT_EQ(label.GetOverflow(), Kelvo::TextOverflow::ResizeHeight);
        const std::vector<std::string> lines = Text::Split(label.GetText(), '\n');
        ASSERT_GT(lines.size(), 1U) << label.GetText();
        EXPECT_EQ(label.GetLineCount(), static_cast<int>(lines.size()));
        EXPECT_THAT(lines.front(), HasSubstr(Kelvo::ArabicShaper::Shape(firstWord)));
        EXPECT_THAT(lines.back(), ::testing::Not(HasSubstr(Kelvo::ArabicShaper::Shape(firstWord))));
    }

    /// An asset whose objects "Flask" and "Beaker" each show a picture, beside "_Atlas" and "MachineUIAtlas"; give it
    /// to `StartGUI` and then load it.
    static constexpr std::string_view PicturesAsset = R"(<Assets><Asset Id="Pictures" AssetPath="pictures"/></Assets>)";
    std::map<std::string, Ref<Kelvo::Texture2D>> LoadPictures() {
        Testing::WriteTempFile("pictures/Pictures.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Pictures","children":[1,2,3,4]},{"name":"Flask"},{"name":"Beaker"},{"name":"_Atlas"},
            {"name":"MachineUIAtlas"}]})");
        const Bytes packed = Kelvo::BundlePacker::Pack((Testing::TempFolder() / "pictures").string());
        auto& asset = Find<ViewModels::Asset>("Pictures");
        asset.SetUrl(Testing::WriteTempFile("Pictures.kelvo3d", packed));
        asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
        asset.Download(false);
        EXPECT_TRUE(RunUntil([&] { return asset.IsReady(); }));
        // Each picture is the main texture of its object's material.
        std::map<std::string, Ref<Kelvo::Texture2D>> textures;
        for (const char* name : {"Flask", "Beaker"}) {
            textures[name] = Make<Kelvo::Texture2D>(4, 4);
            GetEngine().FindAsset(name)->AddComponent<Kelvo::MeshRenderer>().GetMaterial().SetMainTexture(
                textures[name]);
        }
        return textures;
    }
};

} // namespace Zemra::Zarar::Views::GUI
