/*
 * Drives smaller scene add-ons and checks their effect on cameras, renderers, global render
 * settings, logs and character movement. Many calls take a single string, as an animation clip
 * event would pass it, so the tests also pin down how such strings are split and which parts are
 * ignored. Other tests turn on timing: callbacks subscribe first, frames or seconds are run, and
 * the moment of arrival is compared with a worked-out time. The navigator tests place a character
 * below an offset parent, so a mix-up of local and world space would show in its final position.
 */
#include "addons/media/AnimEventToolkit.h"
#include "addons/navigation/CharacterNavigator.h"
#include "addons/rendering/RenderSettingsUtil.h"
#include "addons/utilities/SceneUtilities.h"
#include "audio/AudioTypes.h"
#include "model/ModelTypes.h"
#include "model/media/AudioModels.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "support/SceneTest.h"
#include "viewmodels/progression/media/IMediaManager.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Components::AnimEventToolkit;
using Kelvo::GameObject;
using testing::ElementsAre;

// Adds the audio types to the scene set-up; the navigator fixture inherits this.
class SceneAddonsTest : public Testing::SceneTest {
protected:
    SceneAddonsTest() { HAL::RegisterAudioTypes(); }

    static Kelvo::Renderer& WithRenderer(GameObject& object) { return object.AddComponent<Kelvo::MeshRenderer>(); }
};

// Clip events

TEST_F(SceneAddonsTest, ClipEventsReachTheActiveMediaOnlyFromInsideItsRoot) {
    // One list takes the entries of three separate events, so the final check covers their order
    // across events as well as their content.
    std::vector<std::string> heard;
    auto& events = Global<Interfaces::AnimationEvents>();
    events.BroadcastNotification += {Testing::Owner(), [&](Model::Enums::Notification kind, const std::string& id) {
                                         heard.push_back(ToText(kind) + " " + id);
                                     }};
    events.OnCompleted += {Testing::Owner(), [&] { heard.push_back("completed"); }};
    events.OnSetSpeed += {Testing::Owner(), [&](float speed) { heard.push_back(Format("speed {0}", speed)); }};

    // The root is made under this name and one toolkit is put below it. The other toolkit has no
    // such ancestor, so its calls must go unheard.
    GameObject& animRoot = GameObject::Create("AnimRoot");
    auto& inside = GameObject::Create("Scene", animRoot.GetTransform()).AddComponent<AnimEventToolkit>();
    auto& outside = GameObject::Create("Other").AddComponent<AnimEventToolkit>();
    inside.StartSpeech("Intro");
    inside.ShowMessage("Intro");
    inside.HideTitle();
    outside.Completed();
    inside.Completed();
    inside.SetSpeed(2.5f);
    // StartSpeech and ShowMessage both arrive as ShowMessage, which explains the doubled entry.
    // HideTitle carries an empty id, hence the trailing space. The single "completed" comes from
    // the inner toolkit, though both called it.
    EXPECT_THAT(heard, ElementsAre("ShowMessage Intro", "ShowMessage Intro", "HideTitle ", "completed", "speed 2.5"));
}

TEST_F(SceneAddonsTest, ClipEventsSwitchCamerasObjectsAndRenderers) {
    Testing::ExpectLogged("Failed to find Camera named Nowhere");
    auto& from = GameObject::Create("CamA").AddComponent<Kelvo::Camera>();
    auto& to = GameObject::Create("CamB").AddComponent<Kelvo::Camera>();
    // Starts switched off, so that finding it enabled later proves the switch.
    to.SetEnabled(false);
    GameObject& lamp = GameObject::Create("Lamp");
    auto& toolkit = GameObject::Create("Toolkit").AddComponent<AnimEventToolkit>();

    // The second name matches no camera. The change must then be dropped as a whole, or the scene
    // would be left with no active camera.
    toolkit.ChangeActiveCamera("CamA,Nowhere");
    EXPECT_TRUE(from.IsEnabled());
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Failed to find Camera named Nowhere")));
    toolkit.ChangeActiveCamera("CamA,CamB");
    EXPECT_FALSE(from.IsEnabled());
    EXPECT_TRUE(to.IsEnabled());

    // Four orders in one string, each an object, a middle part, a property and a value. Lamp goes
    // off, and CamA, disabled just above, comes back on, with the value accepted in capitals. The
    // missing object Ghost and the unknown property Other are passed over without stopping the
    // rest.
    toolkit.Triggers("Lamp.x.Active=false,CamA.x.Camera=TRUE,Ghost.x.Active=true,Lamp.x.Other=true");
    EXPECT_FALSE(lamp.IsActiveSelf());
    EXPECT_TRUE(from.IsEnabled());
}

