/*
 * Checks the tree of objects and its transforms, then the searches, messages and scene loads that
 * work on it. Most tests start from the chain Root, Child, Leaf that the fixture makes, and look
 * at it through Wiring, a component whose fields and methods are described by name, so that copies
 * and messages can reach them. The tests of transforms compare two ways to the same result over
 * many drawn poses, some of them to the last bit. The tests of scenes register a builder function
 * under a name, ask for a load, and run frames until it is carried out.
 */
#include "platform/scene/AuthoredData.h"
#include "platform/scene/SceneManager.h"
#include "support/SceneTest.h"

#include <array>
#include <bit>
#include <random>

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Is no component itself, so finding a Wiring by this type shows that searches also go by the
// other bases of a component.
class IMarked {
public:
    virtual ~IMarked() = default;
};

class Note : public AuthoredData {
    OBJECT(Note, AuthoredData)

public:
    Weak<Transform> About;
};

void Note::Describe(TypeBuilder<Note>& type) {
    type.Field("About", &Note::About);
}

class Wiring : public Component, public IMarked {
    OBJECT(Wiring, Component)

public:
    std::vector<Weak<GameObject>> Ends;
    Ref<Note> Remark;
    Ref<Entity> Asset;
    float Level = 0;
    // Not described below, unlike Level: it is written by OnCreate alone and so tells what Level
    // was at that moment.
    float LevelAtCreation = 0;
    int Echoes = 0;

    void SetLevel(float level) { Level = level; }
    // Sends the message that calls it, to its own object, with no end of its own; the sending of
    // messages has to stop it.
    void Echo() {
        ++Echoes;
        GetGameObject().SendMessage("Echo");
    }

protected:
    void OnCreate() override { LevelAtCreation = Level; }
};

void Wiring::Describe(TypeBuilder<Wiring>& type) {
    type.Field("Ends", &Wiring::Ends)
        .Field("Remark", &Wiring::Remark)
        .Field("Asset", &Wiring::Asset)
        .Field("Level", &Wiring::Level)
        .Method("SetLevel", &Wiring::SetLevel)
        .Method("Echo", &Wiring::Echo);
}

class SceneGraph : public SceneTest {
protected:
    // The members are made in the order in which they are declared, and each parent must stand
    // before its child.
    GameObject& Root = GameObject::Create("Root");
    GameObject& Child = GameObject::Create("Child", Root.GetTransform());
    GameObject& Leaf = GameObject::Create("Leaf", Child.GetTransform());
};

TEST_F(SceneGraph, ACopyPointsIntoItselfAndSharesTheRest) {
    RegisterType<Wiring, Note>();
    GameObject& outsider = GameObject::Create("Outsider");
    Wiring& wiring = Root.AddComponent<Wiring>();
    wiring.Ends = {Leaf, outsider};
    wiring.Remark = Make<Note>();
    wiring.Remark->About = Child.GetTransform();
    wiring.Asset = Make<Entity>();
    wiring.Level = 3;
    Leaf.SetActive(false);
    Leaf.GetTransform().SetLocalPosition({1, 2, 3});

    // One reference leads inside the copied tree and one outside it: the first must lead to the
    // copy's own leaf, the second stays with the same outsider. The note is copied along and
    // points to the copied child, while the plain entity is shared.
    GameObject& copy = Root.Instantiate();

    const Wiring& copied = *copy.GetComponent<Wiring>();
    const Ptr<Transform> leaf = copy.GetTransform().Find("Child/Leaf");
    EXPECT_EQ(copy.GetName(), "Root(Clone)");
    EXPECT_THAT(copied.Ends, ElementsAre(&leaf->GetGameObject(), &outsider));
    EXPECT_EQ(copied.Remark->About, leaf->GetParent());
    EXPECT_EQ(wiring.Remark->About, &Child.GetTransform());
    EXPECT_EQ(copied.Asset, wiring.Asset);
    // The field already holds 3 when the copy's OnCreate runs, so values are copied before the
    // creation hook.
    EXPECT_EQ(copied.LevelAtCreation, 3);
    EXPECT_FALSE(leaf->GetGameObject().IsActiveSelf());
    EXPECT_EQ(leaf->GetPosition(), (Vector3{1, 2, 3}));
}

TEST_F(SceneGraph, DestroyedObjectsReadAsNullWithinTheFrame) {
    const Weak<GameObject> root = Root;
    const Weak<Wiring> wiring = Leaf.AddComponent<Wiring>();

    Child.DestroyImmediate();
    EXPECT_FALSE(wiring);
    EXPECT_FALSE(GameObject::Find("Leaf"));
    EXPECT_EQ(Root.GetTransform().GetChildCount(), 0);
    // The reference to the destroyed leaf can still be used to call it, and the call throws
    // instead of returning a transform.
    EXPECT_THROW(Leaf.GetTransform(), NullReferenceException);

    // Unlike DestroyImmediate above, this leaves the object readable until the frame is run.
    Root.Destroy();
    EXPECT_TRUE(root);
    RunFrames();
    EXPECT_FALSE(root);
}

TEST_F(SceneGraph, ReparentingKeepsTheWorldPoseEvenUnderAMirror) {
    Root.GetTransform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(20, 90, 0));
    // The three sizes are equal but for the sign, so a turned child is mirrored and doubled but
    // not skewed, and a position, rotation and scale of its own can make up for it. Under uneven
    // sizes there would in general be no such pose.
    Root.GetTransform().SetLocalScale({-2, 2, 2});
    Transform& moved = GameObject::Create("Moved").GetTransform();
    moved.SetPositionAndRotation({5, 0, 1}, Quaternion::Euler(10, 40, 70));
    const Vector3 corner = moved.TransformPoint({1, 2, 3});

    moved.SetParent(Leaf.GetTransform());

    EXPECT_THAT(moved.TransformPoint({1, 2, 3}), IsNear(corner));
    EXPECT_THAT(moved.InverseTransformPoint(corner), IsNear({1, 2, 3}));
    EXPECT_THAT(moved.GetEulerAngles(), IsNear({10, 40, 70}));
    EXPECT_THAT(moved.GetLossyScale(), IsNear(Vector3::One));
    // The moved object now lies below the root, so this would close a ring.
    EXPECT_THROW(Root.GetTransform().SetParent(moved), InvalidOperationException);
}

// Where a held thing's outline is taken into the hand, thousands of points at once, each must come out as one point
// alone does: the hand's home is worked out from them, and a save names it to the last bit.
TEST_F(SceneGraph, ManyPointsTakenIntoATransformAtOnceComeOutAsEachAlone) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-3, 3);
    std::uniform_real_distribution<float> turn(0, 360);
    // Zero flattens an axis and leaves no inverse, and 0.001 and 1000 stretch the range. Chain 5
    // at depth 0, for one, takes the entries 5, 7 and 1 and is scaled by 0, 1000 and 2.
    const std::vector<float> scales{1, 2, 0.5f, -1, -2.5f, 0, 0.001f, 1000};
    for (int chain = 0; chain < 40; ++chain) {
        Ptr<Transform> parent;
        Ptr<Transform> leaf;
        for (int depth = 0; depth <= chain % 4; ++depth) {
            Transform& level =
                (parent ? GameObject::Create("Level", *parent) : GameObject::Create("Level")).GetTransform();
            level.SetLocalPosition({spread(random), spread(random), spread(random)});
            level.SetLocalRotation(Quaternion::Euler(turn(random), turn(random), turn(random)));
            level.SetLocalScale({scales[(chain + depth) % scales.size()], scales[(chain * 3 + depth) % scales.size()],
                                 scales[(chain * 5 + depth * 2) % scales.size()]});
            parent = leaf = &level;
        }
        std::vector<Vector3> points(50);
        for (Vector3& point : points) {
            point = {spread(random), spread(random), spread(random)};
        }
        // A copy, as the call changes the points in place and the originals are needed for the way
        // one by one.
        std::vector<Vector3> together = points;
        leaf->InverseTransformPoints(together);
        for (std::size_t index = 0; index < points.size(); ++index) {
            const Vector3 alone = leaf->InverseTransformPoint(points[index]);
            for (int axis = 0; axis < 3; ++axis) {
                // Bits are compared, not values, because == takes 0 and -0 for equal and a NaN for
                // different from itself.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(together[index][axis]),
                          std::bit_cast<std::uint32_t>(alone[axis]))
                    << "chain " << chain << ", point " << index << ", axis " << axis;
            }
        }
    }
}

