/*
 * Checks the search for scene objects by name, wildcard or path, the warnings that go with it, and
 * helpers for parents, child removal and conversions. The tests grow a tree below one root with At
 * and turn what was found back into text with PathOf, so a result can be compared as a path.
 * Warnings pile up until TakeWarnings empties the list, so the order of searches and takes
 * matters.
 */
#include "foundation/scene/KelvoExtensions.h"
#include "platform/physics/Collider.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {
namespace {

using testing::ElementsAre, testing::EndsWith, testing::IsEmpty;
using namespace Testing;
using namespace Kelvo;

class SceneExtensionsTest : public SceneTest {
protected:
    /// The object at that path below the root, made with those above it where they are missing.
    GameObject& At(std::string_view path) {
        // Goes down one name at a time and looks among direct children, so "Shelf/Cube/Cube" makes
        // two nested cubes. What exists is used again, even when inactive, so repeating a path
        // gives the same object.
        Ptr<GameObject> node = _lab;
        for (const std::string& name : Text::Split(path, '/')) {
            const Ptr<GameObject> child = FindChild(node, name);
            node = child ? *child : CreateEmptyChild(*node, name);
        }
        return *node;
    }

    // Gives the path below the root without the root's own name, or "none" where nothing was
    // found.
    std::string PathOf(Ptr<GameObject> found) {
        return found ? GetPathFromChild(_lab->GetTransform(), found->GetTransform()) : "none";
    }

