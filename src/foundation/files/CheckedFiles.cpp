/*
 * Keeps a process-wide table from the name a file was checked under to the real path it had then,
 * and compares that path with the one a reader reports after opening the name.
 */
#include "foundation/files/CheckedFiles.h"

#include <map>

namespace Zemra::Zarar::Helpers::CheckedFiles {
namespace {

struct Checked {
    std::map<std::string, std::filesystem::path, std::less<>> Resolved;
};

} // namespace

void Note(std::string path, std::filesystem::path resolved) {
    Global<Checked>().Resolved.insert_or_assign(std::move(path), std::move(resolved));
}

// A name that was never noted passes, since there is nothing to compare.
void Confirm(std::string_view path, const std::filesystem::path& opened) {
    const auto& resolved = Global<Checked>().Resolved;
    if (const auto checked = resolved.find(path); checked != resolved.end() && checked->second != opened) {
        throw IOException("\"{0}\" led to \"{1}\" when it was checked, and leads to \"{2}\" now that it is read: a "
                          "link was put on its way meanwhile, so it is not read.",
                          path, checked->second.string(), opened.string());
    }
}

} // namespace Zemra::Zarar::Helpers::CheckedFiles
