#pragma once

#include "kit/Kit.h"

#include <unordered_set>

namespace Zemra::Zarar::Core {

/// Agrees with the equality of values. An object hashes by its serial, so tables come out the same in every run.
struct ValueHash {
    std::size_t operator()(const Value& value) const {
        if (const Ptr<Object> object = value.GetObject()) {
            return object->GetSerial();
        }
        if (value.IsText()) {
            return std::hash<std::string>()(value.GetText());
        }
        const bool isComparableNumber = value.IsNumber() && value.GetNumber() == value.GetNumber();
        return isComparableNumber ? std::hash<double>()(value.GetNumber()) : 0;
    }
};

using ValueSet = std::unordered_set<Value, ValueHash>;

} // namespace Zemra::Zarar::Core
