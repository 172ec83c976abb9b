/*
 * Resolves a dotted path from a source object into a chain of nodes, one per fragment, and reads
 * or writes through the last of them. Loading the parameters fixes the path, the source and the
 * optional shaping; CalculateValue then walks the path and subscribes to each node it adds. A
 * change of the last step is passed on as it is, because the value is read afresh on every call,
 * while a change of an earlier step walks the path again and replaces the nodes that no longer
 * fit. The binding has a value when there are as many nodes as fragments. Writing runs the other
 * way: converter back, conversion to the bound type, then the last node.
 */
#include "core/bindings/Binding.h"

#include "core/IEngineContext.h"
#include "core/ViewModelTypes.h"
#include "core/bindings/BindingHelper.h"
#include "core/bindings/Nodes.h"
#include "core/converters/IValueConverter.h"
#include "core/debugging/DebugFormatHelper.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/object/Convert.h"
#include "kit/text/Culture.h"
#include "kit/text/Text.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

using ExpressionDebugging::DebugFormatHelper::GetDisplayValue;
using Nodes::Node;
namespace BindingHelper = Helpers::Ploma::BindingHelper;

namespace {

constexpr std::string_view EngineId = "Engine";

// The type test comes first, so values that are neither double nor float are not converted at all.
bool IsNotFinite(const Value& value) {
    return (value.Is<double>() || value.Is<float>()) && !std::isfinite(Convert::ToDouble(value));
}

// The threshold is eight times the smallest denormal float, about 1.1e-44, so even an amount of
// 1e-40 still counts as something to add.
bool IsApproximatelyZero(float value) {
    return std::abs(value) < std::numeric_limits<float>::denorm_min() * 8;
}

} // namespace

const ExtensionType& Binding::Declaration() {
    static const ExtensionType type{
        .Name = "Binding",
        .Create = &ExtensionType::Construct<Binding>,
        .DefaultParameter = "Path",
        .Parameters = {{"Path", ParameterType::Text},
                       {"ElementId", ParameterType::Text},
                       {"Tag", ParameterType::Text},
                       {"Source", ParameterType::Any},
                       {"RelativeSource", ParameterType::Text},
                       {"Mode", ParameterType::Enumeration, &TypeOf<MarkupExtensionMode>()},
                       {"Converter", ParameterType::Converter},
                       {"ConverterParameter", ParameterType::Any},
                       {"StringFormat", ParameterType::Text}},
    };
    return type;
}

void Binding::Init(const MarkupExtensionContext& context, std::string_view text, Ptr<DebugNode> parentDebugNode,
                   bool allowInternalDependencyPropertyNodes) {
    // Stored before the base class runs, since CreateNodes hands the flag to the node factory and
    // may be reached from within Init.
    _allowInternalDependencyPropertyNodes = allowInternalDependencyPropertyNodes;
    Super::Init(context, text, parentDebugNode);
}

void Binding::LoadParameters() {
    _path = BindingHelper::CombinePaths(GetPathPrefix(), GetParameter<std::string>("Path"));
    // Fragments are one more than the dots: "DataContext.Health.Value" has two dots and three
    // fragments. An empty path has none, and the binding then stands for the source itself.
    _fragmentCount = _path.empty() ? 0 : static_cast<std::size_t>(std::ranges::count(_path, '.')) + 1;
    GetResultRoom() = ChooseSource();
    // The converter's parameter means nothing without the converter.
    Ref<Converters::IValueConverter> converter = Cast<Converters::IValueConverter>(GetParameter("Converter"));
    std::string stringFormat = GetParameter<std::string>("StringFormat");
    // Cleared first, so that loading again without a converter or format drops the shaping of the
    // previous load.
    _shaping = nullptr;
    if (converter || !stringFormat.empty()) {
        _shaping = std::make_unique<Shaping>(std::move(converter), HeldValue(), std::move(stringFormat));
        _shaping->ConverterParameter = GetParameter("ConverterParameter");
    }
    SetMode(GetParameter<MarkupExtensionMode>("Mode"));

    // An obsolete path is logged but not refused; the binding goes on to work with it.
    if (Text::Contains(_path, "EngineRoot") && ViewModelTypes::IsA(GetSource(), ViewModelTypes::Simulation)) {
        const std::string message = "Binding to EngineRoot from simulations is obsolete";
        DebugHelper::LogError(LogCategory::ContentOrArt, message, Exception(message));
    }
}