// A held thing's outline is taken into the hand by the poses between them alone: it takes a point where the way through
// the world takes it, and stays the same to the last bit however the hand and what holds it move, turn or scale,
// where a space that does not hold the thing follows the world. Chains of one to four levels, scaled unevenly and
// mirrored, under a space that holds them, the leaf itself and a space beside them.
TEST_F(SceneGraph, APointTakenIntoASpaceAboveItGoesByThePosesBetweenAloneAndStaysAsTheSpaceMoves) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> spread(-2, 2);
    std::uniform_real_distribution<float> turn(0, 360);
    // Without zero, since the way through the world has to undo the scale of each space it goes
    // into.
    const std::vector<float> scales{1, 2, 0.5f, -1, -2.5f, 0.25f, 4};
    const auto bitsOf = [](const Matrix4x4& matrix) {
        std::array<std::uint32_t, 16> bits{};
        for (int index = 0; index < 16; ++index) {
            bits[index] = std::bit_cast<std::uint32_t>(matrix(index % 4, index / 4));
        }
        return bits;
    };
    // The seed chooses the scales alone, while position and rotation are drawn. Seed 0 takes the
    // entries 0, 1 and 2, so the scale is 1, 2 and 0.5, uneven on purpose of the indices'
    // different steps.
    const auto place = [&](Transform& level, int seed) {
        level.SetLocalPosition({spread(random), spread(random), spread(random)});
        level.SetLocalRotation(Quaternion::Euler(turn(random), turn(random), turn(random)));
        level.SetLocalScale({scales[seed % scales.size()], scales[(seed * 3 + 1) % scales.size()],
                             scales[(seed * 5 + 2) % scales.size()]});
    };
    enum class Space { Above, Self, Beside };
    for (int chain = 0; chain < 60; ++chain) {
        Transform& top = GameObject::Create("Top").GetTransform();
        Transform& space = GameObject::Create("Space", top).GetTransform();
        Transform& beside = GameObject::Create("Beside", top).GetTransform();
        place(top, chain);
        place(space, chain + 1);
        place(beside, chain + 2);
        // Starts at the space itself, so the levels made below hang under it one by one, and the
        // last of them is the leaf.
        Ptr<Transform> leaf = space;
        for (int depth = 0; depth <= chain % 4; ++depth) {
            Transform& level = GameObject::Create("Level", *leaf).GetTransform();
            place(level, chain * 7 + depth);
            leaf = &level;
        }
        for (const Space kind : {Space::Above, Space::Self, Space::Beside}) {
            const Transform& into = kind == Space::Above ? space : kind == Space::Self ? *leaf : beside;
            const Matrix4x4 matrix = leaf->GetMatrixInto(into);
            for (int point = 0; point < 8; ++point) {
                const Vector3 local{spread(random), spread(random), spread(random)};
                // The way through the world rounds at the world's own size.
                const Vector3 inTheWorld = leaf->TransformPoint(local);
                const Vector3 throughTheWorld = into.InverseTransformPoint(inTheWorld);
                // The allowed error grows with the larger of the two points and is at least
                // 0.0001: a point that lies 200 from the origin of the world may be off by 0.02.
                ASSERT_THAT(matrix.MultiplyPoint3x4(local),
                            IsNear(throughTheWorld,
                                   1e-4f * std::max({1.0f, throughTheWorld.Magnitude(), inTheWorld.Magnitude()})))
                    << "chain " << chain << ", space " << static_cast<int>(kind);
            }
            // Moves the top and the space but none of the levels between the space and the leaf. A
            // matrix into the space or into the leaf itself therefore must not change by a bit,
            // while one into the space beside must, as the leaf has moved against it.
            place(top, chain + 3);
            place(space, chain + 4);
            const Matrix4x4 moved = leaf->GetMatrixInto(into);
            if (kind == Space::Beside) {
                EXPECT_NE(bitsOf(moved), bitsOf(matrix)) << "chain " << chain << ": beside, it follows the world";
            } else {
                EXPECT_EQ(bitsOf(moved), bitsOf(matrix)) << "chain " << chain << ", space " << static_cast<int>(kind);
            }
        }
    }
}

