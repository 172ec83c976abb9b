/*
 * Checks how a container's content mesh is cut at the height that matches its fill. The first
 * tests call the static steps on generated meshes: volumes of the cross sections, cut height from
 * a fraction, removal of what lies above, moving the border and closing the top. A plain version
 * of the same cut then serves as a reference for the quicker one. The last group attaches the
 * binding to a cup in a scene and steps frames, because there a cut takes several frames and can
 * be overtaken by new amounts, turns or deactivation.
 */
#include "views/player/effects/ContentBinding.h"

#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/containers/BenchTest.h"
#include "viewmodels/scene/containers/Container.h"
#include "views/gui/bindings/WexaDataContext.h"

namespace {

using namespace Zemra::Zarar;
using Helpers::Ploma::ContentBinding;
using Helpers::Ploma::CrossSections;
using Kelvo::Vector3;
using testing::AllOf;
using testing::HasSubstr;

constexpr float Pi = 3.1415927f;

/// An open cylinder of radius 0.5 standing on its bottom, `rings` rings of `segments` points from 0 to `height`,
/// with a seam: the first point of each ring is there twice, as texture seams make it.
Ref<Kelvo::Mesh> MakeCylinder(int rings, int segments, float height = 1, float bottom = 0) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const int perRing = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        const float y = bottom + height * static_cast<float>(ring) / static_cast<float>(rings - 1);
        for (int segment = 0; segment <= segments; ++segment) {
            // The remainder sends the last point back to angle 0, so it equals the first exactly;
            // the cosine and sine of a rounded full turn might differ slightly.
            const float angle = 2 * Pi * static_cast<float>(segment % segments) / static_cast<float>(segments);
            vertices.push_back({0.5f * std::cos(angle), y, 0.5f * std::sin(angle)});
        }
    }
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            // Point a and its right neighbour lie on this ring, b and its neighbour on the ring
            // above. The extra seam point means that a + 1 never needs to wrap round.
            const int a = ring * perRing + segment;
            const int b = a + perRing;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    // The bottom's centre comes after all rings, so its index is rings * perRing, for example 3 *
    // 5 = 15 for 3 rings of 4 segments.
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({0, bottom, 0});
    for (int segment = 0; segment < segments; ++segment) {
        // The lowest ring starts at index 0, so the segment numbers serve directly as vertex
        // indices.
        triangles.insert(triangles.end(), {centre, segment + 1, segment});
    }
    Ref<Kelvo::Mesh> mesh = Make<Kelvo::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// Gives minus infinity for an empty list.
float TopOf(const std::vector<Vector3>& vertices) {
    float top = -Kelvo::Mathf::Infinity;
    for (const Vector3 vertex : vertices) {
        top = std::max(top, vertex.y);
    }
    return top;
}

TEST(ContentBindingVolumes, GiveCutHeightsFromTheFillFraction) {
    const Ref<Kelvo::Mesh> mesh = MakeCylinder(11, 16);
    Kelvo::GameObject& container = Kelvo::GameObject::Create("Beaker");
    CrossSections sections{6};
    const auto volumes = ContentBinding::GetSectionVolumes(*mesh, container, sections);
    // Removed before the checks, so that a failing one does not leave the object in the scene.
    container.DestroyImmediate();

    // The sections are filled in by the call above, one for each of the 11 rings of the cylinder.
    EXPECT_EQ(sections.GetCount(), 11);
    float sumOfSteps = 0;
    for (const auto& volume : volumes) {
        sumOfSteps += volume.HeightStep;
    }
    const Kelvo::Quaternion upright = Kelvo::Quaternion::Identity;
    // An empty container gives exactly 0, a full one the sum of all height steps, and the smallest
    // amount is lifted to at least 0.000001 so that it does not count as empty.
    EXPECT_EQ(ContentBinding::GetCutHeight(0, upright, volumes), 0);
    EXPECT_FLOAT_EQ(ContentBinding::GetCutHeight(1, upright, volumes), sumOfSteps);
    EXPECT_GE(ContentBinding::GetCutHeight(1e-7f, upright, volumes), 0.000001f);
    float previous = 0;
    for (const float fraction : {0.25f, 0.5f, 0.75f}) {
        const float height = ContentBinding::GetCutHeight(fraction, upright, volumes);
        EXPECT_GT(height, previous) << fraction;
        previous = height;
    }
}

