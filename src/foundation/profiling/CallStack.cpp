/*
 * Walks the native stack, finds the frame that a given return address lies in, and turns the
 * frames from there outwards into readable names. The walk ends at the function that resumes
 * routines, which is found once by letting a probe routine look at its own stack.
 */
#include "foundation/profiling/CallStack.h"

#include "kit/Kit.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <unwind.h>
#include <algorithm>
#include <memory>

namespace Zemra::Zarar::Utils::Profiling {
namespace {

struct Frame {
    std::uintptr_t Position;
    std::uintptr_t Function;
};

// Must stay a frame of its own: `YieldCaller` counts on this function being entry 0, itself entry
// 1 and its resumer entry 2.
[[gnu::noinline]] std::vector<Frame> Unwind() {
    std::vector<Frame> frames;
    const auto collect = [](_Unwind_Context* context, void* list) {
        static_cast<std::vector<Frame>*>(list)->push_back({_Unwind_GetIP(context), _Unwind_GetRegionStart(context)});
        return _URC_NO_REASON;
    };
    _Unwind_Backtrace(collect, &frames);
    return frames;
}

Routine YieldCaller() {
    // Above `Unwind` lies this routine, and above that whatever resumed it.
    co_yield Unwind().at(2).Function;
}

/// Names are not to be had at run time, so the function that resumes routines is found by watching it.
std::uintptr_t GetRoutineStepFunction() {
    static const std::uintptr_t function = [] {
        const Routine probe = YieldCaller();
        probe.MoveNext();
        return static_cast<std::uintptr_t>(probe.GetCurrent().Payload.GetInteger());
    }();
    return function;
}

std::string GetFunctionName(std::uintptr_t function) {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(function), &info);
    if (info.dli_sname == nullptr) {
        // If `dladdr` finds no module, `info` stays zeroed and the full address is printed.
        // Otherwise 0x401230 in a module loaded at 0x400000 reads `0x1230`.
        return fmt::format("{:#x}", function - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
    // `__cxa_demangle` hands over a `malloc` buffer, hence `std::free`. It gives null for a name
    // that is not mangled, which is then used as it stands.
    const std::unique_ptr<char, decltype(&std::free)> demangled{
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, nullptr), &std::free};
    return demangled ? demangled.get() : info.dli_sname;
}

} // namespace

std::vector<std::string> CaptureCallStack(const void* returnAddress) {
    const std::vector<Frame> frames = Unwind();
    // An address that no frame holds gives the end iterator, and so an empty list.
    auto frame = std::ranges::find(frames, reinterpret_cast<std::uintptr_t>(returnAddress), &Frame::Position);
    std::vector<std::string> names;
    for (; frame != frames.end() && frame->Position != 0 && frame->Function != GetRoutineStepFunction(); ++frame) {
        names.push_back(GetFunctionName(frame->Function));
    }
    return names;
}

} // namespace Zemra::Zarar::Utils::Profiling
