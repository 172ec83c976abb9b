/*
 * Builds the description of a container's contents, as markup to show or as a phrase to speak.
 * `GetTooltipText` and `GetReadableTooltipText` each make a `Lines` for their form, let the
 * formatter's `Compose` fill it, and pass the text on to `PhrasePreparer`. A `Compose` does not
 * know which form it writes: it names a `LineFormat` that holds both patterns, and `Lines`
 * chooses. The formatters work on copied lists of substances, so sorting and dropping traces leave
 * the container as it was.
 */
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"

#include "foundation/text/PhrasePreparer.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "localization/labels/Labels.h"
#include "model/chemistry/TooltipFormatterModels.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatterHelper.h"
#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels::TooltipFormatters {

namespace Models = Model::TooltipFormatters;
using Helpers::Extensions::StringExtensions::Localize;
using Helpers::Substances::SubstanceHelper::GetConcentration;
using Model::Enums::StateOfMatter;
using Substances::Mixture;
using Substances::Substance;
using TooltipFormatterHelper::GetSubstanceDisplayName;

namespace {

// Both patterns are filled from the same arguments in the same order, so a number in braces must
// mean the same thing in each. Only the place in the sentence may differ, as in `AmountLine`:
// "Water: 5.00 mL" is spoken as "5.00 mL of Water".
struct LineFormat {
    const char* Shown;
    // The whole pattern is what gets looked up for translation, so rewording it here also changes
    // the key, and a translation has to keep the placeholders.
    const char* Spoken;
    /// Speech joins such a line to the one before it with "and".
    bool IsListed = false;
    /// The words that the shown text holds besides its markup and its numbers, as the lab's translations name them:
    /// the shown text gives their translation in their place.
    const char* Words = nullptr;
};

constexpr LineFormat PlainLine{"{0}", "{0}"};
constexpr LineFormat LayerHeader{"[b]--{0} {1}--[/b]", "{0} {1}"};
constexpr LineFormat TotalLine{"[b]{0}[/b] {1}", "{0} {1}"};
// `Words` must occur in the shown pattern exactly as written, placeholders included, or the
// replacement finds nothing to translate.
constexpr LineFormat SolventLine{"[b]{0} {1} solution[/b]", "{0} {1} solution", false, "{0} {1} solution"};
constexpr LineFormat AmountLine{"[b]{0}:[/b] {1}", "{1} of {0}", true};
constexpr LineFormat NameLine{"[b]{0}[/b]", "{0}", true};
constexpr LineFormat DetailedLine{"[b]{0}:[/b] {1} mol, {2} [i]M[/i]", "{1} mol and {2} M of {0}", true};
constexpr LineFormat DetailedTotalLine{"[b]Total:[/b] {0} L, {1} kg", "With Total of {0} L and {1} kg", false,
                                       "Total:"};

// Substances are listed layer by layer and not merged, so a type present in two layers appears
// twice.
std::vector<Ptr<Substance>> AllSubstancesOf(const Container& container) {
    std::vector<Ptr<Substance>> substances;
    for (const Ptr<Mixture> layer : *container.GetMixtures()) {
        std::ranges::copy(*layer->GetSubstances(), std::back_inserter(substances));
    }
    return substances;
}

/// Speech drops the raising of a power of ten with the rest of the markup, which would run its digits on after those
/// of 10 ("×103" for a thousand): each power written by the number formatting is put in words instead.
std::string SpeakPowersOfTen(std::string text) {
    constexpr std::string_view Base = "×10";
    constexpr std::string_view Raised = "[sup]";
    constexpr std::string_view Lowered = "[/sup]";
    const std::string words = " " + Localize(Helpers::ContainerLabel::PowerOfTen) + " ";
    for (size_t at = text.find(std::string(Base) + std::string(Raised)); at != std::string::npos;
         at = text.find(std::string(Base) + std::string(Raised), at + 1)) {
        const size_t raisedAt = at + Base.size();
        const size_t powerAt = raisedAt + Raised.size();
        const size_t loweredAt = text.find(Lowered, powerAt);
        // Without a closing tag here there is none further on either, so the search can end.
        if (loweredAt == std::string::npos) {
            break;
        }
        // `digits` is a view into this string, so it has to stay a named copy for as long as
        // `digits` is read.
        const std::string power = text.substr(powerAt, loweredAt - powerAt);
        const std::string_view digits = std::string_view(power).substr(power.starts_with('-') ? 1 : 0);
        // Only a whole number with an optional minus is put in words; other raised text keeps its
        // tags. The replacement starts after "×10", so "×10[sup]-4[/sup]" becomes "×10", the
        // words, then "-4".
        if (!digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
            text.replace(raisedAt, loweredAt + Lowered.size() - raisedAt, words + power);
        }
    }
    return text;
}

// Dissolved substances do not count as fluid. This decides whether the total of a container is
// given as a volume or as a mass.
bool IsFluid(Ptr<Substance> substance) {
    return substance->GetStateOfMatter() == StateOfMatter::Liquid ||
           substance->GetStateOfMatter() == StateOfMatter::Gas;
}

} // namespace

