#include "addons/hints/HintArrow.h"

#include "audio/AudioTypes.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/events/UICamera.h"
#include "support/ArrowReading.h"
#include "support/LabelReading.h"
#include "support/SceneTest.h"

#include <random>

#include <gmock/gmock.h>

namespace {

using Kelvo::GameObject;
using Zemra::Zarar::Components::HintArrow;

/// A camera at the origin that looks along z, with a box to find.
class HintArrowTest : public Testing::SceneTest {
protected:
    HintArrowTest() {
        Zemra::Zarar::HAL::RegisterAudioTypes();
        // The arrow copies its pointer from the resources, renderers and all.
        Kelvo::RegisterRenderTypes();
        Camera.GetGameObject().SetTag("MainCamera");
        Camera.FieldOfView = 50;
        auto& box = Target.AddComponent<Kelvo::BoxCollider>();
        box.SetCenter({0, 1, 0});
        Target.GetTransform().SetPosition({0, 0, 10});
    }

    float Yaw() const {
        const float yaw = Arrow.GetTransform().GetLocalEulerAngles().y;
        return yaw > 180 ? yaw - 360 : yaw;
    }

    Kelvo::Camera& Camera = GameObject::Create("MainCamera").AddComponent<Kelvo::Camera>();
    GameObject& Target = GameObject::Create("Flask");
    HintArrow& Arrow = HintArrow::Create(Camera.GetGameObject(), Target);
};

TEST_F(HintArrowTest, ShowsThePointerInsideTheWindowAndTheArrowOutsideIt) {
    RunFrames(2);
    EXPECT_EQ(Arrow.GetGameObject().GetName(), "HintArrow");
    EXPECT_EQ(Arrow.GetGameObject().GetLayer(), Kelvo::Layers::NameToLayer("Crosshair"));
    EXPECT_TRUE(Arrow.IsSnapped());
    ASSERT_TRUE(Arrow.GetArrow());
    EXPECT_FALSE(Arrow.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
    // It aims at the middle of the box, measured once, and follows the target.
    EXPECT_THAT(Arrow.GetAimPoint(), Testing::IsNear({0, 1, 10}));
    Target.GetTransform().SetPosition({100, 0, 0});
    EXPECT_THAT(Arrow.GetAimPoint(), Testing::IsNear({100, 1, 0}));

    RunFrames();
    EXPECT_FALSE(Arrow.IsSnapped());
    EXPECT_TRUE(Arrow.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
    RunSeconds(0.6);
    EXPECT_NEAR(Yaw(), 10, 0.01f);

    Target.GetTransform().SetPosition({-1, 0, -10});
    RunSeconds(0.6);
    EXPECT_NEAR(Yaw(), -10, 0.01f);
}

TEST_F(HintArrowTest, AnArrowThatStartsOutsideTheWindowFacesItsClampAtOnce) {
    // Unsnapped is the state the arrow starts in, so its first frame starts no turn.
    Target.GetTransform().SetPosition({100, 0, 0});
    RunFrames();
    EXPECT_FALSE(Arrow.IsSnapped());
    EXPECT_NEAR(Yaw(), 10, 0.01f);
    EXPECT_TRUE(Arrow.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
}

// Where nothing draws, as in a run without a screen, an arrow loads and makes nothing and turns nothing, in or out
// of the window; drawn again, a new one is made as before.
TEST_F(HintArrowTest, AnArrowThatNothingDrawsMakesNothingAndTurnsNothing) {
    Kelvo::Application::SetDrawn(false);
    for (const Kelvo::Vector3 place :
         {Kelvo::Vector3{0, 0, 10}, Kelvo::Vector3{100, 0, 0}, Kelvo::Vector3{-1, 0, -10}}) {
        Target.GetTransform().SetPosition(place);
        RunSeconds(0.6);
        EXPECT_FALSE(Arrow.GetArrow());
        EXPECT_FALSE(Arrow.GetPointer());
        EXPECT_THAT(Arrow.GetTransform().GetLocalEulerAngles(), Testing::IsNear({0, 0, 0}));
    }
    EXPECT_EQ(Arrow.GetTransform().GetChildCount(), 0);

    Kelvo::Application::SetDrawn(true);
    HintArrow& drawn = HintArrow::Create(Camera.GetGameObject(), Target);
    RunSeconds(0.6);
    ASSERT_TRUE(drawn.GetArrow());
    EXPECT_TRUE(drawn.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
    EXPECT_FALSE(drawn.IsSnapped());
}

TEST_F(HintArrowTest, EasesInAndOut) {
    EXPECT_FLOAT_EQ(HintArrow::EaseInOutQuad(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(HintArrow::EaseInOutQuad(0, 1, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(HintArrow::EaseInOutQuad(2, 4, 1), 4);
}

/// A window of one shape, the camera turned to look at the world through it, and things that take clicks about.
class HintArrowPlaceTest : public HintArrowTest, public testing::WithParamInterface<Kelvo::Vector2> {
protected:
    HintArrowPlaceTest() {
        Kelvo::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        Camera.GetGameObject().AddComponent<Kelvo::UICamera>().EventType = Kelvo::CameraEventType::World;
    }

    /// A box that takes clicks, whose middle the screen shows at `point`, four metres away.
    void AddThingAt(Kelvo::Vector2 point, float size) {
        GameObject& thing = GameObject::Create(Format("Thing {0}", Things.size()));
        thing.GetTransform().SetPosition(Camera.ScreenToWorldPoint({point.x, point.y, 4}));
        thing.AddComponent<Kelvo::BoxCollider>().SetSize({size, size, 0.1f});
        Things.emplace_back(thing);
    }
    void ClearThings() {
        for (const Ptr<GameObject> thing : Things) {
            if (thing) {
                thing->DestroyImmediate();
            }
        }
        Things.clear();
    }

    std::vector<Weak<GameObject>> Things;
};

INSTANTIATE_TEST_SUITE_P(Windows, HintArrowPlaceTest,
                         testing::Values(Kelvo::Vector2{800, 600}, Kelvo::Vector2{1280, 720}, Kelvo::Vector2{2560, 800},
                                         Kelvo::Vector2{720, 900}),
                         [](const testing::TestParamInfo<Kelvo::Vector2>& size) {
                             return Format("{0}x{1}", size.param.x, size.param.y);
                         });

/// For a target in every direction, ahead, beside, above, below and behind, with things that take clicks where the
/// arrow would first stand and about the screen: a target in view shows the pointer over it, and one out of view an
/// arrow at the edge of the screen, over nothing else, pointing its way, all the way that it bounces. In a window of
/// each shape: the degrees around the view direction that a window of one shape holds in view reach past what a
/// wide one shows at its sides, and past any one's corners.
TEST_P(HintArrowPlaceTest, TheArrowOrThePointerLeadsTheEyeToTheTargetAlone) {
    std::mt19937 random(static_cast<unsigned>(GetParam().x * 7 + GetParam().y));
    const float width = GetParam().x;
    const float height = GetParam().y;
    int arrows = 0;
    int pointers = 0;
    for (float yaw = -180; yaw < 180; yaw += 15) {
        for (const float pitch : {-60.0f, -21.0f, 0.0f, 12.0f, 40.0f}) {
            ClearThings();
            const Kelvo::Vector3 way = Kelvo::Quaternion::Euler(pitch, yaw, 0) * Kelvo::Vector3::Forward;
            Target.GetTransform().SetPosition(way * 10 - Kelvo::Vector3{0, 1, 0});
            RunFrames(3);
            const std::string where = Format("a target at {0} degrees to the side and {1} down", yaw, pitch);
            const Ptr<GameObject> quad = Arrow.GetArrow();
            ASSERT_TRUE(quad);
            if (!Arrow.IsSnapped()) {
                // Where it stood alone is taken, and so are a few places about the screen, but where the target is.
                const Kelvo::Vector2 first = Camera.WorldToScreenPoint(quad->GetTransform().GetPosition()).XY();
                AddThingAt(first, 0.5f);
                const Kelvo::Vector3 aim = Camera.WorldToScreenPoint(Arrow.GetAimPoint());
                std::uniform_real_distribution<float> across(0, width);
                std::uniform_real_distribution<float> up(0, height);
                for (int thing = 0; thing < 5; ++thing) {
                    const Kelvo::Vector2 at{across(random), up(random)};
                    if (aim.z < 0 || Kelvo::Vector2::Distance(at, aim.XY()) > height / 4) {
                        AddThingAt(at, 0.3f);
                    }
                }
            }
            // The pointer comes in over half a second.
            RunSeconds(0.5);
            for (int moment = 0; moment < 5; ++moment) {
                RunSeconds(0.12);
                const bool isArrowShown = quad->GetComponent<Kelvo::Renderer>()->IsEnabled();
                const bool isPointerShown = Arrow.GetPointer() && Arrow.GetPointer()->IsActiveInHierarchy();
                EXPECT_NE(isArrowShown, isPointerShown) << where;
                arrows += isArrowShown ? 1 : 0;
                pointers += isPointerShown ? 1 : 0;
                EXPECT_THAT(Testing::WhyTheArrowMisleads(Arrow), testing::IsEmpty()) << where;
            }
        }
    }
    EXPECT_GT(arrows, 0);
    EXPECT_GT(pointers, 0);
}

/// Whether anything of the arrow or its pointer is drawn now: an outline of some size before the camera.
bool IsAnyOfItDrawn(const HintArrow& arrow) {
    const std::optional<Kelvo::Rect> drawn = Testing::DrawnRectOf(arrow.GetGameObject());
    return drawn && drawn->width * drawn->height > 0;
}

/// An arrow made in a frame's phase, or between frames (none), and the frames that draw nothing of it, counted from the
/// one it is made in: it is sizeless up to and in the first frame in which it turns, which is the frame it is made in
/// where that comes before the frame's update, and the next one where it comes after.
struct MadeInAPhase {
    std::optional<Kelvo::Loop::Phase> Phase;
    std::string Name;
    int Unseen;
};

/// For a target in every direction, in view and out of it, and an arrow made at every point of a frame: nothing of the
/// arrow or its pointer is drawn until its first frame has passed, in which the holder has only begun to turn, and
/// from the next frame on it is drawn. Drawn at once, the pointer stood halfway between the middle of the view and the
/// target, over whatever lay there, as the label of what the learner had chosen.
TEST_P(HintArrowPlaceTest, NothingOfANewArrowIsDrawnInItsFirstFrame) {
    const std::vector<MadeInAPhase> phases = {{std::nullopt, "between frames", 1},
                                              {Kelvo::Loop::Phase::FixedUpdate, "in the fixed step", 1},
                                              {Kelvo::Loop::Phase::Update, "after the update", 2},
                                              {Kelvo::Loop::Phase::LateUpdate, "late in the frame", 2},
                                              {Kelvo::Loop::Phase::EndOfFrame, "at the frame's end", 2}};
    int drawn = 0;
    for (const MadeInAPhase& phase : phases) {
        for (float yaw = -180; yaw < 180; yaw += 30) {
            for (const float pitch : {-40.0f, -10.0f, 0.0f, 12.0f}) {
                const Kelvo::Vector3 way = Kelvo::Quaternion::Euler(pitch, yaw, 0) * Kelvo::Vector3::Forward;
                Target.GetTransform().SetPosition(way * 10 - Kelvo::Vector3{0, 1, 0});
                const std::string where = Format("a target at {0} degrees to the side and {1} down, the arrow made {2}",
                                                 yaw, pitch, phase.Name);
                Weak<HintArrow> made;
                int madeIn = 0;
                const auto make = [&] {
                    if (!made) {
                        made = HintArrow::Create(Camera.GetGameObject(), Target);
                        madeIn = Kelvo::Time::GetFrameCount();
                    }
                };
                std::vector<bool> seen;
                const Callback look{Testing::Owner(), [&] {
                                        if (made) {
                                            seen.push_back(IsAnyOfItDrawn(*made));
                                        }
                                    }};
                const Callback makeThen{Testing::Owner(), make};
                if (phase.Phase) {
                    Kelvo::Loop::Subscribe(*phase.Phase, makeThen);
                } else {
                    make();
                }
                // After the making, so that the frame it is made in is looked at too, whatever its phase.
                Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, look);
                RunFrames(phase.Unseen + 3);
                if (phase.Phase) {
                    Kelvo::Loop::Unsubscribe(*phase.Phase, makeThen);
                }
                Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::EndOfFrame, look);
                ASSERT_TRUE(made) << where;
                ASSERT_GE(static_cast<int>(seen.size()), phase.Unseen + 1) << where << ", made in frame " << madeIn;
                for (int frame = 0; frame < static_cast<int>(seen.size()); ++frame) {
                    EXPECT_EQ(seen[frame], frame >= phase.Unseen)
                        << where << ": frame " << frame << " counted from the one it was made in "
                        << (seen[frame] ? "draws it" : "draws none of it");
                    drawn += seen[frame] ? 1 : 0;
                }
                made->GetGameObject().Destroy();
                RunFrames(1);
            }
        }
    }
    EXPECT_GT(drawn, 0);
}

} // namespace
