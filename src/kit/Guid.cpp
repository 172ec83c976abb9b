#include "kit/Guid.h"

#include "kit/Exception.h"
#include "kit/io/Encoding.h"
#include "kit/text/Text.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <mutex>
#include <utility>

namespace Kit {
namespace {

constexpr std::array<std::size_t, 4> HyphenPositions{8, 13, 18, 23};

std::mutex sequenceMutex;
std::optional<std::uint64_t> sequenceState;

/// The SplitMix64 generator.
std::uint64_t NextInSequence(std::uint64_t& state) {
    std::uint64_t mixed = state += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
    return mixed ^ (mixed >> 31);
}

std::array<std::uint64_t, 2> DrawBits() {
    const std::scoped_lock lock{sequenceMutex};
    if (sequenceState) {
        return {NextInSequence(*sequenceState), NextInSequence(*sequenceState)};
    }
    std::array<std::uint64_t, 2> bits{};
    if (getentropy(bits.data(), sizeof bits) != 0) {
        throw InvalidOperationException("The system gives no random numbers.");
    }
    return bits;
}

} // namespace

Guid Guid::NewGuid() {
    auto guid = std::bit_cast<Guid>(DrawBits());
    // The version and variant of a random identifier (RFC 4122).
    guid.Bytes[6] = (guid.Bytes[6] & 0x0F) | 0x40;
    guid.Bytes[8] = (guid.Bytes[8] & 0x3F) | 0x80;
    return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = Text::TrimView(text);
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    const bool isGrouped =
        text.size() == 36 && std::ranges::all_of(HyphenPositions, [text](std::size_t at) { return text[at] == '-'; });
    const auto bytes = Hex::TryDecode(isGrouped ? Text::Replace(text, "-", "") : std::string{text});
    Guid guid;
    if (!bytes || bytes->size() != guid.Bytes.size()) {
        return std::nullopt;
    }
    std::ranges::copy(*bytes, guid.Bytes.begin());
    return guid;
}

Guid Guid::Parse(std::string_view text) {
    const auto guid = TryParse(text);
    if (!guid) {
        throw FormatException("'{0}' is not a GUID.", text);
    }
    return *guid;
}

std::string Guid::ToString(std::string_view format) const {
    std::string text = Hex::Encode(std::string{Bytes.begin(), Bytes.end()});
    if (Text::EqualsIgnoreCase(format, "N")) {
        return text;
    }
    for (const std::size_t position : HyphenPositions) {
        text.insert(position, 1, '-');
    }
    return Text::EqualsIgnoreCase(format, "B") ? "{" + text + "}" : text;
}

GuidSequence::GuidSequence(std::uint64_t seed) {
    const std::scoped_lock lock{sequenceMutex};
    _previousState = std::exchange(sequenceState, seed);
}

GuidSequence::~GuidSequence() {
    const std::scoped_lock lock{sequenceMutex};
    sequenceState = _previousState;
}

} // namespace Kit
