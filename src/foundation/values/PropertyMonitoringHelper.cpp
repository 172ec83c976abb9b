#include "foundation/values/PropertyMonitoringHelper.h"

#include "foundation/Exceptions.h"
#include "foundation/helpers/ReflectionHelper.h"
#include "foundation/values/ParsingHelper.h"
#include "foundation/values/Range.h"
#include "kit/text/Number.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

#include <algorithm>

namespace Zemra::Zarar::Helpers::PropertyMonitoringHelper {
namespace {

using Model::Enums::Comparison;
using Model::Interfaces::IBaseModel;
using ViewModels::Conditions::SpecialComparison;
using Texts = std::vector<std::string>;

/// Doubles count as equal when they agree to this many decimal places.
constexpr int EqualityDecimals = 8;

/// Under these an observable collection of texts is compared as a whole, not item by item.
constexpr Comparison StringArrayComparisons[] = {
    Comparison::Contains,        Comparison::ContainsAll, Comparison::ContainsOnly,     Comparison::NotContains,
    Comparison::ContainsInOrder, Comparison::NotEquals,   Comparison::NullOrNotContains};

struct SplitCache {
    OrderedMap<std::string, Texts> Pieces;
};

template <typename Items, typename Item>
bool Holds(const Items& items, const Item& item) {
    return std::ranges::find(items, item) != std::ranges::end(items);
}

constexpr char OrderedComparisons[] =
    "Equals, NotEquals, GreaterThan, LessThan, GreaterThanOrEqual and LessThanOrEqual";

/// What the author can write instead of a comparison that was refused for the value, as a sentence to follow the
/// refusal.
std::string AdviceFor(const Value& value, std::string_view operand) {
    switch (value.GetKind()) {
    case ValueKind::Double:
        if (operand == NullString) {
            return " A number reads NULL only while what it measures is absent, and cannot be compared with {null} "
                   "while it is there: to test whether a substance is there, compare the substance itself, such as "
                   "{Binding Substances.Water}, with Value=\"{null}\".";
        }
        return Format(" A number takes {0} with a number as the Value, and Between with a range such as 0.1..0.2, "
                      "the smaller end first.",
                      OrderedComparisons);
    case ValueKind::Int:
        return Format(" A whole number takes {0} with a whole number as the Value.", OrderedComparisons);
    case ValueKind::Enum:
        return " A choice takes Equals and NotEquals with the name of one of its values.";
    case ValueKind::Text:
        return " A text takes Equals and NotEquals with one text, or several separated by ';', as the Value.";
    case ValueKind::Bool:
        return " A truth value takes Equals and NotEquals with true or false as the Value.";
    case ValueKind::Object:
        if (ReflectionHelper::IsViewModel(*value.GetType())) {
            return " An object takes Equals and NotEquals with {null} as the Value.";
        }
        [[fallthrough]];
    default:
        return " Bind a number, a whole number, a text, a truth value, a list or an object instead: a vector by its X, "
               "Y and Z, with a Value such as X>0;Y&lt;=2, and a single-precision number with Converter=ToDouble.";
    }
}

/// One comparison with one operand, which can be put to any value.
struct Test {
    const IBaseModel& Condition;
    Comparison Kind;
    std::string Operand;
    const std::vector<SpecialComparison>* Components = nullptr;

    bool Matches(const Value& value) const {
        switch (value.GetKind()) {
        case ValueKind::Null:
            return MatchesAbsent();
        case ValueKind::Double:
            return MatchesDouble(value.GetNumber());
        case ValueKind::Int:
            return MatchesInteger(value.As<int>());
        case ValueKind::Enum:
            return ByEquality(ToText(value) == Operand, "int", value);
        case ValueKind::Text:
            return ByEquality(Holds(Split(Operand), value.GetText()), "string", value);
        case ValueKind::Bool:
            return MatchesTruth(value.As<bool>());
        case ValueKind::Struct:
            return MatchesVector(value);
        case ValueKind::Object:
            return MatchesObject(value);
        default:
            RefuseType(value);
        }
    }

    bool MatchesAbsent() const {
        const bool expectsNull = Operand == NullString;
        return Kind == Comparison::NullOrNotContains || (Kind == Comparison::NotEquals ? !expectsNull : expectsNull);
    }

    bool MatchesDouble(double value) const {
        if (const auto number = Number::TryParseDouble(Operand)) {
            const bool isEqual = Number::Round(value, EqualityDecimals) == Number::Round(*number, EqualityDecimals);
            return ByOrder(value <=> *number, isEqual, "double", value);
        }
        const auto range = Range::TryParse(Operand);
        if (!range || Kind != Comparison::Between) {
            RefuseComparison(range ? "Range" : "double or Range", value);
        }
        return range->Between(value);
    }

    bool MatchesInteger(int value) const {
        int number = 0;
        try {
            number = Number::ParseInt(Operand);
        } catch (const std::exception&) {
            // The reader's error, which does not say what it read, stays inside.
            throw ElementException(Condition,
                                   Format("The Value '{0}' is not a whole number, but the property is one.{1}", Operand,
                                          AdviceFor(value, Operand)),
                                   std::current_exception());
        }
        return ByOrder(value <=> number, value == number, "int", value);
    }

    bool MatchesTruth(bool value) const {
        const auto expected = Number::TryParseBool(Operand);
        if (!expected) {
            throw ElementException(
                Condition,
                "Value provided in data condition is not a bool, but the property is a bool. Value provided: {0}.{1}",
                Operand, AdviceFor(value, Operand));
        }
        return ByEquality(value == *expected, "bool", value);
    }