TEST(ContentBindingVolumes, ShiftAMeshWhosePivotIsNotAtTheBottom) {
    // The mesh reaches from -0.5 to 0.5, so its origin lies in the middle of its height.
    const Ref<Kelvo::Mesh> mesh = MakeCylinder(11, 16, 1, -0.5f);
    Kelvo::GameObject& container = Kelvo::GameObject::Create("Flask");
    CrossSections sections{6};
    Testing::LogCapture log;
    Testing::ExpectLogged("Pivot of content mesh of Container: ROOT/Flask/ is not at the bottom of the mesh.");
    const auto volumes = ContentBinding::GetSectionVolumes(*mesh, container, sections);
    container.DestroyImmediate();

    ASSERT_FALSE(volumes.empty());
    // The offset is carried by an extra first entry with a step of -0.5 and no volume, which
    // lowers the heights without changing the fill.
    EXPECT_FLOAT_EQ(volumes.front().HeightStep, -0.5f);
    EXPECT_EQ(volumes.front().Volume, 0);
    EXPECT_THAT(log.Warnings(),
                testing::ElementsAre(AllOf(HasSubstr("Pivot of content mesh of Container: "), HasSubstr("Flask"))));
    // A sliver of contents still cuts above the lowest allowed height, however far the offset goes down.
    EXPECT_GE(ContentBinding::GetCutHeight(1e-7f, Kelvo::Quaternion::Identity, volumes), 0.000001f);
}

TEST(ContentBindingCut, KeepsOnlyTrianglesThatReachBelowTheCutAndMergesSeams) {
    // The rings lie at 0, 0.5 and 1. A cut at 0.25 passes through the lower band, whose triangles
    // stay whole although their upper points are above the cut; the band from 0.5 to 1 goes.
    const Ref<Kelvo::Mesh> mesh = MakeCylinder(3, 4);
    const ContentBinding::KeptMesh kept =
        ContentBinding::RemoveVerticesAboveCutLine(0.25f, mesh->GetVertices(), mesh->GetTriangles());
    // The lowest band and the bottom: two rings of four distinct points, and the bottom's centre.
    EXPECT_EQ(kept.Vertices.size(), 9u);
    // The kept band has two triangles for each of its 4 segments and the bottom has one, so 12
    // triangles with three indices each.
    EXPECT_EQ(kept.Triangles.size(), (4 * 2 + 4) * 3u);
    // The seam's second point at each ring is merged into its first, which alone is mapped.
    EXPECT_TRUE(kept.VertexMapping.Find(0));
    // Each ring takes five indices, so index 4 is the seam's copy of index 0.
    EXPECT_FALSE(kept.VertexMapping.Find(4));
}

TEST(ContentBindingCut, MovesVerticesAlongTheirWallAndCapsTheTop) {
    struct Case {
        Vector3 Vertex;
        Vector3 Pivot;
        Vector3 Expected;
    };
    const std::vector<Case> cases{
        {{0.5f, 1, 0}, {0.5f, 0, 0}, {0.5f, 0.4f, 0}},       // a vertical wall ends on the cut plane
        {{0.5f, 1, 0}, {0.5f, 0.6f, 0}, {0.5f, 0.6f, 0}},    // a pivot above the cut is where it ends
        {{0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}}, // a vertex at its pivot stays
    };
    for (const Case& test : cases) {
        EXPECT_THAT(ContentBinding::MoveVertexToCutLine(0.4f, test.Vertex, test.Pivot), Testing::IsNear(test.Expected));
    }

    // The fifth point is the centre, and the border indices passed to CreateCap leave it out. From
    // each border vertex a triangle goes through the centre to the nearest one not yet used, and
    // the last closes on the first. Vertices 1 and 3 are equally near to 0, and 1 is taken.
    const std::vector<Vector3> square{{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 0}};
    EXPECT_EQ(ContentBinding::CreateCap({0, 0, 0}, {0, 1, 2, 3}, square),
              (std::vector<int>{0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0}));
    // A single border vertex finds no other, and closes on the first vertex of the mesh.
    EXPECT_EQ(ContentBinding::CreateCap({0, 0, 0}, {2}, square), (std::vector<int>{2, 4, 0}));
}

