#include "net/http/TransferLibrary.h"

#include <dlfcn.h>

namespace Kelvo {
namespace {

/// The library's binary interface has kept this number since 2006.
constexpr const char* TransferSharedName = "libcurl.so.4";

std::unique_ptr<TransferLibrary> LoadTransferLibrary() {
    void* handle = dlopen(TransferSharedName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        throw IOException("Nothing can be sent over the network: {0}", std::string(error ? error : TransferSharedName));
    }
    auto library = std::make_unique<TransferLibrary>();
#define KELVO_TRANSFER_FIND(name)                                                                             \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name));                          \
    if (!library->name) {                                                                                     \
        throw IOException("Nothing can be sent over the network: {0} lacks {1}.", TransferSharedName, #name); \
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
