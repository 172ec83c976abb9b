/*
 * Collects fields and encodes them on demand. The boundary doubles as the switch between the two
 * encodings: AddFile sets it, and GetData and GetHeaders both read it, so take both after the last
 * file is added or they will not match.
 */
#include "net/http/WebForm.h"

#include "kit/io/Digest.h"
#include "kit/io/Url.h"
#include "kit/text/Text.h"

namespace Kelvo {
namespace {

using namespace Kit;

/// A name must not be able to end its quotes or its line.
std::string Quote(std::string_view name) {
    return '"' + Text::Replace(Text::Replace(Text::Replace(name, "\"", "%22"), "\r", "%0D"), "\n", "%0A") + '"';
}

} // namespace

void WebForm::AddField(std::string name, std::string value) {
    _fields.push_back({std::move(name), std::move(value), std::nullopt});
}

void WebForm::AddFile(std::string name, Bytes content, std::string fileName) {
    // No content holds its own digest, so the boundary cannot occur in the file.
    _boundary = Digest::Sha1(_boundary + content);
    // Each digest also covers the previous boundary, so adding a second file changes the boundary
    // for the whole body.
    _fields.push_back({std::move(name), std::move(content), std::move(fileName)});
}

Bytes WebForm::GetData() const {
    if (!_boundary.empty()) {
        return EncodeMultipart();
    }
    return Text::Join("&", _fields,
                      [](const Field& field) { return Url::Escape(field.Name) + '=' + Url::Escape(field.Content); });
}

HttpHeaders WebForm::GetHeaders() const {
    return {{"Content-Type", _boundary.empty() ? UrlEncodedType : "multipart/form-data; boundary=" + _boundary}};
}

Bytes WebForm::EncodeMultipart() const {
    Bytes body;
    for (const Field& field : _fields) {
        body += "--" + _boundary + "\r\nContent-Disposition: form-data; name=" + Quote(field.Name);
        // A file with an empty name is still sent as a file, since only nullopt marks a plain
        // field.
        if (field.FileName) {
            body += "; filename=" + Quote(*field.FileName) + "\r\nContent-Type: application/octet-stream";
        }
        // The blank line ends the part's headers; the break after the content belongs to the next
        // delimiter.
        body += "\r\n\r\n";
        body += field.Content;
        body += "\r\n";
    }
    body += "--" + _boundary + "--\r\n";
    return body;
}

} // namespace Kelvo
