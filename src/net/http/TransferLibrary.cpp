#include "net/http/TransferLibrary.h"

#include "foundation/logging/DebugHelper.h"

#include <dlfcn.h>

namespace Kelvo {
namespace {

/// The library's binary interface has kept this number since 2006.
constexpr const char* TransferSharedName = "libcurl.so.4";

/// What a failed transfer says, which may reach a learner's screen: the cause, with its file names, is for the log.
constexpr const char* CannotTransfer = "Nothing can be sent over the network from this computer";

[[noreturn]] void FailToLoad(const std::string& cause) {
    Zemra::Zarar::DebugHelper::LogError(
        Zemra::Zarar::LogCategory::Platform,
        Format("{0}: the network transfer library cannot be used: {1}", CannotTransfer, cause));
    throw IOException(CannotTransfer);
}

std::unique_ptr<TransferLibrary> LoadTransferLibrary() {
    void* handle = dlopen(TransferSharedName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        FailToLoad(error ? error : TransferSharedName);
    }
    auto library = std::make_unique<TransferLibrary>();
#define KELVO_TRANSFER_FIND(name)                                                    \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name)); \
    if (!library->name) {                                                            \
        FailToLoad(Format("{0} lacks {1}.", TransferSharedName, #name));             \
    }
    KELVO_TRANSFER_FUNCTIONS(KELVO_TRANSFER_FIND)
#undef KELVO_TRANSFER_FIND
    return library;
}

} // namespace

const TransferLibrary& TransferLibrary::Get() {
    // The library stays loaded for the rest of the process. A failure leaves this unset, so that a later transfer
    // tries again and says why.
    static const TransferLibrary* const library = LoadTransferLibrary().release();
    return *library;
}

} // namespace Kelvo
