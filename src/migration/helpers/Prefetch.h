#pragma once

#include "kit/Kit.h"
#include "kit/xml/XmlElement.h"

#include <cstddef>

/// Asks the processor for the parts of elements that a walk of a list of elements is about to read. The elements of a
/// large document lie beyond the processor's caches, and what an element holds is found only through the element
/// itself, so a walk that reads one element after the other waits on each in turn: asked for a few places ahead, they
/// arrive together while the walk works on those before.
namespace Zemra::Zarar::Converter::Helpers::Prefetch {

/// How many places ahead of the walk each step is asked for.
inline constexpr size_t Ahead = 4;

/// The element itself: its name, where its attributes lie, and the count of its owners just before it. Reads nothing,
/// so it may be given an element that is gone.
inline void Element(const XmlElement* element) {
    constexpr size_t CacheLine = 64;
    const char* start = reinterpret_cast<const char*>(element);
    __builtin_prefetch(start - sizeof(void*) * 2);
    for (size_t offset = 0; offset < sizeof(XmlElement); offset += CacheLine) {
        __builtin_prefetch(start + offset);
    }
}

/// The element's attributes, with their names and short values. Reads the element.
inline void Attributes(const XmlElement* element) {
    constexpr size_t CacheLine = 64;
    const std::span<const XmlAttribute> attributes = element->GetAttributes();
    const char* start = reinterpret_cast<const char*>(attributes.data());
    for (size_t offset = 0; offset < attributes.size_bytes(); offset += CacheLine) {
        __builtin_prefetch(start + offset);
    }
}

/// The start of each longer value of the element. Reads its attributes.
inline void Values(const XmlElement* element) {
    for (const XmlAttribute& attribute : element->GetAttributes()) {
        __builtin_prefetch(attribute.Value.data());
    }
}

/// Before the walk reads the element at `place`: the elements, attributes and values that it reads soon after.
template <class List, class Get>
void ForWalk(const List& list, size_t place, Get get, bool readsValues) {
    if (place + 3 * Ahead < list.size()) {
        Element(get(list[place + 3 * Ahead]));
    }
    if (place + 2 * Ahead < list.size()) {
        Attributes(get(list[place + 2 * Ahead]));
    }
    if (readsValues && place + Ahead < list.size()) {
        Values(get(list[place + Ahead]));
    }
}

} // namespace Zemra::Zarar::Converter::Helpers::Prefetch
