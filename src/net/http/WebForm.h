#pragma once

#include "kit/io/Bytes.h"
#include "net/http/HttpHeaders.h"

#include <optional>

namespace Kelvo {

/// The body of a form post, with its fields in the order they were added. It is URL-encoded, or
/// multipart once it holds a file.
class WebForm {
public:
    static constexpr const char* UrlEncodedType = "application/x-www-form-urlencoded";

    void AddField(std::string name, std::string value);
    void AddFile(std::string name, Bytes content, std::string fileName);

    Bytes GetData() const;
    /// The content type that goes with `GetData`.
    HttpHeaders GetHeaders() const;

private:
    struct Field {
        std::string Name;
        Bytes Content;
        std::optional<std::string> FileName;
    };

    Bytes EncodeMultipart() const;

    std::vector<Field> _fields;
    /// Empty until a file is added.
    std::string _boundary;
};

} // namespace Kelvo