TEST_F(SceneGraph, APoseWorkedOutForAVisitIsThePoseTheVisitLeaves) {
    // A hand held under a rig, visiting a camera under another rig: the rigs and the hand scaled unevenly, some
    // mirrored.
    Transform& hands = Child.GetTransform();
    // Made before the hand, so that the hand is the last child, as the visit requires, and still
    // has siblings.
    GameObject::Create("Other hand", hands);
    Transform& hand = GameObject::Create("Hand", hands).GetTransform();
    Transform& held = GameObject::Create("Held", hand).GetTransform();
    Transform& rig = GameObject::Create("Rig").GetTransform();
    Transform& camera = GameObject::Create("Camera", rig).GetTransform();
    std::mt19937 generator(7);
    const auto number = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(generator);
    };
    const auto place = [&](Transform& transform, bool mayMirror) {
        transform.SetLocalPosition({number(-3, 3), number(-3, 3), number(-3, 3)});
        transform.SetLocalRotation(Quaternion::Euler(number(0, 360), number(0, 360), number(0, 360)));
        // Only the first axis can be mirrored, and no size is below 0.2, so the sign of x tells
        // later whether a transform was mirrored.
        const float mirror = mayMirror && number(0, 1) < 0.3f ? -1.0f : 1.0f;
        transform.SetLocalScale({mirror * number(0.2f, 3), number(0.2f, 3), number(0.2f, 3)});
    };
    int mirroredHands = 0;
    for (int round = 0; round < 300; ++round) {
        for (Transform* transform : {&Root.GetTransform(), &hands, &rig, &camera, &hand}) {
            place(*transform, true);
        }
        mirroredHands += hand.GetLocalScale().x < 0 ? 1 : 0;
        place(held, false);
        const Quaternion raised = Quaternion::Euler(number(0, 360), number(0, 360), number(0, 360));

        // Worked out before the hand is moved, then compared with what the real visit leaves:
        // under the camera with its world pose kept, turned, and back the same way. The hand
        // returns as the last child, so the next round can ask again.
        const std::optional<LocalPose> worked = hand.GetPoseAfterVisiting(camera, raised);
        hand.SetParent(camera, true);
        hand.SetLocalRotation(raised);
        hand.SetParent(hands, true);

        ASSERT_TRUE(worked) << round;
        EXPECT_TRUE(worked->Position.Equals(hand.GetLocalPosition())) << round;
        EXPECT_TRUE(worked->Rotation.Equals(hand.GetLocalRotation())) << round;
        EXPECT_TRUE(worked->Scale.Equals(hand.GetLocalScale())) << round;
    }
    // With a chance of 0.3 about 90 of the 300 hands are mirrored; far fewer would mean that the
    // harder case was hardly tried.
    EXPECT_GT(mirroredHands, 50);

    // Where the visit would do more than move the pose, nothing is worked out.
    EXPECT_TRUE(hand.GetPoseAfterVisiting(camera, {}));
    EXPECT_FALSE(hand.GetPoseAfterVisiting(hands, {})) << "its own parent";
    EXPECT_FALSE(hand.GetPoseAfterVisiting(held, {})) << "below itself";
    GameObject::Create("Third hand", hands);
    EXPECT_FALSE(hand.GetPoseAfterVisiting(camera, {})) << "not the last child, which the moves would make it";
    // The index is one past the last, 4 for four children, and must come out as the last place,
    // which the next line relies on.
    hand.SetSiblingIndex(hands.GetChildCount());
    EXPECT_TRUE(hand.GetPoseAfterVisiting(camera, {}));
    rig.GetGameObject().SetActive(false);
    EXPECT_FALSE(hand.GetPoseAfterVisiting(camera, {})) << "the visit would switch it off";
}

