
/*
 * Builds a plate from scene objects, lets the bench bind a FlatContainer to it by GameObjectId,
 * and checks how the real view measures, paints and passes on presses. Each test makes the plate
 * before StartBench, since the document names it. A change does not paint at once: it asks for a
 * pass that runs over later steps, so a test that changes the surface waits with Repaint() before
 * it reads pixels. Changes enter as strokes on the binding or as content added to surface points.
 */
#include "core/IoCContainer.h"
#include "kit/time/Clock.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "support/DrawingTest.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/scene/containers/BenchTest.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "viewmodels/scene/surfaces/SurfacePointCollection.h"
#include "views/player/input/HandClickArgs.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/surfaces/FlatContainerBindings.h"
#include "views/scene/surfaces/FlatContainerView.h"

namespace {

using namespace Zemra::Zarar;
using Components::FlatContainerBinding;
using Kelvo::GameObject;
using Kelvo::Vector3;
using ViewModels::FlatContainer;

class FlatContainerViewTest : public Testing::BenchTest {
protected:
    FlatContainerViewTest() {
        Views::RegisterSceneViewMappings(GetRegistry());
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
        // Painting() casts the plate's view to this type and throws on another one, so the mapping
        // has to stand before StartBench.
        GetRegistry().RegisterFor<FlatContainer>().TypeOf<Views::IView>().To<Views::FlatContainerView>();
    }

    /// A plate whose "Surface" is a quad 0.2 wide, lying flat.
    static GameObject& MakePlate() {
        GameObject& plate = GameObject::Create("Plate");
        plate.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.02f, 0.2f});
        GameObject& surface = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Quad);
        surface.SetName("Surface");
        surface.GetTransform().SetParent(plate.GetTransform(), false);
        surface.GetTransform().SetLocalEulerAngles({90, 0, 0});
        surface.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.001f, 0.2f});
        return plate;
    }

    // Goes from the view model through its view to the surface object at each call and keeps no
    // pointer, so it is usable only after StartBench.
    FlatContainerBinding& Painting() const {
        return *CastOrThrow<Views::FlatContainerView>(Find<FlatContainer>("Plate").GetView())
                    .GetSurfaceColliderGameObject()
                    ->GetComponent<FlatContainerBinding>();
    }

    /// Asks for a repaint and runs until it is done, past the pause between two repaints.
    void Repaint() {
        // The count is taken before the request, and the wait needs a higher count as well as no
        // pass under way. IsRedrawing() alone could be false simply because the requested pass has
        // not begun.
        const int before = Painting().GetRedrawCount();
        Find<FlatContainer>("Plate").GetSurfacePoints()->OnSurfaceContentsChanged();
        // When the wait runs out, ASSERT_TRUE leaves only this helper; the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return Painting().GetRedrawCount() > before && !Painting().IsRedrawing(); }, 1));
    }

    Kelvo::Color PixelAt(int x, int y) const { return Painting().GetMainTexture()->GetPixel(x, y); }
};

TEST_F(FlatContainerViewTest, MeasuresItsSurfaceAndTakesStrokesOnlyWhileFocused) {
    MakePlate();
    StartBench(R"(<FlatContainer Id="Plate" GameObjectId="Plate" Resolution="64" BackgroundColor="white"
        StreakingColor="red"/>)");
    auto& plate = Find<FlatContainer>("Plate");
    // Half of the box's width of 0.2.
    EXPECT_FLOAT_EQ(plate.GetSurfaceRadius(), 0.1f);
    const GameObject& surface = *CastOrThrow<Views::FlatContainerView>(plate.GetView()).GetSurfaceColliderGameObject();
    Step();
    // Nothing has focused the plate yet, so its colliders must be off; ApplyNewValue(true) turns
    // them on in the press test.
    EXPECT_FALSE(surface.GetComponent<Components::ColliderEnabler>()->AreCollidersEnabled());
    ASSERT_TRUE(Painting().GetMainTexture());
    EXPECT_EQ(Painting().GetMainTexture()->GetWidth(), 64);
    EXPECT_EQ(PixelAt(10, 10), Kelvo::Color::White);
}

