/*
 * Exercises the highlight components from request to rendered value: who lights up, when it ends
 * and how it pulses. The fixture builds a flask with child parts, and its helper adds a component
 * and logs the on and off events into a shared list. Tests then make constant or flashing
 * requests, run frames and read the shader values from the renderer's property block, or the alpha
 * from the material. Pulses are judged by the lowest and highest value over many frames, so no
 * test depends on the phase of the pulse.
 */
#include "addons/highlights/HighlightableObject.h"

#include "audio/AudioTypes.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::Color;
using Kelvo::GameObject;
using testing::ElementsAre;

/// A flask whose glass, shadow and liquid are child objects, each with a renderer of its own.
class HighlightTest : public Testing::SceneTest {
protected:
    // The members below are initialised before this body runs, so the parts already exist here.
    // Shadow gets the same component as Glass and differs from it only in name, which is therefore
    // what the spreading test tells them apart by; Liquid also carries a liquid renderer.
    HighlightTest() {
        Zemra::Zarar::HAL::RegisterAudioTypes();
        Flask.AddComponent<Kelvo::MeshRenderer>();
        for (GameObject* part : {&Glass, &Shadow, &Liquid}) {
            part->AddComponent<Kelvo::MeshRenderer>();
        }
        Liquid.AddComponent<Kelvo::LiquidRenderer>();
    }

    template <class T = BrightHighlightableObject>
    T& Highlight(GameObject& object) {
        auto& highlight = CastOrThrow<T>(BaseHighlightableObject::AddMissingComponent(object, TypeOf<T>()));
        // Only objects passed to this helper are logged. Glass lights up along with Flask, yet
        // adds no entry, because nothing listens to its component.
        highlight.OnHighlightChange += {Testing::Owner(), [this, &object](bool isOn) {
                                            Changes.push_back(object.GetName() + (isOn ? " on" : " off"));
                                        }};
        return highlight;
    }
    // Reads the renderer's property block, not its material, so the object must have a renderer.
    static float Value(GameObject& object, const char* property) {
        return object.GetComponent<Kelvo::Renderer>()->GetPropertyBlock().GetFloat(property);
    }
    /// The values that a property takes over the next frames, one a frame.
    static std::vector<float> Values(GameObject& object, const char* property, int frames) {
        std::vector<float> values;
        for (int frame = 0; frame < frames; ++frame) {
            // The frame runs before the reading, so the first value is the one after a whole
            // frame. Callers dereference the smallest and largest element, so the frame count must
            // be above zero.
            RunFrames();
            values.push_back(Value(object, property));
        }
        return values;
    }

    // Flask must stay declared before its parts, since members are initialised in order and each
    // part takes Flask's transform as its parent.
    GameObject& Flask = GameObject::Create("Flask");
    GameObject& Glass = GameObject::Create("Glass", Flask.GetTransform());
    GameObject& Shadow = GameObject::Create("Flask_SHADOW", Flask.GetTransform());
    GameObject& Liquid = GameObject::Create("Water", Flask.GetTransform());
    std::vector<std::string> Changes;
};

TEST_F(HighlightTest, SpreadsToPartsButShadowsAndLiquids) {
    BrightHighlightableObject& flask = Highlight(Flask);
    flask.ConstantOn(Color::White);
    EXPECT_TRUE(flask.IsHighlighted());
    // Glass was given no component by the test, so this one came from the spreading. The assertion
    // stops the test before the next line would dereference null.
    ASSERT_TRUE(Glass.GetComponent<BrightHighlightableObject>());
    EXPECT_TRUE(Glass.GetComponent<BrightHighlightableObject>()->IsHighlighted());
    EXPECT_FALSE(Shadow.GetComponent<BaseHighlightableObject>());
    EXPECT_FALSE(Liquid.GetComponent<BaseHighlightableObject>());
    EXPECT_EQ(Flask.GetComponent<Kelvo::Renderer>()->GetPropertyBlock().GetColor("_HiColor"), Color::White);

    flask.ConstantOff();
    EXPECT_FALSE(flask.IsHighlighted());
    EXPECT_FALSE(Glass.GetComponent<BrightHighlightableObject>()->IsHighlighted());
    // Read without running a frame: switching off clears the value at once.
    EXPECT_FLOAT_EQ(Value(Flask, "_Highlight"), 0);
    EXPECT_THAT(Changes, ElementsAre("Flask on", "Flask off"));
}