TEST_F(SceneGraph, AChangeAboveSetsTheChangedFlag) {
    Leaf.GetTransform().SetHasChanged(false);
    EXPECT_FALSE(Leaf.GetTransform().HasChanged());
    // The root stands at the origin, 1 to the left of the pivot, and a quarter turn about the
    // vertical axis takes it to (1, 0, 1). The leaf has no offset of its own and goes with it.
    Root.GetTransform().RotateAround({1, 0, 0}, Vector3::Up, 90);
    EXPECT_TRUE(Leaf.GetTransform().HasChanged());
    EXPECT_THAT(Leaf.GetTransform().GetPosition(), IsNear({1, 0, 1}));
}

// What is cached from a search of the tree is kept while the tree's version stays, so every change that a search of
// components below or above an object can see must move the version: components attached and torn down, objects made,
// moved, reordered, switched on or off and destroyed, now or at the end of the frame.
TEST_F(SceneGraph, EveryChangeThatASearchOfTheTreeSeesMovesTheTreesVersion) {
    RegisterType<Wiring, Note>();
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        GameObject& top = GameObject::Create("Top");
        GameObject& middle = GameObject::Create("Middle", top.GetTransform());
        std::vector<Weak<GameObject>> objects{top, middle, GameObject::Create("Bottom", middle.GetTransform())};
        // Drops what has been destroyed and picks one of the rest, or gives null when none is
        // left, which the loop answers by making a new object.
        const auto live = [&] {
            std::erase_if(objects, [](const Weak<GameObject>& object) { return !object || object->IsDestroyed(); });
            return objects.empty() ? nullptr : objects[pick(static_cast<int>(objects.size()))].Get();
        };
        // Takes four lists for each object, below and above it, with and without the inactive, in
        // the order in which the search finds them. Order counts, so a mere change of place among
        // siblings shows as well.
        const auto seen = [&] {
            std::vector<std::vector<const Component*>> found;
            const auto add = [&](const std::vector<Ptr<Component>>& components) {
                std::vector<const Component*>& each = found.emplace_back();
                for (const Ptr<Component>& component : components) {
                    each.push_back(component.Get());
                }
            };
            for (const Weak<GameObject>& object : objects) {
                if (!object) {
                    continue;
                }
                for (const bool includeInactive : {false, true}) {
                    add(object->GetComponentsInChildren<Component>(includeInactive));
                    add(object->GetComponentsInParent<Component>(includeInactive));
                }
            }
            return found;
        };
        for (int step = 0; step < 600; ++step) {
            // Taken before the version is read and before anything is changed, as the state that
            // the version stands for.
            const auto before = seen();
            const std::uint64_t version = GameObject::GetHierarchyVersion();
            const Ptr<GameObject> object = live();
            if (!object) {
                objects.emplace_back(GameObject::Create("Again"));
                continue;
            }
            const int change = pick(9);
            SCOPED_TRACE(testing::Message() << "step " << step << ", change " << change);
            switch (change) {
            case 0:
                objects.emplace_back(GameObject::Create("Made", object->GetTransform()));
                break;
            case 1:
                object->AddComponent<Wiring>();
                break;
            case 2:
                if (const Ptr<Wiring> wiring = object->GetComponent<Wiring>()) {
                    // Both ways of destroying are tried; with the second, the change may come in a
                    // later step that runs a frame.
                    pick(2) ? wiring->DestroyImmediate() : wiring->Destroy();
                }
                break;
            case 3:
                object->SetActive(!object->IsActiveSelf());
                break;
            case 4:
                // The second pick may lie below the object, and a move under it would throw.
                if (const Ptr<GameObject> parent = live();
                    parent && !parent->GetTransform().IsChildOf(object->GetTransform())) {
                    object->GetTransform().SetParent(parent->GetTransform(), pick(2) == 0);
                }
                break;
            case 5:
                object->GetTransform().SetSiblingIndex(pick(4));
                break;
            case 6:
                object->GetTransform().SetParent(nullptr);
                break;
            case 7:
                pick(2) ? object->DestroyImmediate() : object->Destroy();
                break;
            default:
                RunFrames();
                break;
            }
            // Destroyed objects leave the list before the comparison. If one went without moving
            // the version, its four lists would be missing below and the step would fail.
            std::erase_if(objects, [](const Weak<GameObject>& each) { return !each || each->IsDestroyed(); });
            // The test goes one way: a version that moves without a visible change is let pass, as
            // it costs a search but gives no stale result.
            if (GameObject::GetHierarchyVersion() == version) {
                // Objects gone from the list were destroyed, which moves the version; the rest are compared.
                ASSERT_EQ(seen(), before);
            }
        }
    }
}

