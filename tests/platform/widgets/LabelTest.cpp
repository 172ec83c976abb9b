/*
 * Tests text from markup and Arabic shaping through line layout to the quads and atlas pixels a
 * label is drawn with. The fixture hangs labels with a top-left pivot and font size 20 on one
 * root, so y runs from 0 down into negative numbers and a plain line is 20 units high.
 * InkOfEachLine and ShownCoverage walk a label's quads four corners at a time and turn texture
 * coordinates back into pixels, so they judge the picture itself. The glyph atlas is shared
 * between labels, so some tests crowd it with large letters, run frames and then look at labels
 * made earlier. The last tests pack folders into bundles in memory and inspect the widgets loaded
 * from them.
 */
#include "kit/io/File.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/math/Mathf.h"
#include "platform/render/textures/Texture.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "platform/widgets/text/BitmapFont.h"
#include "platform/widgets/text/Font.h"
#include "platform/widgets/text/FontFace.h"
#include "platform/widgets/text/GlyphAtlas.h"
#include "support/WidgetTest.h"

#include <ranges>

namespace Kelvo {
namespace {

using testing::ElementsAre;

// A bracket is removed only when its whole content is a known tag or a six-digit hex colour; five
// digits, a non-hex letter, an empty pair or a missing closing bracket leave it as text. In
// "[[b]é]" the outer brackets stay while the tag inside them goes.
TEST(Markup, KnownTagsVanishAndOtherBracketsStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"H[sub]2[/sub]O [b][FF0000]bold", "H2O bold"},
        {"[-][00ff00][i][u][s][sup]x[/i][-][-]", "x"},
        {"[H+] [x] [12345] [GG0000] [] [/-] [-12345] [b", "[H+] [x] [12345] [GG0000] [] [/-] [-12345] [b"},
        {"[[b]é]", "[é]"},
    };
    for (const auto& [marked, plain] : cases) {
        EXPECT_EQ(Markup::Strip(marked), plain);
    }
}

// Colours work as a stack: "b" is green, the first [-] brings red back for "c", the second empties
// the stack, and the third finds nothing to take off and does no harm, so "d" is white.
TEST(Markup, ColoursNestAndIndicesCountWithAndWithoutTags) {
    const auto text = Markup::Parse("[ff0000]é[00FF00][b]b[-]c[-][-]d");
    ASSERT_EQ(text.size(), 4u);
    EXPECT_THAT((std::array{text[0].Style.Tint, text[1].Style.Tint, text[2].Style.Tint, text[3].Style.Tint}),
                ElementsAre(0xFF0000, 0x00FF00, 0xFF0000, 0xFFFFFF));
    // The [b] was never closed, and [-] ends colours only, so the last character is still bold.
    EXPECT_TRUE(text[3].Style.IsBold);
    // Indices count UTF-8 bytes. Before "b" stand 8 bytes of colour tag, 2 for "é", 8 for the
    // second colour and 3 for [b], which makes 21; without the tags only the 2 bytes of "é"
    // remain.
    EXPECT_EQ(text[1].MarkedIndex, 21u);
    EXPECT_EQ(text[1].PlainIndex, 2u);
}

TEST(ArabicShaper, JoinsLettersIntoVisualOrderAndKeepsTagsWhole) {
    // Four letters become three glyphs, last letter first: a lone meem, the joined lam-alef and
    // the opening form of seen. Meem stands alone because alef does not join to the letter after
    // it.
    EXPECT_EQ(ArabicShaper::Shape("سلام"), "\uFEE1\uFEFC\uFEB3");
    // The Latin run moves to the left of the Arabic letter as a block but keeps its own reading
    // order.
    EXPECT_EQ(ArabicShaper::Shape("ب pH 7"), "pH 7 \uFE8F");
    // Bracketed words change places around the letter, yet their characters are not reversed;
    // otherwise a tag would no longer be readable after shaping.
    EXPECT_EQ(ArabicShaper::Shape("[bx]ب[/bx]"), "[/bx]\uFE8F[bx]");
    EXPECT_EQ(ArabicShaper::Shape("[ff0000]"), "[ff0000]");
    EXPECT_EQ(ArabicShaper::Shape(""), "");
}

