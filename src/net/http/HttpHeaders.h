#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

/// Header fields in the order in which they were set. Names compare without regard to letter case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    /// Null when there is no such field.
    const std::string* Find(std::string_view name) const;
    /// Empty when there is no such field.
    std::string Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    bool IsEmpty() const { return _fields.empty(); }

    /// A field that is already there keeps its place.
    void Set(std::string_view name, std::string value);
    void Merge(const HttpHeaders& other);

    /// The order takes no part.
    bool operator==(const HttpHeaders& other) const;

    auto begin() const { return _fields.begin(); }
    auto end() const { return _fields.end(); }

private:
    std::vector<Field> _fields;
};

} // namespace Kelvo