/// The lines of a description, shown or spoken in the lab's language wherever its translations hold the words: the
/// line's format, the names of the substances, "and" and the phrase for traces; a learner would otherwise read and hear
/// what a vessel holds in English in a translated lab. A word without translation stays as it is.
class ITooltipFormatter::Lines {
public:
    explicit Lines(bool isSpoken) : _isSpoken(isSpoken) {}

    template <class... Args>
    void Add(const LineFormat& format, const Args&... arguments) {
        // The separator is written ahead of each line but the first, so the text never ends in
        // one. Whether "and" is spoken depends on the line being added, not on the one before it.
        if (!Text.empty()) {
            Text += _isSpoken && format.IsListed ? " " + Localize("and") + " \n" : "\n";
        }
        // The pattern is translated before the arguments go in, so one translation serves every
        // amount and name.
        Text += Format(_isSpoken ? Localize(format.Spoken) : Shown(format), arguments...);
    }
    /// The substance's name as the line gives it.
    static std::string NameOf(const Substance& substance) { return Localize(GetSubstanceDisplayName(substance)); }
    /// An authored phrase, as the line gives it.
    static std::string Phrase(const std::string& text) { return Localize(text); }

    std::string Text;

private:
    static std::string Shown(const LineFormat& format) {
        // The replacement has to come before the formatting, as `Words` is matched with its
        // placeholders still unfilled.
        return format.Words ? Kit::Text::Replace(format.Shown, format.Words, Localize(format.Words))
                            : std::string(format.Shown);
    }

    bool _isSpoken;
};

std::string ITooltipFormatter::GetTooltipText(const Container& container) const {
    Lines lines(false);
    Compose(container, lines);
    return Core::VoiceOvers::PhrasePreparer::GetWriteablePhrase(lines.Text);
}

std::string ITooltipFormatter::GetReadableTooltipText(const Container& container) const {
    Lines lines(true);
    Compose(container, lines);
    // Powers are found by their [sup] tags, so they must be put in words before
    // `GetReadablePhrase` gets the text.
    return Core::VoiceOvers::PhrasePreparer::GetReadablePhrase(SpeakPowersOfTen(lines.Text), false, false);
}

const Property<bool> CommonTooltipFormatter::CombineTracesProperty{{.Flags = Flag::EditorChangeable}};
// A share of the reference mass, not a mass: in 1 kg, anything up to 0.0001 kg, or 0.1 g, is a
// trace.
const Property<double> CommonTooltipFormatter::CombineTracesMassTresholdProperty{
    {.Default = 0.0001, .Flags = Flag::EditorChangeable}};
// Added as a line of its own after the substances. It goes through `Localize`, so the text set
// here is also the key of its translation.
const Property<std::string> CommonTooltipFormatter::CombineTracesTresholdDescriptionProperty{
    {.Default = "and trace elements", .Flags = Flag::EditorChangeable}};

void CommonTooltipFormatter::Describe(TypeBuilder<CommonTooltipFormatter>& type) {
    type.Property("CombineTraces", CombineTracesProperty)
        .Property("CombineTracesMassTreshold", CombineTracesMassTresholdProperty)
        .Property("CombineTracesTresholdDescription", CombineTracesTresholdDescriptionProperty);
}