TEST_F(SceneAddonsTest, ClipEventsColourAndAnimateRenderersThroughTheirOwnValues) {
    GameObject& root = GameObject::Create("Vessel");
    Kelvo::Renderer& own = WithRenderer(root);
    own.SetSharedMaterial(Make<Kelvo::Material>("Standard"));
    GameObject& part = GameObject::Create("Part", root.GetTransform());
    Kelvo::Renderer& child = WithRenderer(part);
    auto& toolkit = root.AddComponent<AnimEventToolkit>();
    RunFrames();

    // The blanks after the commas must not disturb the parsing. The colour reaches the toolkit's
    // own renderer and its child's through property blocks, and the shared material keeps its
    // colour, so other users of that material are not tinted.
    toolkit.SetColor("_Color, 1, 0, 0, 1");
    EXPECT_EQ(own.GetPropertyBlock().GetColor("_Color"), Kelvo::Color::Red);
    EXPECT_EQ(child.GetPropertyBlock().GetColor("_Color"), Kelvo::Color::Red);
    EXPECT_NE(own.GetSharedMaterial()->GetColor(), Kelvo::Color::Red);

    GameObject& other = GameObject::Create("Other");
    Kelvo::Renderer& otherRenderer = WithRenderer(other);
    // Property, end value, number of steps, and the target objects joined by a plus sign. Other
    // lies outside the toolkit's hierarchy, so it is found by its name.
    toolkit.AnimateFloatProperty("_Glow,1,10,Part+Other");
    std::vector<float> written;
    for (int frame = 0; frame < 12; ++frame) {
        // Read before the frame runs, so entry n shows the value after n frames.
        written.push_back(otherRenderer.GetPropertyBlock().GetFloat("_Glow"));
        RunFrames();
    }
    EXPECT_NEAR(written.at(0), 0, 1e-5f);
    // One tenth is added per frame: 0 at the start, 0.9 after nine frames. Two frames later it is
    // still 0.9, so the animation ends below its end value of 1.
    EXPECT_NEAR(written.at(9), 0.9f, 1e-5f);
    EXPECT_NEAR(written.at(11), 0.9f, 1e-5f);
    EXPECT_NEAR(child.GetPropertyBlock().GetFloat("_Glow"), 0.9f, 1e-5f);

    // A step that does not move on ends at once.
    toolkit.AnimateFloatProperty("_Glow,1,0,Other");
    // Zero steps in the call above and a negative end value here both give nothing to climb
    // towards. The value left by the first animation must survive both.
    toolkit.AnimateFloatProperty("_Glow,-1,10,Other");
    RunFrames(3);
    EXPECT_NEAR(otherRenderer.GetPropertyBlock().GetFloat("_Glow"), 0.9f, 1e-5f);

    // Only Other is named, yet the toolkit's own renderer and its child's are switched off with
    // it.
    toolkit.ChangeRendererAllChild("Other, false");
    EXPECT_FALSE(otherRenderer.IsEnabled());
    EXPECT_FALSE(own.IsEnabled());
    EXPECT_FALSE(child.IsEnabled());
}

// Render looks