// Cuts one leading fragment per step and then ends at the next dot. For "A.B.C" and index 1, "A."
// is removed and "B" returned; for the last fragment no dot is found and the rest is taken whole.
// The index must be below _fragmentCount. The view points into _path, so it must not outlive a
// reload of the parameters.
std::string_view Binding::GetPathFragment(std::size_t index) const {
    std::string_view rest = _path;
    for (; index > 0; --index) {
        rest.remove_prefix(rest.find('.') + 1);
    }
    return rest.substr(0, rest.find('.'));
}

std::vector<std::string> Binding::GetReferencedPaths() const {
    std::vector<std::string> fragments;
    fragments.reserve(_fragmentCount);
    for (std::size_t index = 0; index < _fragmentCount; ++index) {
        fragments.emplace_back(GetPathFragment(index));
    }
    return fragments;
}

// The first parameter present decides, in the order ElementId, Tag, RelativeSource. An ElementId
// of "door" with Path "Open" makes "Lookup.door.Open", while "Engine" adds nothing, as
// ChooseSource then starts at the engine itself. Without any of them, "DataContext" is put in
// front unless a Source or a context parameter supplies the object to start from.
std::string Binding::GetPathPrefix() const {
    if (HasParameter("ElementId")) {
        const auto id = GetParameter<std::string>("ElementId");
        return id == EngineId ? "" : "Lookup." + id;
    }
    if (HasParameter("Tag")) {
        return "TagLookup." + GetParameter<std::string>("Tag");
    }
    if (HasParameter("RelativeSource")) {
        const auto name = GetParameter<std::string>("RelativeSource");
        if (!BindingHelper::HasRelativeSourcePath(name)) {
            throw PlatformException("Cannot use '{0}' as the RelativeSource. It's not supported. Please use one of the "
                                    "supported RelativeSources.",
                                    name);
        }
        return BindingHelper::GetRelativeSourcePath(name);
    }
    return HasParameter("Source") || !GetContext().GetParameter().IsNull() ? "" : "DataContext";
}

// Must agree with GetPathPrefix, because the prefix is resolved from the object chosen here. An
// explicit Source wins over everything else. Otherwise Tag and RelativeSource start at the engine,
// and so does an ElementId that names the engine or has nothing nearer to be looked up from. The
// rest start at the context's parameter, or at the owner when that is null.
Value Binding::ChooseSource() const {
    if (HasParameter("Source")) {
        return GetParameter("Source");
    }
    Value nearest = GetContext().GetParameter();
    if (nearest.IsNull()) {
        nearest = GetOwner();
    }
    const bool startsAtEngine = HasParameter("ElementId")
                                    ? GetParameter<std::string>("ElementId") == EngineId || nearest.IsNull()
                                    : HasParameter("Tag") || HasParameter("RelativeSource");
    return startsAtEngine ? Value(GetEngine()) : nearest;
}

void Binding::CalculateValue() {
    _isTornDown = false;
    _walkFailure = nullptr;
    // Runs on every way out, including an exception from the walk, so HasValue always matches the
    // nodes that were really reached. With an empty path both counts are zero and the binding has
    // a value.
    const Finally finish{[this] {
        SetHasValue(_nodes.size() == _fragmentCount);
        DependencyObject::InvalidateForwardedProperties();
    }};
    CreateNodes();
}

// Nodes left from an earlier walk are reused as long as each was resolved from what its
// predecessor gives now. In "A.B.C", when B gives another object, the nodes for A and B stay, the
// one for C is removed, and the next round creates it from the new object.
void Binding::CreateNodes() {
    Value current = GetSource();
    // A path is followed to its end at once in most bindings: their steps take room for the whole path.
    _nodes.reserve(_fragmentCount);
    for (std::size_t index = 0; index < _fragmentCount; ++index) {
        if (index == _nodes.size()) {
            const Ref<Node> node = Nodes::NodeFactory::Create(current, std::string(GetPathFragment(index)), *this,
                                                              _allowInternalDependencyPropertyNodes);
            if (!node) {
                // The path ends early here. The nodes made so far stay subscribed, so a later
                // change of one of them starts the walk again.
                return;
            }
            AppendNode(node);
        }
        current = _nodes[index]->GetValue();
        // The steps behind this one were resolved from the value that it gave then.
        if (index + 1 < _nodes.size() && !_nodes[index + 1]->IsResolvedFrom(current)) {
            RemoveNodesFrom(index + 1);
        }
    }
}

