#include "views/gui/panels/GUITooltip3DView.h"

#include <array>
#include <functional>
#include <optional>

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "support/LabelReading.h"
#include "support/PlayerCamera.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/panels/LabelMeasureCache.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {

namespace {

using Kelvo::GameObject;
using Testing::IsNear;

/// A flask whose body is a box 0.2 wide and 0.4 high about (1, 2, 3), and the tooltip it lends when hovered, seen
/// by a player 1.6 m above the origin who looks along z.
class GUITooltip3DViewTest : public GUI::GUIViewFixture {
protected:
    GUITooltip3DViewTest() {
        RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Screen>().TypeOf<IView>().To<ScreenView>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
        Testing::UseCameraOnlyPlayerView(GetRegistry());
    }

    GUITooltip3DView& HoverFlask(Kelvo::Vector3 position = {1, 2, 3}, int labelWidth = 300,
                                 const std::string& tooltip = "Conical flask",
                                 const std::string& labelAttributes = "") {
        GameObject& flask = GameObject::Create("Flask");
        flask.GetTransform().SetPosition(position);
        flask.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.4f, 0.2f});
        GameObject& ignored = GameObject::Create("Shadow", flask.GetTransform());
        ignored.SetLayer(31);
        ignored.AddComponent<Kelvo::BoxCollider>().SetSize({5, 5, 5});
        StartScene(Format(R"(<Element Id="Flask" GameObjectId="Flask" Tooltip="{0}"/>)", tooltip),
                   Format(R"(<GUI><GUITooltip3D Id="HoverTooltip" Align="BottomRight" Offset="0.1,0">)"
                          R"(<GUILabel Id="Text" Text="{{Binding Tooltip}}" Size="{0},40" {1}/></GUITooltip3D></GUI>)",
                          labelWidth, labelAttributes));
        Find<ViewModels::Element>("Flask").OnGameObjectTooltip(true);
        Testing::SceneTest::RunFrames(2);
        const Ptr<Components::TooltipVisibilityBinding> binding =
            flask.GetComponent<Components::TooltipVisibilityBinding>();
        if (!binding || !binding->TooltipScreen || !binding->TooltipScreen->GetGUIScreen()) {
            throw InvalidOperationException("The flask lent no tooltip.");
        }
        return CastOrThrow<GUITooltip3DView>(binding->TooltipScreen->GetGUIScreen()->GetView());
    }

    /// The pointer leaves the flask, the flask is put elsewhere, and the pointer rests on it again until its label has
    /// come up there.
    void HoverTheFlaskAgainAt(Kelvo::Vector3 position) {
        auto& flask = Find<ViewModels::Element>("Flask");
        flask.OnGameObjectTooltip(false);
        Testing::SceneTest::RunSeconds(0.4);
        GameObject::Find("Flask")->GetTransform().SetPosition(position);
        flask.OnGameObjectTooltip(true);
        Testing::SceneTest::RunSeconds(0.4);
    }

    /// The label of a flask, 40 pixels high, hovered at each place in the picture as the eye looks each way: it faces
    /// the eye, level and from its front, and is as high as a card of 0.002 units to the pixel at the distance from the
    /// eye times the field of view over 65, times `share`. The flask stands at the middle, the edges and the corners of
    /// the picture, near and far; the eye looks level, down at a bench, up and aside, and with wide and narrow views.
    /// With the widest view a label off the middle is drawn smaller where it would not lie whole in the picture, never
    /// larger.
    void ExpectFacingTheEyeAtItsSize(float share) {
        struct Look {
            const char* Name;
            Kelvo::Vector3 Angles;
            float FieldOfView;
            bool IsWholeEverywhere = true;
        };
        const std::vector<Look> looks{{"level", {0, 0, 0}, 65},
                                      {"down at a bench", {35, 0, 0}, 60},
                                      {"up and aside", {-20, 40, 0}, 60},
                                      {"down, wide", {30, -15, 0}, 130, false},
                                      {"down, narrow", {20, 10, 0}, 32.5f}};
        const std::vector<Kelvo::Vector2> places{{0.5f, 0.5f},  {0.12f, 0.5f}, {0.88f, 0.5f}, {0.5f, 0.18f},
                                                 {0.5f, 0.82f}, {0.1f, 0.15f}, {0.9f, 0.15f}, {0.1f, 0.85f},
                                                 {0.9f, 0.85f}, {0.3f, 0.7f},  {0.75f, 0.25f}};
        GUITooltip3DView& tooltip = HoverFlask({0, 1.6f, 3}, 200);
        Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
        for (const Look& look : looks) {
            camera.GetTransform().SetEulerAngles(look.Angles);
            camera.FieldOfView = look.FieldOfView;
            for (const Kelvo::Vector2 place : places) {
                for (const float depth : {3.0f, 1.5f}) {
                    HoverTheFlaskAgainAt(
                        camera.ScreenToWorldPoint({place.x * static_cast<float>(Kelvo::Screen::GetWidth()),
                                                   place.y * static_cast<float>(Kelvo::Screen::GetHeight()), depth}));
                    const Kelvo::Vector3 eye = GetEngine().GetPlayerEyeWorldPosition();
                    const Kelvo::Vector3 about = tooltip.GetScreenScaler()->GetTransform().GetPosition();
                    const Ptr<Kelvo::UILabel> text =
                        tooltip.GetUIPanel()->GetGameObject().GetComponentInChildren<Kelvo::UILabel>();
                    ASSERT_TRUE(text);
                    const std::string where =
                        Format("looking {0}, the flask at {1}, {2} units ahead", look.Name, place.ToString(), depth);
                    const Testing::LabelTurn turn = Testing::TurnOf({text.Get()}, about, eye);
                    EXPECT_LT(turn.FromTheEye, 0.1f) << where;
                    EXPECT_LT(turn.OffLevel, 0.1f) << where;
                    const std::array<Kelvo::Vector3, 4> corners = text->GetWorldCorners();
                    const float height = Kelvo::Vector3::Distance(corners[0], corners[1]);
                    const float expected =
                        40 * 0.002f * Kelvo::Vector3::Distance(about, eye) * look.FieldOfView / 65 * share;
                    if (look.IsWholeEverywhere || place == Kelvo::Vector2{0.5f, 0.5f}) {
                        EXPECT_NEAR(height, expected, 0.005f * expected) << where;
                    } else {
                        EXPECT_LE(height, 1.005f * expected) << where;
                    }
                }
            }
        }
    }
};