TEST_F(SceneAddonsTest, RenderLooksComeBackInTheOrderTheyWereSaved) {
    Kelvo::RenderSettings& current = Kelvo::RenderSettings::Current();
    // A recognizable starting value, used to tell this look from the two applied later.
    current.FogDensity = 0.5f;
    RenderSettingsUtil foggy;
    foggy.fog = true;
    foggy.fogDensity = 0.2f;
    // Its fog fields are left alone, so applying it turns the fog off as well as darkening the
    // ambient light.
    RenderSettingsUtil dark;
    dark.ambientLight = Kelvo::Color::Black;

    // With nothing saved, reverting must change nothing.
    RenderSettingsUtil::RevertToPrevSettings();
    EXPECT_FLOAT_EQ(current.FogDensity, 0.5f);
    // The argument true saves the current look before applying the new one. After these two calls
    // the saved looks are the starting one and the foggy one, and the latest saved comes back
    // first.
    foggy.ApplyValuesToRenderSettings(true);
    dark.ApplyValuesToRenderSettings(true);
    EXPECT_EQ(current.AmbientLight, Kelvo::Color::Black);
    EXPECT_FALSE(current.HasFog);
    RenderSettingsUtil::RevertToPrevSettings();
    EXPECT_TRUE(current.HasFog);
    EXPECT_FLOAT_EQ(current.FogDensity, 0.2f);
    // Applied without saving, so the next revert skips the foggy look, already used up, and goes
    // straight back to the start. After that no saved look remains.
    dark.ApplyValuesToRenderSettings(false);
    RenderSettingsUtil::RevertToPrevSettings();
    EXPECT_FALSE(current.HasFog);
    EXPECT_FLOAT_EQ(current.FogDensity, 0.5f);
    EXPECT_EQ(RenderSettingsUtil::GetSavedCount(), 0u);
}

// Small components

TEST_F(SceneAddonsTest, ATimeEventFiresInALaterFrameAndLeavesItsObject) {
    GameObject& object = GameObject::Create("Timer");
    int fired = 0;
    // Zero seconds is included because even then the event must not fire in the first frame.
    for (const float seconds : {0.0f, 0.5f}) {
        auto& timer = object.AddComponent<Components::TimeEvent>();
        timer.dur = seconds;
        timer.isFinished += {Testing::Owner(), [&] { ++fired; }};
        RunFrames();
        EXPECT_EQ(fired, 0) << seconds;
        // The extra 0.1 s gives the event a few frames beyond its time, so this test does not
        // depend on the exact frame.
        RunSeconds(seconds + 0.1);
        EXPECT_EQ(fired, 1) << seconds;
        // The component removes itself after firing, which lets the next round add a new one to
        // the same object.
        EXPECT_FALSE(object.GetComponent<Components::TimeEvent>());
        fired = 0;
    }
}

TEST_F(SceneAddonsTest, SwapsSkinnedMeshesAndKeepsAuthoredVolumes) {
    GameObject& before = GameObject::Create("Before");
    // The renderer sits on a child, so the swap has to search below the object it is given.
    auto& hidden = GameObject::Create("Mesh", before.GetTransform()).AddComponent<Kelvo::SkinnedMeshRenderer>();
    GameObject& after = GameObject::Create("After");
    auto& shown = after.AddComponent<Kelvo::SkinnedMeshRenderer>();
    shown.SetEnabled(false);
    Components::EndAnimationTriggerSwap::Swap(&before, &after);
    EXPECT_FALSE(hidden.IsEnabled());
    EXPECT_TRUE(shown.IsEnabled());
    // With the same object on both sides the result must be visible, so hiding must not have the
    // last word.
    Components::EndAnimationTriggerSwap::Swap(&after, &after);
    EXPECT_TRUE(shown.IsEnabled());

    GameObject& speaker = GameObject::Create("Speaker");
    speaker.AddComponent<Kelvo::AudioSource>().SetVolume(0.3f);
    // The volume is taken over from the audio source as the component is added, so the source has
    // to be there with its volume set.
    EXPECT_FLOAT_EQ(speaker.AddComponent<AudioSourceDefaultVolume>().Volume, 0.3f);
}

