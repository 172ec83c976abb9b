/*
 * Turns an observable collection into a filtered, optionally aggregated result that follows its
 * changes. Data runs from the source collection through one markup extension per item, when a path
 * or expression asks for it, into a collection of their values, then through the filter to the
 * output collection, from which the aggregate is computed. Changes of the source or of an item
 * rebuild the values collection, and the output collection's own change event recomputes the
 * aggregate. The collection pointers double as a sign of life: handlers return at once when
 * teardown has cleared them.
 */
#include "core/bindings/MultiBinding.h"

#include "core/bindings/Binding.h"
#include "core/debugging/DebugFormatHelper.h"
#include "core/filters/ConditionalFilter.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "foundation/Exceptions.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <utility>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

using ExpressionDebugging::DebugFormatHelper::GetDisplayValue;
using Interfaces::IObservableCollection;

namespace {

constexpr std::size_t DebugItemCount = 10;

std::string DescribeItems(const Value& value) {
    if (value.IsNull()) {
        return "<null>";
    }
    std::optional<std::vector<Value>> items = TryGetItems(value);
    if (!items) {
        return "";
    }
    // Taken before the list is cut to DebugItemCount, so the text reports the full number.
    const std::size_t total = items->size();
    items->resize(std::min(total, DebugItemCount));
    return Format("Items ({0}) total [{1}] items", Text::Join(", ", *items, GetDisplayValue), static_cast<int>(total));
}

} // namespace

const ExtensionType& MultiBinding::Declaration() {
    static const ExtensionType type{
        .Name = "MultiBinding",
        .Create = &ExtensionType::Construct<MultiBinding>,
        .DefaultParameter = "Path",
        .Parameters = {{"Path", ParameterType::Text},
                       {"Expression", ParameterType::Text},
                       {"Source", ParameterType::Any},
                       {"Filter", ParameterType::Filter},
                       {"FilterParameter", ParameterType::Any},
                       {"Aggregate", ParameterType::Enumeration, &TypeOf<Aggregate>()}},
    };
    return type;
}

void MultiBinding::LoadParameters() {
    _path = GetParameter<std::string>("Path");
    _expression = GetParameter<std::string>("Expression");
    _source = HasParameter("Source") ? GetParameter("Source") : GetContext().GetParameter();
    _filter = Cast<Filters::IFilter>(GetParameter("Filter"));
    _aggregate = GetParameter<Aggregate>("Aggregate");
    if (!_path.empty() && !_expression.empty()) {
        throw PlatformException("Cannot specify both Path and Expression for MultiBinding.");
    }
    if (const auto conditional = Cast<Filters::ConditionalFilter>(_filter)) {
        // A conditional filter gets this binding's factory before CalculateValue first invokes it.
        conditional->SetMarkupExtensionFactory(&GetFactory());
    }
    _itemExtensions.SetChangedHandler({this, &MultiBinding::OnItemExtensionChanged});
}

void MultiBinding::CalculateValue() {
    // Nothing is subscribed for a null source, and the binding simply has no value yet.
    if (_source.Get().IsNull()) {
        return;
    }
    Ptr<IObservableCollection> output = Cast<IObservableCollection>(_source.Get());
    if (!output) {
        throw PlatformException("MultiBinding source is not IObservableCollection.");
    }
    _sourceCollection = output;
    output->Changed += {this, &MultiBinding::OnSourceCollectionChanged};
    if (HasMarkupExtensions()) {
        MatchMarkupExtensionsToSourceCollection();
        CalculateValuesCollection();
        output = _valuesCollection;
    }
    if (_filter) {
        _filter->Invoke(output, GetParameter("FilterParameter"));
        output = _filter->GetOutputCollection();
    }
    // Must be set before StoreAggregatedValue, which reads it. With neither item extensions nor
    // filter it is the source collection itself.
    _outputCollection = output;
    StoreAggregatedValue();
    if (_aggregate != Aggregate::None) {
        // Without an aggregate there is no result to recompute when the output changes.
        output->Changed += {this, &MultiBinding::OnOutputCollectionChanged};
    }
}

// Applies a new filter parameter without a full recalculation, leaving the source, item extensions
// and subscriptions as they are. False means that it was not handled here: another parameter, no
// output yet, or a parameter whose extension has no value.
bool MultiBinding::TryUpdateParameter(std::string_view name) {
    if (name != "FilterParameter" || !_outputCollection || !GetMarkupExtensionForParameter(name)->HasValue()) {
        return false;
    }
    const Value parameter = ReloadParameter(name);
    if (_filter) {
        _filter->Invoke(parameter);
    }
    return true;
}

// Both handlers are removed before the pointers are cleared, since the pointers are needed to
// reach the events. The values collection is kept and refilled by a later calculation.
void MultiBinding::TearDown() {
    SetHasValue(false);
    _markupExtensions.clear();
    _itemExtensions.Clear();
    if (_sourceCollection) {
        _sourceCollection->Changed -= {this, &MultiBinding::OnSourceCollectionChanged};
    }
    if (_outputCollection) {
        _outputCollection->Changed -= {this, &MultiBinding::OnOutputCollectionChanged};
    }
    _sourceCollection = nullptr;
    _outputCollection = nullptr;
}

