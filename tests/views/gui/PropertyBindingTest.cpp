/*
 * Applies values to the property bindings and checks what they do to labels, sprites, atlases,
 * positions and colliders. Each test builds its objects under Root, adds a binding, and reads the
 * result either at once or after RunFrames, depending on whether the change is expected within the
 * call. The label tests share AddBackground, whose most width of 300 and margin of 20 by 10 are
 * the source of the numbers they expect.
 */
#include "platform/physics/Collider.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "support/WidgetTest.h"
#include "views/gui/bindings/properties/LabelResizeBinding.h"
#include "views/gui/bindings/properties/ObjectBindings.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/gui/bindings/properties/WexaImageBinding.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

using Kelvo::Pivot;
using Kelvo::UILabel;
using Kelvo::UISprite;
using Testing::IsNear;

class PropertyBindingTest : public Testing::WidgetTest {
protected:
    /// A background that fits the label up to 300 wide, with a margin of 20 by 10.
    LabelResizeBinding& AddBackground(UILabel& label) {
        // The binding sits on the label's own object. Its sprite starts at 10 by 10, far from any
        // fitted size, so a fit that never ran is noticed.
        auto& binding = label.GetGameObject().AddComponent<LabelResizeBinding>();
        binding.Label = &label;
        binding.Sprite = &Add<UISprite>(label.GetGameObject(), {}, 10, 10);
        binding.MaxWidth = 300;
        binding.Offset = {20, 10};
        return binding;
    }
};

TEST_F(PropertyBindingTest, ABackgroundFitsItsLabelUpToTheMostWidth) {
    // Belongs to the binding without a label that is added to Root at the end of this test.
    Testing::ExpectLogged("You need to provide a UILabel for LabelResizeBinding on GameObject: 'UIRoot'");
    // Starts wider than the 300 allowed, so the binding has to narrow it.
    auto& label = Add<UILabel>(*Root, {}, 500, 30);
    label.SetPivot(Pivot::TopLeft);
    label.SetFontSize(20);
    label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
    label.SetText("A sentence that is rather longer than three hundred pixels of text");
    auto& binding = AddBackground(label);
    UISprite& sprite = *binding.Sprite;
    int resizes = 0;
    binding.OnUpdateSize += {Testing::Owner(), [&] { ++resizes; }};
    RunFrames();
    EXPECT_EQ(label.GetWidth(), 300);
    // The binding switches the overflow from ResizeFreely, so the text wraps at 300 and grows
    // downwards instead.
    EXPECT_EQ(label.GetOverflow(), Kelvo::TextOverflow::ResizeHeight);
    EXPECT_GT(label.GetLineCount(), 1);
    // Printed width, capped at 300, plus the margin, rounded to the nearest whole number: 287.4
    // gives 307.9 and is cut to 307.
    EXPECT_EQ(sprite.GetWidth(), static_cast<int>(std::min(label.GetPrintedSize().x, 300.f) + 20 + 0.5f));
    EXPECT_EQ(sprite.GetHeight(), static_cast<int>(label.GetPrintedSize().y + 10 + 0.5f));
    EXPECT_EQ(sprite.GetPivot(), Pivot::TopLeft);
    // Half of the 20 by 10 margin to the left and upwards, which centres the margin around a label
    // with a top left pivot.
    EXPECT_THAT(sprite.GetTransform().GetLocalPosition(), IsNear({-10, 5, 0}));
    const int before = resizes;
    label.SetText("Short");
    // No frame runs in between: a text change resizes the background within SetText, and exactly
    // once.
    EXPECT_EQ(resizes, before + 1);
    EXPECT_LT(sprite.GetWidth(), 300);

    // Its Label is left unset, which must be reported as an error naming the object.
    auto& broken = Root->AddComponent<LabelResizeBinding>();
    RunFrames();
    EXPECT_THAT(TakeErrors(), ::testing::Contains(::testing::HasSubstr(
                                  "You need to provide a UILabel for LabelResizeBinding on GameObject: 'UIRoot'")));
    // Root is used beyond this check, so the binding without a label is taken off it by hand.
    broken.Destroy();
}

