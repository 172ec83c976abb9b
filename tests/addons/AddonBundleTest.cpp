/*
 * Packs a small glTF scene into an asset bundle in memory, loads it through the scene manager and
 * checks that the add-on components and custom actions in it did their work. LoadLab splices
 * LabNodes into a glTF document, packs it and runs frames until the scene is in. The test then
 * lets the scene run for a little over a second and reads the results through On, which finds an
 * object by its name. The order matters: types are registered in the constructor, the bundle is
 * loaded before its scene is asked for, and the checks come last.
 */
#include "addons/AddonTypes.h"
#include "addons/effects/EffectScripts.h"
#include "addons/splines/SplineComponents.h"
#include "addons/texts/FloatingText.h"
#include "app/Modules.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Light.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/statemachine/StateMachine.h"
#include "support/Downloads.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar::Components;
using Kelvo::GameObject;

/// One scene, as an artist exports it, whose objects carry the add-ons and a script of the custom actions.
constexpr std::string_view LabNodes = R"(
    {"name":"Lab","children":[1,2,3,4,5,6,7,8,9,10,11]},
    {"name":"Rail","extras":{"components":[
        {"type":"Spline","Nodes":[{"Position":[0,0,0],"Direction":[1,0,0]},{"Position":[4,0,0],"Direction":[5,0,0]},
                                  {"Position":[8,0,0],"Direction":[9,0,0]}]},
        {"type":"DuplicateOnSpline","m_Spline":"#Rail","m_Prefab":"#Post","m_Spacing":2}]}},
    {"name":"Cart","extras":{"components":[{"type":"SplineConstraint","m_Spline":"#Rail","Speed":1}]}},
    {"name":"Post","extras":{"components":[{"type":"ActualizationWindow"},
        {"type":"DrawHelperGizmo","m_GizmoType":"Pivot","Size":2}]}},
    {"name":"Flipbook","extras":{"components":[
        {"type":"SpriteSequencer","SpriteDimension":[4,2],"Count":8,"Duration":0.8,"IsRandom":true},
        {"type":"SwapMaterialByTime","LerpValues":[{"startTime":"0:30","duration":1,"targetValue":0,
                                                   "targetProperty":"_Trans"}]},
        {"type":"BlendShapeTool","Mode":"Group","Progress":50,"IndexList":[0],"ValueList":[80]}]}},
    {"name":"Script","extras":{"components":[{"type":"StateMachine","States":[
        {"Name":"Ask","Transitions":[{"Event":"vr","To":"Headset"},{"Event":"screen","To":"Screen"}],
         "Actions":[{"type":"VREnabled","IsTrue":"vr","IsFalse":"screen"}]},
        {"Name":"Headset"},
        {"Name":"Screen","Actions":[
            {"type":"SetBoxColliderValues","boxCollider":"#Box","size":{"Value":[2,3,4]}},
            {"type":"SetReflectionProbe","ReflectionProbe":"#Box","Intensity":{"Value":0.5}},
            {"type":"SetParticleSystem","ParticleSystem":"#Box","ScalingMode":"Shape"},
            {"type":"particleEmitterOnOff","gameObject":{"Value":"#Box"},"emitOnOff":{"Value":true}},
            {"type":"SlidexMoveTo_v2","gameObject":{"Value":"#Mover"},"vectorPosition":{"Value":[0,0,5]},
             "time":{"Value":0.2}}]}]}]}},
    {"name":"Box","extras":{"components":[{"type":"BoxCollider"},{"type":"ReflectionProbe"},
        {"type":"ParticleSystem","PlaysOnAwake":false}]}},
    {"name":"Mover"},
    {"name":"Label","extras":{"components":[{"type":"UILabel","Text":"Cart"},
        {"type":"FloatingTextOptimized","target":"#Cart"}]}},
    {"name":"Blast","extras":{"components":[{"type":"SpawnDebris","Debrises":[{"source":"#Shard","count":2}],
                                             "Timeout":0}]}},
    {"name":"Camera","extras":{"components":[{"type":"Camera"},{"type":"AcidVision","blurIterations":1}]}},
    {"name":"Shard","extras":{"components":[{"type":"Rigidbody","IsKinematic":true},{"type":"RandomizeAnimation"}]}})";

class AddonBundle : public Testing::SceneTest {
protected:
    AddonBundle() { Zemra::Zarar::Modules::RegisterTypes(); }

