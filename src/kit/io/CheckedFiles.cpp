/*
 * Keeps a table, shared by the process under one lock, of where checked names led, and compares an
 * opened file against it. Note enters a name under its normalized spelling, the latest entry
 * replacing an earlier one. Confirm looks the name up, asks the system which file the descriptor
 * really holds, and throws when the two paths differ or the system gives no answer. A name that
 * was never noted passes without a test.
 */
#include "kit/io/CheckedFiles.h"

#include "kit/Exception.h"
#include "kit/Global.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Kit {
namespace {

/// Bundles are read ahead on a thread of their own, so the names are kept apart from the globals, which belong to
/// the main thread, and are emptied rather than dropped when the globals are reset.
struct Checked {
    std::mutex Lock;
    std::map<std::string, std::filesystem::path, std::less<>> Resolved;
    bool HasReset = false;
};

Checked& Store() {
    static Checked store;
    return store;
}

std::string KeyOf(std::string_view path) {
    // Works on the text alone, without touching the disk: "a/./b//../c" becomes "a/c".
    return std::filesystem::path(path).lexically_normal().string();
}

std::optional<std::filesystem::path> FindChecked(std::string_view path) {
    Checked& store = Store();
    const std::scoped_lock lock(store.Lock);
    if (store.Resolved.empty()) {
        return std::nullopt;
    }
    const auto checked = store.Resolved.find(KeyOf(path));
    return checked != store.Resolved.end() ? std::optional(checked->second) : std::nullopt;
}

} // namespace

void CheckedFiles::Note(std::string_view path, const std::filesystem::path& resolved) {
    Checked& store = Store();
    const std::scoped_lock lock(store.Lock);
    // The exchange registers one reset for the first note; the reset clears the flag, so that the
    // first note after it registers again.
    if (!std::exchange(store.HasReset, true)) {
        Detail::AddReset([] {
            Checked& reset = Store();
            const std::scoped_lock resetLock(reset.Lock);
            reset.Resolved.clear();
            reset.HasReset = false;
        });
    }
    store.Resolved.insert_or_assign(KeyOf(path), resolved);
}

void CheckedFiles::Confirm(std::string_view path, int descriptor) {
    const std::optional<std::filesystem::path> checked = FindChecked(path);
    if (!checked) {
        return;
    }
    std::error_code unknown;
    // The link under /proc names the file behind the descriptor, so a change of the name after the
    // opening does not alter the answer.
    const std::filesystem::path opened =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), unknown);
    if (unknown) {
        throw IOException("\"{0}\" was checked, and the system does not tell which file it opened by that name, so "
                          "it is not read.",
                          path);
    }
    if (opened != *checked) {
        throw IOException("\"{0}\" led to \"{1}\" when it was checked, and leads to \"{2}\" now that it is read: a "
                          "link was put on its way meanwhile, so it is not read.",
                          path, checked->string(), opened.string());
    }
}

} // namespace Kit
