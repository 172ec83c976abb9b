#pragma once

#include "core/bindings/AggregateHelper.h"
#include "core/collections/ObservableCollection.h"
#include "core/markup/ItemExtensions.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {

namespace Filters {
class IFilter;
}

/// Maps the items of an observable collection through an expression, filters the results, and gives
/// the live collection or one aggregate of it. The collection follows its source only while the
/// multi-binding lives.
class MultiBinding : public MarkupExtension {
    PLAIN_OBJECT(MultiBinding, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }

    /// In the order of the source's items.
    const std::vector<Ref<MarkupExtension>>& GetItemMarkupExtensionsForVisiting() const { return _markupExtensions; }

    void TearDown() override;
    DebugData GetDebugData() const override;

protected:
    void LoadParameters() override;
    void CalculateValue() override;
    bool TryUpdateParameter(std::string_view name) override;

private:
    bool HasMarkupExtensions() const { return !_path.empty() || !_expression.empty(); }
    void MatchMarkupExtensionsToSourceCollection();
    Ptr<MarkupExtension> GetOrCreateItemExtension(const Value& item);
    void CalculateValuesCollection();
    bool ShouldHaveValue() const;
    bool CanHaveValue() const;
    void StoreAggregatedValue();
    void UpdateHasValue();
    void OnItemExtensionChanged(MarkupExtension& extension);
    void OnSourceCollectionChanged();
    void OnOutputCollectionChanged();

    ItemExtensions _itemExtensions;
    std::vector<Ref<MarkupExtension>> _markupExtensions;
    std::string _path;
    std::string _expression;
    HeldValue _source;
    Ref<Filters::IFilter> _filter;
    Aggregate _aggregate = Aggregate::None;
    Weak<Interfaces::IObservableCollection> _sourceCollection;
    Ref<ViewModels::Collections::ObservableCollectionBase> _valuesCollection;
    Weak<Interfaces::IObservableCollection> _outputCollection;
    /// `HasValue` has just turned on, and a filter may keep the output from changing with it.
    bool _isValueUnannounced = false;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings
