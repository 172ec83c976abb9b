/*
 * Drives scene components, state behaviours, a camera action and the atlas records through small
 * scenes built in code, then reads back what they left behind. Some tests call the method under
 * test directly, such as UpdateSky or OnStateEnter; where the work hangs on the component's life
 * cycle, they run frames before checking. The fog tests share the settings behind
 * RenderSettings::Current(), so they set a known starting value first. Where a refusal is part of
 * the behaviour, a LogCapture made before the calls collects the messages, and the test matches
 * the complete list.
 */
#include "addons/rendering/RenderSettingsUtil.h"
#include "app/Modules.h"
#include "core/Deserializer.h"
#include "kit/xml/XmlSerializer.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "views/shared/AtlasRecords.h"
#include "views/shared/SizeFromVolume.h"
#include "views/shared/Sky.h"
#include "views/shared/StateBehaviours.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using testing::ElementsAre;
using testing::HasSubstr;

class SceneComponentsTest : public Testing::SceneTest {
protected:
    // A new fixture is built for each test, so the registration runs before each test body.
    SceneComponentsTest() { Modules::RegisterTypes(); }

    /// A strip whose texel at (column, row) has red = column / 255 and green = row / 255.
    static Ref<Kelvo::Texture2D> MakeStrip(int width, int height) {
        const auto strip = Make<Kelvo::Texture2D>(width, height);
        strip->SetName("Strip");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // One column is one step of 1/255 in red, so a width of up to 256 keeps red within
                // 0 to 1 and each column distinct.
                strip->SetPixel(x, y, {static_cast<float>(x) / 255, static_cast<float>(y) / 255, 0, 1});
            }
        }
        return strip;
    }
};

TEST_F(SceneComponentsTest, TheSkyTurnsAStripOfSlicesIntoItsTable) {
    Testing::ExpectLogged("Couldn't load 3D LUT texture. Texture3D will be disabled.");
    Testing::LogCapture log;
    auto& sky = GameObject::Create("Sky").AddComponent<Components::Sky>();
    // Sixteen slices of 16 by 16 lie side by side, so the width is the square of the height: 16 *
    // 16 = 256.
    const Ref<Kelvo::Texture2D> strip = MakeStrip(256, 16);
    sky.inscatter = strip;
    const auto material = Make<Kelvo::Material>("Skybox");
    sky.m_skyMaterial = material;
    sky.UpdateSky();
    const Ref<Kelvo::Texture3D> table = sky.GetInscatterTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(material->GetTexture("_Inscatter"), table);
    EXPECT_EQ(std::tuple(table->GetWidth(), table->GetHeight(), table->GetDepth()), std::tuple(16, 16, 16));
    EXPECT_EQ(table->Wrap, Kelvo::TextureWrapMode::Clamp);
    // Table texel (x, y, z) comes from column x + 16 * z and row y of the strip. For (3, 5, 2)
    // that is column 35, row 5, so red is 35 / 255, about 0.137. The tolerance of 0.001 is below
    // one step of 1/255, about 0.004, so a neighbouring column or row would fail.
    for (const auto [x, y, z] : {std::tuple(0, 0, 0), {3, 5, 2}, {15, 15, 15}}) {
        EXPECT_NEAR(table->GetPixel(x, y, z).r, static_cast<float>(x + 16 * z) / 255, 0.001) << x << y << z;
        EXPECT_NEAR(table->GetPixel(x, y, z).g, static_cast<float>(y) / 255, 0.001) << x << y << z;
    }
    // A rebuilt table takes the place of the old one, which is destroyed.
    sky.UpdateSky();
    EXPECT_TRUE(table->IsDestroyed());
    const Ref<Kelvo::Texture3D> rebuilt = sky.GetInscatterTable();
    EXPECT_EQ(material->GetTexture("_Inscatter"), rebuilt);

    // A strip whose height is the root of its width, but that is narrower than sixteen slices, is refused too.
    sky.inscatter = MakeStrip(64, 8);
    sky.UpdateSky();
    // A refused strip leaves the last good table in place.
    EXPECT_EQ(sky.GetInscatterTable(), rebuilt);
    // ElementsAre with one matcher demands exactly one warning, so the two successful builds must
    // have logged none.
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("The given 2D texture Strip cannot be used as a 3D LUT.")));
    // A missing strip is reported as an error, unlike one of the wrong size, which only warns.
    sky.inscatter = nullptr;
    sky.UpdateSky();
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Couldn't load 3D LUT texture. Texture3D will be disabled.")));
}