class Label : public Testing::WidgetTest {
protected:
    // Adds one more label to the root at each call and leaves the earlier ones there. The width
    // and height matter for the overflow modes that wrap, clamp or shrink; ResizeFreely takes its
    // size from the text.
    UILabel& MakeLabel(std::string text, TextOverflow overflow, int width = 100, int height = 100) {
        auto& label = Add<UILabel>(*Root, {}, width, height);
        label.SetPivot(Pivot::TopLeft);
        label.SetFontSize(20);
        label.SetOverflow(overflow);
        label.SetText(std::move(text));
        return label;
    }

    // Measures on a throwaway label at font size 20. ResizeFreely keeps the text from wrapping at
    // the default width of 100, so the result is the length of the unbroken line.
    float WidthOf(std::string text) {
        return MakeLabel(std::move(text), TextOverflow::ResizeFreely).GetPrintedSize().x;
    }
};

TEST_F(Label, MarkupHasNoWidthAndTheTextIsDrawnWhereItWasMeasured) {
    EXPECT_EQ(WidthOf("[FF0000][u]water"), WidthOf("water"));
    EXPECT_LT(WidthOf("H[sub]2[/sub]O"), WidthOf("H2O"));
    EXPECT_GT(WidthOf("[b]bold"), WidthOf("bold"));

    // A width of 60 forces a wrap, so the measuring and the drawing below are compared over two
    // lines, which explains the height of 2 * 20.
    UILabel& label = MakeLabel("H[sub]2[/sub]O [b][FF0000]bold", TextOverflow::ResizeHeight, 60);
    label.SetColor({0.5f, 1, 1});
    const Vector2 measured = label.GetPrintedSize();
    EXPECT_EQ(label.GetLineCount(), 2);
    EXPECT_EQ(label.GetHeight(), 40);

    RunFrames();
    const WidgetGeometry& drawn = label.GetGeometry();
    // "H2O bold" has eight characters, but the blank gets no quad, which leaves seven glyphs of
    // four corners.
    ASSERT_EQ(drawn.Vertices.size(), 7u * 4);
    EXPECT_EQ(label.GetPrintedSize(), measured);
    // Measured size and drawn corners agree only within a tolerance, because a glyph's quad need
    // not end where its advance or its line does.
    EXPECT_NEAR(std::ranges::max(drawn.Vertices, {}, &Vector3::x).x, measured.x, 2.5f);
    EXPECT_NEAR(std::ranges::min(drawn.Vertices, {}, &Vector3::y).y, -measured.y, 4);
    // The tag's colour is multiplied by the label's: red 0.5 * 255 rounds to 128, while green and
    // blue are zero in FF0000 and stay so.
    EXPECT_EQ(drawn.Colors.back(), (Color32{128, 0, 0, 255}));
}

/// The vowel marks of Arabic sit on their letters: a word shaped with them is drawn as wide as without them, so that
/// no gap or stretch of joining line opens where a mark is written.
TEST_F(Label, ArabicVowelMarksTakeNoRoomOfTheirOwn) {
    const std::pair<const char*, const char*> words[] = {
        {"تمامًا", "تماما"}, {"وقِس", "وقس"}, {"جانبًا", "جانبا"}, {"مُختبَر", "مختبر"},
        {"شدّة", "شدة"},     {"كُتُب", "كتب"}, {"مَاءٌ", "ماء"},     {"سْ", "س"},
    };
    for (const auto& [marked, bare] : words) {
        EXPECT_NEAR(WidthOf(ArabicShaper::Shape(marked)), WidthOf(ArabicShaper::Shape(bare)), 0.01f) << marked;
    }
}

