#include "platform/audio/SoundLibrary.h"

#include "platform/system/Debug.h"

#include <dlfcn.h>

#include <memory>

namespace Kelvo {
namespace {

/// The name has stayed the same through every release of the library.
constexpr const char* SharedName = "libopenal.so.1";

} // namespace

/// The library stays loaded for the rest of the process: its mixer runs on threads of its own.
std::unique_ptr<SoundLibrary> SoundLibrary::Load(const char* sharedName) {
    void* handle = dlopen(sharedName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        Debug::LogWarning(Format("No sound can be heard: {0}", error ? error : sharedName));
        return nullptr;
    }
    auto library = std::make_unique<SoundLibrary>();
    bool isComplete = true;
    const auto find = [&](const char* name, auto& pointer) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(handle, name));
        if (!pointer && isComplete) {
            Debug::LogWarning(Format("No sound can be heard: {0} lacks {1}.", sharedName, name));
            isComplete = false;
        }
    };
#define KELVO_SOUND_FIND(name) find(#name, library->name);
    KELVO_SOUND_FUNCTIONS(KELVO_SOUND_FIND)
#undef KELVO_SOUND_FIND
    if (!isComplete) {
        dlclose(handle);
        return nullptr;
    }
    return library;
}

const SoundLibrary* SoundLibrary::Get() {
    static const SoundLibrary* const library = Load(SharedName).release();
    return library;
}

} // namespace Kelvo
