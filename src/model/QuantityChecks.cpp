#include "model/QuantityChecks.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlElement.h"
#include "kit/xml/XmlException.h"
#include "model/actions/LabTimeActionModels.h"
#include "model/chemistry/SubstanceModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/FlatContainerModels.h"

#include <cmath>
#include <limits>

namespace Zemra::Zarar::Model {
namespace {

/// What an attribute may hold beside the finite numbers of 0 and more.
enum class Beside {
    /// Positive infinity: an endless source, or room for one.
    Infinity,
    /// Nothing else: a number of moles is finite.
    Nothing,
    /// The -1 of no limit, which the reading makes of "infinite" and of any number below 0.
    NoLimit,
};

/// The attribute's own text goes into the message, since the value read from it may already be a stand-in.
void Check(const Kit::XmlElement& element, std::string_view attribute, std::optional<double> value, Beside beside) {
    const std::string* text = element.FindAttribute(attribute);
    if (!text || !value || (std::isfinite(*value) && *value >= 0) ||
        (beside == Beside::Infinity && *value == std::numeric_limits<double>::infinity()) ||
        (beside == Beside::NoLimit && *value == ContainerModel::InfinityAmount)) {
        return;
    }
    throw Kit::XmlException(
        Format("{0}=\"{1}\" of the element '{2}' is no amount: give a number of 0 or more{3}.", attribute, *text,
               element.GetName(), beside == Beside::NoLimit ? ", or \"infinite\" for no limit" : ""),
        element.GetLine());
}

/// A recording's interval is a number of seconds that a float holds, 0 and more: 0 samples at every step. One below
/// 0 or not a number would too, for good, and an infinite one never; a binding in its place is judged as the recording
/// starts.
void CheckInterval(const Kit::XmlElement& element) {
    const std::string* text = element.FindAttribute("Interval");
    if (!text || Text::TrimView(*text).starts_with('{')) {
        return;
    }
    const std::optional<float> interval = Number::TryParseFloat(*text);
    if (interval && std::isfinite(*interval) && *interval >= 0) {
        return;
    }
    throw Kit::XmlException(
        Format("Interval=\"{0}\" of the element '{1}' is no interval: give a number of seconds of 0 or more.", *text,
               element.GetName()),
        element.GetLine());
}

} // namespace

void CheckQuantities(const Object& model, const Kit::XmlElement& element) {
    if (const Ptr<const ContainerModel> container = Cast<const ContainerModel>(&model)) {
        Check(element, "MaxAmount", container->MaxAmount, Beside::NoLimit);
        Check(element, "OverflowAmount", container->GetOverflowAmount(), Beside::Infinity);
        Check(element, "MinAmount", container->GetMinAmount(), Beside::Infinity);
        Check(element, "DropAmount", container->GetDropAmount(), Beside::Infinity);
    } else if (const Ptr<const FlatContainerModel> flat = Cast<const FlatContainerModel>(&model)) {
        Check(element, "MaxAmount", flat->MaxAmount, Beside::Infinity);
    } else if (const Ptr<const ContentModel> content = Cast<const ContentModel>(&model)) {
        Check(element, "Amount", content->Amount, Beside::Infinity);
    } else if (Is<const Actions::StartRecordDataModel>(&model)) {
        CheckInterval(element);
    } else if (const Ptr<const Substances::SubstanceModel> substance = Cast<const Substances::SubstanceModel>(&model)) {
        // An expression in its place is worked out later, by the chemistry; any other text must be a number, which
        // a text beyond a double or of no number's form is not.
        const std::string text = substance->Moles.value_or("0");
        const std::string_view moles = Text::TrimView(text);
        if (!moles.empty() && !moles.starts_with('{')) {
            Check(element, "Moles", Number::TryParseDouble(moles).value_or(std::numeric_limits<double>::quiet_NaN()),
                  Beside::Nothing);
        }
    }
}

} // namespace Zemra::Zarar::Model
