#include "foundation/values/Range.h"

#include "kit/Kit.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <limits>

namespace Zemra::Zarar::Helpers {

Range::Range(std::string_view text) {
    const auto range = TryParse(text);
    if (!range) {
        throw Exception("String Provided ({0}) is not a Range format", text);
    }
    *this = *range;
}

std::optional<Range> Range::TryParse(std::string_view text) {
    const auto pieces = Text::Split(text, "..");
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    const auto min = Number::TryParseDouble(pieces[0]);
    const auto max = Number::TryParseDouble(pieces[1]);
    if (!min || !max || !(*max - *min >= std::numeric_limits<float>::denorm_min())) {
        return std::nullopt;
    }
    return Range{*min, *max};
}

std::string Range::ToString() const {
    return Format("{0}..{1}", MinValue, MaxValue);
}

} // namespace Zemra::Zarar::Helpers
