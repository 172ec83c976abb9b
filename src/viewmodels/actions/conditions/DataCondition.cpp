/*
 * Decides whether a bound value matches what the condition's text expects. On load, a text with
 * comparison signs is split once into component tests, unless it is a markup extension; any other
 * text is turned anew into one expected text at each check. CheckIfIsMatch is the meeting point:
 * activation, a new parent, a changed Comparison or Target and a change inside an observed
 * collection lead to it, and it does nothing while the condition is inactive. A comparison that
 * throws is thrown again with the place where the condition is written, if that is known.
 */
#include "viewmodels/actions/conditions/DataCondition.h"

#include "core/bindings/Binding.h"
#include "core/collections/IObservableCollection.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/markup/MarkupExtensionParser.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/scene/containers/Content.h"

namespace Zemra::Zarar::ViewModels::Conditions {

using Core::MarkupExtensions::MarkupExtensionParser::IsExtension;
using Model::Conditions::DataConditionModel;
using Model::Enums::Comparison;

namespace {

// ParseSpecialComparison looks a sign up here without a test for a miss, so each sign in its regex
// needs an entry.
constexpr std::pair<std::string_view, Comparison> ComparisonSigns[] = {
    {"<=", Comparison::LessThanOrEqual}, {">=", Comparison::GreaterThanOrEqual}, {"!=", Comparison::NotEquals},
    {"<", Comparison::LessThan},         {">", Comparison::GreaterThan},         {"=", Comparison::Equals},
};

bool IsListOfTexts(const Value& value) {
    const auto collection = Cast<Interfaces::IObservableCollection>(value);
    return Is<List<std::string>>(value) || (collection && collection->IsStringCollection());
}

} // namespace

const Property<Comparison> DataCondition::ComparisonProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal, .Changed = &DataCondition::CheckIfIsMatch}};
const Property<std::string> DataCondition::ValueProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal | Flag::NoBindings,
     .Changed = &DataCondition::BuildComparisonValues}};
const Property<Value> DataCondition::TargetProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal, .Changed = &DataCondition::OnTargetChanged}};

void DataCondition::Describe(TypeBuilder<DataCondition>& type) {
    type.Property("Comparison", ComparisonProperty)
        .Property("Value", ValueProperty)
        .Property("Target", TargetProperty)
        .Member("ComparisonValues", &DataCondition::GetComparisonValues)
        .Member("IsBindingToActiveStates", &DataCondition::IsBindingToActiveStates);
}

