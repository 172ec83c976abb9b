/*
 * Checks state-machine actions, timed visual effects and spline layouts by running them in a test
 * scene. Machines are read from JSON into a template and then instantiated, so the actions run on
 * the copy and the tests look for results there. Effects are sampled after chosen stretches of
 * time that fall on either side of a change. The spline tests work on straight lines along x,
 * where distances, rates and wrapped values can be worked out by hand.
 */
#include "addons/AddonTypes.h"
#include "addons/effects/EffectScripts.h"
#include "addons/splines/SplineComponents.h"
#include "addons/statemachine/CustomActions.h"
#include "platform/assets/FieldReader.h"
#include "platform/headset/SimulatedHeadset.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/SceneTypes.h"
#include "platform/scene/Time.h"
#include "platform/splines/Spline.h"
#include "platform/statemachine/StateMachine.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar::Components;
using namespace Ombrelk::Stepvisor::Actions;
using Kelvo::GameObject;
using Kelvo::Vector2;
using Kelvo::Vector3;
using testing::ElementsAre;
using testing::FloatNear;

// Registers scene, render and add-on types for each test, ahead of any JSON that names actions by
// type.
class ScriptedEffects : public Testing::SceneTest {
protected:
    ScriptedEffects() {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        RegisterAddonTypes();
    }

    /// A state machine as a bundle carries it, on an object "Owner" with a child "Lamp" that `equip` furnishes.
    /// References name the lamp, or its component of the type asked for.
    static Kelvo::StateMachine& LoadMachine(const char* json, const std::function<void(GameObject&)>& equip = {}) {
        // The machine is filled in on a template and handed out as an instance. The caller
        // therefore gets the copy, whose references lead to its own lamp and not to the
        // template's.
        const Ref<GameObject> original = GameObject::CreateTemplate("Owner");
        GameObject& lamp = GameObject::Create("Lamp", original->GetTransform());
        // Furnishing comes before reading, because the resolver below dereferences the component
        // it looks up on the lamp; a reference to a component not yet added would find nothing.
        if (equip) {
            equip(lamp);
        }
        // The resolver ignores the name in the JSON and goes by the requested type alone, so a
        // reference leads to the lamp or one of its components whatever it is called.
        const Kelvo::FieldReader reader("test", [&](std::string_view, const Type& type) -> Object& {
            if (type.IsA(TypeOf<Kelvo::Component>())) {
                return *lamp.GetComponent(type);
            }
            return lamp;
        });
        reader.Fill(original->AddComponent<Kelvo::StateMachine>(), ParseJson(json));
        return *original->Instantiate().GetComponent<Kelvo::StateMachine>();
    }
};

/// Stands for the menu's colour changer, which the action knows only by its fields.
class MaterialColorChanger : public Kelvo::Component {
    OBJECT(MaterialColorChanger, Kelvo::Component)

public:
    Kelvo::Color SpecularColor = Kelvo::Color::White;
    Kelvo::Color EmissionColor = Kelvo::Color::Black;
};

void MaterialColorChanger::Describe(TypeBuilder<MaterialColorChanger>& type) {
    // The action reaches these values through their registered names, so the strings matter as
    // much as the members.
    type.Field("SpecularColor", &MaterialColorChanger::SpecularColor)
        .Field("EmissionColor", &MaterialColorChanger::EmissionColor);
}

// State-machine actions

TEST_F(ScriptedEffects, HeadsetBranchFollowsTheOverrideElseTheHeadsetDisplay) {
    // Builds a new machine for each question, since the branch is taken when the first state runs.
    // The state's name is copied before the machine is destroyed.
    const auto branch = [] {
        Kelvo::StateMachine& machine = LoadMachine(R"({"States": [
            {"Name": "Ask", "Transitions": [{"Event": "Yes", "To": "Headset"}, {"Event": "No", "To": "Screen"}],
             "Actions": [{"type": "VREnabled", "IsTrue": "Yes", "IsFalse": "No", "StoreValue": {"Variable": "Vr"}}]},
            {"Name": "Headset"}, {"Name": "Screen"}]})");
        RunFrames(1);
        const std::string state = machine.GetActiveStateName();
        machine.GetGameObject().DestroyImmediate();
        return state;
    };
    // No headset and no override: the answer is no.
    EXPECT_EQ(branch(), "Screen");
    Kelvo::Headset::SetCurrent(Make<Kelvo::SimulatedHeadset>());
    EXPECT_EQ(branch(), Kelvo::Headset::Current().IsDisplayEnabled() ? "Headset" : "Screen");
    // An override of true wins over the headset. False is an answer of its own and not the same as
    // no override, as the next step shows with the headset still set.
    VREnabled::OverrideVREnabled() = true;
    EXPECT_EQ(branch(), "Headset");
    VREnabled::OverrideVREnabled() = false;
    EXPECT_EQ(branch(), "Screen");
    Kelvo::Headset::SetCurrent(nullptr);
}