// Refuses a second node on the same property of the same object; nodes without a property object
// are exempt. The check comes before Subscribe, so a refused node leaves no subscription behind.
void Binding::AppendNode(const Ref<Node>& node) {
    for (const Ref<Node>& earlier : _nodes) {
        if (node->GetProperty().Object && earlier->GetProperty() == node->GetProperty()) {
            throw BindingException(
                "Property binding was already dependent on property '{0}'.This must be an error, as it's supposed to "
                "cleanup it's dependencies before adding new. Please check root cause for this error.",
                node->GetPathFragment());
        }
    }
    node->Subscribe();
    _nodes.push_back(node);
    OnNodesChanged();
}

// Goes from the back and unsubscribes each node before letting it go, so that no dropped step
// keeps calling the binding. Index 0 empties the path.
void Binding::RemoveNodesFrom(std::size_t index) {
    while (_nodes.size() > index) {
        _nodes.back()->Unsubscribe();
        _nodes.pop_back();
    }
    OnNodesChanged();
}

// Has to follow every change of _nodes, since OnPropertyChanged trusts the cached property to
// recognise the last step. A path that is cut short gets an empty reference, which sends each
// change through the full walk.
void Binding::OnNodesChanged() {
    const bool isWhole = !_nodes.empty() && _nodes.size() == _fragmentCount;
    _lastNodeProperty = isWhole ? _nodes.back()->GetProperty() : PropertyReference();
}

void Binding::OnNodeChanged(const Node& node) {
    // A node that was cut during a publication is still called in it.
    if (_isTornDown) {
        return;
    }
    // Only a change of the last node of a complete path leaves the nodes valid; anything else may
    // have changed what the later steps were resolved from.
    if (!HasValue() || _nodes.empty() || _nodes.back().Get() != &node) {
        RecalculateAndTell();
        return;
    }
    OnChanged();
}

void Binding::OnPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
    // Only the last step itself may skip the walk: an earlier step can lie on the same object. A path that is
    // torn down, or does not reach its end, has no last step.
    const bool isLastStep = _lastNodeProperty.Object == &sender && _lastNodeProperty.Property == &change.Property;
    if (isLastStep) [[likely]] {
        // The relay is offered again only when the version it holds differs from listenersVersion,
        // which keeps the usual change down to two comparisons and a call.
        if (_relay.Version != listenersVersion) [[unlikely]] {
            sender.OfferRelay(change.Property, *this, {this, &Binding::OnPropertyChanged}, _relay);
        }
        OnChanged();
        return;
    }
    OnEarlierStepChanged();
}

// Kept out of line so that the frequent case in OnPropertyChanged stays small. A torn-down binding
// also ends up here, because its last step is empty, and must not subscribe again by walking the
// path.
[[gnu::noinline]] void Binding::OnEarlierStepChanged() {
    if (_isTornDown) {
        return;
    }
    RecalculateAndTell();
}

void Binding::ThrowWhyItHasNoValue() const {
    if (_walkFailure) {
        // Marked before the throw, so that RecalculateAndTell knows a listener has received the
        // failure and does not throw it a second time.
        _isWalkFailureTaken = true;
        std::rethrow_exception(_walkFailure);
    }
}

// The failure goes on from here where nothing that hears the binding took it in place of its value.
void Binding::RecalculateAndTell() {
    try {
        CalculateValue();
    } catch (const Exception&) {
        // Stored after the walk, because CalculateValue clears the previous failure when it
        // starts.
        _walkFailure = std::current_exception();
        _isWalkFailureTaken = false;
    }
    // Listeners may recalculate or tear down this binding during OnChanged. Comparing the copy
    // with the member afterwards makes sure that a failure replaced or cleared meanwhile is not
    // thrown.
    const std::exception_ptr failure = _walkFailure;
    OnChanged();
    if (failure && failure == _walkFailure && !_isWalkFailureTaken) {
        std::rethrow_exception(failure);
    }
}