    bool MatchesVector(const Value& value) const {
        if (const auto vector = value.TryAs<Model::Vector2>(); vector && Components) {
            return MatchesComponents({vector->X, vector->Y}, "Id {0} is not supported in Vector2");
        }
        if (const auto vector = value.TryAs<Model::Vector3>(); vector && Components) {
            return MatchesComponents({vector->X, vector->Y, vector->Z}, "Id {0} is not supported in Vector3");
        }
        RefuseType(value);
    }

    /// Goes on after a failed test, so that a wrong id is always reported.
    bool MatchesComponents(const std::vector<double>& vector, const char* refusal) const {
        const std::string_view axes = std::string_view{"XYZ"}.substr(0, vector.size());
        bool matches = true;
        for (const SpecialComparison& component : *Components) {
            const std::size_t axis = axes.find(component.PropertyId);
            if (component.PropertyId.size() != 1 || axis == std::string_view::npos) {
                throw ElementException(Condition, refusal, component.PropertyId);
            }
            matches =
                matches && Test{Condition, component.Comparison, ToText(component.Value)}.MatchesDouble(vector[axis]);
        }
        return matches;
    }

    bool MatchesObject(const Value& value) const {
        const Ptr<ISequence> sequence = Cast<ISequence>(value);
        const bool holdsTexts = sequence && value.GetType()->GetItemType().Get() == &TypeOf<std::string>();
        if (holdsTexts && (value.Is<ListBase>() || Holds(StringArrayComparisons, Kind))) {
            return MatchesTexts(value);
        }
        if (ReflectionHelper::IsViewModel(*value.GetType())) {
            return MatchesViewModel(value);
        }
        if (!sequence) {
            RefuseType(value);
        }
        for (int index = 0; index < sequence->GetCount(); ++index) {
            if (Matches(sequence->GetValueAt(index))) {
                return true;
            }
        }
        return false;
    }

    bool MatchesViewModel(const Value& value) const {
        if (Operand != NullString) {
            throw ElementException(Condition,
                                   "The property is an object, and cannot compare with the value '{0}'. You need to "
                                   "specify '{{null}}' as the value for comparison in this case.{1}",
                                   Operand, AdviceFor(value, Operand));
        }
        return ByEquality(false, "object", value);
    }

    bool MatchesTexts(const Value& value) const {
        const auto items = value.As<Texts>();
        if (Operand.empty()) {
            return items.empty();
        }
        const Texts& expected = Split(Operand);
        const auto isHeld = [&items](const std::string& text) { return Holds(items, text); };
        const bool holdsAll = std::ranges::all_of(expected, isHeld);
        const bool holdsOnly = holdsAll && items.size() == expected.size();
        switch (Kind) {
        case Comparison::NotEquals:
            return !holdsOnly;
        case Comparison::Contains:
            return Operand == NullString ? items.empty() : std::ranges::any_of(expected, isHeld);
        case Comparison::ContainsAll:
            return holdsAll;
        case Comparison::ContainsOnly:
            return holdsOnly;
        case Comparison::ContainsInOrder:
            return items == expected;
        case Comparison::NotContains:
            return !holdsAll;
        case Comparison::NullOrNotContains:
            return Operand == NullString || !holdsAll;
        default:
            throw ElementException(Condition,
                                   "Comparison '{0}' not supported for type {1} on property {2}. Only 'Contains', "
                                   "'ContainsAll' and 'NotContains' is supported. Compare value used: '{3}'",
                                   Kind, "String Array", value, Operand);
        }
    }

    bool ByOrder(std::partial_ordering order, bool isEqual, std::string_view typeWord, const Value& value) const {
        switch (Kind) {
        case Comparison::GreaterThan:
            return order > 0;
        case Comparison::LessThan:
            return order < 0;
        case Comparison::GreaterThanOrEqual:
            return order >= 0;
        case Comparison::LessThanOrEqual:
            return order <= 0;
        default:
            return ByEquality(isEqual, typeWord, value);
        }
    }

    bool ByEquality(bool isEqual, std::string_view typeWord, const Value& value) const {
        if (Kind != Comparison::Equals && Kind != Comparison::NotEquals) {
            RefuseComparison(typeWord, value);
        }
        return isEqual == (Kind == Comparison::Equals);
    }

    [[noreturn]] void RefuseComparison(std::string_view typeWord, const Value& value) const {
        throw ElementException(Condition, "Comparison '{0}' not supported for type {1} on property {2}.{3}", Kind,
                               typeWord, value, AdviceFor(value, Operand));
    }

    [[noreturn]] void RefuseType(const Value& value) const {
        throw ElementException(Condition, "Comparison not supported for type {0}.{1}", value.GetType()->GetName(),
                               AdviceFor(value, Operand));
    }
};

} // namespace

bool CompareProperty(const IBaseModel& model, const Value& leftSide, Comparison comparison, const Value& rightSide) {
    return Test{model, comparison, ToText(rightSide)}.Matches(leftSide);
}

bool CompareProperty(const IBaseModel& model, const Value& leftSide, Comparison comparison,
                     const std::vector<SpecialComparison>& rightSide) {
    return Test{model, comparison, "List[SpecialComparison]", &rightSide}.Matches(leftSide);
}

const Texts& Split(std::string_view text) {
    Texts& pieces = Global<SplitCache>().Pieces[text];
    if (pieces.empty()) {
        pieces = ParsingHelper::SplitStringToArray(text);
    }
    return pieces;
}

} // namespace Zemra::Zarar::Helpers::PropertyMonitoringHelper
