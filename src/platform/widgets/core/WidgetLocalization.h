#pragma once

#include "kit/Kit.h"

/// The texts that "$key$" stands for in the formats of widgets.
namespace Kelvo::WidgetLocalization {

/// The key itself when it has no text.
std::string Get(std::string_view key);
void Set(std::string key, std::string text);
void Clear();

} // namespace Kelvo::WidgetLocalization