// The flag is set before anything is dismantled, so changes that still arrive are ignored. It is
// not final: the next CalculateValue clears it and follows the path anew.
void Binding::TearDown() {
    _isTornDown = true;
    _walkFailure = nullptr;
    SetHasValue(false);
    RemoveNodesFrom(0);
    DependencyObject::InvalidateForwardedProperties();
}

// Handing out the property lets others use it in place of the binding, which holds only while the
// value is passed on unshaped. With a converter or format the reference is empty.
PropertyReference Binding::GetForwardedProperty() const {
    const bool isPlain = HasValue() && !_nodes.empty() && !IsShaped();
    return isPlain ? _nodes.back()->GetProperty() : PropertyReference();
}

// A step is out of date when the one after it was not resolved from what it gives now, or lost what it was resolved
// from; and a path that stops short is, once its last step gives something that the next could be resolved from.
bool Binding::AreNodesNeedUpdated() const {
    // Written as index + 1 because size() - 1 would wrap around for an empty vector.
    for (std::size_t index = 0; index + 1 < _nodes.size(); ++index) {
        if (!_nodes[index + 1]->IsResolvedFrom(_nodes[index]->GetValue())) {
            return true;
        }
    }
    return _nodes.size() < _fragmentCount && !(_nodes.empty() ? GetSource() : _nodes.back()->GetValue()).IsNull();
}

// Brings the nodes up to date without calling OnChanged itself, and an exception from the walk
// reaches the caller instead of being kept in _walkFailure.
void Binding::EnsureIsUpdated() {
    if (AreNodesNeedUpdated()) {
        CalculateValue();
    }
}

// On a path that stops short this is the value of the last step reached, not of its end, which is
// why GetValue tests HasValue first.
Value Binding::GetRawValue() const {
    return _nodes.empty() ? GetSource() : _nodes.back()->GetValue();
}

Value Binding::GetValue() const {
    if (!HasValue()) {
        return {};
    }
    if (!IsShaped()) {
        return GetRawValue();
    }
    // The converter comes before the format, so the format sees the converted value and the result
    // is then a string.
    const Value value = _shaping->Converter ? ApplyConverter(GetRawValue()) : GetRawValue();
    return _shaping->StringFormat.empty() ? value : Value(ApplyStringFormat(value));
}

Value Binding::ApplyConverter(const Value& value) const {
    Value converted = _shaping->Converter->Convert(value, _shaping->ConverterParameter.Get());
    // A non-finite result is only reported; it is still returned as the value.
    if (IsNotFinite(converted)) {
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            Format("Probably divide by zero error or other error has occurred in expression: '{0}'.", GetText()));
    }
    return converted;
}

std::string Binding::ApplyStringFormat(const Value& value) const {
    const std::string& format = _shaping->StringFormat;
    // The format text is localized before the value is filled in. The value is the sole argument,
    // so placeholders can refer to {0} alone.
    const std::string localized = Helpers::Extensions::StringExtensions::Localize(format);
    try {
        return FormatValues(GetEngineCulture(), localized, {&value, 1});
    } catch (const Exception&) {
        throw DebugHelper::LogAndWrap(
            LogCategory::ContentOrArt,
            Format("Could not format the string. Format [{0}], localized [{1}], value [{2}]", format, localized, value),
            std::current_exception());
    }
}

// For an empty path this is the runtime type of the source, otherwise the type given by the last
// node. It is null while the path is incomplete.
const Type* Binding::GetType() const {
    if (const Value source = GetSource(); _path.empty() && !source.IsNull()) {
        return source.GetType().Get();
    }
    return HasValue() && !_nodes.empty() ? &_nodes.back()->GetType() : nullptr;
}

// A null type takes nothing, and a bound type of Value takes everything. Otherwise the given type
// must be the bound one or derive from it.
bool Binding::Takes(const Type* bound, const Type& type) {
    return bound && (bound == &TypeOf<Value>() || type.IsA(*bound));
}

bool Binding::IsOfListType() const {
    return IsOfType(TypeOf<List<Value>>());
}

bool Binding::IsEnum() const {
    const Type* bound = GetType();
    return bound && bound->IsEnum();
}

