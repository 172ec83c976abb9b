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

using Draw = std::array<std::uint64_t, 2>;

/// The system's random bytes, fetched for several identifiers at once: a call into the kernel for each of them
/// costs more than everything else that building an object with a generated id does to that id.
struct EntropyStock {
    std::array<Draw, 16> Draws{};
    std::size_t Left = 0;
};
EntropyStock entropyStock;

Draw DrawBits() {
    const std::scoped_lock lock{sequenceMutex};
    if (sequenceState) {
        return {NextInSequence(*sequenceState), NextInSequence(*sequenceState)};
    }
    if (entropyStock.Left == 0) {
        if (getentropy(entropyStock.Draws.data(), sizeof entropyStock.Draws) != 0) {
            throw InvalidOperationException("The system gives no random numbers.");
        }
        entropyStock.Left = entropyStock.Draws.size();
    }
    // Each draw is handed out once and wiped, so that no later identifier can repeat it.
    return std::exchange(entropyStock.Draws[--entropyStock.Left], Draw{});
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
    constexpr std::string_view Digits = "0123456789abcdef";
    const bool isGrouped = !Text::EqualsIgnoreCase(format, "N");
    const bool isBraced = Text::EqualsIgnoreCase(format, "B");
    // Written where it lies and made a text once: every object that a document leaves without an id takes one.
    std::array<char, 38> text{};
    std::size_t length = 0;
    if (isBraced) {
        text[length++] = '{';
    }
    for (std::size_t index = 0; index < Bytes.size(); ++index) {
        if (isGrouped && (index == 4 || index == 6 || index == 8 || index == 10)) {
            text[length++] = '-';
        }
        text[length++] = Digits[static_cast<unsigned char>(Bytes[index]) >> 4];
        text[length++] = Digits[static_cast<unsigned char>(Bytes[index]) & 0x0F];
    }
    if (isBraced) {
        text[length++] = '}';
    }
    return {text.data(), length};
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