TEST_F(SceneAddonsTest, PaintsVerticesAndCopiesModelsWhole) {
    GameObject& bottle = GameObject::Create("Bottle");
    const auto mesh = Make<Kelvo::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bottle.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(mesh);
    auto& painter = bottle.AddComponent<Components::VertexColorEditor>();
    // Given in bytes from 0 to 255, while the mesh colours compare equal to the red of the
    // floating-point type. One colour is written for each of the three vertices.
    painter.m_VertexColor = {255, 0, 0, 255};
    painter.Execute();
    EXPECT_THAT(mesh->GetColors(), ElementsAre(Kelvo::Color::Red, Kelvo::Color::Red, Kelvo::Color::Red));

    Model::RegisterModelTypes();
    const auto original = Make<Model::AudioModel>();
    original->SourceId = "Bell";
    const Ref<Model::AudioModel> copy = ObjectCloneHelper::Clone<Model::AudioModel>(original.Get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->SourceId, "Bell");
    // Changing the copy and finding the original untouched shows that the two share no state here.
    // Null input gives null back.
    copy->SourceId = "Gong";
    EXPECT_EQ(original->SourceId, "Bell");
    EXPECT_FALSE(ObjectCloneHelper::Clone<Model::AudioModel>(nullptr));
}

TEST_F(SceneAddonsTest, WritesALogMessageAsItStands) {
    std::vector<std::string> lines;
    Kelvo::Debug::LogMessageReceived() += {Testing::Owner(), [&](const std::string& message, const std::string&,
                                                                 Kelvo::LogType) { lines.push_back(message); }};
    // The braces must come through literally: plain logging must not treat its text as a format.
    // The formatted variant does fill in its argument.
    Assets::Scripts::DebugHelper::Log("Set {x} to {0}");
    const Kit::Value args[] = {Kit::Value(3)};
    Assets::Scripts::DebugHelper::LogFormat("x = {0}", args);
    EXPECT_THAT(lines, ElementsAre("Set {x} to {0}", "x = 3"));
}

// Navigators

class NavigatorTest : public SceneAddonsTest {
protected:
    // The parent stands away from the origin, so local and world targets differ. The fields are
    // initialized before this body runs, so the object already exists.
    NavigatorTest() { Offset.GetTransform().SetPosition({5, 0, 5}); }

    void AddFloor() {
        GameObject& room = GameObject::Create("Room");
        room.AddComponent<Kelvo::NavMeshSurface>();
        auto& floor = GameObject::Create("Floor", room.GetTransform()).AddComponent<Kelvo::BoxCollider>();
        // A box 0.2 high centred at -0.1 has its top at y = 0, the height at which the character
        // stands. It reaches from -5 to 15 in x and z and covers the targets used on it.
        floor.SetCenter({5, -0.1f, 5});
        floor.SetSize({20, 0.2f, 20});
    }

    // Has to be declared before the assistant, which is created as its child; fields are
    // initialized in the order of declaration.
    GameObject& Offset = GameObject::Create("Parent");
    GameObject& Assistant = GameObject::Create("Assistant", Offset.GetTransform());
};

TEST_F(NavigatorTest, GlidesAtItsSpeedToAPlaceInItsParentsSpace) {
    auto& navigator = Assistant.AddComponent<Components::CharacterNavigator>();
    navigator.Speed = 1.5f;
    std::vector<std::string> arrived;
    navigator.MoveTo({0, 0, 3}, {Testing::Owner(), [&] { arrived.push_back("first"); }});
    // At speed 1.5 the character is 0.75 along z when it is sent elsewhere. From there to (3, 0,
    // 0) is about 3.09 units or 2.06 s, so it is still under way after 1.9 s and has arrived after
    // 2.2 s.
    RunSeconds(0.5);
    navigator.MoveTo({3, 0, 0}, {Testing::Owner(), [&] { arrived.push_back("second"); }});
    RunSeconds(1.9);
    EXPECT_TRUE(arrived.empty());
    RunSeconds(0.3);
    // The second order replaces the first, whose callback must never be called.
    EXPECT_THAT(arrived, ElementsAre("second"));
    // Local (3, 0, 0) below a parent at (5, 0, 5) is (8, 0, 5) in the world.
    EXPECT_THAT(Assistant.GetTransform().GetPosition(), Testing::IsNear({8, 0, 5}, 0.01f));
}

