#include "kit/text/Format.h"
#include "platform/headset/Headset.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/scene/Transform.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "views/player/hands/HandControllerHelper.h"
#include "views/player/hands/HandRigComponents.h"
#include "views/player/hands/HandTypes.h"
#include "views/player/hands/HeldInView.h"
#include "views/player/vr/VrInfo.h"

#include <bit>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace Testing {
namespace {

using Kelvo::GameObject;
using Kelvo::Quaternion;
using Kelvo::Vector3;
namespace HeldInView = Zemra::Zarar::Helpers::HeldInView;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace Grips = Zemra::Zarar::Helpers::HandControllerHelper;
namespace VrInfo = Zemra::Zarar::Helpers::OVR::VrInfo;
using Zemra::Zarar::Components::HandFollowGvrController;
using Zemra::Zarar::Helpers::OVR::VrPlatform;

class HandRigHelpersTest : public SceneTest {
protected:
    /// An eye, the hands' root and a hand under it, as the player holds its hands.
    struct Rig {
        Kelvo::Camera& Eye;
        Kelvo::Transform& Root;
        GameObject& Hand;
    };
    static Rig MakeRig() {
        Kelvo::RegisterRenderTypes();
        auto& eye = GameObject::Create("Eye").AddComponent<Kelvo::Camera>();
        Kelvo::Transform& root = GameObject::Create("HandsRoot").GetTransform();
        GameObject& hand = GameObject::Create("Hand");
        hand.GetTransform().SetParent(root, false);
        return {eye, root, hand};
    }

    /// Things that change what a rest is found from, each by its name.
    using Changes = std::vector<std::pair<std::string, std::function<void()>>>;
    /// Makes 2,000 changes picked at random, and after each asks `kept` twice for what `afresh` finds from nothing:
    /// both must give its bits. Each change of `still` must never move what is found, and each other must move it now
    /// and then, which tells the memory apart from one that answers what it found first.
    static void ExpectFoundAgainAfterEveryChange(std::mt19937& random, const Changes& changes,
                                                 const std::function<Vector3()>& afresh,
                                                 const std::function<Vector3()>& kept,
                                                 const std::set<std::string>& still) {
        const auto bitsOf = [](Vector3 point) {
            return std::array{std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
                              std::bit_cast<std::uint32_t>(point.z)};
        };
        std::map<std::string, int> moved;
        Vector3 before = afresh();
        for (int step = 0; step < 2000; ++step) {
            const auto& [name, change] = changes[random() % changes.size()];
            change();
            const Vector3 found = afresh();
            for (int again = 0; again < 2; ++again) {
                ASSERT_EQ(bitsOf(kept()), bitsOf(found)) << "step " << step << ", after " << name;
            }
            moved[name] += bitsOf(found) != bitsOf(before);
            before = found;
        }
        for (const auto& [name, change] : changes) {
            if (still.contains(name)) {
                EXPECT_EQ(moved[name], 0) << name;
            } else {
                EXPECT_GT(moved[name], 0) << name;
            }
        }
    }

    LogCapture Log;
};

/// Where a hand rests to show what it holds, asked again and again as a forearm asks at every frame, is what finding it
/// afresh gives, to the last bit, whatever changed since the last asking: the eye's pose, its field of view, shape or
/// kind, where it cuts off what is near it, the hands' root, the hand's scale, the rest pose, and each part of the held
/// thing, moved or turned, its mesh edited or swapped, its renderer switched off or its object put away, a part added
/// or destroyed, a part that is no mesh, and smoke that rises from it or is gone.
TEST_F(HandRigHelpersTest, TheRestThatShowsWhatAHandHoldsIsFoundAgainForEveryChangeOfWhatItIsFoundFrom) {
    const auto [eye, root, hand] = MakeRig();
    GameObject& held = GameObject::Create("Held");
    held.GetTransform().SetParent(hand.GetTransform(), false);
    std::vector<Weak<GameObject>> parts;
    const auto addPart = [&](Kelvo::PrimitiveType type, Vector3 at) {
        GameObject& part = Kelvo::Primitives::Create(type);
        part.GetTransform().SetParent(held.GetTransform(), false);
        part.GetTransform().SetLocalPosition(at);
        part.GetTransform().SetLocalScale({0.08f, 0.3f, 0.08f});
        parts.emplace_back(part);
    };
    addPart(Kelvo::PrimitiveType::Cylinder, {0, 0.1f, 0});
    addPart(Kelvo::PrimitiveType::Sphere, {0, 0.35f, 0.02f});
    addPart(Kelvo::PrimitiveType::Cube, {0.05f, -0.1f, 0});
    GameObject& shadow = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Quad);
    shadow.SetName("Shadow");
    shadow.GetTransform().SetParent(held.GetTransform(), false);
    // A held vessel's smoke, mostly without a puff: outlined by the point where it stands until it has some.
    GameObject& smokeObject = GameObject::Create("Smoke");
    smokeObject.GetTransform().SetParent(held.GetTransform(), false);
    smokeObject.GetTransform().SetLocalPosition({0.01f, 0.45f, 0});
    auto& smoke = smokeObject.AddComponent<Kelvo::ParticleSystem>();
    smoke.PlaysOnAwake = false;
    smoke.StartSize = 0.05f;
    smoke.StartSpeed = 0;