/// The cut as its steps read one by one, with plain searches, to check the quicker searches of the component against.
std::vector<Vector3> CutPlainly(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle,
                                const CrossSections& crossSections) {
    // Works on a copy, which the next line turns in place, so the mesh passed in is not changed.
    std::vector<Vector3> rotated = mesh.GetVertices();
    Helpers::Ploma::MeshCutExtensions::RotateVertices(rotated, angle);
    ContentBinding::KeptMesh kept = ContentBinding::RemoveVerticesAboveCutLine(cutHeight, rotated, mesh.GetTriangles());
    // Removing vertices gives the rest new indices, so the cross sections have to be translated
    // before they can be searched with them.
    const CrossSections sections = ContentBinding::ConstructNewCrossSections(kept.VertexMapping, crossSections);
    // New positions are collected first and applied after the loop. The search for a pivot
    // compares distances between kept vertices, and moving some of them early would change the
    // answers for later ones.
    std::vector<std::pair<int, Vector3>> moved;
    std::vector<int> border;
    for (int i = 0; i < static_cast<int>(kept.Vertices.size()); ++i) {
        // A vertex exactly on the cut counts as below it and is left out of the border.
        if (!(kept.Vertices[i].y > cutHeight)) {
            continue;
        }
        // While the sections are walked in order, this holds the one before the current section.
        // When i is found, that is the section just below it; in the first section there is none.
        const std::vector<int>* previous = nullptr;
        const std::vector<int>* lower = nullptr;
        bool isFound = false;
        for (const auto& [key, entry] : sections) {
            if (std::ranges::find(entry.second, i) != entry.second.end()) {
                lower = previous;
                isFound = true;
                break;
            }
            previous = &entry.second;
        }
        if (!isFound) {
            // A vertex in no section searches the last one that was walked.
            lower = previous;
        }
        // With no lower section to search, the vertex is its own pivot and therefore stays where
        // it is.
        Vector3 pivot = kept.Vertices[i];
        if (lower && !lower->empty()) {
            pivot = kept.Vertices[ContentBinding::FindClosestVertexInLowerCrossSection(i, *lower, kept.Vertices)];
        }
        moved.emplace_back(i, ContentBinding::MoveVertexToCutLine(cutHeight, kept.Vertices[i], pivot));
        border.push_back(i);
    }
    for (const auto& [index, position] : moved) {
        kept.Vertices[index] = position;
    }
    Vector3 sum;
    for (const int index : border) {
        sum = sum + kept.Vertices[index];
    }
    // The cap's centre is the mean of the border after it has moved, and it must come last, where
    // other checks expect it. The cut therefore has to leave at least one kept vertex above it, or
    // the mean would divide by zero.
    kept.Vertices.push_back(sum / static_cast<float>(border.size()));
    // The cut was made in the turned frame, so the points are turned back into the mesh's own.
    return Helpers::Ploma::MeshCutExtensions::RotateVertices(kept.Vertices, angle.Inverse());
}

TEST(ContentBindingCut, FindsWhatThePlainSearchesFindOnAnUnevenMesh) {
    const Ref<Kelvo::Mesh> mesh = MakeCylinder(17, 40);
    std::vector<Vector3> vertices = mesh->GetVertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        // A dent here and there, the same every run.
        const float dent = 0.04f * static_cast<float>((i * 7919) % 11) / 11;
        vertices[i].x *= 1 - dent;
        vertices[i].z *= 1 + dent / 2;
    }
    mesh->SetVertices(vertices);
    const Ref<Kelvo::GameObject> container = Kelvo::GameObject::CreateTemplate("Uneven");
    CrossSections sections{6};
    const auto volumes = ContentBinding::GetSectionVolumes(*mesh, *container, sections);
    // Level, tilted about one axis and turned about two, since the cut works on rotated points and
    // each tilt sends other vertices above it.
    for (const Vector3 tilt : {Vector3{0, 0, 0}, Vector3{0, 0, 25}, Vector3{35, 60, 0}}) {
        const Kelvo::Quaternion angle = Kelvo::Quaternion::Euler(tilt);
        const float height = ContentBinding::GetCutHeight(0.6f, angle, volumes);
        const Ref<Kelvo::Mesh> cut = ContentBinding::CutAtOnce(*mesh, height, angle, sections);
        const std::vector<Vector3> plain = CutPlainly(*mesh, height, angle, sections);
        // The sizes must agree before the loop, which reads both lists by the same index.
        ASSERT_EQ(cut->GetVertices().size(), plain.size()) << tilt.ToString();
        for (size_t i = 0; i < plain.size(); ++i) {
            ASSERT_TRUE(cut->GetVertices()[i].Equals(plain[i])) << tilt.ToString() << " vertex " << i;
        }
    }
}