TEST_F(GUITooltip3DViewTest, TheTooltipStandsAtThePivotsCornerOfTheElementAndFadesIn) {
    GUITooltip3DView& tooltip = HoverFlask();
    EXPECT_THAT(tooltip.GetDefaultTooltipPosition(), IsNear({1.2f, 1.8f, 3}));
    const Kelvo::UIPanel& panel = *tooltip.GetUIPanel();
    Testing::SceneTest::RunSeconds(0.3);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
    EXPECT_THAT(panel.GetTransform().GetLocalScale(), IsNear(Kelvo::Vector3::One));
}

/// Where the camera draws the corners of the widgets under a transform, in pixels.
Kelvo::Rect DrawnRectOfWidgets(const Kelvo::Transform& root, const Kelvo::Camera& camera) {
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    for (const Ptr<Kelvo::UIWidget>& widget : root.GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>()) {
        for (const Kelvo::Vector3 corner : widget->GetWorldCorners()) {
            const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(corner);
            low = Kelvo::Vector2::Min(low, pixel.XY());
            high = Kelvo::Vector2::Max(high, pixel.XY());
        }
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

/// Where the camera draws a box collider's box, in pixels.
Kelvo::Rect DrawnRectOfBox(const Kelvo::GameObject& object, const Kelvo::Camera& camera) {
    const Kelvo::Bounds box = object.GetComponent<Kelvo::BoxCollider>()->GetBounds();
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    const Kelvo::Vector3 extents = box.Extents();
    for (int corner = 0; corner < 8; ++corner) {
        const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(
            box.Center + Kelvo::Vector3{corner & 1 ? extents.x : -extents.x, corner & 2 ? extents.y : -extents.y,
                                        corner & 4 ? extents.z : -extents.z});
        low = Kelvo::Vector2::Min(low, pixel.XY());
        high = Kelvo::Vector2::Max(high, pixel.XY());
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

Kelvo::Rect Intersection(const Kelvo::Rect& a, const Kelvo::Rect& b) {
    const Kelvo::Rect both =
        Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(a.Min(), b.Min()), Kelvo::Vector2::Min(a.Max(), b.Max()));
    return both.width > 0 && both.height > 0 ? both : Kelvo::Rect{};
}

bool Overlap(const Kelvo::Rect& a, const Kelvo::Rect& b) {
    constexpr float Slack = 1;
    return a.x < b.Max().x - Slack && b.x < a.Max().x - Slack && a.y < b.Max().y - Slack && b.y < a.Max().y - Slack;
}

// The boxes that a label was measured in at the places it tried are kept from one placement to the next only while
// all that a measure reads stays the same: after each change of it the label is measured anew, and each box found
// again, checked against one measured afresh, is the same to the bit; what comes back as it was is found again.
TEST_F(GUITooltip3DViewTest, ALabelsKeptBoxesAreThoseMeasuredAfreshWhateverChangesAroundIt) {
    LabelMeasureCache::SetUse(LabelMeasureCache::Use::Checked);
    // A card that grows with its text.
    HoverFlask({1, 2, 3}, 180, "Conical flask",
               R"(TextSize="18" ImageSource="Card" AutoResizeWithLabel="true" AutoResizeOffset="24,12")");
    Testing::SceneTest::RunSeconds(0.5);
    Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
    Kelvo::Transform& view = camera.GetTransform();
    Kelvo::Transform& flask = GameObject::Find("Flask")->GetTransform();
    auto& element = Find<ViewModels::Element>("Flask");
    const Kelvo::Quaternion facing = view.GetLocalRotation();
    const Kelvo::Vector3 standing = flask.GetLocalPosition();
    struct Change {
        std::string Name;
        std::function<void()> Apply;
        bool IsAsBefore = false;
    };
    const std::vector<Change> changes{
        {"the view turns", [&] { view.SetLocalRotation(Kelvo::Quaternion::Euler({0, 2, 0}) * facing); }},
        {"the view turns back", [&] { view.SetLocalRotation(facing); }, true},
        {"the field of view widens", [&] { camera.FieldOfView += 10; }},
        {"the field of view narrows again", [&] { camera.FieldOfView -= 10; }, true},
        {"the text grows", [&] { element.SetTooltip("Conical flask with a pH probe"); }},
        {"the text is as it was", [&] { element.SetTooltip("Conical flask"); }, true},
        {"the list gains a row", [&] { element.SetTooltip("Contains:\n[ffffff]Water\nSodium ions[-]"); }},
        {"the flask moves", [&] { flask.SetLocalPosition(standing + Kelvo::Vector3{0.05f, 0.02f, 0}); }},
        {"the flask grows", [&] { flask.SetLocalScale({1.2f, 1.2f, 1.2f}); }},
    };
    for (const Change& change : changes) {
        const LabelMeasureCache::Counts before = LabelMeasureCache::GetCounts();
        change.Apply();
        Testing::SceneTest::RunFrames(3);
        const LabelMeasureCache::Counts& after = LabelMeasureCache::GetCounts();
        EXPECT_EQ(after.Differed, 0u) << change.Name;
        if (change.IsAsBefore) {
            EXPECT_GT(after.Found, before.Found) << change.Name << ": nothing was found again";
        } else {
            EXPECT_GT(after.Measured, before.Measured) << change.Name << ": nothing was measured anew";
        }
    }
}

struct LabelTemplate {
    const char* Id;
    const char* Align;
    const char* Offset;
    const char* LabelAlign;

    friend void PrintTo(const LabelTemplate& each, std::ostream* out) { *out << each.Id; }
};

/// Hover templates that hang the label from each side of its element, as the labs' templates do.
constexpr std::array<LabelTemplate, 5> LabelTemplates{{{"Above", "Top", "0,0.02", "Bottom"},
                                                       {"UpAndLeft", "TopLeft", "-0.01,0.01", "BottomRight"},
                                                       {"Right", "Right", "0.01,0", "Left"},
                                                       {"Left", "Left", "-0.01,0", "Right"},
                                                       {"LowRight", "Right", "0.03,-0.2", "Left"}}};

/// A flask between two bottles of its size, each a box 0.2 wide and 0.4 high 3 m before a player whose window has the
/// size given, the flask's label made by one of the templates.
class TooltipPlacementSweepTest : public GUITooltip3DViewTest,
                                  public testing::WithParamInterface<std::tuple<Kelvo::Vector2, LabelTemplate>> {
protected:
    static constexpr float Spacing = 0.34f;

    static Kelvo::Vector2 WindowSize() { return std::get<0>(GetParam()); }

    /// With the names of more bottles of that size, each an element that takes a click.
    void StartTheBench(const std::vector<std::string>& more = {}) {
        Kelvo::Screen::SetSize(static_cast<int>(WindowSize().x), static_cast<int>(WindowSize().y));
        std::vector<std::string> names{"Flask", "LeftBottle", "RightBottle"};
        names.insert(names.end(), more.begin(), more.end());
        std::string elements;
        for (const std::string& name : more) {
            elements += Format(R"(<Element Id="{0}" GameObjectId="{0}" Tooltip="{0}"/>)", name);
        }
        for (const std::string& name : names) {
            GameObject::Create(name).AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.4f, 0.2f});
        }
        std::string templates;
        for (const auto& [id, align, offset, labelAlign] : LabelTemplates) {
            templates +=
                Format(R"(<GUITooltip3D Id="{0}" Align="{1}" Offset="{2}"><GUILabel Text="{{Binding Tooltip}}" )"
                       R"(Size="380,24" Align="{3}" TextSize="18" ImageSource="Card" AutoResizeWithLabel="true" )"
                       R"(AutoResizeOffset="24,12"/></GUITooltip3D>)",
                       id, align, offset, labelAlign);
        }
        StartScene(Format(R"(<Element Id="Flask" GameObjectId="Flask" Tooltip="Flask" GUITooltipId="{0}"/>)",
                          std::get<1>(GetParam()).Id) +
                       R"(<Element Id="LeftBottle" GameObjectId="LeftBottle" Tooltip="Left"/>)"
                       R"(<Element Id="RightBottle" GameObjectId="RightBottle" Tooltip="Right"/>)" +
                       elements,
                   "<GUI>" + templates + "</GUI>");
    }

    /// Puts the middle of the flask at that share of the picture's width and height, with the bottles beside it.
    void PutTheFlaskAt(Kelvo::Vector2 share) const {
        const Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
        const Kelvo::Vector3 middle =
            camera.ScreenToWorldPoint({share.x * WindowSize().x, share.y * WindowSize().y, 3});
        GameObject::Find("Flask")->GetTransform().SetPosition(middle);
        GameObject::Find("LeftBottle")->GetTransform().SetPosition(middle - Kelvo::Vector3{Spacing, 0, 0});
        GameObject::Find("RightBottle")->GetTransform().SetPosition(middle + Kelvo::Vector3{Spacing, 0, 0});
    }

    /// The learner rests the pointer on the flask until its label has shown, and takes it away again.
    Kelvo::Rect HoverAndMeasure(const std::string& text) {
        auto& flask = Find<ViewModels::Element>("Flask");
        flask.SetTooltip(text);
        flask.OnGameObjectTooltip(true);
        Testing::SceneTest::RunSeconds(0.5);
        const Ptr<Components::TooltipVisibilityBinding> binding =
            GameObject::Find("Flask")->GetComponent<Components::TooltipVisibilityBinding>();
        if (!binding || !binding->TooltipScreen || !binding->TooltipScreen->GetGUIScreen()) {
            throw InvalidOperationException("The flask lent no tooltip.");
        }
        const auto& tooltip = CastOrThrow<GUITooltip3DView>(binding->TooltipScreen->GetGUIScreen()->GetView());
        const Kelvo::Rect drawn =
            DrawnRectOfWidgets(tooltip.GetUIPanel()->GetTransform(), *GetEngine().GetPlayerCamera());
        flask.OnGameObjectTooltip(false);
        Testing::SceneTest::RunSeconds(0.5);
        return drawn;
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, TooltipPlacementSweepTest,
                         testing::Combine(testing::Values(Kelvo::Vector2{800, 600}, Kelvo::Vector2{1024, 768},
                                                          Kelvo::Vector2{1280, 800}, Kelvo::Vector2{1280, 720},
                                                          Kelvo::Vector2{1920, 1080}),
                                          testing::ValuesIn(LabelTemplates)),
                         [](const auto& info) {
                             const Kelvo::Vector2 size = std::get<0>(info.param);
                             return Format("{0}x{1}{2}", size.x, size.y, std::get<1>(info.param).Id);
                         });

// Wherever the flask stands, in the middle, at each edge and corner or partly out of the picture, and whatever the
// template and the text, its label lies whole in the picture, covers neither the flask nor a bottle beside it, and is
// read as the flask's: a finger's breadth from it at most, over, under or by a quarter of what is seen of it.
TEST_P(TooltipPlacementSweepTest, EachLabelLiesBesideItsThingInThePictureOverNoneOfThem) {
    StartTheBench();
    const std::vector<Kelvo::Vector2> places{{0.5f, 0.5f},   {0.04f, 0.5f},  {0.96f, 0.5f},  {0.5f, 0.05f},
                                             {0.5f, 0.95f},  {0.04f, 0.05f}, {0.96f, 0.05f}, {0.04f, 0.95f},
                                             {0.96f, 0.95f}, {-0.01f, 0.5f}, {1.01f, 0.5f},  {0.5f, 1.03f},
                                             {0.5f, -0.03f}, {0.2f, 0.3f},   {0.75f, 0.8f}};
    const std::vector<std::pair<std::string, std::string>> texts{
        {"short", "Tap"},
        {"a name", "Conical flask with a pH probe"},
        {"long German", "Erlenmeyerkolben mit einer pH-Sonde, unter der B\u00fcrette mit 0,100 M Natronlauge"},
        {"the contents", "[66ffff]Contains:\n[ffffff]Water\nHydrogen ions\nSodium ions\nChloride ions\nand traces[-]"},
        {"Arabic", "\u062F\u0648\u0631\u0642 \u0645\u062E\u0631\u0648\u0637\u064A \u0645\u0639 "
                   "\u0645\u0633\u0628\u0627\u0631"}};
    const Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
    const Kelvo::Rect picture{0, 0, WindowSize().x, WindowSize().y};
    int failures = 0;
    for (const Kelvo::Vector2 place : places) {
        PutTheFlaskAt(place);
        const Kelvo::Rect flask = Intersection(DrawnRectOfBox(*GameObject::Find("Flask"), camera), picture);
        std::vector<Kelvo::Rect> bottles;
        for (const char* name : {"LeftBottle", "RightBottle"}) {
            bottles.push_back(Intersection(DrawnRectOfBox(*GameObject::Find(name), camera), picture));
        }
        for (const auto& [name, text] : texts) {
            const Kelvo::Rect label = HoverAndMeasure(text);
            const bool isInside = label.x >= -1 && label.y >= -1 && label.Max().x <= picture.width + 1 &&
                                  label.Max().y <= picture.height + 1;
            const float across = std::max({0.0f, label.x - flask.Max().x, flask.x - label.Max().x});
            const float up = std::max({0.0f, label.y - flask.Max().y, flask.y - label.Max().y});
            const auto isBeside = [](float from, float to, float thingFrom, float thingTo) {
                return std::min(to, thingTo) - std::max(from, thingFrom) >=
                       0.25f * std::min(to - from, thingTo - thingFrom);
            };
            const bool isRead = std::hypot(across, up) <= 0.1f * picture.height &&
                                (isBeside(label.x, label.Max().x, flask.x, flask.Max().x) ||
                                 isBeside(label.y, label.Max().y, flask.y, flask.Max().y));
            const bool isOverABottle =
                std::ranges::any_of(bottles, [&](const Kelvo::Rect& bottle) { return Overlap(label, bottle); });
            const std::string where = Format("{0} label at {1}, the flask at {2} of the picture, {3}", name,
                                             label.ToString(), place.ToString(), flask.ToString());
            EXPECT_TRUE(isInside) << where << ": it leaves the picture";
            EXPECT_FALSE(Overlap(label, flask)) << where << ": it covers the flask";
            EXPECT_FALSE(isOverABottle) << where << ": it covers a bottle";
            EXPECT_TRUE(isRead) << where << ": it is not read as the flask's";
            failures += isInside && !Overlap(label, flask) && !isOverABottle && isRead ? 0 : 1;
            ASSERT_LT(failures, 12) << "and more";
        }
    }
}

// A bottle drawn wholly off the picture, beyond any of its edges or behind the eye, is nothing that the learner sees:
// the flask's label stands where it stands without it, wherever the flask is and however near the edge the bottle
// lies, level with the label or with the flask.
TEST_P(TooltipPlacementSweepTest, AThingDrawnWhollyOffThePictureMovesNoLabel) {
    StartTheBench({"FarBottle"});
    const Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
    const Kelvo::Vector2 window = WindowSize();
    GameObject& far = *GameObject::Find("FarBottle");
    // The bottle, 3 m off as the flask, at these points of the screen, and pushed out until no pixel of it lies in
    // the picture: just past an edge and well past it, level with the flask and a little above or below it.
    const Kelvo::Rect around{-2, -2, window.x + 4, window.y + 4};
    const auto offAt = [&](Kelvo::Vector2 share, Kelvo::Vector2 out) {
        far.GetTransform().SetPosition(camera.ScreenToWorldPoint({share.x * window.x, share.y * window.y, 3}));
        for (int push = 0; push < 100 && Overlap(DrawnRectOfBox(far, camera), around); ++push) {
            far.GetTransform().SetPosition(far.GetTransform().GetPosition() + Kelvo::Vector3{out.x, out.y, 0} * 0.01f);
        }
        return far.GetTransform().GetPosition();
    };
    const std::vector<Kelvo::Vector2> flaskPlaces{{0.5f, 0.5f},   {0.1f, 0.5f},  {0.9f, 0.45f}, {0.5f, 0.12f},
                                                  {0.45f, 0.88f}, {0.08f, 0.1f}, {0.92f, 0.9f}};
    int failures = 0;
    for (const Kelvo::Vector2 place : flaskPlaces) {
        PutTheFlaskAt(place);
        std::vector<std::pair<std::string, Kelvo::Vector3>> farPlaces;
        for (const float level : {place.y - 0.08f, place.y, place.y + 0.08f}) {
            farPlaces.emplace_back("just past the left edge", offAt({0, level}, {-1, 0}));
            farPlaces.emplace_back("just past the right edge", offAt({1, level}, {1, 0}));
            farPlaces.emplace_back("far past the right edge", offAt({1.7f, level}, {1, 0}));
        }
        for (const float across : {place.x - 0.08f, place.x, place.x + 0.08f}) {
            farPlaces.emplace_back("just over the top", offAt({across, 1}, {0, 1}));
            farPlaces.emplace_back("just under the foot", offAt({across, 0}, {0, -1}));
        }
        farPlaces.emplace_back("behind the eye",
                               camera.ScreenToWorldPoint({place.x * window.x, place.y * window.y, -3}));
        for (const std::string text :
             {"Conical flask with a pH probe", "[66ffff]Contains:\n[ffffff]Water\nSodium ions[-]"}) {
            far.SetActive(false);
            const Kelvo::Rect alone = HoverAndMeasure(text);
            // Long enough apart that the label keeps to no side that it took the last time.
            Testing::SceneTest::RunSeconds(1.6);
            far.SetActive(true);
            for (const auto& [where, at] : farPlaces) {
                far.GetTransform().SetPosition(at);
                if (camera.GetTransform().InverseTransformPoint(at).z > 0) {
                    const Kelvo::Rect drawn = DrawnRectOfBox(far, camera);
                    ASSERT_FALSE(Overlap(drawn, around))
                        << where << ": the far bottle is drawn in the picture at " << drawn.ToString();
                }
                const Kelvo::Rect label = HoverAndMeasure(text);
                Testing::SceneTest::RunSeconds(1.6);
                const bool isSame = std::abs(label.x - alone.x) <= 0.5f && std::abs(label.y - alone.y) <= 0.5f &&
                                    std::abs(label.width - alone.width) <= 0.5f &&
                                    std::abs(label.height - alone.height) <= 0.5f;
                EXPECT_TRUE(isSame) << "the flask at " << place.ToString() << ", a bottle " << where
                                    << ": the label of \"" << text << "\" stands at " << label.ToString() << ", and at "
                                    << alone.ToString() << " without the bottle";
                failures += isSame ? 0 : 1;
                ASSERT_LT(failures, 12) << "and more";
            }
        }
    }
}

// One label lent in turn with texts of other sizes, as the hover label is from thing to thing, grows in about a point
// of its edge chosen where it was measured: at every frame of its growth it lies in the picture, wherever its thing
// stands, a sliver of it at the picture's edge included, so long as it comes to rest there.
TEST_P(TooltipPlacementSweepTest, EachLabelGrowsInWithinThePictureAtEveryFrame) {
    StartTheBench();
    const Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
    const Kelvo::Rect picture{0, 0, WindowSize().x, WindowSize().y};
    // What shows of the flask: most of it, a third, a sliver at the left and right edges; at the top and the foot.
    const std::vector<Kelvo::Vector2> places{{0.04f, 0.5f}, {-0.01f, 0.5f}, {-0.02f, 0.5f}, {1.02f, 0.5f},
                                             {0.5f, 0.05f}, {0.5f, 0.95f},  {0.96f, 0.95f}};
    // From long to short and back, from one line to six and back.
    const std::vector<std::string> texts{"Conical flask with a pH probe",
                                         "Tap",
                                         "[66ffff]Contains:\n[ffffff]Water\nSodium ions\nChloride ions[-]",
                                         "Tap",
                                         "Erlenmeyerkolben mit einer pH-Sonde, unter der B\u00fcrette",
                                         "Flask"};
    auto& flask = Find<ViewModels::Element>("Flask");
    int failures = 0;
    for (const Kelvo::Vector2 place : places) {
        PutTheFlaskAt(place);
        for (const std::string& text : texts) {
            flask.SetTooltip(text);
            flask.OnGameObjectTooltip(true);
            std::vector<Kelvo::Rect> growing;
            const GUITooltip3DView* tooltip = nullptr;
            for (int frame = 0; frame < 40; ++frame) {
                Testing::SceneTest::RunFrames(1);
                const Ptr<Components::TooltipVisibilityBinding> binding =
                    GameObject::Find("Flask")->GetComponent<Components::TooltipVisibilityBinding>();
                if (binding && binding->TooltipScreen && binding->TooltipScreen->GetGUIScreen()) {
                    tooltip = &CastOrThrow<GUITooltip3DView>(binding->TooltipScreen->GetGUIScreen()->GetView());
                    // Faint at its first frames, it is seen once it is drawn at a tenth of its strength.
                    if (tooltip->GetUIPanel()->GetAlpha() >= 0.1f) {
                        growing.push_back(DrawnRectOfWidgets(tooltip->GetUIPanel()->GetTransform(), camera));
                    }
                }
            }
            ASSERT_TRUE(tooltip && !growing.empty()) << text << " at " << place.ToString();
            const Kelvo::Rect rest = growing.back();
            const auto isInside = [&](const Kelvo::Rect& label) {
                return label.x >= -1 && label.y >= -1 && label.Max().x <= picture.width + 1 &&
                       label.Max().y <= picture.height + 1;
            };
            if (isInside(rest)) {
                for (size_t frame = 0; frame < growing.size(); ++frame) {
                    const bool isIn = isInside(growing[frame]);
                    EXPECT_TRUE(isIn) << "\"" << text << "\" with the flask at " << place.ToString() << ", frame "
                                      << frame << ": drawn at " << growing[frame].ToString() << ", at rest at "
                                      << rest.ToString();
                    failures += isIn ? 0 : 1;
                }
            }
            ASSERT_LT(failures, 12) << "and more";
            flask.OnGameObjectTooltip(false);
            Testing::SceneTest::RunSeconds(0.5);
        }
    }
}

// A label as long as the picture is wide in the middle still lies whole in it: turned to the eye from a place off the
// middle, it is drawn narrower, and goes there.
TEST_F(GUITooltip3DViewTest, AVeryLongLabelStillLiesWholeInThePicture) {
    GUITooltip3DView& tooltip = HoverFlask({1, 2, 3}, 3000);
    Testing::SceneTest::RunSeconds(0.5);
    const Kelvo::Rect drawn = DrawnRectOfWidgets(tooltip.GetUIPanel()->GetTransform(), *GetEngine().GetPlayerCamera());
    EXPECT_GT(drawn.width, 640);
    EXPECT_TRUE(drawn.x >= -1 && drawn.y >= -1 && drawn.Max().x <= 1281 && drawn.Max().y <= 721) << drawn.ToString();
}

/// In a headset the eye looks round at what it reads.
class HeadsetTooltipTest : public GUITooltip3DViewTest {
protected:
    HeadsetTooltipTest() { SettingsAttributes = R"(CameraMode="OculusRift")"; }
};

// A label faces the eye wherever it stands, as the eye looks down at a bench, up and aside, and level, and its size
// follows its distance from the eye and the field of view: as large at 2 units with 65 degrees as at 1 with 130.
TEST_F(GUITooltip3DViewTest, ALabelFacesTheEyeAtTheSizeItIsSeenAtWhereverItStands) {
    ExpectFacingTheEyeAtItsSize(1);
}

// In a headset too, where it is half as large.
TEST_F(HeadsetTooltipTest, ALabelFacesTheEyeAtHalfTheSizeWhereverItStands) {
    ExpectFacingTheEyeAtItsSize(0.5f);
}

class RightToLeftTooltipTest : public GUITooltip3DViewTest {
protected:
    RightToLeftTooltipTest() { SettingsAttributes = R"(Language="ar")"; }

    const std::string FirstWord = "\u0645\u0646\u0636\u062F\u0629";
    /// Too long for the most width of the card.
    const std::string Sentence = FirstWord + " \u0627\u0644\u0645\u0639\u0627\u064A\u0631\u0629 \u062D\u064A\u062B "
                                             "\u0633\u062A\u062C\u062F \u0627\u0644\u0633\u062D\u0627\u062D\u0629";

    /// The label of a tooltip whose card hugs its text up to 120 wide.
    Kelvo::UILabel& HoverWithACard(const std::string& tooltip) {
        GUITooltip3DView& view =
            HoverFlask({1, 2, 3}, 120, tooltip,
                       R"(TextSize="19" ImageSource="Card" AutoResizeWithLabel="true" AutoResizeOffset="24,12")");
        const Ptr<Kelvo::UILabel> label = view.GetGameObject()->GetComponentInChildren<Kelvo::UILabel>();
        if (!label) {
            throw InvalidOperationException("The tooltip has no label.");
        }
        return *label;
    }
};

// A tooltip too long for the most width of its card is wrapped there: right to left, its lines must be broken
// before they are put in display order, and the tooltip keeps the alignment that its template gives it.
TEST_F(RightToLeftTooltipTest, AWrappedTooltipReadsFromItsFirstWordsAndKeepsItsAlignment) {
    const Kelvo::UILabel& label = HoverWithACard(Sentence);
    ExpectWrappedFromTheFirstWord(label, FirstWord);
    EXPECT_NE(label.GetAlignment(), Kelvo::TextAlignment::Right);
}

// A tooltip that grows past that width once it shows is wrapped then: its binding shows the text once more, broken
// for the wrapped width.
TEST_F(RightToLeftTooltipTest, ATooltipThatGrowsPastItsCardsWidthReadsFromItsFirstWords) {
    const Kelvo::UILabel& label = HoverWithACard(FirstWord);
    ASSERT_EQ(label.GetOverflow(), Kelvo::TextOverflow::ResizeFreely);
    Find<ViewModels::Element>("Flask").SetTooltip(Sentence);
    Testing::SceneTest::RunFrames(2);
    ExpectWrappedFromTheFirstWord(label, FirstWord);
}

TEST_F(GUITooltip3DViewTest, AFadedOutTooltipLeavesItsScreenForTheAnchor) {
    GUITooltip3DView& tooltip = HoverFlask();
    Testing::SceneTest::RunSeconds(0.3);
    Find<ViewModels::Element>("Flask").OnGameObjectTooltip(false);
    Testing::SceneTest::RunSeconds(0.3);
    EXPECT_FLOAT_EQ(tooltip.GetUIPanel()->GetAlpha(), 0);
    EXPECT_FALSE(tooltip.GetViewModel().GetScreen());
    EXPECT_EQ(tooltip.GetGameObject()->GetTransform().GetParent(), &SceneRoots::Current().GuiAnchor->GetTransform());
}

/// Two templates of label, and a flask whose own click and a switch's click set the template that the flask's label
/// takes, as content does with a Setter while the lab runs.
class TooltipTemplateChangeTest : public GUITooltip3DViewTest {
protected:
    void SetUp() override {
        for (const char* name : {"Flask", "Switch"}) {
            GameObject& object = GameObject::Create(name);
            object.GetTransform().SetPosition({name == std::string("Flask") ? 1.0f : -1.0f, 2, 3});
            object.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.4f, 0.2f});
        }
        const auto setting = [](const char* id) {
            return Format(R"(<Triggers><EventTrigger Event="Click"><Actions>)"
                          R"(<Setter Target="{{Binding GUITooltipId, ElementId=Flask}}" Value="{0}"/>)"
                          R"(</Actions></EventTrigger></Triggers>)",
                          id);
        };
        StartScene(Format(R"(<Element Id="Flask" GameObjectId="Flask" Tooltip="Conical flask">{0}</Element>)"
                          R"(<Element Id="Switch" GameObjectId="Switch" Tooltip="Switch">{1}</Element>)",
                          setting("Raised"), setting("Plain")),
                   R"(<GUI><GUITooltip3D Id="Plain" Align="BottomRight">)"
                   R"(<GUILabel Text="{Binding Tooltip}" Size="300,40"/></GUITooltip3D>)"
                   R"(<GUITooltip3D Id="Raised" Align="Top" Offset="0,0.3">)"
                   R"(<GUILabel Text="{Binding Tooltip}" Size="300,40"/></GUITooltip3D></GUI>)");
    }

    void Click(const std::string& id) {
        Find<ViewModels::Element>(id).OnGameObjectClick(Model::HandType::Primary, false);
        Testing::SceneTest::RunSeconds(0.5);
    }
    void Hover(const std::string& id, bool isOver) {
        Find<ViewModels::Element>(id).OnGameObjectTooltip(isOver);
        Testing::SceneTest::RunSeconds(0.5);
    }

    /// The template of the label that shows on the flask's screen, and how far it has faded in.
    static std::string ShownOnTheFlask() {
        const auto& binding = *GameObject::Find("Flask")->GetComponent<Components::TooltipVisibilityBinding>();
        const Ptr<ViewModels::GUI::GUIScreen> shown =
            binding.TooltipScreen ? binding.TooltipScreen->GetGUIScreen() : nullptr;
        const Ptr<GUITooltip3DView> view = shown ? Cast<GUITooltip3DView>(shown->GetView()) : nullptr;
        if (!view || view->GetUIPanel()->GetAlpha() == 0) {
            return "none";
        }
        return Format("{0} at {1}", shown->GetId().substr(0, shown->GetId().find("_GUID_")),
                      view->GetUIPanel()->GetAlpha());
    }
};

