#include "support/PictureDifference.h"

#include <cstdlib>
#include <limits>

namespace Testing {
namespace {

bool PartAt(const Kelvo::Image& with, const Kelvo::Image& without, int x, int y, int threshold) {
    const Kelvo::Color32 a = with.At(x, y);
    const Kelvo::Color32 b = without.At(x, y);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > threshold;
}

} // namespace

Kelvo::Rect BoxWherePicturesDiffer(const Kelvo::Image& with, const Kelvo::Image& without, int threshold) {
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    for (int y = 0; y < with.Height; ++y) {
        for (int x = 0; x < with.Width; ++x) {
            if (PartAt(with, without, x, y, threshold)) {
                low = Kelvo::Vector2::Min(low, {static_cast<float>(x), static_cast<float>(y)});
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

} // namespace Testing
