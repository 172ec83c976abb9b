/*
 * Compares pictures pixel by pixel in red, green and blue, leaving alpha out of every test. Most
 * of the work rests on one distance, the sum of the three channel differences, which a threshold
 * turns into a yes or no for each pixel. The box and the pixel mask are both built from that
 * answer, and an object's box comes from drawing the view with and without it. The check for a
 * panel that lets things through instead measures each pixel against the panel's most frequent
 * colour, and tells its findings as sentences.
 */
#include "support/PictureDifference.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

#include "kit/text/Format.h"

namespace Testing {
namespace {

using Kit::Format;

// The channels widen to int before the subtraction, so 10 against 250 gives 240 and does not wrap.
// The sum runs from 0 for equal colours to 765 for black against white.
int Apart(Kelvo::Color32 a, Kelvo::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The limit itself still counts as alike: with a threshold of 24, a sum of 24 does not part and 25
// does. The same coordinates are read in both pictures, so callers pass two of one size.
bool PartAt(const Kelvo::Image& with, const Kelvo::Image& without, int x, int y, int threshold) {
    return Apart(with.At(x, y), without.At(x, y)) > threshold;
}

/// The colour that most pixels of the box have.
Kelvo::Color32 MostOf(const Kelvo::Image& picture, int x0, int y0, int x1, int y1) {
    // Keyed by the colour packed as 0xRRGGBB, so pixels that differ in alpha alone are counted
    // together.
    std::map<uint32_t, int> counts;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Kelvo::Color32 c = picture.At(x, y);
            ++counts[(static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b];
        }
    }
    uint32_t most = 0;
    // Below any real count, so the first colour is taken at once. A tie keeps the smaller packed
    // value, as the map runs in ascending order; an empty box leaves opaque black.
    int count = -1;
    for (const auto& [colour, times] : counts) {
        if (times > count) {
            most = colour;
            count = times;
        }
    }
    return {static_cast<uint8_t>(most >> 16), static_cast<uint8_t>(most >> 8), static_cast<uint8_t>(most), 255};
}

std::string Rgb(Kelvo::Color32 c) {
    return Format("({0},{1},{2})", c.r, c.g, c.b);
}

} // namespace

int CountDiffering(const Kelvo::Image& first, const Kelvo::Image& second) {
    if (first.Width != second.Width || first.Height != second.Height) {
        // Leaving here also keeps the loop below from reading past the end of the smaller picture.
        return static_cast<int>(std::max(first.Pixels.size(), second.Pixels.size()));
    }
    int differing = 0;
    for (size_t pixel = 0; pixel < first.Pixels.size(); ++pixel) {
        const Kelvo::Color32 a = first.Pixels[pixel];
        const Kelvo::Color32 b = second.Pixels[pixel];
        differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
    }
    return differing;
}

Kelvo::Rect BoxWherePicturesDiffer(const Kelvo::Image& with, const Kelvo::Image& without, int threshold) {
    // The box starts inside out, so the first pixel that parts sets all four sides. If none does,
    // low stays above high, which is how the return tells an empty result.
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    for (int y = 0; y < with.Height; ++y) {
        for (int x = 0; x < with.Width; ++x) {
            if (PartAt(with, without, x, y, threshold)) {
                low = Kelvo::Vector2::Min(low, {static_cast<float>(x), static_cast<float>(y)});
                // One is added to reach the far side of the pixel: a lone pixel at (5,7) gives a
                // box from (5,7) to (6,8) rather than one without area.
                high = Kelvo::Vector2::Max(high, {static_cast<float>(x + 1), static_cast<float>(y + 1)});
            }
        }
    }
    return low.x > high.x ? Kelvo::Rect{} : Kelvo::Rect::FromMinMax(low, high);
}

std::vector<bool> PixelsWherePicturesDiffer(const Kelvo::Image& with, const Kelvo::Image& without, int threshold) {
    std::vector<bool> parts(static_cast<size_t>(with.Width) * with.Height);
    for (int y = 0; y < with.Height; ++y) {
        for (int x = 0; x < with.Width; ++x) {
            parts[static_cast<size_t>(y) * with.Width + x] = PartAt(with, without, x, y, threshold);
        }
    }
    return parts;
}

// The object put away is hidden before the first picture, so it is missing from both and cannot
// widen the box. The measured object is not switched on first, so it has to be active already.
// Both are left active at the end, whatever they were before.
Kelvo::Rect BoxWhereItIsDrawn(Kelvo::GameObject& thing, Kelvo::GameObject& putAway,
                              const std::function<Kelvo::Image()>& draw) {
    putAway.SetActive(false);
    const Kelvo::Image with = draw();
    thing.SetActive(false);
    const Kelvo::Image without = draw();
    thing.SetActive(true);
    putAway.SetActive(true);
    return BoxWherePicturesDiffer(with, without);
}

std::vector<std::string> WhatShowsThrough(const Kelvo::Image& with, const Kelvo::Image& behind, Kelvo::Rect panel) {
    // Clear of the rounded edge of its frame.
    constexpr int Edge = 12;
    // The margin is taken from the panel, then the box is cut to the picture: a left side at 100
    // starts at 112, and one at -30 starts at 0.
    const int x0 = std::max(0, static_cast<int>(panel.Min().x) + Edge);
    const int y0 = std::max(0, static_cast<int>(panel.Min().y) + Edge);
    const int x1 = std::min(with.Width, static_cast<int>(panel.Max().x) - Edge);
    const int y1 = std::min(with.Height, static_cast<int>(panel.Max().y) - Edge);
    // A panel 43 pixels wide leaves 19 after both margins and is refused; 44 leaves 20 and is
    // examined. A panel outside the picture ends up here too, so it is reported instead of passing
    // with no faults.
    if (x1 - x0 < 20 || y1 - y0 < 20) {
        return {"the panel is hardly drawn in the picture"};
    }
    // The most frequent colour stands for the bare panel, so its plain surface has to outnumber
    // any single colour of its words and buttons.
    const Kelvo::Color32 own = MostOf(with, x0, y0, x1, y1);
    const Kelvo::Color32 back = MostOf(behind, x0, y0, x1, y1);
    // The panel's words and buttons stand apart from it far more than anything behind a panel that lets a little of
    // it through; the smoothed edges of their strokes lie within two pixels of them.
    constexpr int OwnMark = 90;
    constexpr int Smoothing = 2;
    const auto isNearOwnMark = [&](int x, int y) {
        for (int dy = -Smoothing; dy <= Smoothing; ++dy) {
            for (int dx = -Smoothing; dx <= Smoothing; ++dx) {
                // Clamped to the picture and not to the box, so a stroke just outside the box
                // still shields the pixels beside it.
                const int px = std::clamp(x + dx, 0, with.Width - 1);
                const int py = std::clamp(y + dy, 0, with.Height - 1);
                if (Apart(with.At(px, py), own) > OwnMark) {
                    return true;
                }
            }
        }
        return false;
    };
    int clear = 0;
    int somethingBehind = 0;
    int through = 0;
    std::string first;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (isNearOwnMark(x, y)) {
                continue;
            }
            ++clear;
            // Counted only at pixels clear of words, since these are the ones where something
            // showing through could be noticed.
            somethingBehind += Apart(behind.At(x, y), back) > OwnMark ? 1 : 0;
            // Three steps of a channel is less than an eye tells apart on a dark panel.
            if (Apart(with.At(x, y), own) > 9) {
                if (through++ == 0) {
                    first = Format("{0} at ({1},{2}), where {3} stands behind", Rgb(with.At(x, y)), x, y,
                                   Rgb(behind.At(x, y)));
                }
            }
        }
    }
    std::vector<std::string> faults;
    // Too little behind the panel is a fault of its own, as finding nothing would then prove
    // nothing. It does not replace the next one: both can be returned.
    if (somethingBehind < 100) {
        faults.push_back(Format("only {0} pixels of what stands behind the panel stand apart from its {1}: there is "
                                "too little behind it to tell whether it shows through",
                                somethingBehind, Rgb(back)));
    }
    if (through > 0) {
        faults.push_back(Format("{0} of the {1} pixels of the panel clear of its words part from its {2}, as what "
                                "stands behind shows through: the first {3}",
                                through, clear, Rgb(own), first));
    }
    return faults;
}

} // namespace Testing