TEST_F(ScriptedEffects, MoveTableChoosesSpeedOverTimeAndReversesItsNodes) {
    GameObject& target = GameObject::Create("Target");
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    a.GetTransform().SetPosition({1, 0, 0});
    b.GetTransform().SetPosition({2, 0, 0});
    Kelvo::StateMachine& machine = GameObject::Create("Script").AddComponent<Kelvo::StateMachine>();
    auto& move = *Make<SlidexMoveTo_v2>();
    move.Target.Constant = Weak<GameObject>(target);
    machine.SetStates({});

    // Puts the action into a state of the machine before asking for its arguments, so it is built
    // in the same surroundings as in a real run. The 7 is an arbitrary id that has to come back as
    // the completion parameter.
    const auto table = [&](SlidexMoveTo_v2& action) {
        auto& state = *Make<Kelvo::FsmState>();
        state.Actions = {Ref<Kelvo::FsmAction>(action)};
        machine.SetStates({Ref<Kelvo::FsmState>(state)});
        return *action.BuildArguments(7);
    };

    // Both are set, and speed wins: time must be absent from the table altogether and not merely
    // zero.
    move.Speed.Constant = 3.0f;
    move.Time.Constant = 9.0f;
    Kelvo::TweenArguments arguments = table(move);
    EXPECT_EQ(arguments.Find("speed").As<float>(), 3.0f);
    EXPECT_TRUE(arguments.Find("time").IsNull());
    EXPECT_EQ(arguments.Find("oncompleteparams").As<int>(), 7);

    // A single node makes no path, so the entry is left out.
    move.Transforms = {{.Constant = Weak<GameObject>(a)}};
    move.Vectors = {{}};
    EXPECT_TRUE(table(move).Find("path").IsNull());

    move.Transforms = {{.Constant = Weak<GameObject>(a)}, {.Constant = Weak<GameObject>(b)}, {}};
    // Transforms and vectors are paired by index and added. A at (1, 0, 0) with no vector stays
    // there, B at (2, 0, 0) plus (0, 1, 0) gives (2, 1, 0), and the empty third transform leaves
    // the vector (5, 5, 5) as the node. Reversing then puts the third one first.
    move.Vectors = {{}, {.Constant = Vector3{0, 1, 0}}, {.Constant = Vector3{5, 5, 5}}};
    move.Reverse.Constant = true;
    EXPECT_THAT(table(move).Find("path").As<std::vector<Vector3>>(),
                ElementsAre(Vector3{5, 5, 5}, Vector3{2, 1, 0}, Vector3{1, 0, 0}));
}

TEST_F(ScriptedEffects, ParticleSwitchTurnsBackAfterItsDelayAndThenFinishes) {
    Kelvo::StateMachine& machine = LoadMachine(R"({"States": [
        {"Name": "Burst", "Transitions": [{"Event": "Done", "To": "After"}],
         "Actions": [{"type": "particleEmitterOnOff", "gameObject": {"Value": "Lamp"}, "emitOnOff": {"Value": true},
                      "delay": {"Value": 2}, "finishEvent": "Done"}]},
        {"Name": "After"}]})",
                                               [](GameObject& lamp) { lamp.AddComponent<Kelvo::ParticleSystem>(); });
    Kelvo::ParticleSystem& particles = *machine.GetGameObject().GetComponentInChildren<Kelvo::ParticleSystem>();
    RunFrames(1);
    EXPECT_TRUE(particles.IsEmitting());
    // Stops just short of the delay of 2 s; the next 0.2 s step over it. Emission has to turn back
    // and the finish event has to fire within that stretch, and not before.
    RunSeconds(1.9);
    EXPECT_EQ(machine.GetActiveStateName(), "Burst");
    RunSeconds(0.2);
    EXPECT_FALSE(particles.IsEmitting());
    EXPECT_EQ(machine.GetActiveStateName(), "After");
}