TEST_F(HighlightTest, EndsOnlyWhenNeitherHoverNorEmphasisIsLeft) {
    BrightHighlightableObject& flask = Highlight(Flask);
    flask.FlashingOn(Color::Red, Color::Blue);
    flask.ConstantOn(Color::White);
    // Flashing again changes nothing, not even the colour.
    flask.FlashingOn(Color::Green);
    EXPECT_EQ(flask.Color, Color::Red);

    flask.ConstantOff();
    EXPECT_TRUE(flask.IsHighlighted());
    EXPECT_TRUE(Glass.GetComponent<BrightHighlightableObject>()->IsHighlighted());
    flask.FlashingOff();
    EXPECT_FALSE(flask.IsHighlighted());
    EXPECT_FALSE(Glass.GetComponent<BrightHighlightableObject>()->IsHighlighted());
    // Two overlapping requests give one event each way: the second request adds no "on", and
    // ending the first of them adds no "off".
    EXPECT_THAT(Changes, ElementsAre("Flask on", "Flask off"));

    flask.FlashingOn();
    flask.Off();
    EXPECT_FALSE(flask.IsHighlighted() || flask.IsFlashing() || flask.IsConstant());
}

TEST_F(HighlightTest, PulsesBrightnessOrShellWidthWhileItLasts) {
    BrightHighlightableObject& flask = Highlight(Flask);
    flask.ConstantOn();
    const std::vector<float> constant = Values(Flask, "_Highlight", 150);
    EXPECT_NEAR(*std::ranges::min_element(constant), 0.125f, 0.01f);
    EXPECT_NEAR(*std::ranges::max_element(constant), 0.25f, 0.01f);

    // The constant request has to end first, as it takes precedence over flashing; the shell
    // further down shows this when its width becomes the constant one while flashing is still on.
    flask.ConstantOff();
    flask.FlashingOn();
    const std::vector<float> flashing = Values(Flask, "_Highlight", 60);
    EXPECT_NEAR(*std::ranges::min_element(flashing), 0, 0.01f);
    EXPECT_NEAR(*std::ranges::max_element(flashing), 0.2f, 0.01f);
    flask.FlashingOff();
    // Further frames run to show that no leftover pulse writes the value again.
    RunFrames(2);
    EXPECT_FLOAT_EQ(Value(Flask, "_Highlight"), 0);

    GameObject& tube = GameObject::Create("Tube");
    tube.AddComponent<Kelvo::MeshRenderer>();
    GeoHighlightableObject& shell = Highlight<GeoHighlightableObject>(tube);
    shell.FlashingOn();
    const std::vector<float> widths = Values(tube, "_Push", 60);
    EXPECT_NEAR(*std::ranges::max_element(widths), GeoHighlightableObject::FLASHING_WIDTH, 0.0005f);
    shell.ConstantOn();
    RunFrames();
    EXPECT_FLOAT_EQ(Value(tube, "_Push"), GeoHighlightableObject::HIGHLIGHT_WIDTH);
}

