#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace Zemra::Zarar::Helpers {

/// A pool of text buffers that keep their capacity between uses. Any thread may take and release.
class ResettableStringBuilder {
public:
    explicit ResettableStringBuilder(std::size_t capacity) : _length(capacity) {}

    /// An empty buffer: the one released longest ago, or a new one.
    std::string GetStringBuilder();
    void Release(std::string&& stringBuilder);

private:
    std::size_t _length;
    std::mutex _mutex;
    std::deque<std::string> _freeStringBuilders;
};

} // namespace Zemra::Zarar::Helpers
