/*
 * Exercises scene add-ons in a running test scene, then the merging of quiz-block XML on disk.
 * Components are added to objects, often while the object is inactive so that their fields are
 * filled before they wake, and frames are then run by hand before the results are read back. Time
 * moves only as far as a test runs it, so the number of frames between two checks is part of what
 * is tested. The merger tests use files in a temporary folder, written anew for each test, and
 * reload them to see what was really saved.
 */
#include "addons/AddonTypes.h"
#include "addons/effects/EffectScripts.h"
#include "addons/quizblocks/QuizBlockMerger.h"
#include "addons/splines/SplineComponents.h"
#include "addons/texts/FloatingText.h"
#include "kit/io/File.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneTypes.h"
#include "platform/splines/MeshBender.h"
#include "platform/splines/Spline.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/BareEngineHost.h"
#include "support/Downloads.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar::Components;
using Kelvo::GameObject;
using Kelvo::Vector3;
using testing::ElementsAre;
using testing::HasSubstr;

// Registers the scene, render and add-on types before each test body. The quiz-block fixture
// derives from this one and gets the same set-up.
class PlacedComponents : public Testing::SceneTest {
protected:
    PlacedComponents() {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        RegisterAddonTypes();
    }

    // Each camera draws a single layer, so a test can tell from an object's layer which camera
    // should be picked for it.
    static Kelvo::Camera& AddCamera(std::string name, int layer, Vector3 position) {
        GameObject& object = GameObject::Create(std::move(name));
        object.GetTransform().SetPosition(position);
        auto& camera = object.AddComponent<Kelvo::Camera>();
        camera.CullingMask = Kelvo::Layers::MaskOf(layer);
        return camera;
    }
};

TEST_F(PlacedComponents, FloatingTextStaysOverItsTargetInTheGuiCamerasView) {
    Kelvo::Camera& world = AddCamera("World", Kelvo::Layers::Default, {0, 0, -10});
    // The GUI camera stands 100 units to the side, so a label that merely copied its target's
    // world position would land far outside this camera's view.
    Kelvo::Camera& gui = AddCamera("Gui", Kelvo::Layers::UI, {100, 0, -10});
    gui.IsOrthographic = true;
    GameObject& target = GameObject::Create("Flask");
    GameObject& text = GameObject::Create("FlaskLabel");
    text.SetLayer(Kelvo::Layers::UI);
    // Held inactive until the target is assigned, so the component does not wake without one.
    text.SetActive(false);
    text.AddComponent<Kelvo::UILabel>();
    auto& floating = text.AddComponent<FloatingText>();
    floating.target = target;
    text.SetActive(true);

    RunFrames(1);
    EXPECT_NEAR(gui.WorldToViewportPoint(text.GetTransform().GetPosition()).x, 0.5f, 1e-3f);
    // The camera stands at z = -10, so a depth of 10 gives the x of its right edge on the plane z
    // = 0, where the target moves.
    const float rightEdge = world.ViewportToWorldPoint({1, 0.5f, 10}).x;
    target.GetTransform().SetPosition({rightEdge, 0, 0});
    RunFrames(1);
    // The right edge of the world view must map to the right edge of the GUI view: viewport x is 1
    // in both, although the world positions differ.
    EXPECT_NEAR(gui.WorldToViewportPoint(text.GetTransform().GetPosition()).x, 1, 1e-3f);
    EXPECT_EQ(text.GetTransform().GetPosition().z, 0);
}

// Contrasts the two variants. When the target changes layer after the first frame, the plain text
// switches to the camera that draws the new layer, while the optimized one holds on to the camera
// it found first.
TEST_F(PlacedComponents, OptimizedFloatingTextKeepsItsFirstCameras) {
    AddCamera("World", Kelvo::Layers::Default, {0, 0, -10});
    Kelvo::Camera& other = AddCamera("Other", Kelvo::Layers::Dynamics, {0, 0, -10});
    AddCamera("Gui", Kelvo::Layers::UI, {0, 0, -10});
    GameObject& target = GameObject::Create("Flask");
    GameObject& text = GameObject::Create("FlaskLabel");
    text.SetLayer(Kelvo::Layers::UI);
    text.AddComponent<Kelvo::UILabel>();
    auto& kept = text.AddComponent<FloatingTextOptimized>();
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<Kelvo::UILabel>();
    auto& followed = second.AddComponent<FloatingText>();
    kept.target = target;
    followed.target = target;
    RunFrames(1);
    target.SetLayer(Kelvo::Layers::Dynamics);
    RunFrames(1);
    EXPECT_NE(kept.worldCamera.Get(), &other);
    EXPECT_EQ(followed.worldCamera.Get(), &other);
}

