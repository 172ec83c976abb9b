/*
 * Keeps the fields in a vector that is searched from the front, which preserves their order.
 * Additions from the constructor and Merge go through Set, so no two fields have names that differ
 * only in letter case.
 */
#include "net/http/HttpHeaders.h"

#include "kit/text/Text.h"

#include <algorithm>

namespace Kelvo {
namespace {

auto Named(std::string_view name) {
    return [name](const HttpHeaders::Field& field) { return Kit::Text::EqualsIgnoreCase(field.first, name); };
}

} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) {
    for (const auto& [name, value] : fields) {
        Set(name, value);
    }
}

// The pointer leads into the vector, so a later Set or Merge may leave it dangling.
const std::string* HttpHeaders::Find(std::string_view name) const {
    const auto found = std::ranges::find_if(_fields, Named(name));
    return found == _fields.end() ? nullptr : &found->second;
}

std::string HttpHeaders::Get(std::string_view name) const {
    const std::string* value = Find(name);
    return value ? *value : std::string();
}

void HttpHeaders::Set(std::string_view name, std::string value) {
    const auto found = std::ranges::find_if(_fields, Named(name));
    if (found == _fields.end()) {
        _fields.emplace_back(name, std::move(value));
    } else {
        // The first spelling of the name stays: "Accept" set again as "ACCEPT" is still listed as
        // "Accept".
        found->second = std::move(value);
    }
}

void HttpHeaders::Merge(const HttpHeaders& other) {
    for (const auto& [name, value] : other) {
        Set(name, value);
    }
}

bool HttpHeaders::operator==(const HttpHeaders& other) const {
    // Names are unique, so with equal sizes a one-way check is enough.
    return _fields.size() == other._fields.size() && std::ranges::all_of(_fields, [&other](const Field& field) {
               const std::string* value = other.Find(field.first);
               return value && *value == field.second;
           });
}

} // namespace Kelvo
