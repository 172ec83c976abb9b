#pragma once

#include <cstddef>

namespace Kit {

/// The bytes of the links that weak handles share which live on any thread and lie in blocks apart from the heap,
/// where the heap's own counts do not see them. A build with address checks keeps each link on the heap: none then.
std::size_t GetWeakLinkBytes();

} // namespace Kit