TEST_F(ScriptedEffects, SettersWriteColliderProbeParticlesAndChangerFields) {
    RegisterType<MaterialColorChanger>();
    Kelvo::StateMachine& machine = LoadMachine(R"({"States": [{"Name": "Set", "Actions": [
        {"type": "SetBoxColliderValues", "position": {"Value": [0, 1, 0]}, "size": {"Value": [2, 2, 2]},
         "boxCollider": "Lamp"},
        {"type": "SetReflectionProbe", "ReflectionProbe": "Lamp", "Intensity": {"Value": 0.25}},
        {"type": "SetParticleSystem", "ParticleSystem": "Lamp", "ScalingMode": "Shape"},
        {"type": "SetMaterialColorChanger", "MaterialColorChanger": "Lamp",
         "SpecularColor": {"Value": [1, 0, 0, 1]}}]}]})",
                                               [](GameObject& lamp) {
                                                   lamp.AddComponent<Kelvo::BoxCollider>();
                                                   lamp.AddComponent<Kelvo::ReflectionProbe>();
                                                   lamp.AddComponent<Kelvo::ParticleSystem>();
                                                   lamp.AddComponent<MaterialColorChanger>();
                                               });
    RunFrames(1);
    // Taken from the instantiated machine, since the lamp given to the furnishing function belongs
    // to the template.
    GameObject& lamp = machine.GetGameObject().GetTransform().GetChild(0).GetGameObject();
    EXPECT_THAT(lamp.GetComponent<Kelvo::BoxCollider>()->GetSize(), Testing::IsNear({2, 2, 2}));
    EXPECT_THAT(lamp.GetComponent<Kelvo::BoxCollider>()->GetCenter(), Testing::IsNear({0, 1, 0}));
    EXPECT_FLOAT_EQ(lamp.GetComponent<Kelvo::ReflectionProbe>()->Intensity, 0.25f);
    EXPECT_EQ(lamp.GetComponent<Kelvo::ParticleSystem>()->ScalingMode, Kelvo::ParticleScalingMode::Shape);
    EXPECT_EQ(lamp.GetComponent<MaterialColorChanger>()->SpecularColor, Kelvo::Color(1, 0, 0, 1));
    // The JSON sets no emission colour, so the field must keep its default: an unset value is
    // skipped and not written as zero.
    EXPECT_EQ(lamp.GetComponent<MaterialColorChanger>()->EmissionColor, Kelvo::Color::Black);
}

// Effect scripts

TEST_F(ScriptedEffects, SpriteSheetOfFourColumnsAndTwoRowsStepsDownAfterFourPictures) {
    GameObject& quad = GameObject::Create("Sheet");
    // The sequencer rewrites the texture coordinates, so the quad gets its own copy of the mesh
    // and the shared primitive stays as it was.
    quad.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Quad).Copy());
    quad.AddComponent<Kelvo::MeshRenderer>().SetSharedMaterial(Make<Kelvo::Material>("Unlit/Texture"));
    auto& sprites = quad.AddComponent<SpriteSequencer>();
    sprites.SpriteDimension = {4, 2};
    sprites.Count = 8;
    // Five frames of 0.02 s pass the 0.09 s of a picture, four do not.
    sprites.Duration = 8 * 0.09f;
    std::vector<Vector2> offsets;
    for (int change = 0; change < 6; ++change) {
        RunSeconds(0.1);
        offsets.push_back(quad.GetComponent<Kelvo::Renderer>()->GetMaterial().GetTextureOffset());
    }
    // Four columns give steps of 0.25 in x. After the fourth picture x returns to 0 and y drops by
    // half, the height of one of the two rows.
    EXPECT_THAT(offsets, ElementsAre(Vector2{0, 0}, Vector2{0.25f, 0}, Vector2{0.5f, 0}, Vector2{0.75f, 0},
                                     Vector2{0, -0.5f}, Vector2{0.25f, -0.5f}));
    // The coordinates shrink to the top-left cell, x from 0 to 0.25 and y from 0.5 to 1. The
    // offsets then slide this window over the sheet, which is why the second row needs a negative
    // y.
    EXPECT_THAT(quad.GetComponent<Kelvo::MeshFilter>()->GetSharedMesh()->GetUvs(0),
                ElementsAre(Vector2{0, 0.5f}, Vector2{0.25f, 0.5f}, Vector2{0, 1}, Vector2{0.25f, 1}));
}