    std::mt19937 random(74);
    std::uniform_real_distribution<float> unit(-1, 1);
    Vector3 rest{0.3f, -0.25f, 0.5f};
    Quaternion turn = Quaternion::Euler(0, -20, 10);
    const auto somePart = [&]() -> Ptr<GameObject> {
        std::erase_if(parts, [](const Weak<GameObject>& part) { return !part; });
        return parts.empty() ? nullptr : parts[random() % parts.size()].Get();
    };
    const Changes changes = {
        {"the eye turns", [&] { eye.GetTransform().Rotate({unit(random) * 3, unit(random) * 3, 0}); }},
        {"the eye moves", [&] { eye.GetTransform().Translate({unit(random) * 0.02f, 0, unit(random) * 0.02f}); }},
        {"the field of view widens or narrows", [&] { eye.FieldOfView = 40 + 30 * (unit(random) + 1); }},
        {"the eye cuts off nearer or farther", [&] { eye.NearClipPlane = 0.05f + 0.3f * (unit(random) + 1); }},
        {"the picture takes another shape", [&] { eye.SetAspect(1 + (unit(random) + 1)); }},
        {"the eye sees orthographically or not",
         [&] {
             eye.IsOrthographic = !eye.IsOrthographic;
             eye.OrthographicSize = 0.3f + 0.2f * (unit(random) + 1);
         }},
        {"the hands' root moves", [&] { root.SetLocalPosition({unit(random) * 0.01f, unit(random) * 0.01f, 0}); }},
        {"the hand is scaled", [&] { hand.GetTransform().SetLocalScale(Vector3::One * (1 + unit(random) * 0.2f)); }},
        {"the hand stands elsewhere",
         [&] { hand.GetTransform().SetLocalPosition(rest + Vector3::One * unit(random) * 0.1f); }},
        {"the rest pose is another",
         [&] {
             rest = {0.3f + unit(random) * 0.1f, -0.25f + unit(random) * 0.1f, 0.5f};
             turn = Quaternion::Euler(0, unit(random) * 40, unit(random) * 20);
         }},
        {"a part moves in the hand",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->GetTransform().Translate({unit(random) * 0.05f, unit(random) * 0.1f, 0});
             }
         }},
        // About its own middle, so that the middle of the whole may stay while the outline turns.
        {"a part turns where it stands",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->GetTransform().Rotate({0, unit(random) * 60, unit(random) * 60});
             }
         }},
        {"a part's mesh is edited",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 Kelvo::Mesh& mesh = part->GetComponent<Kelvo::MeshFilter>()->GetMesh();
                 std::vector<Vector3> vertices = mesh.GetVertices();
                 vertices[random() % vertices.size()] += Vector3::Up * (unit(random) + 1);
                 mesh.SetVertices(vertices);
             }
         }},
        {"a part's mesh is swapped",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->GetComponent<Kelvo::MeshFilter>()->SetSharedMesh(&Kelvo::Primitives::GetMesh(
                     random() % 2 ? Kelvo::PrimitiveType::Cube : Kelvo::PrimitiveType::Capsule));
             }
         }},
        {"a part's renderer is switched off or on",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 Kelvo::Renderer& renderer = *part->GetComponent<Kelvo::Renderer>();
                 renderer.SetEnabled(!renderer.IsEnabled());
             }
         }},
        {"a part is put away or brought back",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->SetActive(!part->IsActiveSelf());
             }
         }},
        {"a part is added",
         [&] { addPart(Kelvo::PrimitiveType::Cube, {unit(random) * 0.1f, unit(random) * 0.3f, 0}); }},
        {"a part is destroyed",
         [&] {
             if (const Ptr<GameObject> part = somePart(); part && parts.size() > 1) {
                 part->DestroyImmediate();
             }
         }},
        {"a part that is no mesh is added or moved",
         [&] {
             Ptr<Kelvo::Transform> line = held.GetTransform().Find("Line");
             if (!line) {
                 GameObject& made = GameObject::Create("Line");
                 made.AddComponent<Kelvo::LineRenderer>();
                 made.GetTransform().SetParent(held.GetTransform(), false);
                 line = made.GetTransform();
             }
             Kelvo::LineRenderer& drawn = *line->GetGameObject().GetComponent<Kelvo::LineRenderer>();
             drawn.StartWidth = drawn.EndWidth = 0.01f;
             drawn.Positions = {
                 line->GetPosition(),
                 line->GetPosition() + Vector3{unit(random) * 0.3f, 0.3f + 0.4f * (unit(random) + 1), 0}};
         }},
        {"the shadow moves", [&] { shadow.GetTransform().Translate({unit(random) * 0.5f, 0, 0}); }},
        // A name and a switch of a renderer do not change the tree, so what was found below the held thing is looked
        // over again at each asking.
        {"a part is named as a shadow or given its name back",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->SetName(part->GetName() == "Shadow" ? "Part" : "Shadow");
             }
         }},
        {"the parts are put in another order",
         [&] {
             if (const Ptr<GameObject> part = somePart()) {
                 part->GetTransform().SetSiblingIndex(static_cast<int>(random() % 6));
             }
         }},
        {"the smoke puffs, clears or moves in the hand",
         [&] {
             switch (random() % 3) {
             case 0:
                 smoke.Emit(1 + static_cast<int>(random() % 3));
                 break;
             case 1:
                 smoke.Clear();
                 break;
             default:
                 smokeObject.GetTransform().SetLocalPosition({unit(random) * 0.05f, 0.45f + unit(random) * 0.3f, 0});
             }
         }},
    };
    HeldInView::RestShowing asked;
    ExpectFoundAgainAfterEveryChange(
        random, changes, [&] { return HeldInView::RestPositionShowing(eye, hand.GetTransform(), held, rest, turn); },
        [&] { return asked.Find(eye, hand.GetTransform(), held, rest, turn); }, {"the shadow moves"});
}