/// How far the ink of each line of a label reaches, top and bottom, in the label's units, as the glyphs' pictures in
/// the atlas show it: rows that are at least a quarter covered.
std::vector<std::pair<float, float>> InkOfEachLine(UILabel& label) {
    // Quads, layout and atlas must belong to the same state of the label, so callers run frames
    // after changing it and before calling this.
    const Image& atlas = GlyphAtlas::GetShared().GetTexture().GetImage();
    const WidgetGeometry& drawn = label.GetGeometry();
    const TextLayout& layout = label.GetLayout();
    std::vector<std::pair<float, float>> lines;
    // Runs on across all lines and advances only for inked characters, since blanks have no quad.
    // Were it moved for a blank too, the glyphs after it would be read from the wrong quads.
    std::size_t corner = 0;
    for (const TextLayout::Line& line : layout.GetLines()) {
        // The limits start the wrong way round so that the first inked row replaces both. A line
        // without ink returns them unchanged, and the caller recognises it by the top of minus
        // infinity.
        float top = -Mathf::Infinity;
        float bottom = Mathf::Infinity;
        for (std::size_t index = line.Begin; index < line.End; ++index) {
            if (!TextLayout::IsInked(layout.GetCharacters()[index].Code)) {
                continue;
            }
            const auto uvs = std::span(drawn.Uvs).subspan(corner, 4);
            const auto vertices = std::span(drawn.Vertices).subspan(corner, 4);
            corner += 4;
            // Taking the smallest and largest of the four corners makes the reading independent of
            // the order in which a quad lists them.
            const auto [left, right] = std::ranges::minmax(uvs | std::views::transform(&Vector2::x));
            const auto [low, high] = std::ranges::minmax(uvs | std::views::transform(&Vector2::y));
            const auto [floor, ceiling] = std::ranges::minmax(vertices | std::views::transform(&Vector3::y));
            // Texture coordinates times the atlas height give whole pixel rows; the first belongs
            // to the glyph and the last is one past it.
            const int first = Mathf::RoundToInt(low * atlas.Height);
            const int last = Mathf::RoundToInt(high * atlas.Height);
            for (int y = first; y < last; ++y) {
                bool isInked = false;
                for (int x = Mathf::RoundToInt(left * atlas.Width); x < Mathf::RoundToInt(right * atlas.Width); ++x) {
                    isInked = isInked || atlas.At(x, y).a >= 64;
                }
                if (isInked) {
                    // Maps a pixel row to the label's units by its share of the quad. With a quad
                    // from -20 to -4 and 16 rows, the lowest row reaches from -20 to -19. The top
                    // uses the row's upper edge and the bottom its lower edge, so the row's full
                    // thickness counts.
                    const float rowTop = floor + (ceiling - floor) * static_cast<float>(y + 1 - first) /
                                                     static_cast<float>(last - first);
                    const float rowBottom =
                        floor + (ceiling - floor) * static_cast<float>(y - first) / static_cast<float>(last - first);
                    top = std::max(top, rowTop);
                    bottom = std::min(bottom, rowBottom);
                }
            }
        }
        // A line without ink also gets an entry, so positions in the result match line numbers.
        lines.emplace_back(top, bottom);
    }
    return lines;
}

