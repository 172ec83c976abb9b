#pragma once

#include "kit/io/Bytes.h"

namespace Kit {

/// Writes a file piece by piece, creating missing folders. Failures throw `IOException`.
class FileWriter {
public:
    enum class Mode {
        Overwrite,
        Append,
        /// Writes under a temporary name; the target is untouched until `Commit` has flushed it to disk.
        Atomic,
    };

    FileWriter(std::string_view path, Mode mode);
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// Discards an atomic file that was not committed.
    ~FileWriter();

    void Write(ByteView data);
    void Commit();

private:
    void Require(bool succeeded) const;

    std::string _path;
    std::string _temporaryPath;
    int _descriptor = -1;
};

} // namespace Kit
