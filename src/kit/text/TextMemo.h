#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Kit {

/// The texts last made of some hundreds of values of one kind, for a text that takes long to make and is made again
/// and again of the same values: a lab's saves write the same positions, sizes, amounts and times over and over, and
/// the shortest exact text of a number takes thousands of instructions to find. A value's text is made only from its
/// key, so a text found here is the one that would be made. Each thread keeps its own.
template <class Key, std::size_t Size = 512>
class TextMemo {
public:
    template <class Make>
    static const std::string& Get(const Key& key, std::uint64_t hash, Make make) {
        thread_local std::array<Entry, Size> entries;
        Entry& entry = entries[(hash * 0x9E3779B97F4A7C15ULL >> 32) % Size];
        if (!entry.IsSet || !(entry.Of == key)) {
            entry.Text = make();
            entry.Of = key;
            entry.IsSet = true;
        }
        return entry.Text;
    }

private:
    struct Entry {
        Key Of{};
        bool IsSet = false;
        std::string Text;
    };
};

} // namespace Kit