/// Lines stand far enough apart that no letter which reaches below its line runs into one of the next line which
/// reaches above it, in any script and at any size: the tails of Latin letters, the hamza and the tall letters of
/// Arabic, its vowel marks, accented capitals. They may share the one pixel row in which their softened edges meet, as
/// a Latin "g" meets an "l" under it in a font whose tails and tops together make its size. Lines whose ink leaves room
/// stand one font size apart, plus the label's spacing.
TEST_F(Label, NoLetterOfOneLineMeetsOneOfTheNext) {
    // Shapes each line by itself and joins them afterwards, so the order of the lines is kept. An
    // empty string between two others becomes a blank line.
    const auto arabic = [](std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) {
            text += (text.empty() ? "" : "\n") + ArabicShaper::Shape(line);
        }
        return text;
    };
    const std::pair<std::string, std::string> scripts[] = {
        {"English", "gypsy jumping quay\nlight bold height"},
        {"German", "Ägypten gießt\nÄÖÜ Übung Öl"},
        {"Arabic", arabic({"جيم عين نون يوم", "لأن إلى أحمد ألف", "قِف بِها", "شدّة أُمّ"})},
        {"Japanese", "漢字の練習です\n日本語を読む"},
        {"Korean", "한국어를 읽기\n실험실에서"},
        {"Mixed", "pH " + ArabicShaper::Shape("جيم") + " gy\n" + ArabicShaper::Shape("إلى") + " Ä"},
        {"Bold", "[b]gypsy jumping quay[/b]\n[b]ÄÖÜ Übung Öl[/b]"},
        {"Scripts", "SO[sub]4[/sub][sup]2-[/sup] gy H[sub]2[/sub]\n[sup]2+[/sup]Ä x[sup]2[/sup]"},
        {"Blank lines", arabic({"جيم عين", "", "إلى أحمد"}) + "\n   \nÄÖÜ"},
    };
    for (const auto& [script, text] : scripts) {
        // Small, odd and large sizes are tried because rounding to whole pixels can open or close
        // a gap at one size and not at another.
        for (const int size : {12, 16, 18, 20, 24, 33, 38, 55}) {
            UILabel& label = MakeLabel(text, TextOverflow::ResizeFreely);
            label.SetFontSize(size);
            // The font size has just changed from the helper's 20, so frames must run before the
            // ink is read.
            RunFrames();
            const auto lines = InkOfEachLine(label);
            ASSERT_GE(lines.size(), 2u) << script;
            // A line without ink leaves the one above it to meet the next that has some.
            std::size_t above = 0;
            for (std::size_t row = 1; row < lines.size(); ++row) {
                if (lines[row].first == -Mathf::Infinity) {
                    continue;
                }
                // Since y grows upwards, the lower line's top must not exceed the bottom of the
                // line above by more than one unit. If that bottom is at -21.5, the next line may
                // reach up to -20.5.
                EXPECT_LE(lines[row].first, lines[above].second + 1)
                    << script << " at " << size << ": line " << row + 1 << " reaches " << lines[row].first
                    << " and line " << above + 1 << " above it down to " << lines[above].second;
                above = row;
            }
            // Labels stay on the root after their round, so each is switched off before the next
            // one is made.
            label.GetGameObject().SetActive(false);
        }
    }
    // Where the ink leaves room, as in most Latin, lines keep their distance.
    UILabel& plain = MakeLabel("gypsy jumping quay\nlight bold height\nsome more words", TextOverflow::ResizeFreely);
    plain.SetSpacingY(3);
    // Spacing goes between lines and not after the last: three lines of 20 and two gaps of 3 give
    // 66.
    EXPECT_EQ(plain.GetPrintedSize().y, 3 * 20 + 2 * 3);
}

TEST_F(Label, EachOverflowGivesWayDifferently) {
    const std::string text = "one two three four five six";
    // Two lines of size 20 fill the height of 40, and the clamped label of the same width shows
    // that two lines do not hold this text. Completeness therefore has to come from a smaller
    // font.
    UILabel& shrunk = MakeLabel(text, TextOverflow::ShrinkContent, 100, 40);
    EXPECT_TRUE(shrunk.GetLayout().IsComplete());
    EXPECT_LT(shrunk.GetLayout().GetFontSize(), 20);
    EXPECT_LE(shrunk.GetPrintedSize().y, 40);

    // A height of 45 has room for two lines of 20; a third would need 60, so it is left out whole
    // and the layout reports itself incomplete.
    UILabel& clamped = MakeLabel(text, TextOverflow::ClampContent, 100, 45);
    EXPECT_EQ(clamped.GetLineCount(), 2);
    EXPECT_FALSE(clamped.GetLayout().IsComplete());

    UILabel& grown = MakeLabel(text + "\n", TextOverflow::ResizeHeight);
    grown.SetSpacingY(5);
    // Four lines, the one opened by the trailing line break among them, take 80 and their three
    // gaps 15, together 95.
    EXPECT_EQ(grown.GetHeight(), 4 * 20 + 3 * 5);
    grown.SetMaxLineCount(1);
    EXPECT_EQ(grown.GetHeight(), 20);
    // The line limit cuts the label's own height to one line, but the preferred height still tells
    // what the full text would need.
    EXPECT_EQ(grown.GetPreferredHeight(), 95);

    UILabel& free = MakeLabel(text, TextOverflow::ResizeFreely);
    const int width = free.GetWidth();
    // The measured width is fed back as a wrapping width. If it were rounded below the text's true
    // length, the last word would drop to a second line.
    free.SetOverflow(TextOverflow::ResizeHeight);
    EXPECT_EQ(free.GetLineCount(), 1) << "a text fits the width that was measured for it";
    free.SetWidth(width - 2);
    EXPECT_EQ(free.GetLineCount(), 2);
}

