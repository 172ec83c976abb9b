/*
 * Keeps the texts in one shared map, where setting a key again replaces its text.
 */
#include "platform/widgets/core/WidgetLocalization.h"

#include <map>

namespace Kelvo::WidgetLocalization {

namespace {

struct Dictionary {
    // The transparent comparison lets Get search with a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> Texts;
};

} // namespace

std::string Get(std::string_view key) {
    const auto& texts = Global<Dictionary>().Texts;
    const auto found = texts.find(key);
    return found == texts.end() ? std::string(key) : found->second;
}

void Set(std::string key, std::string text) {
    Global<Dictionary>().Texts[std::move(key)] = std::move(text);
}

void Clear() {
    Global<Dictionary>().Texts.clear();
}

} // namespace Kelvo::WidgetLocalization