// Wrapped at its most width, a label that aligns its text to the other side of its box than its pivot (right to
// left, a label at the left of the screen) prints the text there, and its background must go with it.
TEST_F(PropertyBindingTest, ABackgroundCoversTheTextWhereverTheWrappedLabelAlignsIt) {
    using enum Kelvo::TextAlignment;
    const std::tuple<Pivot, Kelvo::TextAlignment> cases[] = {
        {Pivot::TopLeft, Right}, {Pivot::TopLeft, Center}, {Pivot::TopRight, Left}, {Pivot::TopLeft, Automatic}};
    for (const auto& [pivot, alignment] : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << static_cast<int>(pivot) << ", alignment "
                                        << static_cast<int>(alignment));
        auto& label = Add<UILabel>(*Root, {}, 500, 30);
        label.SetPivot(pivot);
        label.SetAlignment(alignment);
        label.SetFontSize(20);
        label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
        const UISprite& sprite = *AddBackground(label).Sprite;
        // The binding gets its first frames before the text is set, so what follows tests its
        // answer to a change of text.
        RunFrames();
        const std::string text = "Uncharacteristically uncharacteristically uncharacteristically";
        label.SetText(text);
        ASSERT_EQ(label.GetWidth(), 300);
        // Guards the test itself: text that filled the 300 box would lie in the same place under
        // each alignment. With less than 250 printed, at least 50 stay free, and a background on
        // the wrong side is clearly off.
        ASSERT_LT(label.GetPrintedSize().x, 250.f);

        // Starts inside out, so the first rectangle sets both edges and the later ones can only
        // widen them.
        float textLeft = Kelvo::Mathf::Infinity;
        float textRight = -Kelvo::Mathf::Infinity;
        for (const Kelvo::Rect& rect : label.GetSelectionRects(0, text.size(), Kelvo::TextIndexing::WithoutMarkup)) {
            textLeft = std::min(textLeft, rect.x);
            textRight = std::max(textRight, rect.x + rect.width);
        }
        // The sprite's rectangle is relative to the sprite, so its local position is added before
        // comparing it with the label's rectangles.
        const float spriteLeft = sprite.GetLocalRect().x + sprite.GetTransform().GetLocalPosition().x;
        const float spriteRight = spriteLeft + sprite.GetLocalRect().width;
        // Half of the margin of 20 on either side; the tolerance leaves room for sizes rounded to
        // whole numbers.
        EXPECT_NEAR(spriteLeft, textLeft - 10, 1.5f);
        EXPECT_NEAR(spriteRight, textRight + 10, 1.5f);
        // Gone before the next case builds its own label under the same Root.
        label.GetGameObject().Destroy();
        RunFrames();
    }
}

TEST_F(PropertyBindingTest, AnEmptySpriteNameRemovesTheSpriteAndTheNextBringsItBackWithItsAtlas) {
    auto& object = Kelvo::WidgetTools::AddChild<UISprite>(*Root, "Image").GetGameObject();
    auto& atlasObject = Kelvo::GameObject::Create("Atlas", Root->GetTransform());
    auto& atlas = atlasObject.AddComponent<Kelvo::UIAtlas>();
    object.GetComponent<UISprite>()->SetAtlas(&atlas);
    auto& binding = object.AddComponent<WexaImageBinding>();
    binding.ApplyNewValue("Beaker");
    EXPECT_EQ(object.GetComponent<UISprite>()->GetSpriteName(), "Beaker");
    binding.ApplyNewValue("");
    // The sprite component is looked for only after frames have run, as its removal need not be
    // finished when ApplyNewValue returns.
    RunFrames();
    EXPECT_FALSE(object.GetComponent<UISprite>());
    binding.ApplyNewValue("Flask");
    // Coming back is immediate: a new sprite must be there without a frame in between.
    ASSERT_TRUE(object.GetComponent<UISprite>());
    EXPECT_EQ(object.GetComponent<UISprite>()->GetSpriteName(), "Flask");
    // The new sprite was never given an atlas by the test, so the binding must have remembered the
    // one from the removed sprite.
    EXPECT_EQ(object.GetComponent<UISprite>()->GetAtlas(), &atlas);

    auto& atlasBinding = object.AddComponent<WexaAtlasBinding>();
    atlasBinding.ApplyNewValue("");
    EXPECT_FALSE(object.GetComponent<UISprite>()->GetAtlas());
    // The atlas is found by the name of the object that carries it.
    atlasBinding.ApplyNewValue("Atlas");
    EXPECT_EQ(object.GetComponent<UISprite>()->GetAtlas(), &atlas);
    // Image is the name given to the sprite's own object, which has no UIAtlas, so a matching name
    // alone is not enough.
    EXPECT_THAT(Testing::FailureOf([&] { atlasBinding.ApplyNewValue("Image"); }),
                ::testing::HasSubstr("Atlas 'Image' is not found"));
}

