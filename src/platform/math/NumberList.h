#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

/// The text form that vectors, colours and the like share: numbers between commas, in brackets.
namespace Kelvo::NumberList {

std::string Write(std::initializer_list<float> numbers, int decimals);

/// Fills `numbers` from the front. The text must hold at least `required` numbers and no more than fit.
void Read(std::string_view text, std::span<float> numbers, std::size_t required);

} // namespace Kelvo::NumberList
