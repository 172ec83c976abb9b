#pragma once

#include "kit/object/Type.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kit {

/// A 128-bit unique identifier; all zero by default.
struct Guid {
    VALUE_TYPE(Guid)

    /// In the order in which the text shows them.
    std::array<std::uint8_t, 16> Bytes{};

    /// A random identifier, or the next one of the `GuidSequence` in force.
    static Guid NewGuid();

    /// Reads 32 hexadecimal digits, plain or in groups of 8-4-4-4-12, the latter also in brackets.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);

    /// The 36-character lower-case form; the format "N" leaves the hyphens out, "B" adds braces.
    std::string ToString(std::string_view format = {}) const;

    bool IsEmpty() const { return *this == Guid{}; }
    auto operator<=>(const Guid&) const = default;
};

/// While it exists, `Guid::NewGuid` gives a sequence that depends on the seed alone.
class GuidSequence {
public:
    explicit GuidSequence(std::uint64_t seed = 0);
    GuidSequence(const GuidSequence&) = delete;
    GuidSequence& operator=(const GuidSequence&) = delete;
    ~GuidSequence();

private:
    std::optional<std::uint64_t> _previousState;
};

} // namespace Kit
