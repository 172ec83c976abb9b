/*
 * Answers questions about view models by searching the registered types and by reading members by
 * name. `TypeInheritsFrom` works on class names alone, while the other two pick one mixture, from
 * a container or from a list, and give null when none fits. A null value gives false or null, but
 * a value of the wrong kind throws `NotSupportedException`.
 */
#include "core/ViewModelTypes.h"
#include "core/collections/IObservableCollection.h"
#include "core/converters/Conversions.h"
#include "kit/object/Convert.h"
#include "kit/text/Text.h"
#include "model/Enums.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions {

using Model::Enums::StateOfMatter;
using ViewModelTypes::ReadMember;

namespace {

const Type& GetViewModelClass(const std::string& simpleName) {
    const Type* found = nullptr;
    for (const Type* type : Type::GetRegistered()) {
        // Classes that are not view models are passed over, so one that shares the simple name
        // causes no clash.
        if (type->GetName() != simpleName || !ViewModelTypes::IsViewModel(*type)) {
            continue;
        }
        // The search goes on after a hit to find a second class of that name. Stopping at the
        // first would let the order of registration decide.
        if (found) {
            throw NotSupportedException("More than one view-model class is named '{0}'.", simpleName);
        }
        found = type;
    }
    if (!found) {
        throw NotSupportedException("TypeInheritsFrom converter could not convert first parameter to type.");
    }
    return *found;
}

// Returns the exception instead of throwing it, so that the `throw` stays visible at the call. The
// value must not be null, since its type is read; both callers return on null beforehand.
NotSupportedException WrongInput(std::string_view requirement, const Value& value) {
    return NotSupportedException("{0}\nCurrent value is of type: {1}, {2}", requirement, value.GetType()->GetFullName(),
                                 value);
}

// Something that is not a collection counts as an empty one, so callers need not tell the two
// apart.
std::vector<Value> GetItemsOrNothing(const Value& collection) {
    return TryGetItems(collection).value_or(std::vector<Value>());
}

Value FirstOrNull(const std::vector<Value>& items) {
    return items.empty() ? Value() : items.front();
}

std::vector<Value> ParseStates(const std::string& text) {
    std::vector<Value> states;
    for (const std::string& piece : Text::Split(text, '|')) {
        // Blank pieces are dropped, so "A||B" asks for A and B only. A text of nothing but
        // separators gives no states at all.
        if (!Text::IsBlank(piece)) {
            states.push_back(Convert::ToEnum(piece, TypeOf<StateOfMatter>()));
        }
    }
    return states;
}

bool HasOnlyStates(const Value& mixture, const std::vector<Value>& states) {
    // Each substance must be in one of the states, but not every state must occur: for A and B, a
    // mixture of A alone passes and one of A and C fails. A mixture without substances passes for
    // any states.
    return std::ranges::all_of(GetItemsOrNothing(ReadMember(mixture, "Substances")), [&](const Value& substance) {
        return std::ranges::count(states, ReadMember(substance, "StateOfMatter")) > 0;
    });
}

} // namespace

Value TypeInheritsFrom(const Value& value, const Value& parameter) {
    if (value.IsNull()) {
        return false;
    }
    if (!value.Is<std::string>()) {
        throw NotSupportedException("TypeInheritsFrom converter expected to get type name as first parameter.");
    }
    const Type& type = GetViewModelClass(value.As<std::string>());
    if (!parameter.Is<std::string>()) {
        throw NotSupportedException("TypeInheritsFrom converter doesn't support type '{0}'.",
                                    value.GetType()->GetName());
    }
    // The base is sought by its full name in this one namespace, whereas the class in the value
    // goes by its simple name: "Container" is looked up as "Zemra.Zarar.ViewModels.Container".
    const Ptr<const Type> base = Type::Find(Format("Zemra.Zarar.ViewModels.{0}", parameter));
    if (!base) {
        throw NotSupportedException("TypeInheritsFrom converter could not find type '{0}'.", parameter);
    }
    return type.IsA(*base);
}

Value DefaultMixture(const Value& value, const Value& /*parameter*/) {
    if (value.IsNull()) {
        return {};
    }
    if (!ViewModelTypes::IsA(value, ViewModelTypes::Container)) {
        throw WrongInput("DefaultMixtureConverter requires the in-value to be a container.", value);
    }
    return FirstOrNull(GetItemsOrNothing(ReadMember(value, "Mixtures")));
}

Value FirstMixtureOfStateOfMatter(const Value& value, const Value& parameter) {
    if (value.IsNull()) {
        return {};
    }
    const auto mixtures = TryGetItems(value);
    const auto isMixture = [](const Value& item) { return ViewModelTypes::IsA(item, ViewModelTypes::Mixture); };
    // An empty list passes, as it has no item of the wrong kind, and ends as null below.
    if (!mixtures || !std::ranges::all_of(*mixtures, isMixture)) {
        throw WrongInput("LiquidMixtureConverter requires the in-value to be a mixture collection.", value);
    }
    // A parameter that is not a text is treated like a missing one, not refused.
    if (!parameter.Is<std::string>() || parameter.As<std::string>().empty()) {
        // An empty container is an ordinary state, so it gives no mixture rather than failing on every read.
        return FirstOrNull(*mixtures);
    }
    const std::vector<Value> states = ParseStates(parameter.As<std::string>());
    // The first match in list order wins, so reordering the mixtures can change the result.
    const auto match =
        std::ranges::find_if(*mixtures, [&](const Value& mixture) { return HasOnlyStates(mixture, states); });
    return match == mixtures->end() ? Value() : *match;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions
