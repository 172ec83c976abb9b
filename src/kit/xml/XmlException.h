#pragma once

#include "kit/Exception.h"

namespace Kit {

/// Text that is not well-formed XML, or a change that would make a tree so.
class XmlException : public Exception {
public:
    /// A line above 0 is added to the message.
    explicit XmlException(const std::string& message, int line = 0)
        : Exception(line > 0 ? message + " Line " + std::to_string(line) + "." : message), _line(line) {}

    int GetLine() const { return _line; }

private:
    int _line;
};

/// A document, attribute or text longer than the limit that `XmlDocument` sets for it.
class XmlSizeException : public XmlException {
public:
    using XmlException::XmlException;
};

} // namespace Kit
