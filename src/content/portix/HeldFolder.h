#pragma once

#include "kit/io/Bytes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Components::Portix {

/// A folder opened once and held while it is written. Every path below it is taken one folder at a time from what is
/// held, and no part of it may be a symbolic link: a folder or a file that a link takes the place of, before a write
/// or while it runs, leads no write, rename or delete out of the folder, nor into another lab's. What lies inside is
/// decided on what was opened, never on a path looked at earlier.
///
/// Paths are relative, their parts parted by "/"; "." and empty parts are skipped, and ".." or an absolute path fails
/// the call. Failures throw `IOException` naming the path.
class HeldFolder {
public:
    struct Entry {
        std::string Name;
        bool IsFolder = false;
    };

    /// The folder at `path` as it stands, links followed: the one that the caller trusts, as the data folder.
    static HeldFolder Open(std::string_view path);

    /// The folder at `path`, which lies below `base`: `base` is opened as `Open` does, and the rest of `path` is taken
    /// from it part by part, made where missing when `create`.
    static HeldFolder OpenBelow(std::string_view base, std::string_view path, bool create);

    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    ~HeldFolder();

    /// The folder at `relative`, made where missing when `create`. A part that is a link or a file fails it, unless
    /// `isReplacing`: such a part then gives way to a new folder, the link itself removed and never what it leads to.
    HeldFolder Folder(std::string_view relative, bool create = true, bool isReplacing = false) const;
    /// The folder at `relative`; none where it is missing, a link or a file.
    std::optional<HeldFolder> FindFolder(std::string_view relative) const;

    /// Whether `relative` is a file, or a folder, reached through no link and no link itself.
    bool HasFile(std::string_view relative) const;
    bool HasFolder(std::string_view relative) const;
    /// Whether anything, a link among others, lies at `relative`, the folders on its way reached through no link.
    bool Exists(std::string_view relative) const;

    Bytes ReadAllBytes(std::string_view relative) const;
    std::string ReadAllText(std::string_view relative) const;

    /// Writes under a temporary name beside the file, flushes and renames it over the file: whatever happens the file
    /// holds its old content or all of the new, and a link in the file's place is replaced, not written through.
    /// Missing folders are made.
    void Write(std::string_view relative, ByteView content) const;
    /// Replaces `to` as `Write` does with what `from` holds.
    void Copy(std::string_view from, std::string_view to) const;
    /// Renames `from` in this folder to `to` in `target`, which may be this folder, replacing a file or a link there.
    void Move(std::string_view from, const HeldFolder& target, std::string_view to) const;
    /// Deletes `relative` with everything it holds; a link is removed itself and not followed. Nothing where missing.
    void Remove(std::string_view relative) const;

    /// What lies directly in this folder, links left out.
    std::vector<Entry> List() const;

    /// Whether `relative` names this very folder still, and not one or a link that has taken its place.
    bool IsAt(const HeldFolder& parent, std::string_view relative) const;

    /// The folder as it was named, for messages.
    const std::string& GetPath() const { return _path; }

private:
    HeldFolder(int descriptor, std::string path) : _descriptor(descriptor), _path(std::move(path)) {}

    /// The folder that holds the last part of `relative`, and that part.
    std::pair<HeldFolder, std::string> Parent(std::string_view relative, bool create) const;
    HeldFolder Child(const std::string& name, bool create, bool isReplacing) const;
    void RemoveEntry(const std::string& name) const;
    /// Every name directly in this folder, links and all, in order.
    std::vector<std::string> Names() const;

    int _descriptor = -1;
    std::string _path;
};

} // namespace Zemra::Zarar::Components::Portix
