#include "model/chemistry/TooltipFormatterModels.h"

namespace Zemra::Zarar::Model::TooltipFormatters {

void CommonTooltipFormatterModel::Describe(TypeBuilder<CommonTooltipFormatterModel>& type) {
    type.Attribute("CombineTraces", &CommonTooltipFormatterModel::CombineTraces).OmittedAt("false");
    type.Attribute("CombineTracesMassTreshold", &CommonTooltipFormatterModel::CombineTracesMassTreshold)
        .OmittedAt("0.0001");
    type.Attribute("CombineTracesTresholdDescription", &CommonTooltipFormatterModel::CombineTracesTresholdDescription)
        .OmittedAt("and trace elements");
}

void RegularTooltipFormatterModel::Describe(TypeBuilder<RegularTooltipFormatterModel>& type) {
    type.Attribute("DigitsForScientificNumberFormat", &RegularTooltipFormatterModel::DigitsForScientificNumberFormat)
        .OmittedAt("5");
    type.Attribute("SignificantDigits", &RegularTooltipFormatterModel::SignificantDigits).OmittedAt("3");
}

} // namespace Zemra::Zarar::Model::TooltipFormatters
