#include "platform/render/effects/LiquidRenderer.h"
#include "support/DrawingTest.h"

using namespace Kelvo;

namespace {

/// The vessel is a cylinder 1 wide and 2 high around the origin.
class LiquidTest : public Testing::DrawingTest {
protected:
    LiquidTest() { AddCamera({0, 0, -4}, {}); }

    void Fill(std::vector<LiquidLayer> layers) {
        _liquid.Layers = std::move(layers);
        _liquid.UpdateLayers(true);
    }

    /// "r", "g" or "b" for the channel that clearly leads at a point, "-" where nothing is drawn.
    std::string HueAt(Vector3 point) const {
        const Color color = ColorAt(point);
        const float lead = std::max({color.r, color.g, color.b});
        return lead < 0.1f ? "-" : lead == color.r ? "r" : lead == color.g ? "g" : "b";
    }

    GameObject& _vessel = AddShape(PrimitiveType::Cylinder, {}, Vector3::One, Color::White);
    LiquidRenderer& _liquid = _vessel.AddComponent<LiquidRenderer>();
};

TEST_F(LiquidTest, EachLayerIsABandOfItsColour) {
    Fill({{.Amount = 0.25f, .Tint = Color::Red}, {.Amount = 0.5f, .Murkiness = 1, .MurkColor = Color::Blue}});
    Draw();
    EXPECT_EQ(HueAt({0, -0.6f, -0.5f}), "r");
    EXPECT_EQ(HueAt({0, -0.4f, -0.5f}), "b");
    EXPECT_EQ(HueAt({0, 0.4f, -0.5f}), "b");
    EXPECT_EQ(HueAt({0, 0.6f, -0.5f}), "-");
    EXPECT_NEAR(_liquid.GetSurfaceHeight(), 0.5f, 1e-3f);
}

TEST_F(LiquidTest, TheSurfaceStaysLevelWhenTheVesselTilts) {
    Fill({{.Amount = 0.5f, .Tint = Color::Green}});
    _vessel.GetTransform().SetEulerAngles({0, 0, 60});
    Draw();
    for (const float x : {-0.6f, 0.0f, 0.6f}) {
        EXPECT_EQ(HueAt({x, -0.08f, 0}), "g") << x;
        EXPECT_EQ(HueAt({x, 0.08f, 0}), "-") << x;
    }
    Camera::GetMain()->GetTransform().SetPositionAndRotation({0, 4, 0}, Quaternion::Euler(90, 0, 0));
    Draw();
    EXPECT_EQ(HueAt({-0.6f, 0, 0}), "g") << "the surface is closed from above";
}

TEST_F(LiquidTest, TheSurfaceStandsWhereTheLiquidsShareOfTheVolumeEnds) {
    struct Case {
        float Share;
        float Tilt;
        float Height;
    };
    // Upright the cylinder's volume grows with the height; lying on its side it is symmetric about its axis.
    for (const auto [share, tilt, height] : {Case{0.1f, 0, -0.8f}, Case{0.5f, 0, 0}, Case{0.9f, 0, 0.8f},
                                             Case{0.5f, 90, 0}, Case{0.5f, 45, 0}, Case{0.5f, 180, 0}}) {
        Fill({{.Amount = share}});
        _vessel.GetTransform().SetEulerAngles({0, 0, tilt});
        EXPECT_NEAR(_liquid.GetSurfaceHeight(), height, 0.01f) << share << " at " << tilt << " degrees";
    }
}

TEST_F(LiquidTest, TheSurfaceStandsWhereAFreshVesselWouldPutItAfterEveryMoveAndFill) {
    // A vessel asked again and again, as the smoke that follows a moving liquid asks it, against one that is asked
    // once, in the same pose and with the same fill: every height is the same to the last bit.
    const auto freshHeight = [&](float share) {
        GameObject& twin = AddShape(PrimitiveType::Cylinder, {}, Vector3::One, Color::White);
        twin.GetTransform().SetLocalScale(_vessel.GetTransform().GetLocalScale());
        twin.GetTransform().SetPositionAndRotation(_vessel.GetTransform().GetPosition(),
                                                   _vessel.GetTransform().GetRotation());
        twin.GetComponent<MeshFilter>()->SetSharedMesh(_vessel.GetComponent<MeshFilter>()->GetSharedMesh());
        LiquidRenderer& liquid = twin.AddComponent<LiquidRenderer>();
        liquid.Layers = {{.Amount = share}};
        liquid.UpdateLayers(true);
        const float height = liquid.GetSurfaceHeight();
        twin.DestroyImmediate();
        return height;
    };
    struct Step {
        const char* What;
        std::function<void()> Change;
        float Share;
    };
    std::vector<int> walls = Primitives::GetMesh(PrimitiveType::Cylinder).GetTriangles();
    walls.resize(walls.size() / 3 * 2);
    const std::vector<Step> steps = {
        {"upright", [] {}, 0.6f},
        {"a little more", [] {}, 0.61f},
        {"back again", [] {}, 0.6f},
        {"raised by a quarter", [&] { _vessel.GetTransform().SetPosition({0, 0.25f, 0}); }, 0.6f},
        {"lowered again", [&] { _vessel.GetTransform().SetPosition({}); }, 0.6f},
        {"tilted", [&] { _vessel.GetTransform().SetEulerAngles({0, 0, 30}); }, 0.35f},
        {"grown", [&] { _vessel.GetTransform().SetLocalScale({1, 1.5f, 1}); }, 0.35f},
        {"its top cut away", [&] { _vessel.GetComponent<MeshFilter>()->GetMesh().SetTriangles(walls); }, 0.35f},
        {"its mesh edited in place",
         [&] {
             walls.resize(walls.size() / 6 * 3);
             _vessel.GetComponent<MeshFilter>()->GetMesh().SetTriangles(walls);
         },
         0.35f},
    };
    for (const auto& [what, change, share] : steps) {
        change();
        Fill({{.Amount = share}});
        EXPECT_EQ(_liquid.GetSurfaceHeight(), freshHeight(share)) << what;
        EXPECT_EQ(_liquid.GetSurfaceHeight(), freshHeight(share)) << what << ", asked twice";
    }
}

TEST_F(LiquidTest, BubblesRiseOnlyInLayersThatShowThem) {
    Fill({{.Amount = 0.9f, .Tint = Color::Blue, .BubblesOpacity = 0}});
    _liquid.Bubbles.Amount = 25;
    const Image still = Draw();
    EXPECT_TRUE(Draw().Pixels == still.Pixels);
    _liquid.Layers[0].BubblesOpacity = 1;
    const Image bubbling = Draw();
    EXPECT_FALSE(bubbling.Pixels == still.Pixels);
    EXPECT_FALSE(Draw().Pixels == bubbling.Pixels);
}

TEST_F(LiquidTest, ItSpillsWhatStandsAboveTheLip) {
    Fill({{.Amount = 0.8f}});
    EXPECT_FALSE(_liquid.GetSpill());
    // At 45 degrees a wedge of a quarter of this cylinder lies above the lip.
    _vessel.GetTransform().SetEulerAngles({0, 0, 45});
    EXPECT_NEAR(_liquid.GetSpill().value().Amount, 0.05f, 0.005f);

    std::vector<int> walls = Primitives::GetMesh(PrimitiveType::Cylinder).GetTriangles();
    walls.resize(walls.size() / 3 * 2);
    _vessel.GetComponent<MeshFilter>()->GetMesh().SetTriangles(walls);
    EXPECT_NEAR(_liquid.GetSpill().value().Amount, 0.05f, 0.005f) << "an open top holds the same";

    _vessel.GetTransform().SetEulerAngles({0, 0, 180});
    EXPECT_NEAR(_liquid.GetSpill().value().Amount, 0.8f, 0.005f);
}

TEST_F(LiquidTest, ALayerApproachesItsAmountAndComesToRest) {
    Camera::GetMain()->SetEnabled(false);
    _liquid.LayersAdjustmentSpeed = 7;
    _liquid.Layers = {{.Amount = 0.6f, .AdjustmentSpeed = 10}};
    EXPECT_TRUE(_liquid.IsMoving());
    RunSeconds(0.1);
    EXPECT_THAT(_liquid.GetLevel(), testing::AllOf(testing::Gt(0.1f), testing::Lt(0.5f)));
    EXPECT_TRUE(RunUntil([&] { return !_liquid.IsMoving(); }, 2));
    EXPECT_EQ(_liquid.GetLevel(), 0.6f);
}

/// A glass lit as the pointer or the keys light it, or flashing at any moment of its pulse, leaves what it holds in
/// sight: the liquid seen through its face differs from the empty glass as much as it does while the glass is unlit.
TEST_F(LiquidTest, ALitGlassLeavesItsLiquidInSight) {
    AddSun({0.3f, -1, 0.5f});
    AddShape(PrimitiveType::Cube, {0, 0, 2}, {6, 6, 0.1f}, {0.43f, 0.63f, 0.67f, 1});
    GameObject& glass = AddShape(PrimitiveType::Cylinder, {}, {1.06f, 1.02f, 1.06f}, {0.85f, 0.9f, 0.95f, 0.25f});
    MaterialPropertyBlock& lighting = glass.GetComponent<Renderer>()->GetPropertyBlock();
    lighting.SetColor("_HiColor", Color::White);
    // The middle of the glass's face, away from its outline.
    std::vector<Vector3> face;
    for (float x = -0.25f; x <= 0.251f; x += 0.05f) {
        for (float y = -0.8f; y <= 0.41f; y += 0.1f) {
            face.push_back({x, y, -0.6f});
        }
    }
    const auto seen = [&](float highlight, std::optional<LiquidLayer> layer) {
        lighting.SetFloat("_Highlight", highlight);
        Fill(layer ? std::vector{*layer} : std::vector<LiquidLayer>{});
        Draw();
        std::vector<Color> colors;
        for (const Vector3 point : face) {
            colors.push_back(ColorAt(point));
        }
        return colors;
    };
    const auto difference = [](const std::vector<Color>& first, const std::vector<Color>& second) {
        float sum = 0;
        for (size_t point = 0; point < first.size(); ++point) {
            sum += Testing::ColorDifference(first[point], second[point]);
        }
        return sum / static_cast<float>(first.size());
    };
    const std::vector<std::pair<std::string, LiquidLayer>> liquids = {
        {"water", {.Amount = 0.7f, .Tint = {0.47f, 0.71f, 0.94f, 0.59f}}},
        {"a faint pink", {.Amount = 0.7f, .Tint = {1, 0.6f, 0.8f, 0.3f}}},
        {"a white powder", {.Amount = 0.7f, .Murkiness = 1, .MurkColor = Color::White, .MurkScale = 0.5f}},
    };
    // From the least of a pulse to the most that a flash or a choice gives.
    for (const float highlight : {0.05f, 0.125f, 0.2f, 0.25f}) {
        for (const auto& [name, layer] : liquids) {
            const float unlit = difference(seen(0, std::nullopt), seen(0, layer));
            const float lit = difference(seen(highlight, std::nullopt), seen(highlight, layer));
            EXPECT_GT(unlit, 5) << name;
            EXPECT_GE(lit, 0.85f * unlit) << name << " in a glass lit by " << highlight;
        }
    }
}

} // namespace