    Ref<GameObject> _lab = GameObject::Create("Lab");
};

TEST_F(SceneExtensionsTest, FindsByNameWildcardOrPath) {
    At("Shelf/Cube/Cube");
    At("Shelf/Beaker");
    At("Bench/Labware/Tray/Beaker");
    // The spaces in the name are deliberate: a search for "Flask" must find it all the same.
    At("Hidden/ Flask ").SetActive(false);
    const struct {
        const char* Name;
        bool IncludeInactive, ReturnLastMatch, IsCaseSensitive;
        const char* Found;
    } cases[] = {
        {"Cube", true, false, true, "Shelf/Cube"},
        {"Cube", true, true, true, "Shelf/Cube/Cube"},
        {"cube", true, false, true, "none"},
        {"cube", true, false, false, "Shelf/Cube"},
        {"b?a*", true, false, false, "Shelf/Beaker"},
        {"Flask", true, false, true, "Hidden/ Flask "},
        {"Flask", false, false, true, "none"},
        {"Lab/Bench", true, false, true, "Bench"},
        {"Labware/Beaker", true, false, true, "Bench/Labware/Tray/Beaker"},
    };
    // The last two rows show the freedom of a path: it may begin with the name of the root, and it
    // may skip levels, as "Labware/Beaker" passes over Tray. None of the rows may give a warning.
    for (const auto& row : cases) {
        EXPECT_EQ(PathOf(FindChildRecursively(*_lab, row.Name, row.IncludeInactive, row.ReturnLastMatch,
                                              row.IsCaseSensitive)),
                  row.Found)
            << row.Name;
    }
    EXPECT_THAT(TakeWarnings(), IsEmpty());

    // Sink does not exist, yet the last name of the path is still found. The warning gives the
    // path that would have been right.
    EXPECT_EQ(PathOf(FindChildRecursively(*_lab, "Sink/Tray")), "Bench/Labware/Tray");
    EXPECT_THAT(TakeWarnings(), ElementsAre("The path 'Sink/Tray' is incorrect! \nThe correct path to parent 'Lab' is "
                                            "'Bench/Labware/Tray'"));
}

// Two objects of one name in one file come out of an exporter as "Mesh" and "Mesh.001".
TEST_F(SceneExtensionsTest, ANameWithAnExportersSuffixIsNamedBesideTheOneSearchedFor) {
    At("Jug/Mesh");
    At("Jug/Mesh.001");
    At("Beaker/Mesh.001");
    At("Flask/Mesh");
    // Not a twin of "Mesh": the name has to be the same up to the dot, so Flask gives no warning.
    At("Flask/Meshes.2");
    EXPECT_EQ(PathOf(FindChildRecursively(At("Jug"), "Mesh")), "Jug/Mesh");
    EXPECT_EQ(PathOf(FindChildRecursively(At("Beaker"), "Mesh")), "none");
    // Asked a second time on purpose. The result is the same, but the warning is not given again.
    EXPECT_EQ(PathOf(FindChildRecursively(At("Beaker"), "Mesh")), "none");
    EXPECT_EQ(PathOf(FindChildRecursively(At("Flask"), "Mesh")), "Flask/Mesh");
    EXPECT_THAT(
        TakeWarnings(),
        ElementsAre("'Jug' has both 'Mesh' and 'Mesh.001'; 'Mesh' is used. An exporter adds such a suffix when a "
                    "name is taken: rename one of them.",
                    "'Beaker' has no 'Mesh', but has 'Mesh.001'. An exporter adds such a suffix when a name is "
                    "taken: rename it 'Mesh'."));
}

// Every search by a plain name tells of a twin, whether it looks among the children or below them.
TEST_F(SceneExtensionsTest, EverySearchByNameTellsOfATwinBesideWhatItFound) {
    GameObject& tray = At("Tray");
    // Made directly, because At would return the first Grip instead of making a second.
    CreateEmptyChild(tray, "Grip");
    CreateEmptyChild(tray, "Lid");
    CreateEmptyChild(tray, "Grip");
    At("Rack/Shelf/Closure.002");
    At("Rack/Bottle/Cap").AddComponent<Kelvo::BoxCollider>();
    At("Rack/Bottle/Cap/HandPlacement.001");
    At("Bench/Legs/SceneCamera");
    At("Bench/Legs/SceneCamera.001");

    EXPECT_EQ(PathOf(FindChild(&tray, "Grip")), "Tray/Grip");
    EXPECT_EQ(PathOf(FindChild(&At("Rack"), "Closure")), "none") << "a grandchild is out of reach";
    // This search goes below the children and so gives the warning about Closure.002, which the
    // one before could not see.
    EXPECT_FALSE(FindDescendant(At("Rack").GetTransform(), "Closure"));
    // The search does not look below objects with a collider, and neither does the look for a twin.
    const auto isOpen = [](Transform& node) { return !node.GetGameObject().GetComponent<Kelvo::Collider>(); };
    EXPECT_EQ(PathOf(FindDescendantBreadthFirst(At("Rack/Bottle"), "HandPlacement", isOpen)), "none");
    // Three warnings at most could have come; the one about HandPlacement.001 is missing because
    // it lies below Cap, which has a collider.
    EXPECT_THAT(TakeWarnings(),
                ElementsAre("'Tray' has 'Grip' twice, as children 1 and 3 of 'Tray'; the first is used. Give the "
                            "other a name of its own.",
                            "'Rack' has no 'Closure', but has 'Shelf/Closure.002'. An exporter adds such a suffix "
                            "when a name is taken: rename it 'Closure'."));
    // The same search without the condition goes below Cap, and now the twin is reported.
    EXPECT_FALSE(FindDescendant(At("Rack/Bottle").GetTransform(), "HandPlacement"));
    EXPECT_EQ(PathOf(FindDescendantBreadthFirst(At("Bench"), "SceneCamera")), "Bench/Legs/SceneCamera");
    // An object counts among its own siblings, since the search runs over the children of its
    // parent. Bench and Legs each warn of the same two cameras, with paths seen from where the
    // search began.
    EXPECT_EQ(PathOf(FindSibling(&At("Bench/Legs/SceneCamera"), "SceneCamera")), "Bench/Legs/SceneCamera");
    EXPECT_THAT(TakeWarnings(),
                ElementsAre("'Bottle' has no 'HandPlacement', but has 'Cap/HandPlacement.001'. An exporter adds such "
                            "a suffix when a name is taken: rename it 'HandPlacement'.",
                            "'Bench' has both 'Legs/SceneCamera' and 'Legs/SceneCamera.001'; 'Legs/SceneCamera' is "
                            "used. An exporter adds such a suffix when a name is taken: rename one of them.",
                            "'Legs' has both 'SceneCamera' and 'SceneCamera.001'; 'SceneCamera' is used. An exporter "
                            "adds such a suffix when a name is taken: rename one of them."));
}

// A template placed twice gives two objects of one name; each tells of its own clash, once.
TEST_F(SceneExtensionsTest, TwoObjectsOfOneNameAreEachWarnedOfOnce) {
    At("Rack/Bottle/Cap.001");
    // A second Bottle under another parent. Warnings must be remembered by object and not by name,
    // or this one would be silenced by the first.
    GameObject& other = CreateEmptyChild(At("Shelf"), "Bottle");
    CreateEmptyChild(other, "Cap");
    CreateEmptyChild(other, "Cap.001");
    for (int again = 0; again < 2; ++again) {
        EXPECT_FALSE(FindChild(&At("Rack/Bottle"), "Cap"));
        EXPECT_EQ(PathOf(FindChild(&other, "Cap")), "Shelf/Bottle/Cap");
    }
    EXPECT_THAT(TakeWarnings(),
                ElementsAre("'Bottle' has no 'Cap', but has 'Cap.001'. An exporter adds such a suffix when a name is "
                            "taken: rename it 'Cap'.",
                            "'Bottle' has both 'Cap' and 'Cap.001'; 'Cap' is used. An exporter adds such a suffix "
                            "when a name is taken: rename one of them."));
}

TEST_F(SceneExtensionsTest, TheBreadthFirstSearchTakesTheShallowestMatchAndNeverTurnsBack) {
    At("Deep/Down/ItemX1");
    At("Rack/ItemX1");
    At("Rack2/Tube");
    // The dot stands for any character, so "Item.1" matches ItemX1. Rack is made later than Deep,
    // but its item lies one level higher and is reached first.
    EXPECT_EQ(PathOf(FindChildRecursivelyBreadthFirst(*_lab, "Item.1")), "Rack/ItemX1");
    EXPECT_EQ(PathOf(FindChildRecursivelyBreadthFirst(*_lab, "De*/ItemX1")), "Deep/Down/ItemX1");
    // The first match for "Rack*" is Rack, which holds no Tube. The search does not go back to try
    // Rack2, although that has one.
    EXPECT_EQ(PathOf(FindChildRecursivelyBreadthFirst(*_lab, "Rack*/Tube")), "none");
}

TEST_F(SceneExtensionsTest, ARelativePathReachesInactiveObjects) {
    At("Shelf/Jar").SetActive(false);
    // The full name starts at ROOT and ends with a slash.
    EXPECT_EQ(GetFullName(FindRelative("Lab/Shelf/Jar")), "ROOT/Lab/Shelf/Jar/");
    // The message names the first part of the path that is missing, not the last.
    EXPECT_THAT(FailureOf([] { FindRelative("Lab/Sink/Jar"); }),
                EndsWith("Failed to find GameObject: Sink from path: Lab/Sink/Jar"));
    // Shelf is a child of Lab and not a sibling, so nothing is found.
    EXPECT_FALSE(FindSibling(_lab, "Shelf"));
}

TEST_F(SceneExtensionsTest, OnlyANewParentResetsThePose) {
    GameObject& jar = At("Shelf/Jar");
    jar.GetTransform().SetLocalPosition({1, 2, 3});
    // The parent stays the same, so the position is kept.
    SetParentAndResetTransform(jar, At("Shelf"));
    EXPECT_THAT(jar.GetTransform().GetLocalPosition(), IsNear({1, 2, 3}));
    SetParentAndResetTransform(jar, At("Bench"));
    EXPECT_THAT(jar.GetTransform().GetLocalPosition(), IsNear({0, 0, 0}));
    // The jar has moved to Bench, so this is the copy. It bears the plain name of the original.
    EXPECT_EQ(PathOf(InstantiateAsChild(At("Shelf"), jar)), "Shelf/Jar");
}

TEST_F(SceneExtensionsTest, RemovingChildrenSparesInactiveTemplates) {
    At("Row/Cell");
    At("Template").SetActive(false);
    RemoveAllChild(_lab->GetTransform(), At("Header").GetTransform());
    // Counted before any frame has run: Row is gone from the children at once, while the spared
    // Header and the inactive Template remain.
    EXPECT_EQ(_lab->GetTransform().GetChildCount(), 2);
    RemoveAllChild(_lab->GetTransform());
    RunFrames();
    EXPECT_THAT(_lab->GetTransform().GetChildren(), ElementsAre(&At("Template").GetTransform()));
}

TEST_F(SceneExtensionsTest, ColoursAnglesAndRectanglesConvert) {
    // 0.5 * 255 = 127.5 is rounded up to 128, or 80 in hexadecimal. The negative part is raised to
    // 0, and alpha is left out.
    EXPECT_EQ(ToHex({1, 0.5f, -1, 0}), "FF8000");
    // 128 / 255 is 0.5019608, so the way there and back is not exact. Alpha becomes 1.
    EXPECT_EQ(ConvertToString(HexToColor("ff8000")), "1,0.5019608,0,1");
    EXPECT_THROW(HexToColor("#ff8000"), FormatException);
    EXPECT_THROW(HexToColor("ff800"), FormatException);
    // Whole turns of 360 are taken off or added: 190 becomes -170 and -190 becomes 170. Both 180
    // and -180 can come out, with the sign of the input.
    EXPECT_THAT(ConvertAngleTo180(Vector3{540, 190, -190}), IsNear({180, -170, 170}));
    EXPECT_EQ(ConvertAngleTo180(-540), -180);
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(RoundToDecimalPoint(2.5f, 0), 2);
    // The float 1.2f is slightly more than 1.2, so ten times it lies just above 12 and is raised
    // to 13.
    EXPECT_EQ(CeilingToDecimalPoint(1.2f, 1), 1.3f);
    EXPECT_EQ(FromString("(x:1.00, y:-2.00, width:3.50, height:4.00)"), (Rect{1, -2, 3.5f, 4}));
    EXPECT_THROW(FromString("(x:1)"), InvalidOperationException);
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
