#pragma once

#include "kit/io/Bytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

struct ZipEntry {
    std::string Name;
    std::uint64_t Size = 0;

    bool IsDirectory() const { return Name.ends_with('/'); }
};

/// Reads a ZIP archive from memory or from a file. One reader serves one thread at a time; readers that `Share` an
/// archive may read it on several threads at once, each entry in its turn. Anything malformed throws
/// `IOException`, and so does an archive that would unpack beyond the bounds below: a few hundred kilobytes may not
/// become gigabytes on disk or in memory.
class ZipReader {
public:
    /// All entries together.
    static constexpr std::uint64_t MostUnpackedSize = std::uint64_t{4} << 30;
    /// Beyond this, the entries together may be at most `MostUnpackRatio` times the archive's own size.
    static constexpr std::uint64_t FreelyUnpackedSize = std::uint64_t{64} << 20;
    static constexpr std::uint64_t MostUnpackRatio = 100;

    static ZipReader FromBytes(Bytes data);
    static ZipReader FromFile(std::string_view path);

    /// Whether the data begins as an archive does.
    static bool HasSignature(ByteView data);

    /// Another reader of the same archive, which keeps it open as long as either lives.
    ZipReader Share() const;

    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    /// In the archive's order.
    const std::vector<ZipEntry>& GetEntries() const { return _entries; }
    bool Contains(std::string_view name) const;

    /// Throws `FileNotFoundException` when there is no such entry.
    Bytes Read(std::string_view name) const;
    std::string ReadText(std::string_view name) const;

    /// Existing files are replaced. A name that would leave the folder fails the call before anything
    /// is written.
    void ExtractAll(std::string_view folder) const;
    void Extract(const ZipEntry& entry, std::string_view folder) const;

private:
    struct Archive;

    explicit ZipReader(std::shared_ptr<Archive> archive);
    ZipReader(std::shared_ptr<Archive> archive, std::vector<ZipEntry> entries)
        : _archive(std::move(archive)), _entries(std::move(entries)) {}
    void RequireBounds() const;

    std::shared_ptr<Archive> _archive;
    std::vector<ZipEntry> _entries;
};

/// Builds a ZIP archive in memory. The same entries always give the same bytes.
class ZipWriter {
public:
    /// A second entry of the same name replaces the first.
    ZipWriter& Add(std::string name, Bytes content);

    Bytes ToBytes() const;

private:
    struct Entry {
        std::string Name;
        Bytes Content;
    };

    std::vector<Entry> _entries;
};

} // namespace Kit