TEST_F(Label, WrapsAtBlanksInsideLongWordsAndBetweenIdeographs) {
    // The label's own text is empty because Wrap and CalculateOffsetToFit work on the string they
    // are given, using the label's font, size and width of 70.
    UILabel& label = MakeLabel("", TextOverflow::ResizeHeight, 70);
    EXPECT_EQ(label.Wrap("[b]one two\nsix"), "[b]one\ntwo\nsix");
    EXPECT_EQ(label.Wrap("mmmmm"), "mmm\nmm");
    // Three ideographs of 20 would fit into 70, but the full stop may not begin a line, so the
    // character before it moves down with it and the first line keeps two.
    EXPECT_EQ(label.Wrap("実験室。実験"), "実験\n室。実\n験");
    // Three of the five letters fit on one line, as the wrapped result above shows, so two have to
    // go; a text that fits gives 0.
    EXPECT_EQ(label.CalculateOffsetToFit("mmmmm"), 2);
    EXPECT_EQ(label.CalculateOffsetToFit("m"), 0);
}

TEST_F(Label, ALinkHasOneRectangleForEachLineWhicheverWayItIsIndexed) {
    UILabel& label = MakeLabel("see [u]this link[/u]", TextOverflow::ResizeHeight, 90);
    label.SetAlignment(TextAlignment::Right);
    // The same nine letters are "this link" in both countings: they start at 4 without tags and at
    // 7 once the three characters of [u] are counted. Both ends are shifted by 3.
    const std::vector<Rect> rects = label.GetSelectionRects(4, 13, TextIndexing::WithoutMarkup);
    EXPECT_EQ(rects, label.GetSelectionRects(7, 16, TextIndexing::WithMarkup));
    ASSERT_EQ(rects.size(), 2u);
    // The rectangle of the first line ends with the word; the blank at which the line broke is not
    // part of it.
    EXPECT_NEAR(rects[0].width, WidthOf("this"), 0.01f);
    // Right alignment brings the end of the second line to the label's edge at 90.
    EXPECT_NEAR(rects[1].Max().x, 90, 0.01f);
    // A rectangle's y is its lower edge, so the second line of 20 lies at -40.
    EXPECT_EQ(rects[1].y, -40);
}

TEST_F(Label, JustifiesAllButTheLastLine) {
    // At a width of 100 the text breaks in two. The selection covers all twelve characters, so
    // each rectangle shows how far its line was stretched: the first to the full width, the last
    // not at all.
    UILabel& label = MakeLabel("a b c mmmm n", TextOverflow::ResizeHeight, 100);
    label.SetAlignment(TextAlignment::Justified);
    const auto rects = label.GetSelectionRects(0, 12, TextIndexing::WithMarkup);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].width, 100, 0.01f);
    EXPECT_LT(rects[1].width, 99);
}

TEST_F(Label, KeepsItsGlyphsWhenTheAtlasStartsAgain) {
    UILabel& first = MakeLabel("A", TextOverflow::ResizeFreely);
    RunFrames();
    // Taken after the first label is drawn, so that a later rise can only come from the crowd of
    // large letters that follows.
    const int generation = GlyphAtlas::GetShared().GetGeneration();
    MakeLabel("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", TextOverflow::ResizeFreely).SetFontSize(150);
    RunFrames();
    ASSERT_GT(GlyphAtlas::GetShared().GetGeneration(), generation);
    // The old place of the "A" no longer counts once the atlas has started again. The label must
    // have fetched its glyph anew, and its first corner is compared with where the font finds that
    // glyph now.
    EXPECT_EQ(first.GetGeometry().Uvs[0], Font::GetDefault().GetGlyph({.Code = U'A', .PixelSize = 20}).Uv.Min());
}