/// Where a hand rests to show itself, asked again and again, is what finding it afresh gives, to the last bit: the
/// eye, where it cuts off what is near it, the hands' root, the hand's scale, the rest pose and the glove moved or
/// given another mesh move it now and then; the hand's own place, the sleeve and what the hand holds, which are no
/// part of what shows of it, never do.
TEST_F(HandRigHelpersTest, TheRestThatShowsTheHandItselfIsFoundAgainForEveryChangeOfWhatItIsFoundFrom) {
    const auto [eye, root, hand] = MakeRig();
    eye.FieldOfView = 40;
    root.SetLocalPosition({0, -0.35f, 0.51f});
    GameObject& glove = GameObject::Create("Glove");
    glove.GetTransform().SetParent(hand.GetTransform(), false);
    glove.GetTransform().SetLocalScale({0.1f, 0.2f, 0.05f});
    auto& skin = glove.AddComponent<Kelvo::SkinnedMeshRenderer>();
    skin.SetSharedMesh(&Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Cube));
    GameObject& sleeve = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cylinder);
    sleeve.SetName("Forearm");
    sleeve.GetTransform().SetParent(hand.GetTransform(), false);
    sleeve.GetTransform().SetLocalScale({0.1f, 0.5f, 0.1f});
    GameObject& container = GameObject::Create("Container");
    container.GetTransform().SetParent(hand.GetTransform(), false);
    GameObject& held = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Sphere);
    held.GetTransform().SetParent(container.GetTransform(), false);
    const std::array<Ptr<Kelvo::Transform>, 2> leftOut{&sleeve.GetTransform(), &container.GetTransform()};

    std::mt19937 random(77);
    std::uniform_real_distribution<float> unit(-1, 1);
    Vector3 rest{0.29f, 0.135f, 0.15f};
    Quaternion turn = Quaternion::Identity;
    const Changes changes = {
        {"the eye turns", [&] { eye.GetTransform().Rotate({unit(random) * 3, unit(random) * 3, 0}); }},
        {"the picture takes another shape", [&] { eye.SetAspect(1.2f + (unit(random) + 1) * 0.5f); }},
        {"the field of view widens or narrows", [&] { eye.FieldOfView = 40 + 15 * (unit(random) + 1); }},
        {"the eye cuts off nearer or farther", [&] { eye.NearClipPlane = 0.05f + 0.3f * (unit(random) + 1); }},
        {"the rest pose is another",
         [&] {
             rest = {0.29f + unit(random) * 0.1f, 0.135f + unit(random) * 0.05f, 0.15f};
             turn = Quaternion::Euler(0, unit(random) * 20, unit(random) * 10);
         }},
        {"the hands' root moves",
         [&] { root.SetLocalPosition(Vector3{0, -0.35f, 0.51f} + Vector3{unit(random), unit(random), 0} * 0.02f); }},
        {"the hand is scaled", [&] { hand.GetTransform().SetLocalScale(Vector3::One * (1 + unit(random) * 0.2f)); }},
        {"the glove moves in the hand",
         [&] { glove.GetTransform().SetLocalPosition({unit(random) * 0.05f, unit(random) * 0.05f, 0}); }},
        {"the glove is given another mesh",
         [&] {
             skin.SetSharedMesh(&Kelvo::Primitives::GetMesh(random() % 2 ? Kelvo::PrimitiveType::Cube
                                                                         : Kelvo::PrimitiveType::Capsule));
         }},
        {"the hand stands elsewhere",
         [&] { hand.GetTransform().SetLocalPosition(rest + Vector3::One * unit(random) * 0.1f); }},
        {"the sleeve moves", [&] { sleeve.GetTransform().Translate({unit(random) * 0.3f, unit(random) * 0.3f, 0}); }},
        {"what the hand holds moves", [&] { held.GetTransform().Translate({unit(random) * 0.3f, 0, 0}); }},
        {"the glove is put away or brought back", [&] { glove.SetActive(!glove.IsActiveSelf()); }},
        {"the glove's renderer is switched off or on", [&] { skin.SetEnabled(!skin.IsEnabled()); }},
    };
    HeldInView::RestShowing asked;
    ExpectFoundAgainAfterEveryChange(
        random, changes,
        [&] { return HeldInView::RestPositionShowingItself(eye, hand.GetTransform(), leftOut, rest, turn); },
        [&] { return asked.FindShowingItself(eye, hand.GetTransform(), leftOut, rest, turn); },
        {"the sleeve moves", "what the hand holds moves", "the hand stands elsewhere"});
}

