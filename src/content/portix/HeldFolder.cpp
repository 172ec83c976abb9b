/*
 * Reads, writes, renames and deletes below a folder that is kept open as a descriptor, so that
 * what is reached hangs on the opened folder and not on a path looked up again. PartsOf splits a
 * relative path, and Folder and Parent walk its parts through Child, which opens one at a time
 * without following a link. Work on a file goes through Parent, then acts on the last name from
 * the descriptor it got back. The path text is carried along for messages and is not opened again.
 */
#include "content/portix/HeldFolder.h"

#include "kit/text/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace Zemra::Zarar::Components::Portix {
namespace {

// O_NOFOLLOW guards only the last part of a path, so these flags do their work only on a name of a
// single part, as Child passes it.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Both "/data" and "/data/" joined with "a" give "/data/a", and the root gives "/a".
std::string Joined(const std::string& folder, std::string_view name) {
    return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

// Takes the error as a value, since the clean-up calls that some callers make first can overwrite
// errno.
[[noreturn]] void Fail(std::string_view action, const std::string& path, int error) {
    if (error == ELOOP) {
        throw IOException("Could not {0} '{1}': it is a symbolic link, and nothing is written through a link.", action,
                          path);
    }
    throw IOException("Could not {0} '{1}': {2}.", action, path, std::strerror(error));
}

/// The parts of a relative path; ".." and an absolute path are refused, as they would lead out of the folder.
std::vector<std::string> PartsOf(std::string_view relative, const std::string& folder) {
    // Without this check the empty first part would be skipped below, and "/a" would quietly be
    // taken as "a" inside the folder.
    if (relative.starts_with('/')) {
        throw IOException("The path '{0}' is absolute, and does not lie in the folder '{1}'.", relative, folder);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "a/b" the passes give "a" from 0 to 1 and "b" from 2 to 3, then start is 4 and the loop
    // ends. The min matters on the last part: find answers npos there, and npos + 1 would wrap to
    // 0 and start over. An empty path gives no parts, which Folder takes as the folder itself and
    // Parent refuses.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, end - start);
        if (part == "..") {
            throw IOException("The path '{0}' leads out of the folder '{1}'.", relative, folder);
        }
        if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

/// The kind of the entry `name` directly in the folder, its link not followed; 0 where there is none.
mode_t KindOf(int folder, const std::string& name) {
    struct stat status{};
    // Any failure gives 0, a denied lookup as well as a missing name, so 0 is no proof that the
    // name is free.
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    return status.st_mode & S_IFMT;
}

// The process id keeps two processes apart and the counter two writes within one. The first call
// for "a.txt" in process 41 gives ".a.txt.41.1.part".
std::string TemporaryName(std::string_view name) {
    static std::atomic<unsigned> counter = 0;
    return "." + std::string(name) + "." + std::to_string(getpid()) + "." + std::to_string(++counter) + ".part";
}

} // namespace

HeldFolder HeldFolder::Open(std::string_view path) {
    // A view need not end in a null byte, which open() relies on, so it is copied first.
    const std::string named(path);
    const int descriptor = open(named.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        Fail("open the folder", named, errno);
    }
    return {descriptor, named};
}

HeldFolder HeldFolder::OpenBelow(std::string_view base, std::string_view path, bool create) {
    std::string_view trimmedBase = base;
    // One character is kept, so that the root "/" does not shrink to an empty base that every path
    // starts with.
    while (trimmedBase.size() > 1 && trimmedBase.ends_with('/')) {
        trimmedBase.remove_suffix(1);
    }
    // A shared prefix is not enough: below "/data", "/data/lab" passes but "/database" does not,
    // as a "b" follows the prefix. The last test lets the base "/" through, which already ends in
    // the slash. The comparison is of text only; a ".." in the rest is refused later by PartsOf.
    if (!path.starts_with(trimmedBase) ||
        (path.size() > trimmedBase.size() && path[trimmedBase.size()] != '/' && !trimmedBase.ends_with('/'))) {
        throw IOException("The folder '{0}' does not lie in the folder '{1}'.", path, base);
    }
    std::string_view rest = path.substr(trimmedBase.size());
    // The rest of "/data/lab" is "/lab", which PartsOf would refuse as absolute.
    while (rest.starts_with('/')) {
        rest.remove_prefix(1);
    }
    return Open(trimmedBase).Folder(rest, create);
}

// The source is left with -1, so that exactly one of the two objects closes the descriptor.
HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)), _path(std::move(other._path)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its number.
    if (this != &other) {
        if (_descriptor >= 0) {
            close(_descriptor);
        }
        _descriptor = std::exchange(other._descriptor, -1);
        _path = std::move(other._path);
    }
    return *this;
}

HeldFolder::~HeldFolder() {
    if (_descriptor >= 0) {
        close(_descriptor);
    }
}

// Opens first and acts on the error, instead of looking first and opening later, so that no change
// can slip in between. Making or removing an entry only leads back to the open, whose answer alone
// counts. With both flags set, a link takes three attempts: the first removes it, the second makes
// the folder, the third opens it.
HeldFolder HeldFolder::Child(const std::string& name, bool create, bool isReplacing) const {
    const std::string path = Joined(_path, name);
    // The bound ends the call when others keep swapping the entry.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int descriptor = openat(_descriptor, name.c_str(), FolderFlags);
        if (descriptor >= 0) {
            return {descriptor, path};
        }
        // Kept at once, as the calls below can overwrite errno.
        const int error = errno;
        if (error == ENOENT && create) {
            // Another writer may make it between the two calls, which is as good.
            if (mkdirat(_descriptor, name.c_str(), 0777) != 0 && errno != EEXIST) {
                Fail("make the folder", path, errno);
            }
            continue;
        }
        if ((error == ELOOP || error == ENOTDIR) && isReplacing) {
            // A link or a file where a folder comes gives way; the link goes, never what it leads to.
            if (unlinkat(_descriptor, name.c_str(), 0) != 0 && errno != ENOENT) {
                Fail("replace", path, errno);
            }
            continue;
        }
        // A link in a folder's place says so, whatever the call answered.
        Fail(create ? "create the folder" : "open the folder", path,
             KindOf(_descriptor, name) == S_IFLNK ? ELOOP : error);
    }
    throw IOException("Could not open the folder '{0}': it kept changing while it was opened.", path);
}