/// The coverage that each glyph of a label shows, read from the atlas where the corners of its quad point.
std::vector<std::vector<std::uint8_t>> ShownCoverage(UILabel& label) {
    const Image& atlas = GlyphAtlas::GetShared().GetTexture().GetImage();
    const std::vector<Vector2>& uvs = label.GetGeometry().Uvs;
    std::vector<std::vector<std::uint8_t>> glyphs;
    // Steps by whole quads; the comparison adds to the index rather than subtracting from the
    // unsigned size, which would wrap round for a label without glyphs.
    for (std::size_t corner = 0; corner + 4 <= uvs.size(); corner += 4) {
        const auto quad = std::span(uvs).subspan(corner, 4);
        const auto [left, right] = std::ranges::minmax(quad | std::views::transform(&Vector2::x));
        const auto [bottom, top] = std::ranges::minmax(quad | std::views::transform(&Vector2::y));
        std::vector<std::uint8_t>& coverage = glyphs.emplace_back();
        for (int y = Mathf::RoundToInt(bottom * atlas.Height); y < Mathf::RoundToInt(top * atlas.Height); ++y) {
            for (int x = Mathf::RoundToInt(left * atlas.Width); x < Mathf::RoundToInt(right * atlas.Width); ++x) {
                // Rows are stored in a fixed order without their position in the atlas, so two
                // readings are equal when the picture is the same, even if the glyph has moved.
                coverage.push_back(atlas.At(x, y).a);
            }
        }
    }
    return glyphs;
}

TEST_F(Label, ShowsTheSameGlyphsOnceTheAtlasHasGrown) {
    UILabel& small = MakeLabel("Ag", TextOverflow::ResizeFreely);
    UILabel& large = MakeLabel("ABCDEFGHIJKLM", TextOverflow::ResizeFreely);
    large.SetFontSize(150);
    RunFrames();
    GlyphAtlas& atlas = GlyphAtlas::GetShared();
    // Kept as a number, because the atlas is the same shared object before and after it grows.
    const int width = atlas.GetTexture().GetWidth();
    const auto smallBefore = ShownCoverage(small);
    const auto largeBefore = ShownCoverage(large);
    ASSERT_EQ(smallBefore.size(), 2u);
    ASSERT_EQ(largeBefore.size(), 13u);
    // Makes sure there is real ink in the first reading; otherwise an empty picture compared with
    // another empty one would pass.
    for (const auto& glyph : smallBefore) {
        ASSERT_TRUE(std::ranges::any_of(glyph, [](std::uint8_t alpha) { return alpha > 128; }));
    }
    const GlyphRequest wide{.Code = U'W', .PixelSize = 400};
    // This request has to come before the atlas grows. The same request is repeated at the end,
    // which shows that a refusal is not remembered for good.
    ASSERT_EQ(atlas.GetGlyph(*FontFace::GetDefault(), wide).Uv, Rect{}) << "wider than half the atlas";

    // Together with the thirteen letters already shown, these make up both alphabets at size 150,
    // enough to outgrow the first atlas.
    MakeLabel("NOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", TextOverflow::ResizeFreely).SetFontSize(150);
    RunFrames();
    ASSERT_GT(atlas.GetTexture().GetWidth(), width);
    EXPECT_EQ(ShownCoverage(small), smallBefore);
    EXPECT_EQ(ShownCoverage(large), largeBefore);
    // The coordinates are fractions of the atlas's size, so they change when it grows even for a
    // glyph that stays on its pixels; the label must carry the new ones.
    EXPECT_EQ(small.GetGeometry().Uvs[0], Font::GetDefault().GetGlyph({.Code = U'A', .PixelSize = 20}).Uv.Min());
    EXPECT_GT(atlas.GetGlyph(*FontFace::GetDefault(), wide).Area.width, 0) << "a glyph refused before fits now";
}

