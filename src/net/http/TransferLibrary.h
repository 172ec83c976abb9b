#pragma once

#include <curl/curl.h>

namespace Kelvo {

/// The transfer library's entry points, found when the first network transfer needs them. With the thirty
/// libraries that it brings it costs every start of the program milliseconds to load and relocate, and more to
/// set up, though a lab played from its own folder sends nothing over the network.
struct TransferLibrary {
#define KELVO_TRANSFER_FUNCTIONS(X) \
    X(curl_easy_init)               \
    X(curl_easy_setopt)             \
    X(curl_easy_getinfo)            \
    X(curl_easy_strerror)           \
    X(curl_easy_cleanup)            \
    X(curl_slist_append)            \
    X(curl_slist_free_all)          \
    X(curl_multi_init)              \
    X(curl_multi_cleanup)           \
    X(curl_multi_add_handle)        \
    X(curl_multi_remove_handle)     \
    X(curl_multi_perform)           \
    X(curl_multi_poll)              \
    X(curl_multi_info_read)

    // The name in parentheses keeps the library's type-checking macros of the same names away.
#define KELVO_TRANSFER_POINTER(name) decltype (&::name)(name) = nullptr;
    KELVO_TRANSFER_FUNCTIONS(KELVO_TRANSFER_POINTER)
#undef KELVO_TRANSFER_POINTER

    /// Loads the library on the first call; throws when it cannot be loaded, which fails the transfer.
    static const TransferLibrary& Get();
};

} // namespace Kelvo