TEST(ContentBindingCut, PivotsOnTheEarliestOfEquallyNearVerticesAsThePlainSearchDoes) {
    // A wall of two rows: each upper vertex stands exactly between two lower ones, at distances that compare equal,
    // and the lower row is listed out of order, so that the earliest of the two is now the left and now the right.
    constexpr int Count = 40;
    std::vector<Vector3> vertices;
    for (int i = 0; i < Count; ++i) {
        // 17 and 40 have no common factor, so each of the 40 places is taken once, in a scattered
        // order: vertex 1 lands on place 17 and vertex 3 on place 11.
        vertices.push_back({0.25f * static_cast<float>((i * 17) % Count), 0, 0});
    }
    std::vector<int> rowOf(Count);
    for (int i = 0; i < Count; ++i) {
        // The reverse lookup from place to vertex index, so rowOf[17] is 1 and rowOf[11] is 3. It
        // lets the triangles join true neighbours.
        rowOf[(i * 17) % Count] = i;
    }
    std::vector<int> triangles;
    for (int k = 0; k + 1 < Count; ++k) {
        // These coordinates are multiples of 0.125 and small enough to be exact as floats, so
        // rounding cannot favour one neighbour.
        vertices.push_back({0.25f * (static_cast<float>(k) + 0.5f), 0.5f, 0});
        triangles.insert(triangles.end(), {rowOf[k], rowOf[k + 1], static_cast<int>(vertices.size()) - 1});
    }
    const Ref<Kelvo::Mesh> mesh = Make<Kelvo::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    const Ref<Kelvo::GameObject> container = Kelvo::GameObject::CreateTemplate("Wall");
    CrossSections sections{6};
    // Called to fill the sections, which the cut needs; the volumes are not used here.
    ContentBinding::GetSectionVolumes(*mesh, *container, sections);
    const Kelvo::Quaternion level = Kelvo::Quaternion::Euler(0, 0, 0);
    // The cut lies halfway between the rows at 0 and 0.5. An upper vertex moves towards its pivot,
    // so a different choice between left and right shows in its position.
    const Ref<Kelvo::Mesh> cut = ContentBinding::CutAtOnce(*mesh, 0.25f, level, sections);
    const std::vector<Vector3> plain = CutPlainly(*mesh, 0.25f, level, sections);
    ASSERT_EQ(cut->GetVertices().size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(cut->GetVertices()[i].Equals(plain[i])) << "vertex " << i;
    }
}

TEST(ContentBindingCut, LogsAnEligibleVertexOutsideTheMesh) {
    Testing::LogCapture log;
    // Index 7 is beyond the three points and must be reported and passed over. Of the others,
    // vertex 1 is at distance 1 from vertex 0 and vertex 2 at about 5.1, so 1 is returned although
    // it is listed last.
    const std::vector<Vector3> points{{0, 1, 0}, {0, 0, 0}, {5, 0, 0}};
    Testing::ExpectLogged("Vertex index 7 is not included in mesh's vertices");
    EXPECT_EQ(ContentBinding::FindClosestVertexInLowerCrossSection(0, {7, 2, 1}, points), 1);
    EXPECT_THAT(log.Errors(), testing::ElementsAre(HasSubstr("Vertex index 7 is not included in mesh's vertices")));
}

