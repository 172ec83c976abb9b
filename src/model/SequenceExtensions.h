#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Model {
namespace Extensions {

namespace EnumerableExtensions {

inline bool IsNullOrEmpty(Ptr<const ISequence> sequence) {
    return !sequence || sequence->GetCount() == 0;
}

} // namespace EnumerableExtensions

namespace ListExtensions {

/// Gives the list back, so that calls can be chained.
template <class T>
List<T>& Append(List<T>& list, std::initializer_list<typename List<T>::Item> items) {
    for (const auto& item : items) {
        list.Add(item);
    }
    return list;
}

} // namespace ListExtensions
} // namespace Extensions

using Extensions::EnumerableExtensions::IsNullOrEmpty;

} // namespace Zemra::Zarar::Model
