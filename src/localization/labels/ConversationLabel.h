#pragma once

#include <array>
#include <string_view>

namespace Zemra::Zarar::Helpers::ConversationLabel {

/// What stands before the options of a conversation, by position. They are translation keys.
inline constexpr std::array<std::string_view, 15> OptionBullets = {"a)", "b)", "c)", "d)", "e)", "f)", "g)", "h)",
                                                                   "i)", "j)", "k)", "l)", "m)", "n)", "o)"};

} // namespace Zemra::Zarar::Helpers::ConversationLabel
