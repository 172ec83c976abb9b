/*
 * Buffers leave at the queue's front and return at its end under one lock, so between the two
 * calls the caller alone holds them.
 */
#include "foundation/text/ResettableStringBuilder.h"

namespace Zemra::Zarar::Helpers {

std::string ResettableStringBuilder::GetStringBuilder() {
    const std::scoped_lock lock{_mutex};
    if (_freeStringBuilders.empty()) {
        _freeStringBuilders.emplace_back().reserve(_length);
    }
    std::string builder = std::move(_freeStringBuilders.front());
    _freeStringBuilders.pop_front();
    // Buffers come back with their old text.
    builder.clear();
    return builder;
}

void ResettableStringBuilder::Release(std::string&& stringBuilder) {
    const std::scoped_lock lock{_mutex};
    _freeStringBuilders.push_back(std::move(stringBuilder));
}

} // namespace Zemra::Zarar::Helpers
