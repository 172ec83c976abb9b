#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Components::Portix {

/// A folder of this program's own in the system's temporary folder, which no other user can name or write into, for
/// what a download brings before it is written into the data folder. It goes with everything in it when it is
/// destroyed, or as the program ends by a return from `main` or by exit while it is still there, as it is when the
/// program ends in the middle of a download. Its maker holds a lock on it while it lives, so that a folder whose
/// program was killed, or ended at once, is removed as the next one is made, by this program or another.
class PrivateFolder {
public:
    /// The start of the names of these folders, which no folder of an earlier build of the program shares: those hold
    /// no lock, so that one of them in use would look left.
    static constexpr std::string_view NamePrefix = "quintor-download-held-";

    PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    const std::string& GetPath() const { return _path; }

private:
    std::string _path;
    int _lock = -1;
};

} // namespace Zemra::Zarar::Components::Portix
