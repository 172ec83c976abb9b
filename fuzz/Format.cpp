#include "kit/Kit.h"
#include "kit/text/Number.h"
#include "kit/time/DateTime.h"

// Authored formats and number texts either work or throw FormatException.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    const std::string_view text(data, size);
    Number::TryParseDouble(text);
    DateTime::TryParse(text);
    try {
        Format(text, -1234.5678, 9.99e-300, 1e30f, INT64_MIN, 0, DateTime::MaxValue(), "text");
    } catch (const FormatException&) {
    }
    return 0;
}
