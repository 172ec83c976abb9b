#pragma once

#include "kit/Kit.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers {

/// The messages of the exceptions of one kind in a chain, outermost first, each on a line of its own.
template <class Kind>
std::string JoinMessagesOf(const std::exception& outermost) {
    auto chain = ChainOf(outermost);
    std::erase_if(chain, [](const std::exception* link) { return dynamic_cast<const Kind*>(link) == nullptr; });
    return Text::Join("\n", chain, [](const std::exception* link) { return link->what(); });
}

} // namespace Zemra::Zarar::Helpers