// Gives one extension per non-null item in source order, with equal items sharing one. For a,
// null, a, b the list is Ea, Ea, Eb. Extensions of items that left the source are dropped at the
// end, after the new list has replaced the old.
void MultiBinding::MatchMarkupExtensionsToSourceCollection() {
    const std::vector<Value> items = _sourceCollection->ToValues();
    std::vector<Ref<MarkupExtension>> matched;
    for (const Value& item : items) {
        if (!item.IsNull()) {
            matched.emplace_back(GetOrCreateItemExtension(item));
        }
    }
    _markupExtensions = std::move(matched);
    _itemExtensions.KeepOnly({items.begin(), items.end()});
}

// Known items keep their extension, so a change of the source creates extensions for new items
// alone.
Ptr<MarkupExtension> MultiBinding::GetOrCreateItemExtension(const Value& item) {
    if (const Ptr<MarkupExtension> known = _itemExtensions.Find(item)) {
        return known;
    }
    if (!_path.empty()) {
        return _itemExtensions.Add(item, GetFactory().CreateBindingFromPath(item, _path, false, GetDebugNode()));
    }
    return _itemExtensions.Add(item, GetFactory().Create(item, _expression, false, GetDebugNode()));
}

void MultiBinding::CalculateValuesCollection() {
    // Created once and then refilled, so the filter and the change handlers stay attached to the
    // same object.
    if (!_valuesCollection) {
        _valuesCollection = Make<ViewModels::Collections::ObservableCollection<Value>>();
    }
    std::vector<Value> values;
    for (const Ref<MarkupExtension>& extension : _markupExtensions) {
        // Items without a value yet are left out, so the result can be shorter than the source.
        if (extension->HasValue()) {
            values.push_back(extension->GetValue());
        }
    }
    _valuesCollection->ReplaceValues(values);
}

// One item with a value is enough, and so is having no item extensions at all; only a list in
// which every item lacks a value fails.
bool MultiBinding::ShouldHaveValue() const {
    return _markupExtensions.empty() ||
           std::ranges::any_of(_markupExtensions, [](const auto& extension) { return extension->HasValue(); });
}

bool MultiBinding::CanHaveValue() const {
    return ShouldHaveValue() && (!_outputCollection || AggregateHelper::HasItemsFor(*_outputCollection, _aggregate));
}

void MultiBinding::StoreAggregatedValue() {
    // While a shelf is filled or its items get their first values, the aggregate waits for them rather than failing
    // on what they are meanwhile, and it follows them from there.
    const bool hasValue = CanHaveValue();
    SetResult(hasValue ? AggregateHelper::CalculateAggregatedValue(*_outputCollection, _aggregate) : Value());
    SetHasValue(hasValue);
}

void MultiBinding::UpdateHasValue() {
    // A handler of the values collection may have torn this binding down meanwhile.
    if (_sourceCollection && HasValue() != CanHaveValue()) {
        // The two states differ at this point, so flipping the current one gives the new one.
        SetHasValue(!HasValue());
        OnChanged();
    }
}

void MultiBinding::OnItemExtensionChanged(MarkupExtension& /*extension*/) {
    if (_sourceCollection) {
        CalculateValuesCollection();
        // If the rebuild already reached OnOutputCollectionChanged, HasValue is up to date and
        // this announces nothing more.
        UpdateHasValue();
    }
}

void MultiBinding::OnSourceCollectionChanged() {
    if (!_sourceCollection || !HasMarkupExtensions()) {
        return;
    }
    MatchMarkupExtensionsToSourceCollection();
    if (_aggregate == Aggregate::None) {
        CalculateValuesCollection();
        UpdateHasValue();
        return;
    }
    // The new aggregate is announced from within the rebuild, so it must be readable by then.
    _isValueUnannounced = !HasValue() && CanHaveValue();
    if (_isValueUnannounced) {
        SetHasValue(true);
    }
    CalculateValuesCollection();
    // OnOutputCollectionChanged clears the flag when it announces the value during the rebuild. If
    // it is still set, the output collection reported no change, and the gained value is announced
    // here. The flag is reset before listeners run.
    if (std::exchange(_isValueUnannounced, false)) {
        OnChanged();
    }
}

void MultiBinding::OnOutputCollectionChanged() {
    if (!_outputCollection) {
        return;
    }
    StoreAggregatedValue();
    // Cleared before OnChanged, so that OnSourceCollectionChanged does not announce the same value
    // again after the rebuild.
    _isValueUnannounced = false;
    OnChanged();
}

DebugData MultiBinding::GetDebugData() const {
    std::string details = DescribeItems(GetValue());
    if (_aggregate != Aggregate::None) {
        details += Format(" aggregation {0}", _aggregate);
    }
    // The details stay empty when the value is neither null nor a collection and there is no
    // aggregate; the base class then describes it.
    return details.empty() ? Super::GetDebugData() : DebugData{GetDisplayValue(GetValue()), details};
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