TEST_F(SceneGraph, FindingFollowsNamesTagsAndActivity) {
    GameObject& namesake = GameObject::Create("Leaf");
    const Ref<GameObject> hidden = GameObject::CreateTemplate("Template");
    Wiring& wiring = Leaf.AddComponent<Wiring>();
    Leaf.SetTag("Sound");

    // A bare name finds the leaf deep in the tree before the later namesake, a path may begin at
    // any level, and a leading slash asks for a root, which only the namesake is.
    EXPECT_EQ(GameObject::Find("Leaf"), &Leaf);
    EXPECT_EQ(GameObject::Find("Child/Leaf"), &Leaf);
    EXPECT_EQ(GameObject::Find("/Leaf"), &namesake);
    EXPECT_EQ(GameObject::FindWithTag("Sound"), &Leaf);
    EXPECT_FALSE(GameObject::Find("Template"));
    EXPECT_EQ(FindObjectOfType<IMarked>(), &wiring);
    EXPECT_EQ(Leaf.GetComponent("Wiring"), &wiring);

    Child.SetActive(false);
    // The namesake is active and would be found in place of the leaf, so it is renamed to leave
    // only the leaf under an inactive parent.
    namesake.SetName("Renamed");
    EXPECT_FALSE(GameObject::Find("Leaf"));
    EXPECT_FALSE(GameObject::FindWithTag("Sound"));
    EXPECT_FALSE(Root.GetComponentInChildren<IMarked>());
    EXPECT_EQ(Root.GetComponentInChildren<IMarked>(true), &wiring);
}

TEST_F(SceneGraph, MessagesReachDescribedMethodsAndDoNotEchoForever) {
    Testing::ExpectLogged("InvalidCastException: Cannot cast System.String to float.");
    Wiring& wiring = Leaf.AddComponent<Wiring>();
    // The root has no component that takes the message, and sending does not go down the tree;
    // broadcasting does, and turns the double into the float that the method takes.
    EXPECT_FALSE(Root.SendMessage("SetLevel", 2));
    EXPECT_TRUE(Root.BroadcastMessage("SetLevel", 2.5));
    EXPECT_EQ(wiring.Level, 2.5f);

    // The argument is dropped, as the method takes none. Each call sends the message again from
    // inside, and the chain is cut after ten calls.
    Leaf.SendMessage("Echo", "ignored");
    EXPECT_EQ(wiring.Echoes, 10);

    // A text cannot become a float, and this is logged as an error instead of being thrown at the
    // sender.
    Leaf.SendMessage("SetLevel", "high");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("InvalidCast")));
}

