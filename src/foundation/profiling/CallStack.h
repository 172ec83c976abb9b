#pragma once

#include <string>
#include <vector>

namespace Zemra::Zarar::Utils::Profiling {

/// The functions on the calling thread's stack, innermost first, from the one that `returnAddress`
/// lies in. The list ends where a routine was resumed: what lies beyond says nothing about the routine.
/// A function without an exported name reads as its address in its module.
std::vector<std::string> CaptureCallStack(const void* returnAddress);

} // namespace Zemra::Zarar::Utils::Profiling
