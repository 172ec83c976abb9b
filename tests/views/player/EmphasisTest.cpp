/*
 * Switches an emphasis on and off for a flask and checks its flashing, its colours and the hint
 * arrow it hangs under the camera object. The highlight is supplied through a callback that counts
 * its calls, which shows when the emphasis asks for it. Arrows are counted after frames have run,
 * so that additions and removals have taken effect.
 */
#include "views/player/effects/Emphasis.h"

#include "addons/highlights/HighlightableObject.h"
#include "addons/hints/HintArrow.h"
#include "platform/render/RenderTypes.h"
#include "support/SceneTest.h"

namespace {

using namespace Zemra::Zarar;
using Helpers::Emphasis;

class EmphasisTest : public Testing::SceneTest {
protected:
    EmphasisTest() : _element(&Kelvo::GameObject::Create("Flask")), _camera(&Kelvo::GameObject::Create("Camera")) {
        // The arrow copies its pointer from the resources, renderers and all.
        Kelvo::RegisterRenderTypes();
    }

    // The callback captures the fixture, so the emphasis must not outlive it; the tests keep it in
    // a local variable.
    Ref<Emphasis> MakeEmphasis(std::optional<Model::Color> color) {
        return Make<Emphasis>(
            Emphasis::HighlightGetter{Testing::Owner(),
                                      [this]() -> Ptr<BaseHighlightableObject> {
                                          ++_fetches;
                                          return &BrightHighlightableObject::AddMissingComponent(*_element);
                                      }},
            color);
    }

    // Looks at direct children and skips destroyed ones, which may still be listed under the
    // camera.
    int ArrowCount() const {
        int count = 0;
        for (const Ptr<Kelvo::Transform> child : _camera->GetTransform().GetChildren()) {
            count += child->GetGameObject().GetComponent<Components::HintArrow>() && !child->IsDestroyed() ? 1 : 0;
        }
        return count;
    }

    Weak<Kelvo::GameObject> _element;
    Weak<Kelvo::GameObject> _camera;
    int _fetches = 0;
};

TEST_F(EmphasisTest, FlashesOnceAndLeadsTheEyeWithOneArrow) {
    const Ref<Emphasis> emphasis = MakeEmphasis(Model::Color{1, 0, 0, 1});
    EXPECT_EQ(emphasis->FromColor, Kelvo::Color(1, 0, 0, 1));
    // The flash fades to the same colour with zero alpha, not to black.
    EXPECT_EQ(emphasis->ToColor, Kelvo::Color(1, 0, 0, 0));
    emphasis->Enable();
    emphasis->Enable();
    // Two calls to Enable fetch the highlight once, so the first result is kept.
    EXPECT_EQ(_fetches, 1);
    ASSERT_TRUE(emphasis->HighlightableObject);
    EXPECT_TRUE(emphasis->HighlightableObject->IsFlashing());

    emphasis->EnableWithArrow(*_camera);
    emphasis->EnableWithArrow(*_camera);
    RunFrames();
    EXPECT_EQ(ArrowCount(), 1);

    emphasis->Disable();
    RunFrames();
    EXPECT_FALSE(emphasis->HighlightableObject->IsHighlighted());
    EXPECT_EQ(ArrowCount(), 0);
}

TEST_F(EmphasisTest, WithoutAColourFlashesInTransparentBlack) {
    const Ref<Emphasis> emphasis = MakeEmphasis(std::nullopt);
    EXPECT_EQ(emphasis->FromColor, Kelvo::Color(0, 0, 0, 0));
    EXPECT_EQ(emphasis->ToColor, Kelvo::Color(0, 0, 0, 0));
    // Switching off what was never on does nothing.
    emphasis->Disable();
    // A zero count shows that Disable did not even ask for the highlight.
    EXPECT_EQ(_fetches, 0);
}

} // namespace