void CommonTooltipFormatter::Init(Models::CommonTooltipFormatterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// With combining switched off, the list is left untouched and the result is false. The reference
// mass is the caller's choice: `RegularTooltipFormatter` measures against the layer,
// `NoNumbersTooltipFormatter` against the whole container.
bool CommonTooltipFormatter::RemoveTraces(std::vector<Ptr<Substance>>& substances, double referenceMass) const {
    const double heaviestTrace = referenceMass * GetCombineTracesMassTreshold();
    // Written as "not heavier" so that a mass that is not a number counts as a trace as well, as
    // does a substance without mass when the reference mass is 0.
    const auto isTrace = [&](Ptr<Substance> substance) { return !(substance->GetMass() > heaviestTrace); };
    return GetCombineTraces() && std::erase_if(substances, isTrace) > 0;
}

// An empty value lifts the limit on length, so a number then turns scientific only through its
// significant digits.
const Property<std::optional<int>> RegularTooltipFormatter::DigitsForScientificNumberFormatProperty{
    {.Default = DefaultDigitsForScientificNumberFormat, .Flags = Flag::EditorChangeable}};
// An empty value means no rounding and no forced decimals. A value below 1 makes `FormatNumber`
// throw when the text is built.
const Property<std::optional<int>> RegularTooltipFormatter::SignificantDigitsProperty{
    {.Default = DefaultSignificantDigits, .Flags = Flag::EditorChangeable}};

void RegularTooltipFormatter::Describe(TypeBuilder<RegularTooltipFormatter>& type) {
    type.Property("DigitsForScientificNumberFormat", DigitsForScientificNumberFormatProperty)
        .Property("SignificantDigits", SignificantDigitsProperty);
}

Ref<RegularTooltipFormatter> RegularTooltipFormatter::Create(Ptr<IViewModel> parent) {
    return Make<RegularTooltipFormatter>(*Make<Models::RegularTooltipFormatterModel>(), parent);
}

void RegularTooltipFormatter::Init(Models::RegularTooltipFormatterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void RegularTooltipFormatter::Compose(const Container& container, Lines& lines) const {
    const Substances::MixtureCollection& layers = *container.GetMixtures();
    bool hasSolvent = false;
    for (int index = 0; index < layers.GetCount(); ++index) {
        if (layers.GetCount() > 1) {
            lines.Add(LayerHeader, Localize("Phase"), index + 1);
        }
        // `|=` evaluates its right side each time. A short-circuiting `||` would leave out the
        // lines of every layer after the first one with a solvent.
        hasSolvent |= ComposeLayer(*layers[index], lines);
    }
    // The total is left out when there is a single substance, whose own line says as much, or when
    // any layer already opens with the volume of its solvent. Traces count towards the number of
    // substances here, even where their lines were combined.
    if (const auto substances = AllSubstancesOf(container); substances.size() > 1 && !hasSolvent) {
        // One liquid or gas is enough for the total to be a volume, and that volume covers all
        // layers; otherwise the total is a mass.
        const bool hasFluid = std::ranges::any_of(substances, IsFluid);
        lines.Add(TotalLine, Localize("Total:"),
                  hasFluid ? FormatVolume(layers.GetTotalVolume()) : FormatMass(layers.GetTotalMass()));
    }
}

// The largest solvent by volume becomes the heading and the rest follow in order of falling
// volume. A layer with 0.25 L of water opens with "250 mL Water solution", and dissolved
// substances below it are given in M.
bool RegularTooltipFormatter::ComposeLayer(const Mixture& layer, Lines& lines) const {
    std::vector<Ptr<Substance>> substances = layer.GetSubstances()->ToVector();
    // The sort must precede the search for the solvent, which takes the first match as the
    // largest. Being stable, it keeps substances of equal volume in the order of the layer.
    std::ranges::stable_sort(substances, std::greater(),
                             [](Ptr<Substance> substance) { return substance->GetVolume(); });

    const auto solvent = std::ranges::find_if(
        substances, [](Ptr<Substance> substance) { return substance->IsSolvent() && substance->GetVolume() > 0; });
    // Kept in a variable because the erase below invalidates the iterator, and the result is still
    // needed at the end.
    const bool hasSolvent = solvent != substances.end();
    if (hasSolvent) {
        lines.Add(SolventLine, FormatVolume((*solvent)->GetVolume()), lines.NameOf(**solvent));
        substances.erase(solvent);
    }
    // The solvent is already out of the list, so it cannot be dropped as a trace, but its mass
    // still counts in the layer's mass that traces are measured against.
    const bool hasTraces = RemoveTraces(substances, layer.GetMass());
    for (const Ptr<Substance> substance : substances) {
        lines.Add(AmountLine, lines.NameOf(*substance), FormatAmount(layer, *substance));
    }
    if (hasTraces) {
        lines.Add(PlainLine, lines.Phrase(GetCombineTracesTresholdDescription()));
    }
    return hasSolvent;
}

std::string RegularTooltipFormatter::FormatAmount(const Mixture& layer, Substance& substance) const {
    // There is no default case: a state that matches none of these falls through to the exception.
    // The layer matters only for dissolved substances, whose concentration depends on its volume.
    switch (substance.GetStateOfMatter()) {
    case StateOfMatter::Liquid:
    case StateOfMatter::Gas:
        return FormatVolume(substance.GetVolume());
    case StateOfMatter::Solid:
    case StateOfMatter::Plasma:
        return FormatMass(substance.GetMass());
    case StateOfMatter::Dissolved:
        return TooltipFormatterHelper::FormatConcentrationUserFriendly(
            GetConcentration(layer, substance), GetSignificantDigits(), GetDigitsForScientificNumberFormat());
    }
    throw PlatformException("RegularTooltipFormatter: unknown type of matter detected [{0}].",
                            substance.GetStateOfMatter());
}

std::string RegularTooltipFormatter::FormatVolume(double volume) const {
    return TooltipFormatterHelper::FormatVolumeUserFriendly(volume, GetSignificantDigits(),
                                                            GetDigitsForScientificNumberFormat());
}

std::string RegularTooltipFormatter::FormatMass(double mass) const {
    return TooltipFormatterHelper::FormatMassUserFriendly(mass, GetSignificantDigits(),
                                                          GetDigitsForScientificNumberFormat());
}

Ref<NoNumbersTooltipFormatter> NoNumbersTooltipFormatter::Create(Ptr<IViewModel> parent) {
    return Make<NoNumbersTooltipFormatter>(*Make<Models::NoNumbersTooltipFormatterModel>(), parent);
}

void NoNumbersTooltipFormatter::Init(Models::NoNumbersTooltipFormatterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void NoNumbersTooltipFormatter::Compose(const Container& container, Lines& lines) const {
    std::vector<Ptr<Substance>> substances = AllSubstancesOf(container);
    // Measured against all layers together, so a substance can be a trace here and not in
    // `RegularTooltipFormatter`. At a share of 0.0001, 0.00005 kg in a 0.1 kg layer is above that
    // layer's 0.00001 kg, but below the 0.0001 kg of a 1 kg container.
    const bool hasTraces = RemoveTraces(substances, container.GetMixtures()->GetTotalMass());
    for (const Ptr<Substance> substance : substances) {
        lines.Add(NameLine, lines.NameOf(*substance));
    }
    if (hasTraces) {
        lines.Add(PlainLine, lines.Phrase(GetCombineTracesTresholdDescription()));
    }
}

Ref<DetailedTooltipFormatter> DetailedTooltipFormatter::Create(Ptr<IViewModel> parent) {
    return Make<DetailedTooltipFormatter>(*Make<Models::DetailedTooltipFormatterModel>(), parent);
}

void DetailedTooltipFormatter::Init(Models::DetailedTooltipFormatterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Traces are not combined and layers get no headings. The total is added even for an empty
// container, where it is the only line.
void DetailedTooltipFormatter::Compose(const Container& container, Lines& lines) const {
    using TooltipFormatterHelper::FormatScientific;
    using TooltipFormatterHelper::RoundNumber;
    const Substances::MixtureCollection& layers = *container.GetMixtures();
    for (const Ptr<Mixture> layer : layers) {
        for (const Ptr<Substance> substance : *layer->GetSubstances()) {
            // The concentration is that in the substance's own layer. These numbers keep their
            // exponent as in "1.2E-2", so `SpeakPowersOfTen` finds nothing to replace in them.
            lines.Add(DetailedLine, lines.NameOf(*substance), FormatScientific(substance->GetMoles()),
                      FormatScientific(GetConcentration(*layer, substance)));
        }
    }
    // These are passed as rounded numbers, not as text from the helper: 0.0123 L gives 0.012, and
    // 12.34 L gives 12.3.
    lines.Add(DetailedTotalLine, RoundNumber(layers.GetTotalVolume(), 2), RoundNumber(layers.GetTotalMass(), 2));
}

} // namespace Zemra::Zarar::ViewModels::TooltipFormatters