namespace {

/// How much of the picture the held thing fills, as the eye sees the whole of its outline with the hand at `position`:
/// the least and the most of each of x, y and the depth in front of the eye.
struct Seen {
    Kelvo::Vector3 Low;
    Kelvo::Vector3 High;
};

Seen SeenAt(const Kelvo::Camera& eye, Kelvo::Transform& hand, const GameObject& held, Kelvo::Vector3 position,
            Kelvo::Quaternion rotation) {
    const Kelvo::Vector3 was = hand.GetLocalPosition();
    const Kelvo::Quaternion turned = hand.GetLocalRotation();
    hand.SetLocalPosition(position);
    hand.SetLocalRotation(rotation);
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : held.GetComponentsInChildren<Kelvo::Renderer>()) {
        renderer->AddOutline(outline);
    }
    Seen seen{Kelvo::Vector3::One * std::numeric_limits<float>::max(),
              Kelvo::Vector3::One * std::numeric_limits<float>::lowest()};
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 viewport = eye.WorldToViewportPoint(point);
        seen.Low = Kelvo::Vector3::Min(seen.Low, viewport);
        seen.High = Kelvo::Vector3::Max(seen.High, viewport);
    }
    hand.SetLocalPosition(was);
    hand.SetLocalRotation(turned);
    return seen;
}

} // namespace