TEST_F(SceneComponentsTest, AfterEachFrameTheSkyLeavesTheEarthsScatteringWhateverItsOwn) {
    GameObject::Create("Eye").AddComponent<Kelvo::Camera>().GetGameObject().SetTag("MainCamera");
    auto& sky = GameObject::Create("Sky").AddComponent<Components::Sky>();
    sky.inscatter = MakeStrip(256, 16);
    const auto material = Make<Kelvo::Material>("Skybox");
    sky.m_skyMaterial = material;
    sky.Rayleigh = {1, 2, 3};
    RunFrames();
    // Read after the frames have run, so this pins the value left on the material: x is 0.0058 /
    // 1000 = 5.8e-6, although Rayleigh.x was set to 1.
    const Kelvo::Vector4 afterFrame = material->GetVector("betaR");
    EXPECT_NEAR(afterFrame.x, 0.0058f / 1000, 1e-9);
    EXPECT_NEAR(afterFrame.z, 0.0331f / 1000, 1e-9);
}

TEST_F(SceneComponentsTest, ASceneLookIsPutOnAtStartAndTakenOffWithItsComponent) {
    Kelvo::RenderSettings::Current().HasFog = false;
    auto& look = GameObject::Create("Look").AddComponent<Components::ChangeRenderSettings>();
    // Neither activation flag is set here, so the test relies on the component's defaults to put
    // the look on.
    look.renderSettings.fog = true;
    RunFrames();
    EXPECT_TRUE(Kelvo::RenderSettings::Current().HasFog);
    look.GetGameObject().Destroy();
    RunFrames();
    EXPECT_FALSE(Kelvo::RenderSettings::Current().HasFog);
}

TEST_F(SceneComponentsTest, ASceneLookSwitchedOffAndOnStillGivesBackTheLookBeforeIt) {
    struct Case {
        bool ActivateOnStart;
        int Switches;
    };
    // Covers activation on enabling alone and together with start, with and without later
    // switching. If a repeated activation saved the settings while the look was already on, the
    // density given back at the end would be 0.02 instead of 0.5.
    for (const auto& [activateOnStart, switches] : {Case{false, 0}, Case{false, 2}, Case{true, 0}, Case{true, 3}}) {
        Kelvo::RenderSettings::Current().HasFog = false;
        Kelvo::RenderSettings::Current().FogDensity = 0.5f;
        GameObject& object = GameObject::Create("Look");
        // The object stays inactive until the fields are filled in, so that its first enabling
        // already sees them.
        object.SetActive(false);
        auto& look = object.AddComponent<Components::ChangeRenderSettings>();
        look.activateOnStart = activateOnStart;
        look.activateOnEnable = true;
        look.renderSettings.fog = true;
        look.renderSettings.fogDensity = 0.02f;
        object.SetActive(true);
        RunFrames();
        // Each turn ends with the object active, so the look must be on after the loop whatever
        // the number of switches.
        for (int turn = 0; turn < switches; ++turn) {
            object.SetActive(false);
            RunFrames();
            object.SetActive(true);
            RunFrames();
        }
        EXPECT_TRUE(Kelvo::RenderSettings::Current().HasFog);
        EXPECT_FLOAT_EQ(Kelvo::RenderSettings::Current().FogDensity, 0.02f);
        object.Destroy();
        RunFrames();
        EXPECT_FALSE(Kelvo::RenderSettings::Current().HasFog) << activateOnStart << " " << switches;
        EXPECT_FLOAT_EQ(Kelvo::RenderSettings::Current().FogDensity, 0.5f) << activateOnStart << " " << switches;
    }
}