// Neither object gets a label or a target. The expected messages are announced before the
// components are added, so they are already known when the errors appear.
TEST_F(PlacedComponents, AFloatingTextWithoutItsLabelSaysSo) {
    Testing::ExpectLogged("Label not found");
    Testing::ExpectLogged("Target for FlaskLabel Label is not found");
    GameObject::Create("Bare").AddComponent<FloatingText>();
    GameObject::Create("FlaskLabel").AddComponent<FloatingTextOptimized>();
}

TEST_F(PlacedComponents, DebrisFliesOutAndShrinksAwayAfterItsTimeout) {
    Ref<GameObject> piece = GameObject::CreateTemplate("Shard");
    // The template is kinematic on purpose: the copies are checked to be non-kinematic, which
    // shows that spawning releases them to the physics.
    piece->AddComponent<Kelvo::Rigidbody>().IsKinematic = true;
    GameObject& blast = GameObject::Create("Blast");
    blast.SetActive(false);
    auto& debris = blast.AddComponent<SpawnDebris>();
    debris.Debrises = {{.source = piece, .count = 3}};
    debris.Timeout = 0.2f;
    blast.SetActive(true);
    RunFrames(2);
    ASSERT_EQ(blast.GetTransform().GetChildCount(), 3);
    for (int index = 0; index < 3; ++index) {
        GameObject& shard = blast.GetTransform().GetChild(index).GetGameObject();
        EXPECT_FALSE(shard.GetComponent<Kelvo::Rigidbody>()->IsKinematic);
        EXPECT_LE(shard.GetTransform().GetLocalPosition().Abs().x, 0.2f);
    }
    // The timeout of 0.2 s has to pass first, and the shrinking takes further frames. The list of
    // pieces is checked as empty one frame before the child objects are checked as gone.
    RunSeconds(0.2);
    RunFrames(11);
    EXPECT_TRUE(debris.GetPieces().empty());
    RunFrames(1);
    EXPECT_EQ(blast.GetTransform().GetChildCount(), 0);
}

// An effect stored below the host's root must not spawn even when it is active, while a copy of it
// placed in the scene must. Both are activated in the same way, so their place in the hierarchy is
// the difference under test.
TEST_F(PlacedComponents, DebrisTemplatesInTheAssetRootStayInert) {
    Ref<GameObject> piece = GameObject::CreateTemplate("Shard");
    piece->AddComponent<Kelvo::Rigidbody>();
    GameObject& assetRoot = GameObject::Create("AssetRoot");
    const Ref<Testing::BareEngineHost> host = Make<Testing::BareEngineHost>();
    host->Root = assetRoot;
    Zemra::Zarar::Interfaces::IEngineHost::SetDefault(host);
    GameObject& stored = GameObject::Create("Explosion", assetRoot.GetTransform());
    GameObject& effect = GameObject::Create("Effect", stored.GetTransform());
    effect.SetActive(false);
    effect.AddComponent<SpawnDebris>().Debrises = {{.source = piece, .count = 2}};
    // Copied while the effect is still inactive, so neither object has spawned debris before the
    // two are switched on.
    GameObject& placed = effect.Instantiate();
    effect.SetActive(true);
    placed.SetActive(true);
    RunFrames(2);
    EXPECT_EQ(effect.GetTransform().GetChildCount(), 0);
    EXPECT_EQ(placed.GetTransform().GetChildCount(), 2);
    // The default host is global and refers to an object of this scene, so it is taken away before
    // the scene ends.
    Zemra::Zarar::Interfaces::IEngineHost::SetDefault(nullptr);
}

TEST_F(PlacedComponents, DeformedMeshWrapsPastTheSplinesEnd) {
    GameObject& object = GameObject::Create("Tube");
    object.SetActive(false);
    auto& spline = object.AddComponent<Kelvo::Spline>();
    // Direction is a point in the spline's space and not a vector: the node at x = 4 points along
    // x by naming x = 5.
    spline.SetNodes({{.Position = {0, 0, 0}, .Direction = {1, 0, 0}}, {.Position = {4, 0, 0}, .Direction = {5, 0, 0}}});
    auto& deform = object.AddComponent<SplineDeform>();
    deform.m_Spline = spline;
    deform.m_Mesh = Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Cube).Copy();
    deform.m_Material = Make<Kelvo::Material>("Standard");
    deform.Mode = PositionalMode::Normalized;
    deform.m_NormalizedPosition = 1;
    object.SetActive(true);
    RunFrames(1);
    // Two nodes give a rate between 0 and 1. The normalized position 1 is the very end, and it
    // comes out as 0.0001, just past the start, instead of 1.
    EXPECT_NEAR(deform.rate, 0.0001f, 1e-5f);
    ASSERT_TRUE(deform.m_Generated);
    EXPECT_EQ(deform.m_Generated->GetName(), "Mesh");
    EXPECT_TRUE(deform.meshBender);
    EXPECT_GT(deform.m_Generated->GetComponent<Kelvo::MeshFilter>()->GetSharedMesh()->GetVertexCount(), 0);

    deform.Mode = PositionalMode::Speed;
    // A strong backward speed drives the rate below the start, where it has to wrap and stay
    // within 0 to 1. The exact value is left open.
    deform.m_Speed = -30;
    RunFrames(1);
    EXPECT_GE(deform.rate, 0);
    EXPECT_LE(deform.rate, 1);
}

