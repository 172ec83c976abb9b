#include "platform/window/WindowLibrary.h"

#include "kit/Exception.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Kelvo {
namespace {

/// The names have stayed the same through every release of the libraries' second major version.
enum class Part { Window, Pictures, Count };
constexpr const char* SharedNames[] = {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0"};
static_assert(std::size(SharedNames) == static_cast<std::size_t>(Part::Count));

struct Outcome {
    std::unique_ptr<WindowLibrary> Library;
    std::string Failure;
};

Outcome Load() {
    std::array<void*, static_cast<std::size_t>(Part::Count)> handles{};
    for (std::size_t part = 0; part < handles.size(); part++) {
        handles[part] = dlopen(SharedNames[part], RTLD_NOW | RTLD_LOCAL);
        if (!handles[part]) {
            const char* error = dlerror();
            return {nullptr, error ? error : SharedNames[part]};
        }
    }
    auto library = std::make_unique<WindowLibrary>();
    std::string failure;
    const auto find = [&](Part part, const char* name, auto& pointer) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
            dlsym(handles[static_cast<std::size_t>(part)], name));
        if (!pointer && failure.empty()) {
            failure = Format("{0} lacks {1}", SharedNames[static_cast<std::size_t>(part)], name);
        }
    };
#define KELVO_WINDOW_FIND(part, name) find(Part::part, #name, library->name);
    KELVO_WINDOW_FUNCTIONS(KELVO_WINDOW_FIND)
#undef KELVO_WINDOW_FIND
    if (!failure.empty()) {
        return {nullptr, std::move(failure)};
    }
    // The picture library sets itself up at its first use, which must not be on two threads at once.
    library->IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return {std::move(library), {}};
}

/// Never destroyed: a thread may still ask for the libraries while the process ends. The libraries stay loaded.
struct Loading {
    std::mutex Lock;
    std::condition_variable Done;
    bool IsBegun = false;
    bool IsDone = false;
    std::string Failure;
    std::atomic<const WindowLibrary*> Library = nullptr;
};

Loading& State() {
    static Loading& state = *new Loading();
    return state;
}

/// True for the one caller that is to load the libraries.
bool Begin() {
    Loading& state = State();
    const std::scoped_lock lock(state.Lock);
    return !std::exchange(state.IsBegun, true);
}

void LoadAndTell() {
    Outcome outcome = Load();
    Loading& state = State();
    {
        const std::scoped_lock lock(state.Lock);
        state.Failure = std::move(outcome.Failure);
        state.Library.store(outcome.Library.release(), std::memory_order_release);
        state.IsDone = true;
    }
    state.Done.notify_all();
}

} // namespace

void WindowLibrary::LoadAhead() {
    // Joined when the process ends, before the libraries' own tear-down, which must not meet a load half done.
    static const std::jthread loader([] {
        if (Begin()) {
            LoadAndTell();
        }
    });
}

const WindowLibrary& WindowLibrary::Loaded() {
    Loading& state = State();
    if (const WindowLibrary* library = state.Library.load(std::memory_order_acquire)) {
        return *library;
    }
    if (Begin()) {
        LoadAndTell();
    }
    std::unique_lock lock(state.Lock);
    state.Done.wait(lock, [&] { return state.IsDone; });
    if (const WindowLibrary* library = state.Library.load(std::memory_order_relaxed)) {
        return *library;
    }
    throw NotSupportedException("The window and picture libraries cannot be loaded: {0}.", state.Failure);
}

} // namespace Kelvo
