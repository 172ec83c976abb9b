/*
 * Draws widgets into a picture of 1280 by 720 and compares single pixels with the colours expected
 * there. The Put helpers fill a board with texts, pictures, controls and graphs, and DrawGallery
 * draws that board and maps points in its space to pixels through a camera. So the same checks
 * serve a flat overlay and a screen turned in space. Colours are read from the last drawn picture,
 * so a changed widget must be drawn again before it is checked. The other tests build small scenes
 * of their own for the atlas, panel order, list rows and screen text.
 */
#include "kit/io/Digest.h"
#include "platform/render/textures/Texture.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graph/UIAxisGraph.h"
#include "platform/widgets/graph/UIPieGraph.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "platform/widgets/text/ScreenText.h"
#include "support/DrawingTest.h"
#include "support/WidgetTest.h"

namespace Kelvo {
namespace {

using Testing::Looks;

// The list test below tells ink from paper by the sum of the three channels, with the border at
// 1.5: Paper gives 2.89 and Ink 0.37. Accent gives 1.46 and counts as ink too, so keep this in
// mind when changing a colour.
constexpr Color Paper{0.95f, 0.96f, 0.98f};
constexpr Color Ink{0.1f, 0.12f, 0.15f};
constexpr Color Accent{0.16f, 0.45f, 0.85f};
constexpr Color Track{0.8f, 0.82f, 0.86f};

// The pivot makes the local position the widget's top left corner, and y grows upwards: the area
// {-580, 110, 80, 60} reaches from x -580 to -500 and from y 110 down to 50. The area is in the
// space of `parent`. Width and height are rounded to whole units, the position is not.
template <class T>
T& Put(GameObject& parent, Rect area, Color color, int depth = 1) {
    T& widget = WidgetTools::AddChild<T>(parent, "Widget");
    widget.SetPivot(Pivot::TopLeft);
    widget.GetTransform().SetLocalPosition({area.x, area.y, 0});
    widget.SetDimensions(Mathf::RoundToInt(area.width), Mathf::RoundToInt(area.height));
    widget.SetColor(color);
    widget.SetDepth(depth);
    return widget;
}

UISprite& PutSprite(GameObject& parent, const char* name, Rect area, Color color, int depth = 1) {
    auto& sprite = Put<UISprite>(parent, area, color, depth);
    sprite.SetBuiltInSprite(name);
    return sprite;
}

UILabel& PutLabel(GameObject& parent, std::string text, Rect area, int size = 16, Color color = Ink) {
    auto& label = Put<UILabel>(parent, area, color);
    label.SetFontSize(size);
    label.SetText(std::move(text));
    return label;
}

void PutTexts(GameObject& board) {
    PutLabel(board, "[b]Acids and bases", {-580, 320, 360, 33}, 33);
    PutLabel(board,
             "[202020]H[sub]2[/sub]O [b][FF0000]bold[-][/b] [i]italic[/i] [u]link[/u] [s]gone[/s] 10[sup]-7[/sup] [H+]",
             {-580, 275, 380, 20}, 20, Color::White);
    // Arabic letters change their form with their neighbours, so the word goes through the shaper
    // before the label gets it.
    PutLabel(board, "実験室 실험실 ⇌ µ " + ArabicShaper::Shape("مختبر الكيمياء"), {-580, 245, 380, 20}, 20);
    UILabel& paragraph =
        PutLabel(board,
                 "A buffer resists changes of pH when small amounts of acid or base are added, because it "
                 "holds a weak acid together with its conjugate base.",
                 {-580, 212, 360, 60}, 12);
    // Justified alignment and line spacing show only where a text runs over several lines, as this
    // long sentence does in a width of 360.
    paragraph.SetAlignment(TextAlignment::Justified);
    paragraph.SetSpacingY(4);
    PutLabel(board, "Outline", {-580, 160, 100, 24}, 24, Color::White).SetEffect(TextEffect::Outline);
    PutLabel(board, "Shadow", {-470, 160, 100, 24}, 24, Color::Yellow).SetEffect(TextEffect::Shadow);
}

void PutPictures(GameObject& board) {
    PutSprite(board, BuiltInSprites::Card, {-580, 110, 80, 60}, Accent);
    PutSprite(board, BuiltInSprites::Card, {-490, 110, 60, 60}, Track).SetSpriteType(SpriteType::Advanced);
    UISprite& dial = PutSprite(board, BuiltInSprites::Disc, {-420, 110, 60, 60}, Accent);
    // The dial's centre is (-390, 80). DrawGallery expects bare Paper at (-400, 92), up and left
    // of it, in the 0.3 that stays unfilled, so another amount or direction can break that check.
    dial.SetSpriteType(SpriteType::Filled);
    dial.SetFillDirection(SpriteFillDirection::Radial360);
    dial.SetFillAmount(0.7f);

    // Three texels are red and the one in column 0, row 1 is green, so a picture that is flipped
    // or shifted shows red where green is expected.
    Image image(2, 2, {255, 0, 0, 255});
    image.At(0, 1) = {0, 255, 0, 255};
    auto& texture = Put<UITexture>(board, {-340, 110, 60, 60}, Color::White);
    texture.SetMainTexture(Make<Texture2D>(image));
    // Point filtering keeps each texel one flat colour; blending would mix red into the green that
    // is checked.
    texture.GetMainTexture()->Filter = FilterMode::Point;
    // Two repeats each way, starting below zero. The checked point (-302, 73) is 38 of 60 from the
    // left and 23 of 60 from the bottom, which gives u 1.27 and v -1.23. Wrapped, these are 0.27
    // and 0.77: column 0, row 1, the green texel.
    texture.SetUvRect({0, -2, 2, 2});
}

void PutControls(GameObject& board) {
    auto& slider =
        PutSprite(board, BuiltInSprites::Rounded, {-580, 10, 300, 8}, Track).GetGameObject().AddComponent<UISlider>();
    // The parts are children of the track's object, so their areas count from its top left corner.
    // Depths 2 and 3 put them above the track, which has depth 1.
    slider.Foreground = PutSprite(slider.GetGameObject(), BuiltInSprites::Rounded, {0, 0, 300, 8}, Accent, 2);
    UISprite& thumb = PutSprite(slider.GetGameObject(), BuiltInSprites::Disc, {0, 0, 20, 20}, Accent, 3);
    // The thumb is placed by its centre, unlike the other widgets here, which keep the top left
    // pivot from Put.
    thumb.SetPivot(Pivot::Center);
    slider.Thumb = thumb.GetTransform();
    slider.SetValue(0.6f);

    auto& input =
        PutSprite(board, BuiltInSprites::Frame, {-580, -20, 300, 32}, Ink).GetGameObject().AddComponent<UIInput>();
    input.SetLabel(PutLabel(input.GetGameObject(), "", {8, -8, 284, 16}));
    input.SetPlaceholder("Your answer");

    auto& list = PutSprite(board, BuiltInSprites::Rounded, {-580, -70, 130, 32}, Accent)
                     .GetGameObject()
                     .AddComponent<UIPopupList>();
    list.Caption = PutLabel(list.GetGameObject(), "", {8, -8, 114, 16}, 16, Color::White);
    list.Items = {"Water", "Ethanol", "Acetone", "Hexane", "Toluene", "Glycerol"};
    list.MaxVisibleItems = 4;
    list.SetValue("Ethanol");
    // The list stays open so that its rows are in the picture. The button ends at y -102, and
    // DrawGallery looks for the white of the open list further down, at (-475, -186).
    list.Open();

    auto& view = WidgetTools::AddChild<UIScrollView>(board, "List");
    view.GetPanel().Clipping = PanelClipping::SoftClip;
    // The region is given by its centre and size: it spans x from -430 to -290 and y from -70 down
    // to -270.
    view.GetPanel().BaseClipRegion = {-360, -170, 140, 200};
    // Rows are 45 apart and 40 high, so row 4 reaches from y -250 to -290 and the clip edge at
    // -270 cuts through it. DrawGallery checks both sides of that edge, at -258 and -282, at an x
    // to the right of the row's label.
    for (int row = 0; row < 8; ++row) {
        const float y = -70 - 45 * static_cast<float>(row);
        PutSprite(view.GetGameObject(), BuiltInSprites::Rounded, {-425, y, 130, 40}, Track);
        PutLabel(view.GetGameObject(), Format("Sample {0}", row + 1), {-415, y - 12, 110, 16});
    }
}

void PutGraphs(GameObject& board) {
    const std::pair<AxisGraphKind, Vector3> places[] = {{AxisGraphKind::Line, {0, 165, 0}},
                                                        {AxisGraphKind::Bar, {400, 165, 0}},
                                                        {AxisGraphKind::Scatter, {0, -165, 0}}};
    // The three axis graphs take three corners of a two by two grid on the right of the board, and
    // the pie below takes the fourth.
    for (const auto& [kind, position] : places) {
        UIAxisGraph& graph = UIAxisGraph::Create(board, kind);
        graph.GetTransform().SetLocalPosition(position);
        graph.Title = ToText(kind);
        graph.XAxis.Title = "Volume (mL)";
        graph.YAxis.Title = "pH";
        graph.GetLegend().Placement = LegendPlacement::Bottom;
        graph.Series = {
            {"Acid", {{0, 2}, {2, 3}, {4, 3.5f}, {6, 8}, {8, 9.5f}, {10, 12}}},
            {"Base", {{0, 9}, {2, 8}, {4, 6}, {6, 3}, {8, 2}, {10, 1}}, {0.95f, 0.55f, 0.15f}, {0.95f, 0.55f, 0.15f}}};
    }
    UIPieGraph& pie = UIPieGraph::Create(board);
    pie.GetTransform().SetLocalPosition({400, -165, 0});
    pie.SliceValues = {60, 25, 12, 3};
    pie.SliceLabels = {"Water", "Ethanol", "Salt", "Dye"};
    pie.BackgroundOffset = 6;
}

class WidgetPictures : public Testing::DrawingTest {
protected:
    WidgetPictures() : DrawingTest(1280, 720) {}