TEST_F(PlacedComponents, RandomAnimationPlaysItsOnlyClipAgainEachTimeItEnds) {
    GameObject& object = GameObject::Create("Fish");
    auto& animation = object.AddComponent<Kelvo::Animation>();
    // With automatic play off, a start can only come from the randomizing component.
    animation.PlayAutomatically = false;
    Ref<Kelvo::AnimationClip> clip = Make<Kelvo::AnimationClip>();
    clip->SetName("Swim");
    clip->ExtendTo(0.1f);
    animation.AddClip(*clip);
    object.AddComponent<RandomizeAnimation>();
    int plays = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Compares the state before and after a frame to count starts. The clip lasts 0.1 s and 30
        // frames run, so at least three starts must be seen.
        const bool wasPlaying = animation.IsPlaying();
        RunFrames(1);
        plays += !wasPlaying && animation.IsPlaying() ? 1 : 0;
    }
    EXPECT_GE(plays, 3);
}

// Quiz-block merging

class QuizBlockMerging : public PlacedComponents {
protected:
    // Returns the full path, so the fixture's fields can write a file and remember where it is in
    // one step.
    static std::string Write(const std::string& name, std::string_view text) {
        const std::string path = (Testing::TempFolder() / name).string();
        Kit::File::WriteAtomically(path, text);
        return path;
    }

    // Reference "a" names an external file by a path relative to the engine file's folder; "b" has
    // none and must pass through the merge without adding a block.
    std::string Engine = Write("lab/Engine_Lab.xml", R"(<Engine XmlVersion="85">
  <QuizBlocks><QuizBlockReference Id="a" ExternalQuizBlockPath="Shared/acids.xml"/><QuizBlockReference Id="b"/></QuizBlocks>
</Engine>)");
    std::string QuizBlocks = Write("lab/QuizBlocks/QuizBlocks_Lab.xml", "<QuizBlocks/>");
};

TEST_F(QuizBlockMerging, CopiesEveryExternalBlockInOrderAndMarksBothDocuments) {
    // The second block sits inside a group, so the merger has to look below the top level and
    // still keep document order.
    Write("lab/Shared/acids.xml", R"(<Set><QuizBlock Id="one"/><Group><QuizBlock Id="two"/></Group></Set>)");
    QuizBlockMerger merger(Engine);
    merger.Merge();
    merger.Save();
    TakeWarnings();

    // A second merger reads the saved files again, so the checks below concern what is on disk and
    // not what the first one holds in memory.
    QuizBlockMerger again(Engine);
    const Kit::XmlElement& quizRoot = again.GetQuizBlock().GetRoot();
    std::vector<std::string> ids;
    for (const Kit::XmlElementPtr& block : quizRoot.GetElements("QuizBlock")) {
        ids.push_back(block->GetAttribute("Id"));
    }
    EXPECT_THAT(ids, ElementsAre("one", "two"));
    EXPECT_EQ(quizRoot.GetAttribute("XmlMerged"), "true");
    EXPECT_EQ(again.GetSimulation().GetRoot().GetAttribute("XmlMerged"), "true");
    EXPECT_THAT(Kit::File::ReadAllText(QuizBlocks), HasSubstr("\n\t<QuizBlock"));

    again.Merge();
    EXPECT_EQ(again.GetQuizBlock().GetRoot().GetElements("QuizBlock").size(), 2u) << "the pointers are gone";
}

TEST_F(QuizBlockMerging, RefusesMissingFilesAndWritesNothing) {
    // Construction succeeds because both lab files exist. The external file was not written for
    // this test, so the failure comes only from Merge, and the quiz-block file must keep its old
    // text.
    QuizBlockMerger merger(Engine);
    EXPECT_THROW(merger.Merge(), FileNotFoundException);
    EXPECT_EQ(Kit::File::ReadAllText(QuizBlocks), "<QuizBlocks/>");
    Kit::File::Delete(QuizBlocks);
    // Here the constructor itself throws, both when the quiz-block file is gone and when the
    // engine path names no folder.
    EXPECT_THROW(QuizBlockMerger{Engine}, InvalidOperationException);
    EXPECT_THROW(QuizBlockMerger{"Engine_Lab.xml"}, InvalidOperationException);
}

} // namespace