/// A cup of plain contents on the bench, whose scene object carries a cylinder as its "Content".
class ContentBindingTest : public Testing::BenchTest {
protected:
    void SetUp() override {
        // 50 of a possible 100 makes a fill fraction of 0.5, the value that the tests below use
        // until they change the amount.
        StartBench(Cup(Holding({{"A", 50}}), R"(MaxAmount="100")"));
        Kelvo::GameObject& cup = Kelvo::GameObject::Create("Cup");
        Kelvo::GameObject& content = Kelvo::GameObject::Create("Content", cup.GetTransform());
        content.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(MakeCylinder(21, 24));
        content.AddComponent<Kelvo::MeshRenderer>();
        // The context is in place before the binding is added, as the binding's paths are read
        // from this container.
        cup.AddComponent<Helpers::Ploma::WexaRootContext>().SetContext(&Find<ViewModels::Container>("Cup"));
        _cup = &cup;
        auto& binding = cup.AddComponent<ContentBinding>();
        binding.Path = "ContentHeight";
        binding.ColorBindingPath = "Contents.ContentColor";
        binding.OverflowBindingPath = "OverflowAmount";
        binding.SetEngineRoot(&GetEngine());
        _binding = &binding;
    }

    // Null when the cup shows no contents, so tests check it before reading vertices.
    Ptr<Kelvo::Mesh> ShownMesh() const { return _binding->GetMeshFilter()->GetSharedMesh(); }

    /// The shown mesh's points as the world's up sees them, from the cup's origin.
    std::vector<Vector3> ShownPointsLevelled() const {
        std::vector<Vector3> points = ShownMesh()->GetVertices();
        const Kelvo::Quaternion rotation = _cup->GetTransform().GetRotation();
        for (Vector3& point : points) {
            point = rotation * point;
        }
        return points;
    }

    // Uses the upright angle even when the cup is tilted, which makes it the level of a standing
    // cup, with tolerances to suit.
    float ExpectedHeight(float fraction) const {
        return ContentBinding::GetCutHeight(fraction, Kelvo::Quaternion::Identity, _binding->GetVolumes());
    }

    Weak<Kelvo::GameObject> _cup;
    Weak<ContentBinding> _binding;
};

TEST_F(ContentBindingTest, CutsTheContentAtTheHeightOfItsFillWithinFourFrames) {
    Step(4);
    ASSERT_TRUE(ShownMesh());
    EXPECT_EQ(ShownMesh()->GetName(), "CutMesh");
    EXPECT_FALSE(_binding->IsCutting());
    EXPECT_NEAR(TopOf(ShownMesh()->GetVertices()), ExpectedHeight(0.5f), 1e-4f);
    EXPECT_LT(ExpectedHeight(0.5f), 1);
    // The top is closed: the centre of the cap lies on the surface.
    EXPECT_NEAR(ShownMesh()->GetVertices().back().y, ExpectedHeight(0.5f), 1e-4f);
    // The colour of the contents tints the mesh.
    EXPECT_TRUE(_binding->GetCurrentContentColor() ==
                Find<ViewModels::Container>("Cup").GetContents()->GetContentColor());
}

TEST_F(ContentBindingTest, CutsATiltedCupLevelWithTheWorld) {
    Step(4);
    _cup->GetTransform().SetEulerAngles({0, 0, 30});
    // Merely turned with the cup, the upright surface would rise on one side.
    const float unlevelledTop = TopOf(ShownPointsLevelled());
    EXPECT_GT(unlevelledTop, ExpectedHeight(0.5f) + 0.1f);
    Step(5);
    EXPECT_FALSE(_binding->IsCutting());
    EXPECT_LT(TopOf(ShownPointsLevelled()), unlevelledTop - 0.05f);
    // The cap's centre lies on the level.
    EXPECT_NEAR(ShownPointsLevelled().back().y, ExpectedHeight(0.5f), 0.03f);
    // Turning about the vertical gives the same level.
    _cup->GetTransform().SetEulerAngles({0, 90, 0});
    Step(5);
    EXPECT_NEAR(TopOf(ShownPointsLevelled()), ExpectedHeight(0.5f), 1e-4f);
}

