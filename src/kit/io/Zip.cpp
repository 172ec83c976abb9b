#include "kit/io/Zip.h"

#include "kit/Exception.h"
#include "kit/io/File.h"
#include "kit/io/FileWriter.h"
#include "kit/io/OpenedFile.h"
#include "kit/io/Path.h"
#include "kit/text/Text.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <mutex>

namespace Kit {
namespace {

using ArchiveHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using SourceHandle = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

/// Larger entries can be extracted, but not read into memory.
constexpr std::uint64_t MaxEntrySizeInMemory = std::uint64_t{1} << 31;
/// Deflate expands a byte to at most about a thousand, so a declared size beyond that is not worth reserving.
constexpr std::uint64_t LargestExpansion = 1032;

[[noreturn]] void ThrowZipError(zip_error_t* error) {
    throw IOException("Could not process the ZIP archive: {0}.", zip_error_strerror(error));
}

void Require(bool succeeded, const ArchiveHandle& archive) {
    if (!succeeded) {
        ThrowZipError(zip_get_error(archive.get()));
    }
}

SourceHandle Own(zip_source_t* source) {
    if (!source) {
        throw IOException("Could not open the ZIP archive.");
    }
    return {source, zip_source_free};
}

ArchiveHandle Open(const SourceHandle& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> errorGuard{&error, zip_error_fini};
    ArchiveHandle archive{zip_open_from_source(source.get(), flags, &error), zip_discard};
    if (!archive) {
        ThrowZipError(&error);
    }
    // The archive took over one reference, and the caller's handle needs its own.
    zip_source_keep(source.get());
    return archive;
}

zip_stat_t Examine(const ArchiveHandle& archive, zip_uint64_t index) {
    zip_stat_t status;
    Require(zip_stat_index(archive.get(), index, 0, &status) == 0, archive);
    return status;
}

/// The start of the format's calendar, in local time because that is what archives store.
std::time_t GetFixedEntryTime() {
    std::tm start{};
    start.tm_year = 80;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    return std::mktime(&start);
}

Bytes ReadSource(const SourceHandle& source) {
    zip_stat_t status;
    if (zip_source_stat(source.get(), &status) != 0 || zip_source_open(source.get()) != 0) {
        ThrowZipError(zip_source_error(source.get()));
    }
    Bytes data(status.size, '\0');
    if (zip_source_read(source.get(), data.data(), data.size()) != std::ssize(data)) {
        ThrowZipError(zip_source_error(source.get()));
    }
    return data;
}

} // namespace

struct ZipReader::Archive {
    /// The library's handle serves one call at a time.
    mutable std::mutex Lock;
    Bytes Data;
    ArchiveHandle Handle{nullptr, zip_discard};
    std::uint64_t PackedSize = 0;
    /// What extraction has really written, which no entry's declaration can make smaller.
    std::uint64_t Extracted = 0;

    zip_int64_t Locate(std::string_view name) const {
        return zip_name_locate(Handle.get(), std::string{name}.c_str(), 0);
    }

    zip_stat_t Find(std::string_view name) const {
        const zip_int64_t index = Locate(name);
        if (index < 0) {
            throw FileNotFoundException("The ZIP archive has no entry '{0}'.", name);
        }
        return Examine(Handle, index);
    }

    template <typename Consumer>
    void ReadInPieces(const zip_stat_t& entry, Consumer consume) const {
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file{zip_fopen_index(Handle.get(), entry.index, 0),
                                                                      zip_fclose};
        Require(file != nullptr, Handle);
        std::array<char, 65536> buffer;
        std::uint64_t total = 0;
        while (const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size())) {
            if (count < 0) {
                ThrowZipError(zip_file_get_error(file.get()));
            }
            total += count;
            if (total > entry.size) {
                throw IOException("The ZIP entry '{0}' is larger than it declares.", entry.name);
            }
            consume(ByteView{buffer.data(), static_cast<std::size_t>(count)});
        }
    }
};

ZipReader ZipReader::FromBytes(Bytes data) {
    if (data.empty()) {
        throw IOException("The ZIP archive is empty.");
    }
    auto archive = std::make_shared<Archive>();
    archive->Data = std::move(data);
    archive->PackedSize = archive->Data.size();
    archive->Handle =
        Open(Own(zip_source_buffer_create(archive->Data.data(), archive->Data.size(), 0, nullptr)), ZIP_RDONLY);
    return ZipReader{std::move(archive)};
}

ZipReader ZipReader::FromFile(std::string_view path) {
    const OpenedFile file{path};
    const std::int64_t size = file.GetSize();
    if (size == 0) {
        throw IOException("The ZIP archive '{0}' is empty.", path);
    }
    auto archive = std::make_shared<Archive>();
    archive->PackedSize = static_cast<std::uint64_t>(size);
    std::FILE* stream = file.OpenStream();
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, nullptr);
    if (!source) {
        std::fclose(stream);
    }
    archive->Handle = Open(Own(source), ZIP_RDONLY);
    return ZipReader{std::move(archive)};
}