TEST_F(FlatContainerViewTest, AStreakOverTheEdgeStopsThereInsteadOfComingBackOnTheOtherSide) {
    MakePlate();
    StartBench(R"(<FlatContainer Id="Plate" GameObjectId="Plate" Resolution="64" BackgroundColor="white"
        StreakingColor="red"/>)");
    Step();
    // Surface x 1 is texture column 0, so this stroke runs down the left edge and widens to its left, with round
    // ends of radius 3.
    Painting().OnMouseHover({1, 0.5f}, {1, -0.5f}, 0.05f);
    Repaint();
    // At 64 pixels, y 0.5 is row (1 - 0.5) / 2 * 64 = 16 and y -0.5 is row 48. Row 32 is thus the
    // middle of the stroke, and (2, 48) lies in its round end, 2 columns from the centre and
    // within the radius of 3.
    EXPECT_EQ(PixelAt(0, 32), Kelvo::Color::Red);
    EXPECT_EQ(PixelAt(2, 48), Kelvo::Color::Red);
    EXPECT_EQ(PixelAt(10, 32), Kelvo::Color::White);
    // A stroke that wrapped round would put its columns -1, -2 and -3 here. Row 31 counts too: in
    // a flat pixel array, column -1 of row 32 is index 32 * 64 - 1 = 2047, which is column 63 of
    // row 31.
    for (const int column : {63, 62, 61}) {
        EXPECT_EQ(PixelAt(column, 32), Kelvo::Color::White) << column;
        EXPECT_EQ(PixelAt(column, 31), Kelvo::Color::White) << column;
    }
}

TEST_F(FlatContainerViewTest, PressesReachThePlateOnlyWhileItIsFocused) {
    MakePlate();
    StartBench(R"(<FlatContainer Id="Plate" GameObjectId="Plate" Resolution="64"/>)");
    Step();
    GameObject& surface =
        *CastOrThrow<Views::FlatContainerView>(Find<FlatContainer>("Plate").GetView()).GetSurfaceColliderGameObject();
    auto& actions = *surface.GetComponent<Zemra::Zarar::Helpers::Ploma::FlatContainerActionBinding>();
    std::vector<std::string> presses;
    actions.OnPressAction = {Testing::Owner(), [&](const Zemra::Zarar::Helpers::Ploma::SurfaceClickArgs& args) {
                                 presses.push_back(Format("{0} {1}", args.Hand, args.IsOver));
                             }};
    const auto press = [&](bool isOver) {
        // The message goes straight to the components on the surface, without a raycast, so the
        // first press is held back by the missing focus and not by the disabled collider.
        surface.SendMessage("OnPress_Hand", Make<Components::HandClickArgs>(HandType::Secondary, isOver, 10.0f, 20.0f));
    };
    press(true);
    EXPECT_THAT(presses, testing::IsEmpty()) << "not focused";

    actions.ApplyNewValue(true);
    EXPECT_TRUE(surface.GetComponent<Components::ColliderEnabler>()->AreCollidersEnabled());
    press(true);
    Step(2);
    press(false);
    Step(2);
    EXPECT_THAT(presses, testing::ElementsAre("Secondary True", "Secondary False"));
    // Without a handler a press must end in a warning. The message is announced before the press
    // that logs it.
    actions.OnPressAction = nullptr;
    Testing::ExpectLogged("FlatContainerActionBinding did not have a OnPressAction defined, GameObject: Surface");
    press(true);
    EXPECT_THAT(Log.Warnings(), testing::Contains(testing::HasSubstr("did not have a OnPressAction defined")));
}

TEST_F(FlatContainerViewTest, EachPointWithContentIsADotAsLargeAsWhatLiesThere) {
    MakePlate();
    StartBench(R"(<FlatContainer Id="Plate" GameObjectId="Plate" Resolution="64" Density="2" MaxAmount="24"
        BackgroundColor="white"/>)");
    Step();
    // MaxAmount 24 over 2 points makes 12 for a full dot, so the 6 added below is half of one.
    auto& dots = *Find<FlatContainer>("Plate").GetSurfacePoints();
    // The centre gets half of what a dot holds, in a colour that overrides. A full dot of a texture 64 wide with
    // two dots has radius 32 / sqrt(2), and this one floor(22.6 * sqrt(1.5)) = 27.
    dots.AddContent(*dots.GetList()[0], "Dye", 6);
    // The other point gets too little to show.
    dots.AddContent(*dots.GetList()[1], "A", 0.5);
    Repaint();
    // Blended halfway with the background, as the colours of a growing culture are.
    const Kelvo::Color dot{0.5f, 1, 0.5f, 1};
    EXPECT_THAT(PixelAt(32, 32), Testing::Looks(dot, 0.01f));
    // With radius 27 the edge falls between the two probes: column 58 is inside the dot and column
    // 60 is background.
    EXPECT_THAT(PixelAt(32 + 26, 32), Testing::Looks(dot, 0.01f));
    EXPECT_EQ(PixelAt(32 + 28, 32), Kelvo::Color::White);
    // The pixel is worked out from the point's own coordinate, so the test does not depend on how
    // the points are laid out.
    const auto at = FlatContainerBinding::MouseToTextureCoordinate(dots.GetList()[1]->Coordinate, 64);
    EXPECT_NE(PixelAt(at.X, at.Y), Kelvo::Color::Red);
    // Both additions and the explicit request share one pass.
    EXPECT_EQ(Painting().GetRedrawCount(), 1);
}