/// Beside a tablet raised before the eye, in a window of any shape with the tablet anywhere across it, a free hand
/// rests where what shows of it above the picture's lower edge lies whole from side to side, under the upper edge and
/// clear of the tablet, with a quarter of its height or more above the lower edge; or, where no room beside the tablet
/// holds that much, wholly below the picture. Never does a side of the picture cut it.
TEST_F(HandRigHelpersTest, AFreeHandRestsWholeBesideARaisedTabletOrOutOfThePicture) {
    const auto [eye, root, hand] = MakeRig();
    root.SetLocalPosition({0, -0.35f, 0.51f});
    GameObject& glove = GameObject::Create("Glove");
    glove.GetTransform().SetParent(hand.GetTransform(), false);
    glove.GetTransform().SetLocalScale({0.1f, 0.2f, 0.05f});
    glove.GetTransform().SetLocalEulerAngles({0, 0, 35});
    glove.AddComponent<Kelvo::SkinnedMeshRenderer>().SetSharedMesh(
        &Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Capsule));
    GameObject& tablet = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
    const std::array<Ptr<Kelvo::Transform>, 1> leftOut{};
    std::mt19937 random(81);
    std::uniform_real_distribution<float> unit(0, 1);
    const Vector3 rest{0.29f, 0.135f, 0.15f};
    std::map<std::string, int> outcomes;
    for (int trial = 0; trial < 600; ++trial) {
        eye.SetAspect(1.0f + unit(random) * 1.4f);
        eye.FieldOfView = 40 + unit(random) * 25;
        // The tablet before the eye, as wide as half to four fifths of the picture, anywhere across it.
        const float depth = 0.45f;
        const float high = 2 * depth * std::tan(eye.FieldOfView * Kelvo::Mathf::Deg2Rad / 2);
        const float wide = high * eye.GetAspect();
        const float share = 0.5f + unit(random) * 0.3f;
        tablet.GetTransform().SetLocalScale({wide * share, high * 0.7f, 0.01f});
        tablet.GetTransform().SetPosition({(unit(random) - 0.5f) * wide * (1 - share), 0, depth});
        const Quaternion turn = Quaternion::Euler(0, (unit(random) - 0.5f) * 20, (unit(random) - 0.5f) * 10);
        const std::optional<Vector3> found =
            HeldInView::RestPositionShowingItselfBeside(eye, hand.GetTransform(), leftOut, rest, turn, tablet);
        const std::string what =
            Format("trial {0}, a picture of {1:F2} with the tablet across {2:F2}", trial, eye.GetAspect(), share);
        ASSERT_TRUE(found) << what;
        hand.GetTransform().SetLocalPosition(*found);
        hand.GetTransform().SetLocalRotation(turn);
        std::vector<Vector3> corners;
        glove.GetComponent<Kelvo::Renderer>()->AddOutline(corners);
        std::vector<Vector3> seen;
        for (const Vector3 corner : corners) {
            seen.push_back(eye.WorldToViewportPoint(corner));
        }
        std::vector<Vector3> seenOfTheTablet;
        tablet.GetComponent<Kelvo::Renderer>()->AddOutline(seenOfTheTablet);
        float tabletLeft = 1;
        float tabletRight = 0;
        for (const Vector3 corner : seenOfTheTablet) {
            tabletLeft = std::min(tabletLeft, eye.WorldToViewportPoint(corner).x);
            tabletRight = std::max(tabletRight, eye.WorldToViewportPoint(corner).x);
        }
        // What shows above the lower edge: the points above it, and where the lines to the points below cross it.
        float left = 2;
        float right = -1;
        float top = -1;
        float bottom = 2;
        for (const Vector3 point : seen) {
            bottom = std::min(bottom, point.y);
            if (point.y < 0) {
                continue;
            }
            top = std::max(top, point.y);
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            for (const Vector3 under : seen) {
                if (under.y < 0) {
                    const float x = point.x + (under.x - point.x) * point.y / (point.y - under.y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (top < 0) {
            ++outcomes["out of the picture"];
            continue;
        }
        ++outcomes["beside the tablet"];
        EXPECT_GE(left, 0) << what << ": the left edge cuts the hand";
        EXPECT_LE(right, 1) << what << ": the right edge cuts the hand";
        EXPECT_LE(top, 1) << what << ": the upper edge cuts the hand";
        EXPECT_TRUE(right <= tabletLeft || left >= tabletRight)
            << what << ": the hand across " << left << " to " << right << " lies over the tablet across " << tabletLeft
            << " to " << tabletRight;
        EXPECT_GE(top / (top - std::min(bottom, 0.0f)), 0.249f) << what << ": too little of the hand shows";
    }
    // Both befall: the table reaches windows with room beside the tablet and windows without.
    EXPECT_GT(outcomes["out of the picture"], 0);
    EXPECT_GT(outcomes["beside the tablet"], 0);
}

/// Where a hand rests to show what it holds, at its rest before the eye or at a placement in the room, with the view
/// turned any way from it and the window of any shape: a rest moved from the one asked for counts only where the held
/// thing lies whole before the eye, beyond what it cuts off near it, and inside the picture, so that a hand whose view
/// turned away from its placement rests at the placement and never runs off far across the room.
TEST_F(HandRigHelpersTest, ARestMovedToShowWhatTheHandHoldsShowsItInTheViewTurnedAnyWay) {
    const auto [eye, root, hand] = MakeRig();
    eye.FieldOfView = 50;
    eye.FramedAspect = 5.0f / 4;
    // As the labs' eyes see: what is nearer than this is cut off.
    eye.NearClipPlane = 0.05f;
    GameObject& held = GameObject::Create("Held");
    held.GetTransform().SetParent(hand.GetTransform(), false);
    GameObject& part = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cylinder);
    part.GetTransform().SetParent(held.GetTransform(), false);
    // Things that a learner holds: a pipette as long as a forearm, a jug, a flask and a narrow bottle.
    const Vector3 shapes[] = {
        {0.02f, 0.25f, 0.02f}, {0.13f, 0.09f, 0.13f}, {0.09f, 0.06f, 0.09f}, {0.05f, 0.1f, 0.05f}};
    // Windows that learners have, as width over height: 4:3, 5:4, 16:10, 16:9, one held upright and a wide one.
    const float aspects[] = {4.0f / 3, 5.0f / 4, 16.0f / 10, 16.0f / 9, 9.0f / 16, 21.0f / 9};
    std::mt19937 random(57);
    std::uniform_real_distribution<float> unit(0, 1);
    const auto between = [&](float low, float high) { return low + (high - low) * unit(random); };
    int moved = 0;
    int failed = 0;
    for (int test = 0; test < 9000; ++test) {
        const Vector3 shape = shapes[random() % std::size(shapes)];
        part.GetTransform().SetLocalScale(shape);
        part.GetTransform().SetLocalPosition({0, shape.y * between(-0.5f, 1.5f), 0});
        held.GetTransform().SetLocalEulerAngles({between(-40, 40), between(-90, 90), between(-60, 60)});
        eye.SetAspect(aspects[random() % std::size(aspects)]);
        // The eye at a standing learner's height, the hands hung below it and turned up towards it, as the player
        // holds them.
        eye.GetTransform().SetPosition({0, 1.6f, 0});
        eye.GetTransform().SetEulerAngles({between(-50, 50), between(-180, 180), 0});
        root.SetPosition(eye.GetTransform().TransformPoint({0, -0.35f, 0.51f}));
        root.SetRotation(eye.GetTransform().GetRotation() * Quaternion::Euler(-20, 0, 0));
        // At rest before the eye, or at a placement on a bench before where the view stood at first.
        const bool isAtAPlacement = random() % 3 != 0;
        const Quaternion placementTurn = Quaternion::Euler(between(-30, 30), between(-60, 60), 0);
        const Vector3 placement{between(-0.4f, 0.4f), between(0.9f, 1.3f), between(0.4f, 0.9f)};
        const Vector3 rest = isAtAPlacement ? root.InverseTransformPoint(placement) : Vector3{0.29f, 0.135f, 0.15f};
        const Quaternion turn = isAtAPlacement ? root.GetRotation().Inverse() * placementTurn : Quaternion::Identity;
        hand.GetTransform().SetLocalPosition(rest + Vector3{between(-1, 1), between(-1, 1), between(-1, 1)} * 0.2f);
        const Vector3 found = HeldInView::RestPositionShowing(eye, hand.GetTransform(), held, rest, turn);
        if (found == rest) {
            continue;
        }
        ++moved;
        const Seen seen = SeenAt(eye, hand.GetTransform(), held, found, turn);
        constexpr float Edge = 0.005f;
        const bool isShown = seen.Low.z > eye.NearClipPlane && seen.Low.x >= -Edge && seen.High.x <= 1 + Edge &&
                             seen.High.y <= 1 + Edge && seen.High.y > 0;
        if (!isShown && ++failed <= 5) {
            ADD_FAILURE() << "case " << test << ": the hand moved " << Vector3::Distance(found, rest)
                          << " from its rest " << (isAtAPlacement ? "at a placement" : "before the eye") << " to "
                          << found.ToString() << ", where the held thing spans the picture from " << seen.Low.ToString()
                          << " to " << seen.High.ToString();
        }
    }
    EXPECT_EQ(failed, 0) << "of " << moved << " rests moved";
    // The table holds rests that are moved, not only those left where they were asked for.
    EXPECT_GT(moved, 1000);
}

TEST_F(HandRigHelpersTest, AMissingGripIsReportedOnceAndReplacedByADummy) {
    GameObject& flask = GameObject::Create("Flask");
    EXPECT_EQ(&Grips::TryGetObjectGrip(flask), &flask);
    EXPECT_TRUE(Log.Errors().empty());

    Testing::ExpectLogged("The target object 'Flask' has no 'Grip' defined.");
    GameObject& grip = Grips::GetObjectGrip(flask);
    EXPECT_EQ(&Grips::GetObjectGrip(flask), &grip);
    EXPECT_EQ(grip.GetName(), "Grip");
    EXPECT_EQ(grip.GetTransform().GetParent(), &flask.GetTransform());
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("The target object 'Flask' has no 'Grip' defined.")));
    EXPECT_EQ(&Grips::TryGetObjectGrip(flask), &grip);
}