TEST_F(HighlightTest, FadesTheBuildersSeeThroughMaterialInstead) {
    Flask.GetComponent<Kelvo::Renderer>()->SetSharedMaterial(Make<Kelvo::Material>("Standard"));
    // The name alone selects the fading; the material is otherwise the same "Standard" one.
    Flask.GetComponent<Kelvo::Renderer>()->GetSharedMaterial()->SetName("BuilderTransparentMaterial");
    BrightHighlightableObject& flask = Highlight(Flask);
    flask.ConstantOn(Color::Green);
    std::vector<float> alphas;
    for (int frame = 0; frame < 250; ++frame) {
        RunFrames();
        alphas.push_back(Flask.GetComponent<Kelvo::Renderer>()->GetMaterial().GetColor().a);
    }
    EXPECT_NEAR(*std::ranges::min_element(alphas), 0.5f, 0.02f);
    EXPECT_NEAR(*std::ranges::max_element(alphas), 1.0f, 0.02f);
    // The pulse goes into the alpha, between 0.5 and 1, so the brightness stays at zero.
    EXPECT_FLOAT_EQ(Value(Flask, "_Highlight"), 0);
    flask.ConstantOff();
    EXPECT_FLOAT_EQ(Flask.GetComponent<Kelvo::Renderer>()->GetMaterial().GetColor().a, 0.5f);
}

TEST_F(HighlightTest, TheSeeThroughMaterialIsKnownByItsNameInAnyCase) {
    struct Case {
        const char* Name;
        bool IsSeeThrough;
    };
    // A capital I with a dot stays itself in lower case, so a name with one is another name.
    for (const auto& [name, isSeeThrough] : {
             Case{"BuilderTransparentMaterial (Instance)", true},
             Case{"buildertransparentmaterial", true},
             Case{"BUILDERTRANSPARENTMATERIAL", true},
             Case{"Bu\u0130lderTransparentMaterial", false},
             Case{"\u0130 BuilderTransparentMaterial", true},
             Case{"BuilderTransparentMateria", false},
             Case{"buildertransparentmaterials", false},
             Case{"builder transparent material", false},
             Case{"Bu\u0130lderTransparentMaterial2", false},
             Case{"Standard", false},
         }) {
        GameObject& tube = GameObject::Create("Tube");
        Kelvo::Renderer& renderer = tube.AddComponent<Kelvo::MeshRenderer>();
        renderer.SetSharedMaterial(Make<Kelvo::Material>("Standard"));
        renderer.GetSharedMaterial()->SetName(name);
        Highlight(tube).ConstantOn(Color::Green);
        // A see-through material is faded; any other takes the colour of the highlight.
        EXPECT_EQ(renderer.GetSharedMaterial()->GetColor().a == 0.5f, isSeeThrough) << name;
        EXPECT_EQ(renderer.GetPropertyBlock().GetColor("_HiColor") == Color::Green, !isSeeThrough) << name;
        tube.DestroyImmediate();
    }
}

TEST_F(HighlightTest, AnObjectSwitchedOffAndOnPulsesAgain) {
    BrightHighlightableObject& flask = Highlight(Flask);
    flask.FlashingOn();
    RunFrames(5);
    Flask.SetActive(false);
    RunFrames(5);
    Flask.SetActive(true);
    const std::vector<float> flashing = Values(Flask, "_Highlight", 60);
    EXPECT_NEAR(*std::ranges::min_element(flashing), 0, 0.01f);
    EXPECT_NEAR(*std::ranges::max_element(flashing), 0.2f, 0.01f);

    // Switched on while the object is off, it pulses once the object is back.
    flask.FlashingOff();
    Flask.SetActive(false);
    flask.ConstantOn();
    Flask.SetActive(true);
    const std::vector<float> constant = Values(Flask, "_Highlight", 150);
    // A peak of 0.25 can only come from the constant request, as flashing reaches no more than
    // about 0.2.
    EXPECT_NEAR(*std::ranges::max_element(constant), 0.25f, 0.01f);
}

TEST_F(HighlightTest, AnObjectWithoutARendererKeepsTheRequestButShowsNothing) {
    GameObject& empty = GameObject::Create("Empty");
    BrightHighlightableObject& highlight = Highlight(empty);
    highlight.ConstantOn();
    EXPECT_TRUE(highlight.IsConstant());
    // Being requested and being highlighted are separate states: without a renderer the request is
    // stored, but the object never counts as lit and no event is sent.
    EXPECT_FALSE(highlight.IsHighlighted());
    EXPECT_TRUE(Changes.empty());
}

} // namespace