TEST_F(ContentBindingTest, ShowsNoMeshWhenEmptyAndMergesChangesDuringACut) {
    Step(4);
    std::vector<Ptr<Kelvo::Mesh>> shown;
    Find<ViewModels::Container>("Cup").GetContents()->SetContent("A", 0);
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        if (ShownMesh() != (shown.empty() ? nullptr : shown.back())) {
            shown.push_back(ShownMesh());
        }
    }
    EXPECT_FALSE(ShownMesh());

    // Two changes while a cut runs: one more cut follows, at the last height.
    ContentsOf("Cup").SetContent("A", 20);
    Step();
    // The cut for 20 must still be running, or the two changes below would not fall into it.
    ASSERT_TRUE(_binding->IsCutting());
    ContentsOf("Cup").SetContent("A", 30);
    ContentsOf("Cup").SetContent("A", 80);
    shown.clear();
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        // Notes a mesh when it differs from the last one noted, so a mesh that stays for several
        // frames counts once. Two in the end means one for 20 and one for 80, and none for 30 in
        // between.
        if (ShownMesh() && (shown.empty() || ShownMesh() != shown.back())) {
            shown.push_back(ShownMesh());
        }
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_NEAR(TopOf(ShownMesh()->GetVertices()), ExpectedHeight(0.8f), 1e-4f);
}

TEST_F(ContentBindingTest, ShowsATurnMadeWhileACutRuns) {
    // One step starts the first cut while the cup is still upright, so the turn comes after the
    // cut has begun.
    Step();
    ASSERT_TRUE(_binding->IsCutting());
    _cup->GetTransform().SetEulerAngles({0, 0, 40});
    Step(12);
    EXPECT_FALSE(_binding->IsCutting());
    // Cut in the cup's own frame, the surface would stand higher on one side than the level of its centre.
    EXPECT_NEAR(ShownPointsLevelled().back().y, ExpectedHeight(0.5f), 0.03f);
    // Separates the two outcomes: at a level of 0.5, a surface cut for the upright cup would reach
    // 0.5 * 0.766 + 0.5 * 0.643 = 0.70, above the limit of 0.65.
    EXPECT_LT(TopOf(ShownPointsLevelled()), ExpectedHeight(0.5f) + 0.15f);
}

TEST_F(ContentBindingTest, CutsAgainAfterBeingPutAwayInTheMiddleOfACut) {
    Step();
    ASSERT_TRUE(_binding->IsCutting());
    _cup->SetActive(false);
    Step();
    // Putting the cup away must drop the unfinished cut. A binding that still believed itself to
    // be cutting would hold back the cut for the new amount of 30.
    EXPECT_FALSE(_binding->IsCutting());
    _cup->SetActive(true);
    ContentsOf("Cup").SetContent("A", 30);
    Step(6);
    EXPECT_FALSE(_binding->IsCutting());
    ASSERT_TRUE(ShownMesh());
    EXPECT_NEAR(TopOf(ShownMesh()->GetVertices()), ExpectedHeight(0.3f), 1e-4f);
}

TEST_F(ContentBindingTest, UncutContentIsShownWholeOrNotAtAllAndATurnCostsNothing) {
    _binding->DoNotCutContentMesh = true;
    // Taken before the first step, so this is the mesh from the set-up. Later comparisons are by
    // pointer, which shows that the very same mesh comes back after the contents were gone.
    const Ptr<Kelvo::Mesh> whole = ShownMesh();
    ASSERT_TRUE(whole);
    Step(4);
    EXPECT_EQ(ShownMesh(), whole);
    ContentsOf("Cup").SetContent("A", 0);
    Step();
    EXPECT_FALSE(ShownMesh());
    ContentsOf("Cup").SetContent("A", 30);
    Step();
    EXPECT_EQ(ShownMesh(), whole);
    _cup->GetTransform().SetEulerAngles({0, 0, 40});
    Step();
    // A level surface needs a new cut after a turn, but an uncut mesh has no surface to level, so
    // no work may start.
    EXPECT_FALSE(_binding->IsCutting());
    EXPECT_EQ(ShownMesh(), whole);
}

TEST_F(ContentBindingTest, ReportsAnOverflowWithoutAClosure) {
    // Lets the binding start before the overflow changes. The cup from the set-up has just a
    // "Content" child, so there is no closure to be found.
    Step();
    Testing::ExpectLogged("Cannot create overflow, as no Closure GameObject was present at the 3D model for "
                          "GameObject 'ROOT/Cup/'");
    Find<ViewModels::Container>("Cup").SetOverflowAmount(5);
    EXPECT_THAT(Log.Errors(), testing::Contains(HasSubstr("Cannot create overflow, as no Closure GameObject")));
    Log.Clear();
}

} // namespace