HeldFolder HeldFolder::Folder(std::string_view relative, bool create, bool isReplacing) const {
    // A duplicate is walked, so that the assignments in the loop close descriptors of this call
    // and never the one this object holds.
    HeldFolder folder(dup(_descriptor), _path);
    if (folder._descriptor < 0) {
        Fail("open the folder", _path, errno);
    }
    // Folders made before a later part fails stay where they are.
    for (const std::string& part : PartsOf(relative, _path)) {
        folder = folder.Child(part, create, isReplacing);
    }
    return folder;
}

std::optional<HeldFolder> HeldFolder::FindFolder(std::string_view relative) const {
    try {
        return Folder(relative, false);
    } catch (const IOException&) {
        return std::nullopt;
    }
}

// For "a/b/c.txt" this opens "a", then "b", and returns "b" with the name "c.txt". The last part
// is not looked at, so each caller must itself deal with a link, a folder or nothing under that
// name.
std::pair<HeldFolder, std::string> HeldFolder::Parent(std::string_view relative, bool create) const {
    std::vector<std::string> parts = PartsOf(relative, _path);
    if (parts.empty()) {
        throw IOException("The path '{0}' names no file in the folder '{1}'.", relative, _path);
    }
    std::string name = std::move(parts.back());
    parts.pop_back();
    HeldFolder folder(dup(_descriptor), _path);
    for (const std::string& part : parts) {
        folder = folder.Child(part, create, false);
    }
    return {std::move(folder), std::move(name)};
}

bool HeldFolder::HasFile(std::string_view relative) const {
    try {
        const auto [folder, name] = Parent(relative, false);
        return KindOf(folder._descriptor, name) == S_IFREG;
    } catch (const IOException&) {
        return false;
    }
}

bool HeldFolder::Exists(std::string_view relative) const {
    try {
        const auto [folder, name] = Parent(relative, false);
        return KindOf(folder._descriptor, name) != 0;
    } catch (const IOException&) {
        return false;
    }
}

bool HeldFolder::HasFolder(std::string_view relative) const {
    return FindFolder(relative).has_value();
}

Bytes HeldFolder::ReadAllBytes(std::string_view relative) const {
    const auto [folder, name] = Parent(relative, false);
    const std::string path = Joined(folder._path, name);
    const int descriptor = openat(folder._descriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        // Only the file itself missing is told apart this way; a missing folder on the way already
        // failed in Parent with an IOException.
        if (errno == ENOENT) {
            throw FileNotFoundException("Could not find the file '{0}'.", path);
        }
        Fail("read", path, errno);
    }
    Bytes content;
    char buffer[65536];
    while (true) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        // A signal broke the call off before it read anything, so it is simply repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = errno;
            close(descriptor);
            Fail("read", path, error);
        }
        if (count == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    return content;
}

std::string HeldFolder::ReadAllText(std::string_view relative) const {
    return Text::Decode(ReadAllBytes(relative));
}

void HeldFolder::Write(std::string_view relative, ByteView content) const {
    const auto [folder, name] = Parent(relative, true);
    const std::string path = Joined(folder._path, name);
    const std::string temporary = TemporaryName(name);
    // The temporary name is new: whatever took its place meanwhile, a link above all, fails the write.
    const int descriptor =
        openat(folder._descriptor, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        Fail("write", path, errno);
    }
    // Does not return, since Fail throws; the loop below relies on that after a negative count.
    // The temporary file goes with it.
    const auto failed = [&](int error) {
        close(descriptor);
        unlinkat(folder._descriptor, temporary.c_str(), 0);
        Fail("write", path, error);
    };
    // One call may take less than it was given: of 10 bytes it may take 4, and the next pass then
    // offers the other 6.
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(descriptor, content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failed(errno);
        }
        written += static_cast<std::size_t>(count);
    }
    // Must come before the rename, or a crash could leave the final name on content that never
    // reached the disk.
    if (fsync(descriptor) != 0) {
        failed(errno);
    }
    close(descriptor);
    // A rename replaces a link of that name with the file, and leaves what the link led to as it was.
    if (renameat(folder._descriptor, temporary.c_str(), folder._descriptor, name.c_str()) != 0) {
        const int error = errno;
        unlinkat(folder._descriptor, temporary.c_str(), 0);
        Fail("write", path, error);
    }
}

