/*
 * Calculations on lists of content and amount pairs: totals, how a removal is divided, and which
 * colour a mix has. The functions work on the amounts in the list and do not write to the
 * contents, so callers apply the result themselves. Amounts may be infinite, and both the sharing
 * and the mixing treat that case apart, because dividing by an infinite total gives 0 or NaN.
 */
#include "viewmodels/scene/containers/ContentArithmetic.h"

#include "kit/text/Number.h"
#include "model/scene/ContainerModels.h"
#include "viewmodels/scene/containers/Content.h"

#include <algorithm>
#include <cmath>

namespace Zemra::Zarar::ViewModels::ContentArithmetic {
namespace {

bool IsInfinite(double amount) {
    return amount == std::numeric_limits<double>::infinity();
}

} // namespace

Ref<Model::ContentModel> MakeModel(const std::string& contentTypeId, double amount) {
    const auto model = Make<Model::ContentModel>();
    model->Type = contentTypeId;
    model->Amount = amount;
    return model;
}

double Sum(const std::vector<Portion>& portions) {
    double sum = 0;
    for (const Portion& portion : portions) {
        sum += portion.Amount;
    }
    return sum;
}

double RoundForCapacity(double amount) {
    return Number::Round(amount, 4);
}

std::vector<Portion> ShareOut(std::vector<Portion> portions, double removeAmount) {
    // Contents with a viscosity of 1 or more drop out before the sum, so they neither give
    // anything nor lower the share of the others.
    std::erase_if(portions, [](const Portion& portion) { return !portion.Content->IsFreeFlowing(); });
    const double freeAmount = Sum(portions);
    // With 30 and 10 free-flowing and 20 to remove, the fraction is 0.5 and the shares are 15 and
    // 5. When less is there than asked for, the fraction is 1 and everything goes.
    const double fraction = freeAmount < removeAmount ? 1 : removeAmount / freeAmount;

    std::vector<Portion> shares;
    // Against an infinite whole a finite amount is nothing, and the infinite ones share the removal: an endless source
    // gives what is asked of it and stays endless.
    if (IsInfinite(freeAmount) && !IsInfinite(removeAmount)) {
        // With two infinite portions, a finite one of 5 and 10 to remove, the shares are 5, 5 and
        // 0.
        const auto infinite =
            std::ranges::count_if(portions, [](const Portion& portion) { return IsInfinite(portion.Amount); });
        for (const auto& [content, amount] : portions) {
            shares.push_back({content, IsInfinite(amount) ? removeAmount / static_cast<double>(infinite) : 0});
        }
        return shares;
    }
    for (const auto& [content, amount] : portions) {
        // The fraction is NaN for 0 / 0, when nothing is there and nothing is asked for, and for
        // an infinite removal from an infinite whole. Such shares are left out of the result. The
        // minimum stops rounding from taking more than a portion has.
        if (const double share = fraction * amount; !std::isnan(share)) {
            shares.push_back({content, std::min(share, amount)});
        }
    }
    return shares;
}

MixedColor MixColors(const std::vector<Portion>& portions) {
    std::vector<Portion> overriding = portions;
    std::erase_if(overriding,
                  [](const Portion& portion) { return !portion.Content->GetActualType()->GetOverrideContentColor(); });
    // An overriding type that is present with an amount of 0 does not hide the others: the sum of
    // the overriding ones decides, not their number.
    const std::vector<Portion>& contributing = Sum(overriding) != 0 ? overriding : portions;
    const double total = Sum(contributing);

    MixedColor mixed{Model::Color::Clear()};
    // Each colour is weighted by its part of the total: amounts of 3 and 1 count 0.75 and 0.25.
    // Beside an infinite amount a finite one divides to 0 and adds no colour. Opacity is a
    // percentage, so 50 becomes an alpha of 0.5.
    for (const auto& [content, amount] : contributing) {
        const int opacity = content->GetActualType()->GetOpacity();
        Model::Color color = content->GetColor();
        color.A = Model::Color::Clamp01(static_cast<float>(opacity) / 100);
        // Infinite amounts have no ratio, and count in full.
        mixed.Color = mixed.Color + color * (std::isinf(amount) ? 1 : amount / total);
        mixed.HasNonTransparentContent |= opacity > 0;
    }
    return mixed;
}

} // namespace Zemra::Zarar::ViewModels::ContentArithmetic