TEST_F(SceneGraph, AnAdditiveSceneWaitsForItsActivationAndUnloadsAlone) {
    SceneManager::RegisterScene("Lab", [] { GameObject::Create("SceneRoot"); });
    std::vector<std::string> loaded;
    // Reads the first root of the scene, so the name can only be there if the builder has run
    // before the event is raised.
    SceneManager::SceneLoaded() +=
        {Owner(), [&](Scene& scene, LoadSceneMode) { loaded.push_back(scene.GetRootGameObjects().at(0)->GetName()); }};

    // The path leads to the scene registered as Lab: the folders and the extension do not count.
    const Ref<SceneOperation> load = SceneManager::LoadSceneAsync("Assets/Scenes/Lab.gltf", LoadSceneMode::Additive);
    load->AllowSceneActivation = false;
    RunFrames(3);
    EXPECT_FALSE(load->IsDone());
    load->AllowSceneActivation = true;
    RunFrames();
    EXPECT_TRUE(load->IsDone());
    EXPECT_THAT(loaded, ElementsAre("SceneRoot"));

    // Made after the load but not part of the added scene, so the unloading must leave it.
    GameObject::Create("Later");
    SceneManager::UnloadSceneAsync("Lab");
    RunFrames();
    EXPECT_FALSE(GameObject::Find("SceneRoot"));
    EXPECT_TRUE(GameObject::Find("Later"));
}

TEST_F(SceneGraph, ASingleLoadSparesOnlyKeptObjects) {
    SceneManager::RegisterScene("Menu", [] {});
    GameObject::Create("Old");
    // Asked of the leaf, the lowest of the three, and yet the whole chain up to the root must
    // survive with it.
    Leaf.KeepAcrossSceneLoads();
    SceneManager::LoadSceneAsync("Menu");
    RunFrames();
    EXPECT_FALSE(GameObject::Find("Old"));
    EXPECT_TRUE(GameObject::Find("/Root/Child/Leaf"));
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Menu");
}

TEST_F(SceneGraph, AFailedLoadSaysSoAndLeavesNothingBehind) {
    Testing::ExpectLogged("IOException: cut short");
    // An unknown name is refused at the call itself, while a builder that throws is reported
    // through the operation, once the frame has run it.
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), ArgumentException);
    SceneManager::RegisterScene("Broken", [] {
        // Made before the builder fails, so there is something to take away again.
        GameObject::Create("Half");
        throw IOException("cut short");
    });
    const Ref<SceneOperation> load = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    RunFrames();
    EXPECT_THAT(load->GetError(), HasSubstr("cut short"));
    EXPECT_FALSE(GameObject::Find("Half"));
    EXPECT_EQ(TakeErrors().size(), 1U);
}

TEST_F(SceneGraph, ACancelledLoadNeverRuns) {
    int builds = 0;
    SceneManager::RegisterScene("Lab", {Owner(), [&] { ++builds; }});
    const Ref<SceneOperation> load = SceneManager::LoadSceneAsync("Lab", LoadSceneMode::Additive);
    const Ref<SceneOperation> other = SceneManager::LoadSceneAsync("Lab", LoadSceneMode::Additive);
    int completions = 0;
    load->Completed += {Owner(), [&] { ++completions; }};
    // Cancelling finishes the operation at once, without a frame, and raises its event. The second
    // load of the same scene must still run, which makes one build in all.
    SceneManager::CancelOperation(*load);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(completions, 1);
    RunFrames();
    EXPECT_EQ(builds, 1) << "only the other load ran";
    EXPECT_TRUE(other->IsDone());
    // By now the operation is done, so the event must not be raised a second time.
    SceneManager::CancelOperation(*load);
    EXPECT_EQ(completions, 1) << "an operation that is done is left alone";
}

} // namespace