TEST_F(PropertyBindingTest, ANumberMovesTheObjectAlongXFromWhereItStarted) {
    auto& object = Kelvo::GameObject::Create("Needle", Root->GetTransform());
    object.GetTransform().SetLocalPosition({1, 2, 3});
    auto& binding = object.AddComponent<WexaValueToPositionBinding>();
    // Lets the binding take note of the starting position, x = 1, before the first value arrives.
    RunFrames();
    // Values are added to the starting x and not to the current one: 2.5 gives 1 + 2.5 = 3.5, and
    // -1 then gives 1 - 1 = 0, where adding to 3.5 would give 2.5. Text that is no number leaves
    // the object where it was.
    for (const auto& [text, x] : {std::pair("2.5", 3.5f), std::pair("not a number", 3.5f), std::pair("-1", 0.f)}) {
        binding.ApplyNewValue(text);
        EXPECT_THAT(object.GetTransform().GetLocalPosition(), IsNear({x, 2, 3})) << text;
    }
}

TEST_F(PropertyBindingTest, AColliderSwitchReachesTheWholeTree) {
    auto& panel = Kelvo::GameObject::Create("Panel", Root->GetTransform());
    auto& button = Kelvo::GameObject::Create("Button", panel.GetTransform());
    button.AddComponent<Kelvo::BoxCollider>();
    auto& binding = panel.AddComponent<WexaColliderBinding>();
    binding.ApplyNewValue(false);
    // The binding is on the panel and the collider on its child. The test adds no ColliderEnabler,
    // so finding one on the button shows that the switch put it there.
    EXPECT_FALSE(button.GetComponent<Components::ColliderEnabler>()->AreCollidersEnabled());
    EXPECT_FALSE(binding.IsVisible());
    binding.ApplyNewValue(true);
    EXPECT_TRUE(button.GetComponent<Components::ColliderEnabler>()->AreCollidersEnabled());
    EXPECT_TRUE(binding.IsVisible());
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma

#include "views/gui/bindings/WexaUtils.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

TEST_F(PropertyBindingTest, WidgetsShownOnAScreenThatTakesNoClicksStayUnclickable) {
    auto& screen = Kelvo::GameObject::Create("Screen", Root->GetTransform());
    auto& controller = screen.AddComponent<ScreenColliderController>();
    auto& button = Kelvo::GameObject::Create("Button", screen.GetTransform());
    button.AddComponent<Kelvo::BoxCollider>();
    auto& label = button.AddComponent<UILabel>();
    // Starts with clicks off, so the second round also shows that the colliders come back once the
    // screen allows them.
    for (const bool isClickable : {false, true}) {
        controller.UpdateScreenColliders(isClickable);
        WexaUtils::SetVisible(button, false);
        EXPECT_FALSE(label.IsEnabled());
        // Showing a widget again enables its label in both rounds, but its colliders follow the
        // screen's setting; turning them on regardless would make the button clickable in the
        // first round.
        WexaUtils::SetVisible(button, true);
        EXPECT_TRUE(label.IsEnabled());
        EXPECT_EQ(button.GetComponent<Components::ColliderEnabler>()->AreCollidersEnabled(), isClickable);
    }
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma
