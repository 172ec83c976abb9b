/*
 * Opens the media libraries at run time and fills a table with the addresses of their functions.
 * Get does this once and keeps the outcome, a failure included, so a missing library is neither
 * searched for nor logged again. The table is all or nothing: when Get returns one, its pointers
 * can be called without a check. Loaded builds on Get and throws where Get would return null.
 */
#include "platform/media/MediaLibrary.h"

#include "platform/system/Debug.h"

#include <dlfcn.h>

namespace Kelvo {
namespace {

#define KELVO_MEDIA_STRING(x) #x
// The extra macro step expands the version constant before it is quoted: a major version of 59
// gives libavutil.so.59, not the constant's name.
#define KELVO_MEDIA_SONAME(name, major) "lib" name ".so." KELVO_MEDIA_STRING(major)

/// The versions that the program was built against, as the headers give them.
enum class Part { Util, Codec, Format, Resample, Scale, Count };
constexpr const char* SharedNames[] = {
    KELVO_MEDIA_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    KELVO_MEDIA_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    KELVO_MEDIA_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
    KELVO_MEDIA_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    KELVO_MEDIA_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
};
// This compares the counts alone; the names must also stand in the order of Part, whose values
// index them.
static_assert(std::size(SharedNames) == static_cast<std::size_t>(Part::Count));

#undef KELVO_MEDIA_SONAME
#undef KELVO_MEDIA_STRING

std::string LastLoaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

/// Libraries stay loaded for the rest of the process: decoders may still run on other threads at its end.
std::unique_ptr<MediaLibrary> LoadMediaLibrary() {
    std::array<void*, static_cast<std::size_t>(Part::Count)> handles{};
    for (std::size_t part = 0; part < handles.size(); part++) {
        // Immediate binding makes an unresolved function fail here, where it can be reported,
        // rather than in the middle of decoding.
        handles[part] = dlopen(SharedNames[part], RTLD_NOW | RTLD_LOCAL);
        if (!handles[part]) {
            Debug::LogWarning(Format("Sounds and videos cannot be decoded: {0}", LastLoaderError()));
            return nullptr;
        }
    }
    auto library = std::make_unique<MediaLibrary>();
    bool isComplete = true;
    const auto find = [&](Part part, const char* name, auto& pointer) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
            dlsym(handles[static_cast<std::size_t>(part)], name));
        if (!pointer && isComplete) {
            Debug::LogWarning(Format("Sounds and videos cannot be decoded: {0} lacks {1}.",
                                     SharedNames[static_cast<std::size_t>(part)], name));
            isComplete = false;
        }
    };
// One entry becomes find(Part::Codec, "av_packet_alloc", library->av_packet_alloc), so the enum
// value, the symbol and the field cannot drift apart.
#define KELVO_MEDIA_FIND(part, name) find(Part::part, #name, library->name);
    KELVO_MEDIA_FUNCTIONS(KELVO_MEDIA_FIND)
#undef KELVO_MEDIA_FIND
    if (!isComplete) {
        return nullptr;
    }
    library->av_log_set_level(AV_LOG_QUIET); // failures are reported by whoever asked
    return library;
}

} // namespace

const MediaLibrary* MediaLibrary::Get() {
    static const MediaLibrary* const library = LoadMediaLibrary().release();
    return library;
}

const MediaLibrary& MediaLibrary::Loaded() {
    const MediaLibrary* library = Get();
    if (!library) {
        throw InvalidOperationException("The media library is used though it could not be loaded.");
    }
    return *library;
}

} // namespace Kelvo