void DataCondition::Init(DataConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

Ptr<Core::MarkupExtensions::MarkupExtension> DataCondition::GetTargetMarkupExtension() const {
    return GetMarkupExtension(TargetProperty);
}

std::string DataCondition::GetTargetText() const {
    return GetModel<DataConditionModel>().GetTarget();
}

std::string DataCondition::DescribeTarget(std::string_view separator) const {
    const Value target = GetTarget();
    if (target.IsNull()) {
        return "Null";
    }
    return IsListOfTexts(target) ? Text::Join(separator, target.As<std::vector<std::string>>()) : ToText(target);
}

std::vector<std::string> DataCondition::GetComparisonValues() const {
    std::vector<std::string> texts;
    for (const SpecialComparison& test : _specialComparisons) {
        texts.push_back(Format("{0} {1} {2}", test.PropertyId, test.Comparison, test.Value));
    }
    if (_expected) {
        texts.push_back(*_expected);
    }
    return texts;
}

std::string DataCondition::ToString() const {
    return Format("{0}\n{1}\nCurrentValues: {2}\nExpected Values: {3}\nComparison: {4}", RuntimeType().GetFullName(),
                  GetTargetText(), DescribeTarget(","), Text::Join(",", GetComparisonValues()), GetComparison());
}

// Searches the target as written, not its value, so the answer does not depend on what the binding
// yields.
bool DataCondition::IsSkippableByPlayHistory() const {
    return Text::Contains(GetTargetText(), "ActiveStates");
}

void DataCondition::Activate() {
    Super::Activate();
    // Comes after Super::Activate, because the check returns at once while the condition is
    // inactive.
    CheckIfIsMatch();
    WarnOfUnknownElement();
}

/// A misspelt id would leave the condition, and so its task, waiting for ever. Elements made later, from templates,
/// are not in the document yet, so only an id that no model of the document has is told, once.
void DataCondition::WarnOfUnknownElement() {
    using Core::MarkupExtensions::Bindings::Binding;
    const auto binding = Cast<Binding>(GetTargetMarkupExtension());
    // The flag is set before the other tests, so a target that is no Binding or has no ElementId
    // also uses up the single look.
    if (std::exchange(_isElementIdChecked, true) || !binding || !binding->HasParameter("ElementId")) {
        return;
    }
    // An ElementId that is not plain text becomes an empty id, which ends the search below without
    // a warning.
    const Value named = binding->GetNonMarkupExtensionParameterValue("ElementId");
    const std::string id = named.IsText() ? named.As<std::string>() : "";
    const Ptr<Core::HierarchicalDictionary> lookup = GetLookup();
    const Ptr<Base> engine = Cast<Base>(GetEngineRoot());
    if (id == "Engine" || id.empty() || !engine || (lookup && lookup->ContainsKey(id))) {
        return;
    }
    bool isInDocument = false;
    engine->GetModel().UpdateModels(
        [&](Model::BaseModel& model) { isInDocument = isInDocument || model.GetId() == id; });
    if (isInDocument) {
        return;
    }
    DebugHelper::LogWarning(LogCategory::ContentOrArt,
                            Format("{0}: the condition's Target names ElementId={1}, which no element of the document "
                                   "has, so it waits until one appears.",
                                   GetEngineRoot()->PlaceOfModel(GetModel()), id));
}

void DataCondition::OnLoad() {
    Super::OnLoad();
    if (GetTargetText().empty()) {
        ReplaceMarkupExtension(TargetProperty, GetMarkupExtensionFactory(this)->CreateForOwner(*this, "{Binding}"));
    }
    // The qualified name bypasses virtual dispatch, so an override in a derived class does not
    // change this flag.
    _isBindingToActiveStates = DataCondition::IsSkippableByPlayHistory();
    ParseSpecialComparisons();
}

void DataCondition::ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {
    Super::ParentChangedHandler(oldParent, newParent);
    // The parent bears on the result: ParseValue evaluates an extension in the parent's context,
    // and IsFormula asks for a Content with a simulation.
    CheckIfIsMatch();
}

void DataCondition::CheckIfIsMatch() {
    using Core::MarkupExtensions::Bindings::Binding;
    using Helpers::PropertyMonitoringHelper::CompareProperty;
    if (!IsActive()) {
        return;
    }
    // Only a target whose type is exactly Binding is brought up to date here, and that must happen
    // before GetTarget is read below.
    if (const auto source = GetTargetMarkupExtension(); source && &source->RuntimeType() == &TypeOf<Binding>()) {
        CastOrThrow<Binding>(source).EnsureIsUpdated();
    }
    // Evaluated again for each check, because an extension or a formula may give another result by
    // now. It stands outside the try, as BuildComparisonValues wraps its own failures.
    BuildComparisonValues();
    try {
        SetIsMatch(_specialComparisons.empty()
                       ? CompareProperty(GetModel(), GetTarget(), GetComparison(), Value(_expected))
                       : CompareProperty(GetModel(), GetTarget(), GetComparison(), _specialComparisons));
    } catch (const std::exception& refusal) {
        RefuseWherePlaced(refusal);
    }
}

void DataCondition::RefuseWherePlaced(const std::exception& refusal) const {
    // The refusal names the condition's model by its id, which the player often made up: the author needs the line.
    const Ptr<IEngine> engine = GetEngineRoot();
    const std::string place = engine ? engine->PlaceOfModel(GetModel()) : "";
    if (place.empty()) {
        // Passes the refusal on unchanged, with its own type. Outside a handler this would call
        // std::terminate.
        throw;
    }
    // An exception with an empty message shows the prefix that names this model. It is cut from
    // the refusal, so that the new exception, which names the model too, does not say it twice.
    const std::string named = ElementException(GetModel(), "").what();
    std::string_view text = refusal.what();
    if (text.starts_with(named)) {
        text.remove_prefix(named.size());
    }
    throw ElementException(GetModel(), Format("{0}: {1}", place, text), std::current_exception());
}

// A collection can change its items while the Target property stays the same, so its Changed event
// is followed too. The old collection must lose the handler before _observedCollection is
// overwritten, since nothing else here remembers it. A target that is no observable collection
// leaves nothing followed.
void DataCondition::OnTargetChanged() {
    const Callback check{this, &DataCondition::CheckIfIsMatch};
    if (_observedCollection) {
        _observedCollection->Changed -= check;
    }
    _observedCollection = Cast<Interfaces::IObservableCollection>(GetTarget());
    if (_observedCollection) {
        _observedCollection->Changed += check;
    }
    CheckIfIsMatch();
}

void DataCondition::ParseSpecialComparisons() {
    const std::string text = GetValue();
    // These characters also find "!=", by its "=". What returns here is left to ParseValue.
    if (IsExtension(text) || text.find_first_of("<=>") == std::string::npos) {
        return;
    }
    for (const std::string& part : Text::Split(text, ';')) {
        if (const auto comparison = ParseSpecialComparison(part)) {
            _specialComparisons.push_back(*comparison);
        }
    }
}

std::optional<SpecialComparison> DataCondition::ParseSpecialComparison(const std::string& part) const {
    // The two-character signs must come first. With "<" before "<=", "Y<=2" would split into "Y",
    // "" and "2", and be refused below for its three pieces.
    static const Regex sign("<=|>=|!=|=|<|>");
    const std::vector<std::string> pieces = sign.Split(part);
    if (pieces.size() == 1) {
        return std::nullopt;
    }
    // "X>1,Y>2" gives the three pieces "X", "1,Y" and "2", and "X>" leaves its second piece empty;
    // both are refused.
    if (pieces.size() > 2 || pieces[0].empty() || pieces[1].empty()) {
        throw PlatformException(
            "Failed to parse {0}, use ';' instead to separate values. DataCondition Target is '{1}' and Value is '{2}'",
            part, GetTargetText(), GetValue());
    }
    const std::optional<double> number = Number::TryParseDouble(pieces[1]);
    if (!number) {
        throw ElementException(this, "Value: {1}, provided in comparison: {0} is not a double", part, pieces[1]);
    }
    // Two pieces mean one sign, so the first match is the one split at: "Y<=2" yields "<=",
    // PropertyId "Y" and Value 2.
    const std::string written = sign.Match(part).Value;
    const auto* entry =
        std::ranges::find_if(ComparisonSigns, [&](const auto& known) { return known.first == written; });
    return SpecialComparison{.Comparison = entry->second, .PropertyId = pieces[0], .Value = *number};
}

// Runs when Value changes and within each active check. Component tests take the place of an
// expected text, so _expected is then left alone. If ParseValue throws, _expected keeps its former
// text.
void DataCondition::BuildComparisonValues() {
    if (!IsActive() || !_specialComparisons.empty()) {
        return;
    }
    try {
        _expected = ParseValue();
    } catch (const std::exception&) {
        const std::string message = Format("An error occured while parsing value of condition [{0}], Type [{1}], "
                                           "Value [{2}].",
                                           GetId(), RuntimeType().GetName(), GetValue());
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt, message, std::current_exception());
    }
}

