#pragma once

#include <optional>
#include <string>

namespace Zemra::Zarar::Helpers {

/// A text together with its lower-case form, for matching it many times without regard to case.
class StringFormatter {
public:
    StringFormatter() = default;
    explicit StringFormatter(std::optional<std::string> text) { SetOriginalString(std::move(text)); }

    const std::optional<std::string>& GetOriginalString() const { return _originalString; }

    /// A different text also replaces the lower-case form.
    void SetOriginalString(std::optional<std::string> text);

    const std::optional<std::string>& GetLowerCaseString() const { return _lowerCaseString; }
    void SetLowerCaseString(std::optional<std::string> text) { _lowerCaseString = std::move(text); }

private:
    std::optional<std::string> _originalString;
    std::optional<std::string> _lowerCaseString;
};

} // namespace Zemra::Zarar::Helpers
