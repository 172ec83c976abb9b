#pragma once

#include "engine/Forward.h"
#include "model/values/Color.h"

#include <limits>

namespace Zemra::Zarar::Model {
class ContentModel;
}

/// What the contents of a container and those of a surface point have in common.
namespace Zemra::Zarar::ViewModels::ContentArithmetic {

/// A content with less than this is empty.
inline constexpr double Epsilon = std::numeric_limits<float>::denorm_min();

struct Portion {
    Ptr<ViewModels::Content> Content;
    double Amount = 0;
};

struct MixedColor {
    Model::Color Color;
    bool HasNonTransparentContent = false;
};

Ref<Model::ContentModel> MakeModel(const std::string& contentTypeId, double amount);
double Sum(const std::vector<Portion>& portions);
/// An amount as it is compared with a capacity.
double RoundForCapacity(double amount);
/// How much each free-flowing portion gives when `removeAmount` is spread over them all.
std::vector<Portion> ShareOut(std::vector<Portion> portions, double removeAmount);
/// Only the overriding types count, as long as there is any amount of them. The sum must be above 0.
MixedColor MixColors(const std::vector<Portion>& portions);

/// Closes the batch also when the change fails.
template <class Batched, class Change>
void RunInBatch(Batched& batched, Change change) {
    batched.BeginUpdate();
    try {
        change();
    } catch (...) {
        batched.EndUpdate();
        throw;
    }
    batched.EndUpdate();
}

} // namespace Zemra::Zarar::ViewModels::ContentArithmetic