TEST_F(HandRigHelpersTest, AMissingClosureOrSurfaceGetsADummyCollider) {
    GameObject& flask = GameObject::Create("Flask");
    Testing::ExpectLogged("The target object 'Flask' has no Closure collider defined.");
    Testing::ExpectLogged("The target object 'Flask' has no Surface collider defined.");
    Kelvo::Collider& closure = Grips::GetObjectClosure(flask);
    EXPECT_EQ(&Grips::GetObjectClosure(flask), &closure);
    EXPECT_EQ(closure.GetGameObject().GetName(), "Closure");

    Kelvo::Collider& surface = Grips::GetSurfaceCollider(flask);
    EXPECT_FALSE(surface.IsEnabled());
    EXPECT_EQ(&Grips::GetSurfaceCollider(flask), &surface);
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("'Flask' has no Closure collider defined"),
                                          HasSubstr("'Flask' has no Surface collider defined")));
}

TEST_F(HandRigHelpersTest, AClosureFacesDownPastAHundredAndFortyFiveDegrees) {
    const struct {
        Kelvo::Vector3 Angles;
        bool IsFacingDown;
    } cases[] = {{{180, 0, 0}, true}, {{0, 0, 145}, false}, {{0, 0, 150}, true},
                 {{350, 0, 0}, true}, {{10, 90, 0}, false}, {{-20, 0, 0}, true}};
    for (const auto& test : cases) {
        GameObject& closure = GameObject::Create("Closure");
        closure.GetTransform().SetLocalEulerAngles(test.Angles);
        EXPECT_EQ(Grips::IsClosureFacingDown(closure.AddComponent<Kelvo::BoxCollider>()), test.IsFacingDown)
            << test.Angles.x << " " << test.Angles.z;
    }
}

