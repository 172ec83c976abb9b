/*
 * Ties the settings of the tooltip formatters to document attributes. The regular formatter and
 * the one without numbers share the settings for traces through a common base, and only the
 * regular one adds settings for how numbers look. The detailed formatter stands outside that base,
 * as it shows every substance and has no traces to combine.
 */
#include "model/chemistry/TooltipFormatterModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::TooltipFormatters {

void CommonTooltipFormatterModel::Describe(TypeBuilder<CommonTooltipFormatterModel>& type) {
    DescribeElement(type, "The attributes of a tooltip formatter that may show traces as one line.");
    type.Attribute("CombineTraces", &CommonTooltipFormatterModel::CombineTraces)
        .OmittedAt("false")
        .With(DescriptionAttribute{"Substances present only in traces are shown as one line."});
    // The limit is a share, not a mass: at 0.0001, a layer of 100 g counts 0.01 g of a substance
    // as a trace, the limit itself included.
    type.Attribute("CombineTracesMassTreshold", &CommonTooltipFormatterModel::CombineTracesMassTreshold)
        .OmittedAt("0.0001")
        .With(DescriptionAttribute{"The share of its layer's mass, or for `NoNumbersTooltipFormatter` of the whole "
                                   "content's, at or below which a substance counts as a trace."});
    type.Attribute("CombineTracesTresholdDescription", &CommonTooltipFormatterModel::CombineTracesTresholdDescription)
        .OmittedAt("and trace elements")
        .With(DescriptionAttribute{"The text of the line that stands for the traces."});
}

// Lists only what it adds to the common base. With the defaults, 1234 is still written out, while
// 12345 has five digits and goes into scientific form.
void RegularTooltipFormatterModel::Describe(TypeBuilder<RegularTooltipFormatterModel>& type) {
    DescribeElement(type, "Writes a container's tooltip as each layer's solvent, then every other substance in a unit "
                          "that suits its state.");
    type.Attribute("DigitsForScientificNumberFormat", &RegularTooltipFormatterModel::DigitsForScientificNumberFormat)
        .OmittedAt("5")
        .With(DescriptionAttribute{"From how many digits a number is written in scientific form."});
    type.Attribute("SignificantDigits", &RegularTooltipFormatterModel::SignificantDigits)
        .OmittedAt("3")
        .With(DescriptionAttribute{"How many significant digits a number shows."});
}

// Has no attributes of its own, but the inherited trace settings still apply, measured against the
// whole content rather than a layer.
void NoNumbersTooltipFormatterModel::Describe(TypeBuilder<NoNumbersTooltipFormatterModel>& type) {
    DescribeElement(type, "Writes a container's tooltip with the names of its substances only.");
}

void DetailedTooltipFormatterModel::Describe(TypeBuilder<DetailedTooltipFormatterModel>& type) {
    DescribeElement(type, "Writes a container's tooltip with the moles and the concentration of every substance.");
}

} // namespace Zemra::Zarar::Model::TooltipFormatters