TEST_F(NavigatorTest, WalksOverTheMeshAndGlidesWhereThereIsNone) {
    auto& navigator = Assistant.AddComponent<Components::NavMeshAgentNavigator>();
    navigator.Speed = 2;
    navigator.Areas = Shared::NavMeshAreas::Walkable;
    std::vector<std::string> arrived;
    // No mesh yet: it glides.
    navigator.MoveTo({0, 0, 2}, {Testing::Owner(), [&] { arrived.push_back("glide"); }});
    EXPECT_TRUE(RunUntil([&] { return !arrived.empty(); }, 3));
    EXPECT_THAT(Assistant.GetTransform().GetPosition(), Testing::IsNear({5, 0, 7}, 0.01f));
    // The area setting has to reach the agent even though this first move did not use a mesh.
    EXPECT_EQ(Assistant.GetComponent<Kelvo::NavMeshAgent>()->AreaMask, Shared::NavMeshAreas::Walkable);

    AddFloor();
    // Gives the surface a frame after the floor appears, before the next move asks for the mesh.
    RunFrames();
    arrived.clear();
    navigator.MoveTo({2, 0, 2}, {Testing::Owner(), [&] { arrived.push_back("first"); }});
    navigator.MoveTo({2, 0, -2}, {Testing::Owner(), [&] { arrived.push_back("walk"); }});
    EXPECT_TRUE(RunUntil([&] { return !arrived.empty(); }, 10));
    // Waits on after the arrival, so that a late callback from the replaced order would still be
    // caught.
    RunSeconds(1);
    EXPECT_THAT(arrived, ElementsAre("walk"));
    EXPECT_THAT(Assistant.GetTransform().GetPosition(), Testing::IsNear({7, 0, 3}, 0.1f));
}

// The watcher finds the agent at rest in the first frame and tells of it in the next.
TEST_F(NavigatorTest, AnAgentSentWhereItStandsArrivesInTheSecondFrame) {
    auto& navigator = Assistant.AddComponent<Components::NavMeshAgentNavigator>();
    navigator.Speed = 2;
    AddFloor();
    RunFrames();
    int frames = 0;
    bool hasArrived = false;
    navigator.MoveTo({0, 0, 0}, {Testing::Owner(), [&] { hasArrived = true; }});
    // The limit of ten frames keeps a missing arrival from hanging the run; the count below then
    // fails instead.
    while (!hasArrived && frames < 10) {
        RunFrames();
        ++frames;
    }
    // Being on the mesh shows that the agent handled this order and not the gliding fallback.
    EXPECT_TRUE(Assistant.GetComponent<Kelvo::NavMeshAgent>()->IsOnNavMesh());
    EXPECT_EQ(frames, 2);
    EXPECT_THAT(Assistant.GetTransform().GetPosition(), Testing::IsNear({5, 0, 5}, 0.01f));
}

TEST_F(SceneAddonsTest, ATimeEventWithNoTimeFiresInTheFrameAfterItsStart) {
    GameObject& object = GameObject::Create("Timer");
    int fired = 0;
    auto& timer = object.AddComponent<Components::TimeEvent>();
    timer.dur = 0;
    timer.isFinished += {Testing::Owner(), [&] { ++fired; }};
    // Counts single frames, where the test above allows some slack: the first frame only starts
    // the timer, and the second fires it.
    RunFrames();
    EXPECT_EQ(fired, 0);
    RunFrames();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(object.GetComponent<Components::TimeEvent>()) << "the component goes, its object stays";
    EXPECT_TRUE(IsAlive(object));
}

} // namespace