bool ZipReader::HasSignature(ByteView data) {
    return data.starts_with("PK\x03\x04") || data.starts_with("PK\x05\x06");
}

ZipReader::ZipReader(std::shared_ptr<Archive> archive) : _archive(std::move(archive)) {
    const zip_int64_t count = zip_get_num_entries(_archive->Handle.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const zip_stat_t entry = Examine(_archive->Handle, index);
        _entries.push_back({entry.name, entry.size});
    }
    RequireBounds();
}

void ZipReader::RequireBounds() const {
    std::uint64_t total = 0;
    for (const ZipEntry& entry : _entries) {
        total += std::min(entry.Size, MostUnpackedSize + 1);
    }
    if (total > MostUnpackedSize) {
        throw IOException("The ZIP archive would unpack to {0} bytes, more than the {1} that an archive may hold.",
                          total, MostUnpackedSize);
    }
    if (total > FreelyUnpackedSize && total / MostUnpackRatio > _archive->PackedSize) {
        throw IOException("The ZIP archive of {0} bytes would unpack to {1} bytes, more than {2} times its size.",
                          _archive->PackedSize, total, MostUnpackRatio);
    }
}

ZipReader ZipReader::Share() const {
    return {_archive, _entries};
}

ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

bool ZipReader::Contains(std::string_view name) const {
    const std::scoped_lock lock(_archive->Lock);
    return _archive->Locate(name) >= 0;
}

Bytes ZipReader::Read(std::string_view name) const {
    const std::scoped_lock lock(_archive->Lock);
    const zip_stat_t entry = _archive->Find(name);
    if (entry.size > MaxEntrySizeInMemory) {
        throw IOException("The ZIP entry '{0}' is too large to read into memory.", name);
    }
    Bytes content;
    // Growing piece by piece copied a large entry over and over.
    const bool knowsPackedSize = (entry.valid & ZIP_STAT_COMP_SIZE) != 0;
    content.reserve(knowsPackedSize ? std::min(entry.size, (entry.comp_size + 1) * LargestExpansion) : 0);
    _archive->ReadInPieces(entry, [&content](ByteView piece) { content += piece; });
    return content;
}

std::string ZipReader::ReadText(std::string_view name) const {
    return Text::Decode(Read(name));
}

void ZipReader::ExtractAll(std::string_view folder) const {
    const auto unsafe = std::ranges::find_if_not(_entries, Path::StaysInside, &ZipEntry::Name);
    if (unsafe != _entries.end()) {
        throw IOException("The ZIP entry '{0}' leads out of the folder '{1}'.", unsafe->Name, folder);
    }
    Directory::Create(folder);
    for (const ZipEntry& entry : _entries) {
        Extract(entry, folder);
    }
}

void ZipReader::Extract(const ZipEntry& entry, std::string_view folder) const {
    const std::string path = Path::CombineInside(folder, entry.Name);
    if (path.ends_with('/')) {
        Directory::Create(path);
        return;
    }
    FileWriter writer{path, FileWriter::Mode::Atomic};
    const std::scoped_lock lock(_archive->Lock);
    _archive->ReadInPieces(_archive->Find(entry.Name), [&](ByteView piece) {
        _archive->Extracted += piece.size();
        if (_archive->Extracted > MostUnpackedSize) {
            throw IOException("Extracting the ZIP archive would write more than {0} bytes.", MostUnpackedSize);
        }
        writer.Write(piece);
    });
    writer.Commit();
}

ZipWriter& ZipWriter::Add(std::string name, Bytes content) {
    _entries.push_back({std::move(name), std::move(content)});
    return *this;
}

Bytes ZipWriter::ToBytes() const {
    if (_entries.empty()) {
        // The library writes nothing for an archive without entries; this is its bare end record.
        return Bytes{"PK\x05\x06"} + Bytes(18, '\0');
    }
    const SourceHandle output = Own(zip_source_buffer_create(nullptr, 0, 0, nullptr));
    ArchiveHandle archive = Open(output, ZIP_TRUNCATE);
    for (const auto& [name, content] : _entries) {
        const SourceHandle source = Own(zip_source_buffer(archive.get(), content.data(), content.size(), 0));
        const zip_int64_t index =
            zip_file_add(archive.get(), name.c_str(), source.get(), ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        Require(index >= 0, archive);
        zip_source_keep(source.get());
        Require(zip_file_set_mtime(archive.get(), index, GetFixedEntryTime(), 0) == 0, archive);
    }
    Require(zip_close(archive.get()) == 0, archive);
    std::ignore = archive.release();
    return ReadSource(output);
}

} // namespace Kit
