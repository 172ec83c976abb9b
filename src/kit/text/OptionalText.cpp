#include "kit/text/OptionalText.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "kit/Guid.h"
#include "kit/text/Culture.h"
#include "kit/text/Number.h"

namespace Kit {

OptionalText::Block* OptionalText::FromLiteral(const char* literal, std::size_t capacity) {
    // An array that is not a literal may hold a shorter text.
    const std::size_t end = std::string_view(literal, capacity).find('\0');
    const std::string_view text(literal, end == std::string_view::npos ? capacity : end);

    // The literals that models start their texts at are few, and each is met again for every model of its class:
    // each thread keeps the blocks that it has met at hand, and all share them. The same address may in principle
    // hold another text later (an array on the stack), so the text is compared as well, and such a text gets a
    // block of its own.
    struct Entry {
        const char* Literal = nullptr;
        Block* Shared = nullptr;
    };
    thread_local std::array<Entry, 1024> atHand;
    const auto address = reinterpret_cast<std::uintptr_t>(literal);
    Entry& entry = atHand[(address * 0x9E3779B97F4A7C15U) >> 54];
    if (entry.Literal != literal) {
        static std::mutex lock;
        // Never destroyed, so that the blocks it holds stay reachable after the static objects have gone, as they are
        // meant to, for as long as the process runs.
        static auto& lasting = *new std::unordered_map<const char*, Block*>();
        const std::scoped_lock locked(lock);
        Block*& found = lasting[literal];
        if (!found) {
            found = new Block(Lasting, std::string(text));
        }
        entry = {literal, found};
    }
    return entry.Shared->Text == text ? entry.Shared : Made(std::string(text));
}

OptionalText::Block* OptionalText::Empty() {
    // Never destroyed, as the literals' blocks are not.
    static Block* const empty = new Block(Lasting, std::string());
    return empty;
}

OptionalText OptionalText::OfGuid(const Guid& guid) {
    return OptionalText(new Block(guid.Bytes));
}

std::string OptionalText::WrittenText(const Block& block, std::size_t marks) {
    if (marks & OfId) {
        return Guid{.Bytes = block.Id}.ToString();
    }
    return marks & OfFloat ? Number::ToString(static_cast<float>(block.Number), {}, Culture::Invariant())
                           : Number::ToString(block.Number, {}, Culture::Invariant());
}

void OptionalText::Write(Block& block) {
    std::atomic<std::size_t>& count = block.Count;
    const std::size_t before = count.fetch_or(Writing, std::memory_order_acquire);
    if (before & Writing) {
        // Another thread writes it: its text is there once the number is gone.
        while (count.load(std::memory_order_acquire) & Unwritten) {
            std::this_thread::yield();
        }
        return;
    }
    if (!(before & Unwritten)) {
        // Written by another thread since this one looked.
        count.fetch_and(~Writing, std::memory_order_release);
        return;
    }
    std::string text = WrittenText(block, count.load(std::memory_order_relaxed));
    new (&block.Text) std::string(std::move(text));
    count.fetch_and(~(Unwritten | Writing | OfFloat | OfId), std::memory_order_release);
}

} // namespace Kit