TEST_F(FlatContainerViewTest, RepaintsAtMostOnceInATenthOfASecond) {
    MakePlate();
    StartBench(R"(<FlatContainer Id="Plate" GameObjectId="Plate" Resolution="64"/>)");
    Step();
    auto& dots = *Find<FlatContainer>("Plate").GetSurfacePoints();
    // The step in which a pass asked for now begins.
    const auto startOfNextPass = [&] {
        dots.OnSurfaceContentsChanged();
        // The limit of 50 steps turns a pass that does not start into a failed check instead of a
        // hang.
        for (int step = 0; step < 50 && !Painting().IsRedrawing(); ++step) {
            Step();
        }
        return GetClock().GetMonotonicTime();
    };
    const TimeSpan first = startOfNextPass();
    // The first pass must be over before the next request, or startOfNextPass would find it still
    // running and return at once.
    ASSERT_TRUE(RunUntil([&] { return !Painting().IsRedrawing(); }, 1));
    const double pause = (startOfNextPass() - first).GetTotalMilliseconds();
    // A start is noticed only between steps, so the second pass may show up to one FixedStep late;
    // the factor 1000 turns its seconds into milliseconds.
    EXPECT_GT(pause, 100);
    EXPECT_LE(pause, 100 + FixedStep * 1000);
}

// A pass is cut off when its plate is deactivated, as leaving a room that is kept does; the plate must still
// repaint once it is back, and so must one whose pass was cut off at any of its frames.
TEST_F(FlatContainerViewTest, RepaintsAgainAfterAPassWasCutOffAtAnyOfItsFrames) {
    MakePlate();
    StartBench(R"(<FlatContainer Id="Plate" GameObjectId="Plate" Resolution="512" Density="1800" MaxAmount="24"
        BackgroundColor="white"/>)");
    Step();
    auto& dots = *Find<FlatContainer>("Plate").GetSurfacePoints();
    // The rounds let the pass run for 0, 1, 2 and 3 further steps before it is cut off.
    for (int framesIntoThePass = 0; framesIntoThePass < 4; ++framesIntoThePass) {
        dots.OnSurfaceContentsChanged();
        // The pass must have begun, since deactivating the plate before that would cut nothing
        // off.
        ASSERT_TRUE(RunUntil([&] { return Painting().IsRedrawing(); }, 1)) << framesIntoThePass;
        Step(framesIntoThePass);
        Painting().GetGameObject().SetActive(false);
        Step();
        Painting().GetGameObject().SetActive(true);
        // A flag left set by the cut-off pass could keep Repaint() below waiting until its limit.
        EXPECT_FALSE(Painting().IsRedrawing()) << framesIntoThePass;
        dots.AddContent(*dots.GetList()[0], "Dye", 6);
        Repaint();
    }
    const auto centre = FlatContainerBinding::MouseToTextureCoordinate(dots.GetList()[0]->Coordinate, 512);
    EXPECT_NE(PixelAt(centre.X, centre.Y), Kelvo::Color::White);
}

// Both axes are flipped: pixel = (1 - position) / 2 * size. At 256, (0.5, -0.5) gives 0.25 * 256 =
// 64 and 0.75 * 256 = 192, and position -1 gives 256 itself, one past the last index.
TEST_F(FlatContainerViewTest, TextureCoordinatesRunFromTheFarCorner) {
    using IntVector2 = FlatContainerBinding::IntVector2;
    const std::pair<Model::Vector2, std::pair<int, int>> cases[] = {
        {{1, 1}, {0, 0}}, {{-1, -1}, {256, 256}}, {{0, 0}, {128, 128}}, {{0.5f, -0.5f}, {64, 192}}};
    for (const auto& [position, pixel] : cases) {
        const IntVector2 at = FlatContainerBinding::MouseToTextureCoordinate(position, 256);
        EXPECT_EQ(std::make_pair(at.X, at.Y), pixel) << position.X << "," << position.Y;
    }
    // A full dot of a 256 texture with density 64 has radius 16; half its amount in an overriding colour, 19.
    const float area = 16.0f * 16.0f * Kelvo::Mathf::Pi;
    // 16 * sqrt(1.5) = 19.6, rounded down.
    EXPECT_EQ(FlatContainerBinding::GetRadiusAsPercentageOfArea(area * FlatContainer::DotSizeMultiplier, 0.5f), 19);
}

} // namespace