TEST_F(HandRigHelpersTest, TheControllerIsFollowedOneToOneAtFirstAndLessFurtherOut) {
    EXPECT_EQ(HandFollowGvrController::EasingFormula(0, 3.2f, 60), 0);
    EXPECT_FLOAT_EQ(HandFollowGvrController::EasingFormula(180, 2, 90), 90);
    EXPECT_NEAR(HandFollowGvrController::EasingFormula(-90, 3.2f, 60), -(60 - std::pow(0.5f, 3.2f) * 60), 1e-4f);
    EXPECT_NEAR(HandFollowGvrController::EasingFormula(1, 2, 90), 1, 0.01f);
}

/// A headset whose controller is turned by 30 degrees of pitch and 40 of yaw.
class TurnedController : public Kelvo::Headset {
    PLAIN_OBJECT(TurnedController, Kelvo::Headset)

public:
    Kelvo::ControllerState GetController() const override {
        return {.IsReady = true, .Orientation = Kelvo::Quaternion::Euler(30, 40, 0)};
    }
};

TEST_F(HandRigHelpersTest, TheHandModelTurnsWithAReadyControllerScaledByItsMultiplier) {
    GameObject& hand = GameObject::Create("Hand");
    HandFollowGvrController& follower = hand.AddComponent<HandFollowGvrController>();
    RunFrames(2);
    EXPECT_EQ(hand.GetTransform().GetLocalEulerAngles(), Kelvo::Vector3::Zero) << "no controller, no turn";

    Kelvo::Headset::SetCurrent(Make<TurnedController>());
    RunFrames(1);
    EXPECT_THAT(hand.GetTransform().GetLocalEulerAngles(),
                IsNear({HandFollowGvrController::EasingFormula(30, 3.2f, 60),
                        HandFollowGvrController::EasingFormula(40, 2, 90), 0},
                       0.01f));
    follower.Multiplier = 0;
    RunFrames(1);
    EXPECT_THAT(hand.GetTransform().GetLocalEulerAngles(), IsNear(Kelvo::Vector3::Zero));
    follower.Multiplier = 1;
    RunFrames(1);
    follower.SetEnabled(false);
    EXPECT_THAT(hand.GetTransform().GetLocalEulerAngles(), IsNear(Kelvo::Vector3::Zero));
    Kelvo::Headset::SetCurrent(nullptr);
}