    /// Draws every kind of widget under `board`, and checks points given in its space.
    void DrawGallery(GameObject& board, const Camera& camera) {
        // Depth -1 keeps this sheet behind the other widgets, which start at depth 1; a point with
        // no widget over it therefore reads as Paper.
        PutSprite(board, BuiltInSprites::Card, {-610, 340, 1220, 680}, Paper, -1);
        PutTexts(board);
        PutPictures(board);
        PutControls(board);
        PutGraphs(board);
        RunFrames();
        Draw();

        // Goes from board space to the world and on to a pixel of `camera`, so that the checks
        // hold however the board is turned or scaled. The camera must be the one that draws the
        // board.
        const auto colorAt = [&](float x, float y) {
            const Vector3 pixel = camera.WorldToScreenPoint(board.GetTransform().TransformPoint({x, y, 0}));
            return ColorAt(Mathf::FloorToInt(pixel.x), Mathf::FloorToInt(pixel.y));
        };
        EXPECT_THAT(colorAt(-540, 80), Looks(Accent));
        EXPECT_THAT(colorAt(-400, 92), Looks(Paper)) << "the part of the dial that is not filled";
        EXPECT_THAT(colorAt(-302, 73), Looks(Color::Green)) << "the texture repeats";
        EXPECT_THAT(colorAt(-310, -258), Looks(Track));
        EXPECT_THAT(colorAt(-310, -282), Looks(Paper)) << "the rest of that row is clipped";
        EXPECT_THAT(colorAt(-475, -186), Looks(Color::White)) << "the open list covers the board";
    }
};

/// The atlas of the built-in sprites holds the very pixels that it was first drawn with: the digest of every pixel.
TEST_F(WidgetPictures, TheBuiltInSpritesKeepEveryPixel) {
    const Image& image = Cast<Texture2D>(UIAtlas::GetBuiltIn().GetTexture())->GetImage();
    // The count is checked first, 81920 pixels, so that an atlas of another size is reported as
    // such and not as a different digest.
    ASSERT_EQ(image.Pixels.size(), std::size_t{5 * 128 * 128});
    // A view of the image's own memory without a copy, so the digest depends on how Color32 lies
    // in memory as well as on the colours.
    const ByteView pixels(reinterpret_cast<const char*>(image.Pixels.data()), image.Pixels.size() * sizeof(Color32));
    EXPECT_EQ(Digest::Md5(pixels), "3054801606b470381e1e041be567c588");
}

TEST_F(WidgetPictures, EveryWidgetDrawsOnTheOverlay) {
    // With an empty culling mask this camera draws no objects itself, so the widgets in the
    // picture come from the overlay's own camera.
    AddCamera({0, 0, -1}, {}).CullingMask = 0;
    GameObject& root = Testing::CreateOverlay();
    DrawGallery(root, *root.GetComponentInChildren<Camera>());
}

TEST_F(WidgetPictures, EveryWidgetDrawsOnATurnedScreen) {
    RegisterWidgetTypes();
    GameObject& screen = GameObject::Create("Screen");
    screen.AddComponent<UIPanel>();
    screen.GetTransform().SetLocalEulerAngles({8, -25, 0});
    // At this scale the sheet of 1220 by 680 units is 1.22 by 0.68 in the world, which the camera
    // sees from 0.92 away.
    screen.GetTransform().SetLocalScale(Vector3::One * 0.001f);
    DrawGallery(screen, AddCamera({0, 0, -0.92f}, {}));
}

TEST_F(WidgetPictures, PanelDepthComesBeforeWidgetDepthAndAlphaIsInherited) {
    AddCamera({0, 0, -1}, {}).CullingMask = 0;
    GameObject& root = Testing::CreateOverlay();
    auto& group = WidgetTools::AddChild<UIPanel>(root, "Group");
    auto& inner = WidgetTools::AddChild<UIPanel>(group.GetGameObject(), "Inner");
    // The square is centred on the overlay's origin, which is pixel (640, 360) of the picture, the
    // one that drawMiddle reads.
    const Rect area{-50, 50, 100, 100};
    PutSprite(inner.GetGameObject(), BuiltInSprites::Solid, area, Color::Blue, 0);
    PutSprite(root, BuiltInSprites::Solid, area, Color::Red, 9);
    UISprite& green = PutSprite(root, BuiltInSprites::Solid, area, Color::Green, 5);
    const auto drawMiddle = [&] { return Draw().At(640, 360).ToColor(); };

    // Below the root's panel the blue square is hidden, and among the root's own sprites the
    // higher depth wins: red at 9 over green at 5.
    inner.SetDepth(-1);
    EXPECT_THAT(drawMiddle(), Looks(Color::Red));
    green.SetDepth(10);
    EXPECT_THAT(drawMiddle(), Looks(Color::Green));
    // Now the inner panel lies above the root's, and blue covers green although its widget depth
    // is 0 against 10. The alpha set on the outer group reaches blue through the inner panel: half
    // blue over half green gives {0, 0.5, 0.5}.
    inner.SetDepth(1);
    group.SetAlpha(0.5f);
    EXPECT_THAT(drawMiddle(), Looks({0, 0.5f, 0.5f}));
    inner.SetEnabled(false);
    EXPECT_THAT(drawMiddle(), Looks(Color::Green));
}

// Without padding a row is no higher than its text: the list still draws its last row whole, descenders and all,
// as a label of its own draws the same word, also where the list scrolls and the row is the last one seen.
TEST_F(WidgetPictures, AListWithoutPaddingDrawsTheLettersOfItsLastRowWhole) {
    AddCamera({0, 0, -1}, {}).CullingMask = 0;
    GameObject& root = Testing::CreateOverlay();
    const Camera& camera = *root.GetComponentInChildren<Camera>();
    PutSprite(root, BuiltInSprites::Solid, {-640, 360, 1280, 720}, Paper, -1);
    constexpr int Size = 32;
    // Counts the dark points of an area, going down from its top edge and sampling the middle of
    // each unit square. An area must stay clear of the list's Accent button, which would count as
    // ink.
    const auto inkIn = [&](Rect area) {
        int count = 0;
        for (float y = area.y; y > area.y - area.height; --y) {
            for (float x = area.x; x < area.x + area.width; ++x) {
                const Vector3 pixel =
                    camera.WorldToScreenPoint(root.GetTransform().TransformPoint({x + 0.5f, y - 0.5f, 0}));
                const Color color = ColorAt(Mathf::FloorToInt(pixel.x), Mathf::FloorToInt(pixel.y));
                count += color.r + color.g + color.b < 1.5f ? 1 : 0;
            }
        }
        return count;
    };
    PutLabel(root, "gyp", {-600, 300, 160, Size}, Size);

    struct Case {
        float Left;
        std::vector<std::string> Items;
        int MaxVisible;
        int LastSeenRow;
    };
    // The first list shows both its rows. The second has three items and room for two, so row 1 is
    // the last one seen and the "jog" after it must not add any ink.
    const Case cases[] = {{-300, {"jog", "gyp"}, 0, 1}, {100, {"jog", "gyp", "jog"}, 2, 1}};
    RunFrames();
    Draw();
    // Twice the font size in height takes in the descenders below the label's own box. The lists
    // are measured over the same height, which makes the counts comparable.
    const int whole = inkIn({-600, 300, 160, 2 * Size});
    // Without this floor, a label that drew nothing would match a list that drew nothing.
    ASSERT_GT(whole, 100);
    for (const Case& row : cases) {
        auto& list = PutSprite(root, BuiltInSprites::Rounded, {row.Left, 300, 160, 40}, Accent)
                         .GetGameObject()
                         .AddComponent<UIPopupList>();
        list.Items = row.Items;
        list.MaxVisibleItems = row.MaxVisible;
        list.FontSize = Size;
        list.Padding = Vector2::Zero;
        list.TextColor = Ink;
        // Both text colours are Ink, so a highlighted row counts the same as a plain one.
        list.HighlightedTextColor = Ink;
        list.BackgroundColor = Paper;
        list.SetValue(row.Items.front());
        list.Open();
        RunFrames();
        Draw();
        ASSERT_TRUE(list.IsOpen());
        // The row's letters, and whatever is drawn below them down to a line's height further.
        const Ptr<Transform> seen = list.GetTransform().FindDescendant(Format("Item {0}", row.LastSeenRow));
        ASSERT_TRUE(seen);
        // The row's place is brought into the root's space and rounded, so that sampling starts on
        // a whole unit as it did for the label.
        const float rowTop = std::round(root.GetTransform().InverseTransformPoint(seen->GetPosition()).y);
        // The tolerance is a fiftieth of the label's count in whole numbers: a count of 1000
        // allows 20 more or less.
        EXPECT_NEAR(inkIn({row.Left, rowTop, 160, 2 * Size}), whole, whole / 50) << "the list at " << row.Left;
        list.Close();
    }
}

class ErrorText : public Component {
    PLAIN_OBJECT(ErrorText, Component)

protected:
    void OnOverlay() override {
        ScreenText::Label({0, 0, 200, 100}, "█", {.FontSize = 40, .TextColor = Color::Red, .Anchor = Pivot::Center});
        ScreenText::Button({540, 470, 200, 60}, "Retry", {.FontSize = 20});
    }
};

TEST_F(WidgetPictures, ScreenTextIsCentredInARectangleCountedFromTheTop) {
    AddCamera({0, 0, -1}, {}).GetGameObject().AddComponent<ErrorText>();
    RunFrames();
    Draw();
    // Screen text counts y from the top and ColorAt from the bottom, hence the subtraction. The
    // rectangle's centre is (100, 50), and the block drawn there at font size 40 does not reach 30
    // to the left, where the background stays black.
    EXPECT_THAT(ColorAt(100, 720 - 50), Looks(Color::Red));
    EXPECT_THAT(ColorAt(70, 720 - 50), Looks(Color::Black));
}

} // namespace
} // namespace Kelvo