    // Returns void because the ASSERT macros leave a function by a plain return, which a function
    // with a result could not compile.
    static void LoadLab() {
        Testing::WriteTempFile("bundles/lab/index.json", R"({"scenes":["Lab.gltf"]})");
        // In the pattern doubled braces stand for single ones and {0} takes LabNodes, whose own
        // braces stay single because it is an argument. The scene lists node 0 alone, Lab, and the
        // other eleven hang below it by their indices 1 to 11, so a new node also needs its index
        // among Lab's children.
        Testing::WriteTempFile("bundles/lab/Lab.gltf",
                               Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
                                          "nodes":[{0}]}})",
                                      LabNodes));
        const Ref<Kelvo::AssetBundle> bundle = Kelvo::AssetBundle::LoadFromMemory(
            Kelvo::BundlePacker::Pack((Testing::TempFolder() / "bundles/lab").string()), "lab.kelvo3d");
        // The scene goes by the bare name of Lab.gltf, the one entry of the index. Additive sets
        // it beside what is already loaded instead of replacing it.
        const Ref<Kelvo::SceneOperation> loading =
            Kelvo::SceneManager::LoadSceneAsync("Lab", Kelvo::LoadSceneMode::Additive);
        // IsDone tells only that the operation has ended, so a failure is looked for separately in
        // GetError.
        ASSERT_TRUE(RunUntil([&] { return loading->IsDone(); }));
        ASSERT_TRUE(loading->GetError().empty()) << loading->GetError();
    }

    // An object of that name must exist and carry a T, since both results are dereferenced
    // directly.
    template <class T>
    static T& On(std::string_view objectName) {
        return *GameObject::Find(objectName)->GetComponent<T>();
    }
};

TEST_F(AddonBundle, EveryAddOnAndCustomActionRunsFromItsAuthoredFields) {
    LoadLab();
    // Long enough for Mover's 0.2 second move to end and for Cart, at Speed 1, to get beyond the
    // rate of 0.9 checked below.
    RunSeconds(1.1);

    // Rail runs from 0 to 8 and m_Spacing is 2, so four gaps give five posts, both ends included.
    EXPECT_EQ(On<DuplicateOnSpline>("Rail").m_Generated->GetTransform().GetChildCount(), 5) << "at 0, 2, 4, 6 and 8";
    EXPECT_GT(On<SplineConstraint>("Cart").rate, 0.9f);
    EXPECT_EQ(On<DrawHelperGizmo>("Post").m_GizmoType, DrawHelperGizmo::GizmoType::Pivot);
    // The authored Duration of 0.8 is for the whole run of 8 pictures; the component turns the
    // same field into 0.8 / 8 = 0.1.
    EXPECT_FLOAT_EQ(On<SpriteSequencer>("Flipbook").Duration, 0.1f) << "seconds for one picture";
    // A Progress of 50 does not scale the authored list itself.
    EXPECT_EQ(On<BlendShapeTool>("Flipbook").ValueList, std::vector<float>{80});

    // Screen is entered only by the event "screen" that VREnabled sends when there is no headset.
    // The checks on Box and Mover below rest on this state's actions.
    EXPECT_EQ(On<Kelvo::StateMachine>("Script").GetActiveStateName(), "Screen");
    EXPECT_THAT(On<Kelvo::BoxCollider>("Box").GetSize(), Testing::IsNear({2, 3, 4}));
    EXPECT_FLOAT_EQ(On<Kelvo::ReflectionProbe>("Box").Intensity, 0.5f);
    EXPECT_EQ(On<Kelvo::ParticleSystem>("Box").ScalingMode, Kelvo::ParticleScalingMode::Shape);
    // Box is authored with PlaysOnAwake false, so it emits only because particleEmitterOnOff
    // switched it on.
    EXPECT_TRUE(On<Kelvo::ParticleSystem>("Box").IsEmitting());
    EXPECT_THAT(GameObject::Find("Mover")->GetTransform().GetPosition(), Testing::IsNear({0, 0, 5}));

    EXPECT_EQ(On<FloatingTextOptimized>("Label").target.Get(), GameObject::Find("Cart"));
    // Two copies of Shard, and with a Timeout of 0 they are still there after the whole run.
    EXPECT_EQ(GameObject::Find("Blast")->GetTransform().GetChildCount(), 2);
    EXPECT_TRUE(On<AcidVision>("Camera").GetEffectMaterial());
    TakeErrors();
    TakeWarnings();
}

} // namespace