/// A hand asks at every frame whether a follower turns it, which is found without a search while none is made
/// anywhere: one added, one copied with its hand and each freed are seen.
TEST_F(HandRigHelpersTest, AFollowerIsKnownToBeMadeFromItsMakingOrCopyingUntilTheLastIsFreed) {
    Zemra::Zarar::Views::RegisterPlayerHandTypes();
    EXPECT_FALSE(HandFollowGvrController::IsAnyMade());
    GameObject& hand = GameObject::Create("Hand");
    GameObject& model = GameObject::Create("Model");
    model.GetTransform().SetParent(hand.GetTransform(), false);
    model.AddComponent<HandFollowGvrController>();
    EXPECT_TRUE(HandFollowGvrController::IsAnyMade());
    GameObject& copy = hand.Instantiate();
    ASSERT_TRUE(copy.GetComponentInChildren<HandFollowGvrController>(true));
    // What is destroyed is freed once the frame that destroyed it has ended.
    hand.DestroyImmediate();
    RunFrames(1);
    EXPECT_TRUE(HandFollowGvrController::IsAnyMade()) << "the copy's follower";
    copy.DestroyImmediate();
    RunFrames(1);
    EXPECT_FALSE(HandFollowGvrController::IsAnyMade());
}

/// A build that lists runtimes of its own.
class ListedRuntimes : public Kelvo::Headset {
    PLAIN_OBJECT(ListedRuntimes, Kelvo::Headset)

public:
    void Init(std::vector<std::string> devices) { Devices = std::move(devices); }
    std::vector<std::string> GetSupportedDevices() const override { return Devices; }

    std::vector<std::string> Devices;
};

struct PlatformCase {
    std::vector<std::string> Devices;
    std::optional<VrPlatform> Platform;
};

class VrPlatformTest : public SceneTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(VrPlatformTest, IsTheOneRuntimeThatTheBuildSupports) {
    Kelvo::Headset::SetCurrent(Make<ListedRuntimes>(GetParam().Devices));
    if (!GetParam().Platform) {
        for (int read = 0; read < 2; ++read) {
            EXPECT_THAT(FailureOf([] { VrInfo::GetPlatform(); }),
                        HasSubstr("More than 1 VR platform is selected. Only 1 should be chosen!"));
        }
    } else {
        EXPECT_EQ(VrInfo::GetPlatform(), *GetParam().Platform);
        EXPECT_EQ(VrInfo::IsDaydream(), GetParam().Platform == VrPlatform::Daydream);
    }
    Kelvo::Headset::SetCurrent(nullptr);
}

TEST_P(VrPlatformTest, KeepsTheDaydreamObjectsOnlyOnDaydream) {
    if (!GetParam().Platform) {
        return;
    }
    Kelvo::Headset::SetCurrent(Make<ListedRuntimes>(GetParam().Devices));
    const Weak<GameObject> group = GameObject::Create("Daydream only");
    const Weak<GameObject> pointer = GameObject::Create("Pointer", group->GetTransform());
    pointer->SetActive(false);
    group->AddComponent<Zemra::Zarar::Components::DaydreamEnabler>();
    RunFrames();
    const bool isDaydream = GetParam().Platform == VrPlatform::Daydream;
    EXPECT_EQ(IsAlive(group), isDaydream);
    EXPECT_EQ(IsAlive(pointer) && pointer->IsActiveSelf(), isDaydream);
    Kelvo::Headset::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Builds, VrPlatformTest,
                         ::testing::Values(PlatformCase{{"Oculus"}, VrPlatform::Oculus},
                                           PlatformCase{{"daydream", "cardboard"}, VrPlatform::Daydream},
                                           PlatformCase{{"oculus", "Daydream"}, VrPlatform::None},
                                           PlatformCase{{}, VrPlatform::None},
                                           PlatformCase{{"Oculus", "daydream"}, std::nullopt}));

} // namespace
} // namespace Testing
