#pragma once

#include <sys/resource.h>

#include <csignal>

namespace Testing {

/// While it exists, writing a file beyond `room` bytes fails as it would on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t room) {
        getrlimit(RLIMIT_FSIZE, &_previousLimit);
        const rlimit limit{room, _previousLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_previousLimit);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _previousLimit{};
    void (*_previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

} // namespace Testing
