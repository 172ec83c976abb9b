#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Kit {

struct Guid;

/// A text that may be unset, in one word. It reads as a `std::optional<std::string>` does, and is what the many
/// text members of models hold: a document leaves most of them out or at the literal they start with, and those
/// then cost a word where an optional text costs five.
///
/// The text itself lies in a block that copies share and that nothing changes in place, so that setting a text
/// makes a new block and a copy sees nothing of it. A literal's block is made once and shared by every text that
/// is set from it, for as long as the process runs.
///
/// The text of a number or of a made-up id may be left unwritten until it is first read: a model's number is written
/// over again and again as a lab runs, and its text is wanted only when the model is saved or shown; most of the ids
/// that a lab makes up for its models are read only when it is saved. Such a text reads, compares and shares as any
/// other, and is written once, by the first read on any thread.
class OptionalText {
public:
    OptionalText() noexcept = default;
    OptionalText(std::nullopt_t) noexcept {}
    template <std::size_t N>
    OptionalText(const char (&literal)[N]) : _block(FromLiteral(literal, N - 1)) {}
    template <class Pointer>
        requires std::is_same_v<Pointer, const char*> || std::is_same_v<Pointer, char*>
    OptionalText(Pointer text) : _block(text ? Made(std::string(text)) : nullptr) {}
    OptionalText(std::string text) : _block(Made(std::move(text))) {}
    OptionalText(std::string_view text) : _block(Made(std::string(text))) {}
    OptionalText(const std::optional<std::string>& text) : _block(text ? Made(*text) : nullptr) {}
    OptionalText(std::optional<std::string>&& text) : _block(text ? Made(std::move(*text)) : nullptr) {}

    /// The text that `Number::ToString(number, {}, Culture::Invariant())` gives, written when it is first read.
    static OptionalText OfNumber(double number) { return OptionalText(new Block(number, false)); }
    static OptionalText OfNumber(float number) { return OptionalText(new Block(number, true)); }
    /// The text that `guid.ToString()` gives, written when it is first read.
    static OptionalText OfGuid(const Guid& guid);

    OptionalText(const OptionalText& other) noexcept : _block(Retained(other._block)) {}
    OptionalText(OptionalText&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    OptionalText& operator=(const OptionalText& other) noexcept {
        Block* const block = Retained(other._block);
        Release(std::exchange(_block, block));
        return *this;
    }
    OptionalText& operator=(OptionalText&& other) noexcept {
        if (this != &other) {
            Release(std::exchange(_block, std::exchange(other._block, nullptr)));
        }
        return *this;
    }
    ~OptionalText() { Release(_block); }

    bool has_value() const noexcept { return _block != nullptr; }
    explicit operator bool() const noexcept { return _block != nullptr; }

    /// Only for a text that is set, as with std::optional.
    const std::string& operator*() const noexcept { return TextOf(_block); }
    const std::string* operator->() const noexcept { return &TextOf(_block); }
    /// Throws std::bad_optional_access for an unset text.
    const std::string& value() const {
        if (!_block) {
            throw std::bad_optional_access();
        }
        return TextOf(_block);
    }
    template <class Fallback>
    std::string value_or(Fallback&& fallback) const {
        return _block ? TextOf(_block) : std::string(std::forward<Fallback>(fallback));
    }

    void reset() noexcept { Release(std::exchange(_block, nullptr)); }
    template <class... Arguments>
    const std::string& emplace(Arguments&&... arguments) {
        *this = OptionalText(std::string(std::forward<Arguments>(arguments)...));
        return TextOf(_block);
    }

    operator std::optional<std::string>() const {
        return _block ? std::optional<std::string>(TextOf(_block)) : std::nullopt;
    }

    friend bool operator==(const OptionalText& first, const OptionalText& second) {
        return first._block == second._block || (first && second && *first == *second);
    }
    friend bool operator==(const OptionalText& text, std::nullopt_t) { return !text; }
    friend bool operator==(const OptionalText& text, const std::optional<std::string>& other) {
        return text ? other && *text == *other : !other;
    }
    template <class T>
        requires std::is_convertible_v<const T&, std::string_view>
    friend bool operator==(const OptionalText& text, const T& other) {
        return text && std::string_view(*text) == std::string_view(other);
    }

private:
    // A text value shares the block of the text that it was made of, and gives it to a text made of it.
    friend class Value;

    /// The count of a literal's block, which lasts as long as the process and is not counted.
    static constexpr std::size_t Lasting = std::size_t{1} << (8 * sizeof(std::size_t) - 1);
    /// A block that holds a number in the room of its text, which is yet to be written.
    static constexpr std::size_t Unwritten = Lasting >> 1;
    /// The number's text is being written by one thread; the others wait for it.
    static constexpr std::size_t Writing = Lasting >> 2;
    /// The number held is a float's.
    static constexpr std::size_t OfFloat = Lasting >> 3;
    /// The block holds the bytes of a made-up id, not a number.
    static constexpr std::size_t OfId = Lasting >> 4;
    static constexpr std::size_t Marks = Lasting | Unwritten | Writing | OfFloat | OfId;

    struct Block {
        Block(std::size_t count, std::string text) : Count(count), Text(std::move(text)) {}
        Block(double number, bool isFloat) : Count(1 | Unwritten | (isFloat ? OfFloat : 0)), Number(number) {}
        explicit Block(const std::array<std::uint8_t, 16>& id) : Count(1 | Unwritten | OfId), Id(id) {}
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() {
            if (!(Count.load(std::memory_order_relaxed) & Unwritten)) {
                Text.~basic_string();
            }
        }

        std::atomic<std::size_t> Count;
        /// The number or the id lies where its text will, so that their blocks are no larger than a text's.
        union {
            std::string Text;
            double Number;
            std::array<std::uint8_t, 16> Id;
        };
    };

    explicit OptionalText(Block* block) noexcept : _block(block) {}

    /// An empty text shares one block that lasts as long as the process: a lab makes many, as tooltips and texts
    /// cleared, and each would keep a block of its own that holds nothing.
    static Block* Made(std::string text) { return text.empty() ? Empty() : new Block(1, std::move(text)); }
    static Block* Empty();
    static Block* FromLiteral(const char* literal, std::size_t capacity);
    static const std::string& TextOf(Block* block) {
        if (block->Count.load(std::memory_order_acquire) & Unwritten) [[unlikely]] {
            Write(*block);
        }
        return block->Text;
    }
    static void Write(Block& block);
    /// The text of the number or the id that an unwritten block holds, by the block's marks.
    static std::string WrittenText(const Block& block, std::size_t marks);
    static Block* Retained(Block* block) noexcept {
        if (block && !(block->Count.load(std::memory_order_relaxed) & Lasting)) {
            block->Count.fetch_add(1, std::memory_order_relaxed);
        }
        return block;
    }
    static void Release(Block* block) noexcept {
        if (block && !(block->Count.load(std::memory_order_relaxed) & Lasting) &&
            (block->Count.fetch_sub(1, std::memory_order_acq_rel) & ~Marks) == 1) {
            delete block;
        }
    }

    Block* _block = nullptr;
};

} // namespace Kit
