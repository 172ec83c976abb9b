#include "content/portix/PrivateFolder.h"

#include "kit/Exception.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace Zemra::Zarar::Components::Portix {
namespace {

/// The folders that this process has made and not yet removed, with the process that made each: a child forked from
/// it that ends by exit leaves its parent's folders alone.
struct LiveFolders {
    std::mutex Lock;
    std::map<std::string, pid_t> Makers;
};

void RemoveLiveFolders();

/// Never destroyed, so that a folder that goes after the end of `main`, with the object that holds it, still finds it.
LiveFolders& Live() {
    static LiveFolders* const live = [] {
        auto* const folders = new LiveFolders;
        std::atexit(RemoveLiveFolders);
        return folders;
    }();
    return *live;
}

/// A download that is still under way as the program ends is never resumed, and its folder never destroyed.
void RemoveLiveFolders() {
    LiveFolders& live = Live();
    const std::scoped_lock held(live.Lock);
    for (const auto& [path, maker] : live.Makers) {
        if (maker == getpid()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    live.Makers.clear();
}

int OpenToLock(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// Removes the folders of this user's whose makers have ended without removing them: each maker that still runs holds
/// its lock, whatever build of the program it is.
void RemoveLeftFolders(const std::filesystem::path& temporary) {
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(temporary, error)) {
        if (!entry.path().filename().string().starts_with(PrivateFolder::NamePrefix)) {
            continue;
        }
        const int lock = OpenToLock(entry.path().string());
        if (lock < 0) {
            continue;
        }
        struct stat folder{};
        if (fstat(lock, &folder) == 0 && folder.st_uid == geteuid() && flock(lock, LOCK_EX | LOCK_NB) == 0) {
            std::filesystem::remove_all(entry.path(), error);
        }
        close(lock);
    }
}

/// Whether the folder that `lock` holds is still the one at `path`.
bool IsStillAt(int lock, const std::string& path) {
    struct stat held{};
    struct stat there{};
    return fstat(lock, &held) == 0 && lstat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

/// Makes a folder of a name drawn from `path`, which it completes, and locks it; -1 when another program's clearing
/// took it in the moment between its making and its lock.
int MakeLocked(const std::filesystem::path& temporary, std::string& path) {
    if (!mkdtemp(path.data())) {
        throw IOException("Could not make a folder for a download in '{0}': {1}.", temporary.string(),
                          std::strerror(errno));
    }
    const int lock = OpenToLock(path);
    if (lock < 0 || flock(lock, LOCK_SH) != 0) {
        if (lock >= 0) {
            close(lock);
        }
        rmdir(path.c_str());
        return -1;
    }
    if (!IsStillAt(lock, path)) {
        close(lock);
        return -1;
    }
    return lock;
}

} // namespace

PrivateFolder::PrivateFolder() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    RemoveLeftFolders(temporary);
    constexpr int Tries = 8;
    for (int attempt = 0; attempt < Tries && _lock < 0; ++attempt) {
        _path = (temporary / (std::string(NamePrefix) + "XXXXXX")).string();
        _lock = MakeLocked(temporary, _path);
    }
    if (_lock < 0) {
        throw IOException("Could not keep a folder for a download in '{0}'.", temporary.string());
    }
    LiveFolders& live = Live();
    const std::scoped_lock held(live.Lock);
    live.Makers.emplace(_path, getpid());
}

PrivateFolder::~PrivateFolder() {
    {
        LiveFolders& live = Live();
        const std::scoped_lock held(live.Lock);
        live.Makers.erase(_path);
    }
    // Removed before the lock goes, so that no clearing takes it meanwhile for a folder left.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
    close(_lock);
}

} // namespace Zemra::Zarar::Components::Portix