TEST_F(TooltipTemplateChangeTest, ALabelTakesTheTemplateThatItsElementNamesNow) {
    Hover("Flask", true);
    EXPECT_EQ(ShownOnTheFlask(), "Plain at 1");
    // Changed while the label is up: the label of the new template comes in its place.
    Click("Flask");
    EXPECT_EQ(Find<ViewModels::Element>("Flask").GetGUITooltipId(), "Raised");
    EXPECT_EQ(ShownOnTheFlask(), "Raised at 1");
    Hover("Flask", false);
    EXPECT_EQ(ShownOnTheFlask(), "none");
    // Changed while it is not: the next time it shows, it is of the new template.
    Click("Switch");
    Hover("Flask", true);
    EXPECT_EQ(ShownOnTheFlask(), "Plain at 1");
    // Changed while it fades out, and shown again before it has gone: the new template's label comes back.
    Hover("Flask", false);
    Find<ViewModels::Element>("Flask").SetGUITooltipId("Raised");
    Find<ViewModels::Element>("Flask").OnGameObjectTooltip(true);
    Testing::SceneTest::RunSeconds(0.5);
    EXPECT_EQ(ShownOnTheFlask(), "Raised at 1");
    // And changed while it is up and then left at once: it goes, and comes back of neither template.
    Find<ViewModels::Element>("Flask").SetGUITooltipId("Plain");
    Hover("Flask", false);
    EXPECT_EQ(ShownOnTheFlask(), "none");
}

} // namespace

} // namespace Zemra::Zarar::Views