std::string DataCondition::ParseValue() {
    std::string text = GetValue();
    if (IsExtension(text)) {
        const auto expression = GetMarkupExtensionFactory(this)->Create(Value(GetParentContext()), text);
        text = ToText(expression->GetValue());
        // The expression serves this one evaluation, so it is torn down once its value has been
        // turned into text.
        expression->TearDown();
    } else if (IsFormula(text)) {
        text = ToText(Make<Helpers::BindingExpression>(text, this)->Evaluate());
    }
    return text;
}

// The characters that mark a formula occur in ordinary texts too, so the target decides: against a
// number, "2*3" is evaluated inside a simulated content, while against a text, "a-b" stays as
// written.
bool DataCondition::IsFormula(std::string_view text) const {
    if (text.find_first_of("()[]*+-/{}") == std::string_view::npos) {
        return false;
    }
    const auto source = GetTargetMarkupExtension();
    // An extension with no value yet counts as null, and the text is then taken literally.
    const Value target = source && source->HasValue() ? source->GetValue() : Value();
    if (target.IsNull() || target.IsText() || Is<List<std::string>>(target)) {
        return false;
    }
    const auto content = GetParent<Content>();
    return content && content->GetSimulation();
}

} // namespace Zemra::Zarar::ViewModels::Conditions
