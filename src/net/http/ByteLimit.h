#pragma once

#include "kit/Kit.h"

namespace Kelvo {

/// The most bytes that a file of one kind may hold, checked against its size before any of it is read, or against
/// what a server says it will send and then sends. What to do is said with the refusal.
struct ByteLimit {
    /// 0 is no limit.
    std::int64_t Bytes = 0;
    /// What the file is, such as "translation file".
    std::string Kind;
    /// What its author can do about it, as the end of a sentence.
    std::string Advice;

    bool IsExceededBy(std::int64_t size) const { return Bytes > 0 && size > Bytes; }

    std::string Refusal(std::string_view file, std::int64_t size) const {
        return Format("The {0} {1} is {2} bytes long, more than the {3} that one may hold: {4}", Kind, file, size,
                      Bytes, Advice);
    }
};

} // namespace Kelvo