// The label hangs two levels below the object that is moved, so the change has to be noticed
// through its ancestors and not through its own parent.
TEST_F(Label, DrawsItsGlyphsAtTheScreensSizeOnlyWhileAnOverlayLiesAbove) {
    GameObject& group = GameObject::Create("Group");
    GameObject& panel = WidgetTools::AddChild<UIPanel>(group, "Panel").GetGameObject();
    auto& label = Add<UILabel>(panel, {}, 100, 100);
    label.SetPivot(Pivot::TopLeft);
    label.SetFontSize(20);
    label.SetText("A");
    // Goes on and off the overlay more than once to try both directions. It has to end on the
    // overlay, because the check after the loop removes the root from above the label.
    for (const bool isOnOverlay : {false, true, false, true}) {
        group.GetTransform().SetParent(isOnOverlay ? &Root->GetTransform() : nullptr, false);
        RunFrames();
        // Asked for again in each round, so the comparison uses the glyph's present place in the
        // atlas. Equal corners mean that the label shows the glyph made for 20 pixels.
        const Vector2 onScreen = Font::GetDefault().GetGlyph({.Code = U'A', .PixelSize = 20}).Uv.Min();
        EXPECT_EQ(label.GetGeometry().Uvs[0] == onScreen, isOnOverlay)
            << (isOnOverlay ? "on" : "off") << " the overlay";
    }
    // Only the root component is destroyed; the object and the label's place under it remain, so
    // the parent chain alone must not decide.
    Root->GetComponent<UIRoot>()->DestroyImmediate();
    RunFrames();
    EXPECT_NE(label.GetGeometry().Uvs[0], Font::GetDefault().GetGlyph({.Code = U'A', .PixelSize = 20}).Uv.Min())
        << "the overlay's root is gone";
}

TEST_F(Label, TakesABitmapFontAndRefusesBrokenFonts) {
    const auto texture = Make<Texture2D>(64, 64);
    UILabel& label = MakeLabel("AA", TextOverflow::ResizeFreely);
    label.SetBitmapFont(Make<BitmapFont>("Main",
                                         "info size=10\ncommon base=8\n"
                                         "char id=65 x=16 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9\n"
                                         "kerning first=65 second=65 amount=-1\n",
                                         *texture));
    // At the font's own size of 10 the pair takes 9 + 9 - 1 = 17 with its kerning; drawn at 20 it
    // doubles to 34.
    EXPECT_NEAR(label.GetPrintedSize().x, 34, 0.001f);
    // The description counts y from the top and texture coordinates from the bottom: x is 16 / 64
    // = 0.25 and the glyph's lower edge is (64 - 8) / 64 = 0.875.
    EXPECT_EQ(label.GetGeometry().Uvs[0], (Vector2{0.25f, 0.875f}));
    EXPECT_THROW(Make<BitmapFont>("Empty", "", *texture), FormatException);
    EXPECT_THROW(Make<Font>("Broken", Bytes{1, 2, 3}), FormatException);
}

TEST_F(Label, ComesFromABundleWithItsFontsAndItsAtlas) {
    const std::filesystem::path folder = Testing::TempFolder() / "sign";
    const auto write = [&](const char* name, ByteView content) { File::Write((folder / name).string(), content); };
    write("Page.png", Image(64, 64).EncodePng());
    write("Small.fnt", "info size=10\nchar id=65 width=8 height=8 xadvance=9");
    write("Small.asset", R"({"type": "BitmapFont", "Description": "Small.fnt", "Texture": "Page.png"})");
    // Needs this font installed at exactly this path; the copy throws if it is missing. The second
    // dot in the new name checks below that only the last ending is dropped from the font's name.
    std::filesystem::copy_file("/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", folder / "Main.ja.ttf");
    write("Sign.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Sign", "extras": {"components": [
        {"type": "UIAtlas", "Texture": "Page.png", "Sprites": [{"Name": "Plate", "Width": 30, "Height": 20}]},
        {"type": "UISprite", "Atlas": "#", "SpriteName": "Plate"},
        {"type": "UIFont", "Font": "Main.ja.ttf"},
        {"type": "UILabel", "Text": "A", "FontSize": 20, "BitmapFont": "Small.asset", "Overflow": "ResizeFreely"}]}}]})");

    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(BundlePacker::Pack(folder.string()), "sign");
    const GameObject& sign = WidgetTools::AddChild(*Root, *bundle->LoadAsset<GameObject>("Sign"));
    EXPECT_EQ(sign.GetComponent<UISprite>()->GetNativeSize(), (Vector2{30, 20}));
    // The advance of 9 at font size 10 becomes 18 at 20, which shows that the label found its
    // bitmap font through the asset file and took its width from it.
    EXPECT_EQ(sign.GetComponent<UILabel>()->GetWidth(), 18);
    EXPECT_EQ(sign.GetComponent<UIFont>()->DynamicFont->GetName(), "Main.ja");
    bundle->Unload(false);
}

