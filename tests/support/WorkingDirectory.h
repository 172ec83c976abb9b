#pragma once

#include "support/Testing.h"

namespace Testing {

/// Makes a new folder inside the test's own the working directory, for as long as it exists.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const char* relativePath) {
        std::filesystem::create_directories(TempFolder() / relativePath);
        std::filesystem::current_path(TempFolder() / relativePath);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { std::filesystem::current_path(_previous); }

private:
    std::filesystem::path _previous = std::filesystem::current_path();
};

} // namespace Testing
