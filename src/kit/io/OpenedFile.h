#pragma once

#include "kit/io/Bytes.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Kit {

/// A file opened once by its name, for reading: its size and its bytes are those of the one file opened, whatever
/// takes the name meanwhile. Where content named it and a check found it inside the folders that content may read,
/// the file opened is confirmed to be the one checked (`CheckedFiles`), or it is not opened. Every reader of files
/// opens them through it. Failures throw `IOException`, or `FileNotFoundException` for a missing file.
class OpenedFile {
public:
    explicit OpenedFile(std::string_view path);
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();

    std::int64_t GetSize() const;

    /// What the file holds, up to one byte beyond `expected`, so that a file that grew since is seen to.
    Bytes Read(std::int64_t expected) const;

    /// Gives each piece of what the file holds, in order, to its end; for files whose size the system does not know
    /// beforehand too.
    template <typename Consumer>
    void ReadInPieces(Consumer consume) const {
        char buffer[65536];
        while (const std::size_t count = ReadSome(buffer, sizeof buffer)) {
            consume(ByteView{buffer, count});
        }
    }

    /// A stream of its own on the file opened, for a library that reads the file by itself; whoever takes it closes it.
    std::FILE* OpenStream() const;

private:
    std::size_t ReadSome(char* buffer, std::size_t size) const;

    std::string _path;
    int _descriptor;
};

} // namespace Kit
