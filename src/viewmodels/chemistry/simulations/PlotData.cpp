/*
 * Writes chart lines with their thickness and colour as lenient JSON and reads them back. Init
 * lets PlotJson::Parse turn the text into strict JSON and then takes the parts by position, so the
 * order in ToString is the format: lines, thickness, colour. The labels are dropped on reading.
 */
#include "viewmodels/chemistry/simulations/PlotData.h"

#include "kit/text/Number.h"
#include "viewmodels/chemistry/simulations/PlotJson.h"

namespace Zemra::Zarar::ViewModels::Simulators {
namespace {

// Starts from 0, so points at -3 and -1 give 0. A NaN coordinate loses the comparison and is
// passed over.
float LargestOf(const std::vector<Model::Vector2>& points, float Model::Vector2::* coordinate) {
    float largest = 0;
    for (const Model::Vector2& point : points) {
        largest = std::max(largest, point.*coordinate);
    }
    return largest;
}

float NumberAt(const Json& list, size_t index) {
    return Number::ParseFloat(PlotJson::TextOf(PlotJson::ItemOf(list, index)));
}

} // namespace

// In [Thickness:2] the colon follows a letter outside quotes, so the text back to the last
// bracket, comma or space is cut and [2] remains. A colon within quotes is kept. Either kind of
// quote toggles the string state, so a string must contain neither.
Json PlotJson::Parse(std::string_view text) {
    std::string plain;
    bool isInString = false;
    for (const char character : text) {
        const bool isQuote = character == '\'' || character == '"';
        isInString ^= isQuote;
        if (character == ':' && !isInString && !plain.empty() &&
            std::isalpha(static_cast<unsigned char>(plain.back()))) {
            plain.erase(plain.find_last_of("[, ") + 1);
        } else {
            plain += isQuote ? '"' : character;
        }
    }
    return ParseJson(plain);
}

std::string PlotJson::TextOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : WriteJson(value);
}

// The result refers into the list, which has to outlive it.
const Json& PlotJson::ItemOf(const Json& list, size_t index) {
    if (!list.is_array() || index >= list.size()) {
        throw FormatException("Expected a list of at least {0} items in plot data, but found {1}.", index + 1,
                              WriteJson(list));
    }
    return list[index];
}

float Line::GetMaximumX() const {
    return LargestOf(Points, &Model::Vector2::X);
}

float Line::GetMaximumY() const {
    return LargestOf(Points, &Model::Vector2::Y);
}

std::string Line::ToString() const {
    // JSON has no word for what is not a finite number, so that travels as a string.
    const auto write = [](float number) { return std::isfinite(number) ? ToText(number) : "'" + ToText(number) + "'"; };
    std::string text;
    for (const Model::Vector2& point : Points) {
        text += (text.empty() ? "[" : ",[") + write(point.X) + "," + write(point.Y) + "]";
    }
    return "[" + text + "]";
}

void PlotData::Describe(TypeBuilder<PlotData>& type) {
    type.Member("Color", &PlotData::Color).Member("Thickness", &PlotData::Thickness);
}

// Lines are added to those already held, and items after the third are ignored.
void PlotData::Init(std::string_view text) {
    const Json parts = PlotJson::Parse(text);
    for (const Json& points : PlotJson::ItemOf(parts, 0)) {
        Line& line = Lines.emplace_back();
        for (const Json& point : points) {
            line.Add({NumberAt(point, 0), NumberAt(point, 1)});
        }
    }
    Thickness = NumberAt(parts, 1);
    Color = Model::Color::Parse(PlotJson::TextOf(PlotJson::ItemOf(parts, 2)));
}

std::string PlotData::ToString() const {
    std::string lines;
    for (const Line& line : Lines) {
        lines += (lines.empty() ? "" : ",") + line.ToString();
    }
    return Format("[Plots:[{0}], Thickness:{1}, Color:'{2}' ]", lines, Thickness, Color.ToString());
}

} // namespace Zemra::Zarar::ViewModels::Simulators
