/*
 * Converts by handling the spellings particular to XML here and leaving ordinary numbers to
 * Number. Float and double share one template for each direction.
 */
#include "kit/xml/XmlConvert.h"

#include "kit/Exception.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <cmath>
#include <limits>

namespace Kit::XmlConvert {
namespace {

template <class Real>
Real ToReal(std::string_view text, Real (*parse)(std::string_view)) {
    text = Text::TrimView(text);
    // Compared exactly, case included; every other spelling, "NaN" among them, goes on to the
    // parser.
    if (text == "INF") {
        return std::numeric_limits<Real>::infinity();
    }
    if (text == "-INF") {
        return -std::numeric_limits<Real>::infinity();
    }
    // The general parser would skip it as a thousands separator and read "0,5" as 5.
    if (Text::Contains(text, ',')) {
        throw FormatException("'{0}' is not a number.", text);
    }
    return parse(text);
}

template <class Real>
std::string RealToString(Real value) {
    // Infinity is handled first because XML spells it in its own way.
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    return Number::ToString(value, "R");
}

} // namespace

bool ToBool(std::string_view text) {
    // Only the surrounding space is forgiven: "True" is refused.
    text = Text::TrimView(text);
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    throw FormatException("'{0}' is not a truth value.", text);
}

int ToInt(std::string_view text) {
    return Number::ParseInt(text);
}

float ToFloat(std::string_view text) {
    // Real is deduced from the parser passed in, so a float is parsed directly and not rounded
    // from a double.
    return ToReal(text, Number::ParseFloat);
}

double ToDouble(std::string_view text) {
    return ToReal(text, Number::ParseDouble);
}

std::string ToString(float value) {
    return RealToString(value);
}

std::string ToString(double value) {
    return RealToString(value);
}

} // namespace Kit::XmlConvert