// Looks at the object that the last reached step reads from, not at its value. The minimum of two
// fragments also guarantees that AddContent finds a content id in front of "Amount".
bool Binding::IsBindingToEmptyContent() const {
    return !_nodes.empty() && _fragmentCount >= 2 && GetPathFragment(_fragmentCount - 1) == "Amount" &&
           Cast<IContentCollection>(_nodes.back()->GetTarget());
}

void Binding::SetValue(const Value& newValue) {
    const bool isEmptyContent = IsBindingToEmptyContent();
    if (!HasValue() && !isEmptyContent) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Binding path '{0}' is not found. SetValue() is ignored.", _path));
        return;
    }
    if (_path.empty()) {
        throw PlatformException("Binding target value is a Source itself. Cannot call SetValue().");
    }
    // Only the converter is undone; the string format plays no part in writing. This stands
    // outside the try, so a failing ConvertBack reaches the caller unwrapped.
    Value value = _shaping && _shaping->Converter
                      ? _shaping->Converter->ConvertBack(newValue, _shaping->ConverterParameter.Get())
                      : newValue;
    try {
        value = ConvertToBoundType(value);
        if (isEmptyContent) {
            AddContent(Convert::ToFloat(value));
        } else {
            _nodes.back()->SetValue(value);
        }
    } catch (const Exception& exception) {
        // The message describes the value as far as it got: still unconverted if the conversion
        // threw, converted if the write did. The original exception goes along as the cause.
        const Type* bound = GetType();
        throw Exception(Format("Could not set value of PropertyBinding with Path '{0}' as the types did not match. "
                               "Property is of type '{1}' and the new value '{2}' is of type '{3}'. Error message: {4}",
                               _path, bound ? bound->GetFullName() : "", value,
                               value.IsNull() ? "" : value.GetType()->GetFullName(), exception.GetMessage()),
                        std::current_exception());
    }
}

// Without a known type no test matches and the value comes back unchanged; for missing content
// SetValue then turns it into a float itself.
Value Binding::ConvertToBoundType(const Value& value) const {
    // Finding the type follows the path, and none of the tests moves it.
    const Type* bound = GetType();
    if (Takes(bound, TypeOf<double>())) {
        return Convert::ToDouble(value);
    }
    if (Takes(bound, TypeOf<int>())) {
        return Convert::ToInt(value);
    }
    if (Takes(bound, TypeOf<float>())) {
        return Convert::ToFloat(value);
    }
    if (Takes(bound, TypeOf<bool>())) {
        return Convert::ToBoolean(value);
    }
    if (Takes(bound, TypeOf<std::string>())) {
        return ToText(value);
    }
    if (Takes(bound, TypeOf<Model::Vector2>())) {
        // Vectors are built from text, so the value's text form must be one that Parse
        // understands.
        return Model::Vector2::Parse(ToText(value));
    }
    if (Takes(bound, TypeOf<Model::Vector3>())) {
        return Model::Vector3::Parse(ToText(value));
    }
    return value;
}

// Requires IsBindingToEmptyContent to hold. In "DataContext.Contents.Water.Amount" the id is
// fragment 4 - 2 = 2, "Water". Writing zero adds nothing, so no entry appears for it.
void Binding::AddContent(float amount) const {
    if (!IsApproximatelyZero(amount)) {
        const std::string contentTypeId(GetPathFragment(_fragmentCount - 2));
        Cast<IContentCollection>(_nodes.back()->GetTarget())->AddMissingContent(contentTypeId, amount);
    }
}

DebugData Binding::GetDebugData() const {
    const std::string value = GetDisplayValue(GetValue());
    std::string details = "Source(" + GetDisplayValue(GetSource()) + ")";
    // Lists the steps reached so far, which shows where an incomplete path stops.
    for (const Ref<Node>& node : _nodes) {
        details += Format(".{0}({1})", node->GetPathFragment(), GetDisplayValue(node->GetValue()));
    }
    if (_shaping && _shaping->Converter) {
        details += Format(" converted [{0}] to [{1}] using converter [{2}] with parameter [{3}]", GetRawValue(), value,
                          _shaping->Converter->GetClassName(), _shaping->ConverterParameter.Get());
    }
    return {value, details};
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