TEST_F(ScriptedEffects, SpriteSequenceWithoutPicturesStaysStill) {
    GameObject& quad = GameObject::Create("Sheet");
    quad.AddComponent<Kelvo::MeshRenderer>();
    // A count of zero leaves no time per picture to work out. It must be reported once, and not
    // again in each frame of the second that follows.
    quad.AddComponent<SpriteSequencer>().Count = 0;
    RunSeconds(1);
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(ScriptedEffects, MomentsCountTheSecondPartInSixtieths) {
    // The part after the colon is divided by 60: 2 + 30 / 60 = 2.5. Text without a colon is read
    // as a plain decimal number, and text that is no number throws.
    EXPECT_FLOAT_EQ(SwapMaterialByTime::ParseMoment("2:30"), 2.5f);
    EXPECT_FLOAT_EQ(SwapMaterialByTime::ParseMoment("5"), 5);
    EXPECT_FLOAT_EQ(SwapMaterialByTime::ParseMoment("0.5"), 0.5f);
    EXPECT_THROW(SwapMaterialByTime::ParseMoment("soon"), FormatException);
}

TEST_F(ScriptedEffects, FadeArrivesAfterOneSecondWhateverItsDurationAndHidesBelowATenth) {
    GameObject& object = GameObject::Create("Glass");
    object.SetActive(false);
    auto& renderer = object.AddComponent<Kelvo::MeshRenderer>();
    renderer.SetSharedMaterial(Make<Kelvo::Material>("Standard"));
    Ref<Kelvo::Material> swapped = Make<Kelvo::Material>("Diffuse");
    auto& swap = object.AddComponent<SwapMaterialByTime>();
    // Moments are absolute on the scene's clock, so they are built from the present time; fixed
    // numbers would depend on how long the scene had already run.
    const float now = Kelvo::Time::GetTime();
    swap.TextureFrames = {{.strTime = Format("{0}", now + 0.1f), .material = swapped}};
    // A duration of 3 would end the fade at 3.2 s, but the checks below expect it to be done after
    // one second, at 1.2 s.
    swap.LerpValues = {
        {.startTime = Format("{0}", now + 0.2f), .duration = 3, .targetValue = 0, .targetProperty = "_Trans"}};
    object.SetActive(true);
    RunSeconds(0.15);
    EXPECT_EQ(renderer.GetSharedMaterial(), swapped);
    // Now at 0.75 s, a little over half way through the fade, with the renderer still shown.
    RunSeconds(0.6);
    EXPECT_TRUE(renderer.IsEnabled());
    // At 1.25 s the fade is complete. The value has passed below 0.1 on its way to 0, so the
    // renderer has been switched off.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(renderer.GetMaterial().GetFloat("_Trans"), 0);
    EXPECT_FALSE(renderer.IsEnabled());
    // Runs past 3.2 s, where the stated duration would end, to show that nothing moves the value
    // again.
    RunSeconds(2.5);
    EXPECT_FLOAT_EQ(renderer.GetMaterial().GetFloat("_Trans"), 0);
}

TEST_F(ScriptedEffects, ProgressiveMorphRaisesOneShapeAfterAnother) {
    GameObject& model = GameObject::Create("Model");
    auto& skin = model.AddComponent<Kelvo::SkinnedMeshRenderer>();
    Ref<Kelvo::Mesh> mesh = Make<Kelvo::Mesh>();
    mesh->SetVertices({{0, 0, 0}});
    // Two shapes that move the one vertex in opposite directions; only their weights matter here.
    mesh->Edit().BlendShapes = {{"Open", {{0, 1, 0}}, {}}, {"Shut", {{0, -1, 0}}, {}}};
    skin.SetSharedMesh(mesh);
    auto& tool = model.AddComponent<BlendShapeTool>();
    tool.SkinnedMeshRenderer = skin;
    tool.IndexList = {0, 1};
    // Sets the progress and lets one frame pass, because the weights follow during the component's
    // update.
    const auto weightsAt = [&](float progress) {
        tool.Progress = progress;
        RunFrames(1);
        return std::vector{skin.GetBlendShapeWeight(0), skin.GetBlendShapeWeight(1)};
    };
    EXPECT_THAT(weightsAt(0), ElementsAre(0, 0));
    // Progress from 0 to 100 is split evenly between the two shapes, so at 50 the first is full.
    // At 75 the second is half raised and the first half lowered again.
    EXPECT_THAT(weightsAt(50), ElementsAre(100, 0));
    EXPECT_THAT(weightsAt(75), ElementsAre(FloatNear(50, 1e-3f), FloatNear(50, 1e-3f)));
    // Progress above 100 counts as 100: only the last shape remains.
    EXPECT_THAT(weightsAt(250), ElementsAre(0, 100));
    EXPECT_THAT(tool.GetBlendShapeNames(), ElementsAre("Open", "Shut"));

    tool.Mode = BlendShapeTool::MorphMode::Group;
    // One value for two shapes: the first gets 40, and the second, which has no value, keeps the
    // 100 it had before. Progress plays no part in this mode.
    tool.ValueList = {40};
    tool.SetDirtyAndUpdate();
    EXPECT_THAT(weightsAt(250), ElementsAre(40, 100));
}

// Splines

Kelvo::Spline& StraightSpline(int nodes, float length) {
    std::vector<Kelvo::SplineNode> list;
    for (int node = 0; node < nodes; ++node) {
        // Spaces the nodes evenly from 0 to the full length; three nodes over 4 units stand at 0,
        // 2 and 4. At least two nodes are needed, since the divisor is one less than their number.
        const float x = length * static_cast<float>(node) / static_cast<float>(nodes - 1);
        list.push_back({.Position = {x, 0, 0}, .Direction = {x + 1, 0, 0}});
    }
    auto& spline = GameObject::Create("Spline").AddComponent<Kelvo::Spline>();
    spline.SetNodes(std::move(list));
    return spline;
}

/// Lays its copies out once it is enabled, at the next frame.
DuplicateOnSpline& PostsEveryTwoMetres(Kelvo::Spline& spline) {
    GameObject& layout = GameObject::Create("Fence", spline.GetTransform());
    // Kept inactive until spline, prefab and spacing are set, so the first layout already uses
    // them.
    layout.SetActive(false);
    auto& duplicate = layout.AddComponent<DuplicateOnSpline>();
    duplicate.m_Spline = spline;
    duplicate.m_Prefab = GameObject::CreateTemplate("Post");
    duplicate.m_Spacing = 2;
    layout.SetActive(true);
    return duplicate;
}

TEST_F(ScriptedEffects, CopiesLieAtEachSpacingUpToTheSplinesEnd) {
    DuplicateOnSpline& duplicate = PostsEveryTwoMetres(StraightSpline(2, 10));
    RunFrames(1);
    Kelvo::Transform& generated = duplicate.m_Generated->GetTransform();
    std::vector<float> places;
    for (int index = 0; index < generated.GetChildCount(); ++index) {
        places.push_back(generated.GetChild(index).GetLocalPosition().x);
    }
    // Both ends count: 10 units at a spacing of 2 make six copies, not five. The tolerance allows
    // for positions found by measuring along a curve.
    EXPECT_THAT(places, ElementsAre(FloatNear(0, 1e-2f), FloatNear(2, 1e-2f), FloatNear(4, 1e-2f), FloatNear(6, 1e-2f),
                                    FloatNear(8, 1e-2f), FloatNear(10, 1e-2f)));

    // A spacing of zero would never reach the end of the spline, so it must yield no copies, and
    // the earlier ones must go too.
    duplicate.m_Spacing = 0;
    duplicate.Regenerate();
    RunFrames(1);
    EXPECT_EQ(generated.GetChildCount(), 0);
}

TEST_F(ScriptedEffects, CopiesStepAsideByTheirOffsetAndOneSeedAlwaysGivesOneLayout) {
    DuplicateOnSpline& duplicate = PostsEveryTwoMetres(StraightSpline(2, 10));
    RunFrames(1);
    // Stores three vectors per copy, in the order position, scale, rotation. Entry 3 is therefore
    // the position of the second copy, and six copies make 18 entries.
    const auto places = [&] {
        std::vector<Vector3> found;
        Kelvo::Transform& generated = duplicate.m_Generated->GetTransform();
        for (int index = 0; index < generated.GetChildCount(); ++index) {
            found.push_back(generated.GetChild(index).GetPosition());
            found.push_back(generated.GetChild(index).GetLocalScale());
            found.push_back(generated.GetChild(index).GetLocalEulerAngles());
        }
        return found;
    };

    // The spline runs along x with its up along y, so its side points along -z.
    struct Case {
        DuplicateOnSpline::OffsetAxis Axis;
        float Offset;
        float Range;
        Vector3 Aside;
    };
    // An X offset of 0.5 moves a copy to z = -0.5, and a Y offset of -0.5 lowers it. In the last
    // case a range of 3 with no offset moves nothing, so the range only varies an offset that
    // exists.
    for (const Case& c : {Case{DuplicateOnSpline::OffsetAxis::X, 0.5f, 0, {0, 0, -0.5f}},
                          Case{DuplicateOnSpline::OffsetAxis::Y, -0.5f, 0, {0, -0.5f, 0}},
                          Case{DuplicateOnSpline::OffsetAxis::X, 0, 3, {0, 0, 0}}}) {
        SCOPED_TRACE(c.Offset);
        duplicate.m_OffsetAxiz = c.Axis;
        duplicate.m_Offset = c.Offset;
        duplicate.m_OffsetRange = c.Range;
        duplicate.Regenerate();
        const std::vector<Vector3> found = places();
        ASSERT_EQ(found.size(), 6 * 3);
        EXPECT_THAT(found[3], Testing::IsNear(Vector3{2, 0, 0} + c.Aside, 1e-2f));
    }

    // Switches on scale, spacing, offset and rotation variation together, so the seed has to
    // govern them all.
    duplicate.m_ScaleRange = 0.5f;
    duplicate.m_SpacingRange = 1;
    duplicate.m_Offset = 0.2f;
    duplicate.m_OffsetRange = 0.3f;
    duplicate.m_RandomizeRotation = true;
    duplicate.m_RandomSeed = 7;
    duplicate.Regenerate();
    const std::vector<Vector3> first = places();
    duplicate.Regenerate();
    // Compared exactly, without tolerance: the same seed must restart the same sequence on each
    // layout and not carry on from the last one.
    EXPECT_EQ(places(), first);
    duplicate.m_RandomSeed = 8;
    duplicate.Regenerate();
    EXPECT_NE(places(), first);
}

TEST_F(ScriptedEffects, ConstrainedObjectWrapsIntoTheSplineInBothDirections) {
    // Three nodes make the rate run from 0 to 2, one unit per stretch between nodes, whatever the
    // length.
    Kelvo::Spline& spline = StraightSpline(3, 4);
    auto& rider = GameObject::Create("Rider", spline.GetTransform()).AddComponent<SplineConstraint>();
    rider.m_Spline = spline;
    rider.Speed = 1;
    RunSeconds(1);
    EXPECT_NEAR(rider.rate, 1, 0.05f);
    // After 2.5 s at speed 1 the rate would be 2.5; less the full range of 2 it is 0.5.
    RunSeconds(1.5);
    EXPECT_NEAR(rider.rate, 0.5f, 0.05f);
    // Moves back by 1.5 from about 0.5, which passes the start and has to come in again from the
    // far end.
    rider.Speed = -3;
    RunSeconds(0.5);
    EXPECT_GE(rider.rate, 0);
    EXPECT_LE(rider.rate, 2);
    // Far more than one round in a single frame, so taking off the range once would not be enough.
    rider.Speed = 500;
    RunFrames(1);
    EXPECT_GE(rider.rate, 0);
    EXPECT_LE(rider.rate, 2);
    // The wrapping by itself: just over the end comes out just after the start, -0.25 becomes 2 -
    // 0.25 = 1.75, and an empty range gives 0 instead of dividing by zero.
    EXPECT_NEAR(WrapRate(1.0001f, 1), 0.0001f, 1e-6f);
    EXPECT_FLOAT_EQ(WrapRate(-0.25f, 2), 1.75f);
    EXPECT_FLOAT_EQ(WrapRate(7, 0), 0);
}

} // namespace
