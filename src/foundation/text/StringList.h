#pragma once

#include "kit/Kit.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers {

/// A set of texts that is written as a list text.
class StringList : public OrderedSet<std::string> {
public:
    static constexpr std::string_view DELIMITER = ";";

    std::string ToString() const { return Text::Join(DELIMITER, *this); }
};

} // namespace Zemra::Zarar::Helpers