TEST_F(SceneComponentsTest, StateBehavioursActOnTheirAnimator) {
    Testing::ExpectLogged("Could not find sound effect 'Bang'.");
    Testing::LogCapture log;
    auto& animator = GameObject::Create("Flask").AddComponent<Kelvo::Animator>();
    const auto controller = Make<Kelvo::AnimatorController>();
    controller->Parameters.push_back({.Name = "Pose", .Type = Kelvo::AnimatorParameterType::Int, .DefaultValue = 0});
    animator.SetController(controller);
    const auto random = Make<Shared::Components::RandomIntStateMachine>();
    random->MinValue = 2;
    random->MaxValue = 3;
    random->IntegerId = "Pose";
    // The upper bound is exclusive: a range of 2 to 3 can only give 2. Repeating the entry makes a
    // wrongly included 3 likely to show, and the default of 0 proves that the parameter was
    // written.
    for (int entry = 0; entry < 5; ++entry) {
        random->OnStateEnter(animator, 0);
        EXPECT_EQ(animator.GetInteger("Pose"), 2);
    }

    // The sound is found by the name of the object carrying the AudioSource, here one created
    // under the animator's transform.
    auto& fizz = GameObject::Create("Fizz", animator.GetTransform()).AddComponent<Kelvo::AudioSource>();
    const auto sound = Make<Shared::Components::SoundEffectsStateBehavior>();
    sound->SoundEffectName = "Fizz";
    sound->LoopSound = true;
    sound->OnStateEnter(animator, 0);
    EXPECT_TRUE(fizz.GetLoop());
    sound->SoundEffectName = "Bang";
    sound->OnStateEnter(animator, 0);
    // The single error belongs to 'Bang' and lists the names that could have been used; finding
    // 'Fizz' must log none.
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Could not find sound effect 'Bang'. Available Fizz")));
}

TEST_F(SceneComponentsTest, TheCameraActionSetsOnlyWhatItIsGiven) {
    auto& camera = GameObject::Create("Eye").AddComponent<Kelvo::Camera>();
    const auto action = Make<Shared::Dependencies::Stepvisor_Custom_Actions::ControlCamera>();
    action->GameObject.Constant = &camera.GetGameObject();
    action->Fov.Constant = 40;
    action->Far.Constant = 12;
    action->OnEnter();
    EXPECT_EQ(action->GetTargetCamera(), &camera);
    EXPECT_FLOAT_EQ(camera.FieldOfView, 40);
    EXPECT_FLOAT_EQ(camera.FarClipPlane, 12);
    // The near plane was not given to the action, so it must still hold the camera's default of
    // 0.3.
    EXPECT_FLOAT_EQ(camera.NearClipPlane, 0.3f);
}

TEST_F(SceneComponentsTest, ASilentSpeakerKeepsItsSmallestSize) {
    auto& speaker = GameObject::Create("Speaker");
    speaker.AddComponent<Kelvo::AudioSource>();
    auto& swell = speaker.AddComponent<Shared::SizeFromVolume>();
    swell.ResizeObject = speaker.GetTransform();
    swell.MinimumScale = 0.5f;
    RunFrames();
    // The minimum applies to x and y only; z stays at 1.
    EXPECT_EQ(speaker.GetTransform().GetLocalScale(), Kelvo::Vector3(0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(swell.rmsValue, 0);
}

TEST_F(SceneComponentsTest, AtlasRecordsReadBackWhatTheyWrite) {
    using namespace Shared::AtlasBuilderSystem;
    const auto atlas = Make<AtlasInfo>();
    const auto image = Make<ImageInfo>();
    image->ImageUrl = "Pictures/flask.png";
    image->Rect = {1, 2, 3.5f, 4};
    const auto decal = Make<DecalInfo>();
    decal->ElementId = "Flask";
    atlas->ImageInfos->Add(image);
    // A DecalInfo goes into the same list as a plain ImageInfo, so the XML has to keep each
    // entry's own type.
    atlas->ImageInfos->Add(decal);

    const std::string text = XmlSerializer::For<AtlasInfo>().Serialize(*atlas);
    // The rectangle is written as one attribute with four decimals, so 3.5 becomes 3.5000.
    EXPECT_THAT(text, HasSubstr(R"x(Rect="(x:1.0000, y:2.0000, width:3.5000, height:4.0000)")x"));
    const auto read = Core::Deserializer<AtlasInfo>::GetObjectFromXML(text);
    // Stops the test here on a wrong count, before the entries are indexed.
    ASSERT_EQ(read->ImageInfos->GetCount(), 2);
    EXPECT_FLOAT_EQ(read->ImageInfos->At(0)->Rect.width, 3.5f);
    // The cast throws if the second entry came back as a plain ImageInfo.
    EXPECT_EQ(CastOrThrow<DecalInfo>(read->ImageInfos->At(1)).ElementId, "Flask");
}

} // namespace