/// A sprite whose rectangle leaves its texture, or has a negative size, is not drawn, and says so once with its
/// texture's file, where it was left out without a word.
TEST_F(Label, ASpriteOutsideItsTextureIsNamedOnceAndNotDrawn) {
    const std::filesystem::path folder = Testing::TempFolder() / "board";
    File::Write((folder / "Sheet.png").string(), Image(64, 32).EncodePng());
    // The texture is 64 by 32. "Fits" ends exactly on both edges, 34 + 30 = 64 and 2 + 30 = 32, so
    // touching is allowed. "Huge" adds up to 2147485000, beyond a 32-bit int, and would seem to
    // lie inside if the sum wrapped to a negative number.
    const std::pair<const char*, const char*> sprites[] = {
        {"Fits", R"("X": 34, "Y": 2, "Width": 30, "Height": 30)"},
        {"Beyond", R"("X": 40, "Width": 30, "Height": 10)"},
        {"Below", R"("Y": 30, "Width": 10, "Height": 10)"},
        {"Left", R"("X": -1, "Width": 10, "Height": 10)"},
        {"Negative", R"("Width": -5, "Height": 10)"},
        {"Huge", R"("X": 2147483000, "Width": 2000, "Height": 10)"},
    };
    std::string list;
    for (const auto& [name, rectangle] : sprites) {
        list += Format(R"({0}{{"Name": "{1}", {2}}})", list.empty() ? "" : ",", name, rectangle);
    }
    // Each sprite on a child of its own, whose atlas holds them all.
    std::string widgets;
    for (const auto& [name, rectangle] : sprites) {
        widgets += Format(R"(,{{"name": "{0}", "extras": {{"components": [)"
                          R"({{"type": "UIAtlas", "Texture": "Sheet.png", "Sprites": [{1}]}}, )"
                          R"({{"type": "UISprite", "Atlas": "#", "SpriteName": "{0}"}}]}}}})",
                          name, list);
    }
    // Each child's text begins with a comma and follows the board as nodes 1 to 6. The list of
    // children is written out, so another sprite in the table needs another number here.
    File::Write((folder / "Board.gltf").string(),
                Format(R"({{"asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}], )"
                       R"("nodes": [{{"name": "Board", "children": [1, 2, 3, 4, 5, 6]}}{0}]}})",
                       widgets));
    for (const auto& [name, rectangle] : sprites) {
        if (std::string_view(name) != "Fits") {
            // Announced before the bundle is loaded, so the messages are expected whenever they
            // come. Each atlas bears its child's name, so sprite and atlas share one name here
            // although each atlas lists all the sprites.
            Testing::ExpectLogged(Format("The sprite '{0}' of the atlas '{0}' is not drawn: its rectangle at", name));
            Testing::ExpectLogged("lies outside its texture 'Sheet");
        }
    }
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(BundlePacker::Pack(folder.string()), "board");
    GameObject& board = WidgetTools::AddChild(*Root, *bundle->LoadAsset<GameObject>("Board"));
    // The second round asks the same sprites again: the answer must stay the same, while the
    // message was announced just once for each.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, rectangle] : sprites) {
            const std::optional<Vector2> size =
                board.GetTransform().Find(name)->GetGameObject().GetComponent<UISprite>()->GetNativeSize();
            // A refused sprite has no native size at all, rather than a size of zero. The name is
            // compared as a string view because comparing plain character pointers would compare
            // addresses.
            EXPECT_EQ(size.has_value(), std::string_view(name) == "Fits") << name;
        }
    }
    bundle->Unload(false);
}

} // namespace
} // namespace Kelvo