// The source is read whole before the target is touched, so a failed read leaves `to` as it was,
// and both may name the same file.
void HeldFolder::Copy(std::string_view from, std::string_view to) const {
    Write(to, ReadAllBytes(from));
}

void HeldFolder::Move(std::string_view from, const HeldFolder& target, std::string_view to) const {
    const auto [source, sourceName] = Parent(from, false);
    // Runs before the rename, so folders made for the target remain even when the move then fails.
    const auto [destination, destinationName] = target.Parent(to, true);
    if (renameat(source._descriptor, sourceName.c_str(), destination._descriptor, destinationName.c_str()) != 0) {
        const int error = errno;
        // ENOENT can come from either side of a rename, so the source is looked at before it is
        // blamed.
        if (error == ENOENT && KindOf(source._descriptor, sourceName) == 0) {
            throw FileNotFoundException("Could not find the file '{0}'.", Joined(source._path, sourceName));
        }
        Fail("move '" + Joined(source._path, sourceName) + "' to", Joined(destination._path, destinationName), error);
    }
}

// Works depth first, since AT_REMOVEDIR takes only an empty folder. An entry that vanishes
// meanwhile counts as deleted.
void HeldFolder::RemoveEntry(const std::string& name) const {
    const std::string path = Joined(_path, name);
    if (KindOf(_descriptor, name) == S_IFDIR) {
        // Opened without following a link: a link that took the folder's place meanwhile is removed as a link.
        if (const std::optional<HeldFolder> folder = FindFolder(name)) {
            for (const std::string& child : folder->Names()) {
                folder->RemoveEntry(child);
            }
        }
        if (unlinkat(_descriptor, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) {
            return;
        }
    }
    if (unlinkat(_descriptor, name.c_str(), 0) != 0 && errno != ENOENT) {
        // Unlinking a folder answers EISDIR on Linux and EPERM on other systems.
        const int error = errno;
        // A folder that came in the file's place meanwhile is removed as a folder.
        if ((error == EISDIR || error == EPERM) && KindOf(_descriptor, name) == S_IFDIR) {
            RemoveEntry(name);
            return;
        }
        Fail("delete", path, error);
    }
}

void HeldFolder::Remove(std::string_view relative) const {
    // Stands outside the try below, so that an absolute path or one with ".." still throws and is
    // not swallowed as missing.
    if (PartsOf(relative, _path).empty()) {
        throw IOException("The path '{0}' names nothing in the folder '{1}' to delete.", relative, _path);
    }
    // Lives outside the try, so that only a failed lookup is passed over and errors of the
    // deletion itself reach the caller.
    std::optional<std::pair<HeldFolder, std::string>> parent;
    try {
        parent.emplace(Parent(relative, false));
    } catch (const IOException&) {
        // Missing, or below a link: nothing of this folder's to delete.
        return;
    }
    parent->first.RemoveEntry(parent->second);
}

std::vector<std::string> HeldFolder::Names() const {
    // The listing takes over the descriptor it is given and closedir closes it, hence the
    // duplicate.
    DIR* listing = fdopendir(dup(_descriptor));
    if (!listing) {
        Fail("list", _path, errno);
    }
    // A duplicate shares its read position with the held descriptor, so without this a second
    // listing would start where the last one ended.
    rewinddir(listing);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(listing);
    // readdir promises no order. As the names are complete before they are returned, RemoveEntry
    // can delete while it goes through them.
    std::ranges::sort(names);
    return names;
}

std::vector<HeldFolder::Entry> HeldFolder::List() const {
    std::vector<Entry> entries;
    for (const std::string& name : Names()) {
        // An entry that vanished since Names gives 0 and is left out, as are sockets and devices.
        const mode_t kind = KindOf(_descriptor, name);
        if (kind == S_IFDIR || kind == S_IFREG) {
            entries.push_back({name, kind == S_IFDIR});
        }
    }
    return entries;
}

// Device and inode are compared together, since inode numbers repeat across file systems. While
// this object holds its folder open, the number cannot pass to a new one put in its place.
bool HeldFolder::IsAt(const HeldFolder& parent, std::string_view relative) const {
    const std::optional<HeldFolder> named = parent.FindFolder(relative);
    struct stat mine{};
    struct stat theirs{};
    return named && fstat(_descriptor, &mine) == 0 && fstat(named->_descriptor, &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

} // namespace Zemra::Zarar::Components::Portix
