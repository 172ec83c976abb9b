#pragma once

#include "core/bindings/Binding.h"
#include "viewmodels/base/EventArgs.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/containers/Content.h"

namespace Zemra::Zarar::Model {
class ContentsModel;
}

namespace Zemra::Zarar::ViewModels::Collections {

class ContentChangedEventArgs : public Triggers::EventArgs {
    PLAIN_OBJECT(ContentChangedEventArgs, Triggers::EventArgs)

public:
    /// Those whose amount has changed. It is emptied after the event.
    std::vector<Weak<Content>> Contents;
};

/// The simple contents of one holder, at most one of each type. It keeps their total and their mixed colour,
/// and cuts off what exceeds the holder's capacity.
class ContentCollection : public BaseCollection<Content>, public Core::MarkupExtensions::Bindings::IContentCollection {
    OBJECT(ContentCollection, BaseCollection<Content>)

public:
    static const Property<double> AmountProperty;
    static const Property<bool> IsFullProperty;
    static const Property<Model::Color> ContentColorProperty;
    static const Property<std::vector<std::string>> CurrentContentTypesProperty;

    void Init(Model::ContentsModel& model, Ptr<IViewModel> parent);

    double GetAmount() const { return Get(AmountProperty); }
    bool IsFull() const { return Get(IsFullProperty); }
    Model::Color GetContentColor() const { return Get(ContentColorProperty); }
    void SetContentColor(Model::Color value) { Set(ContentColorProperty, value); }
    std::vector<std::string> GetCurrentContentTypes() const { return Get(CurrentContentTypesProperty); }
    void SetCurrentContentTypes(const std::vector<std::string>& value) { Set(CurrentContentTypesProperty, value); }

    Model::ContentsModel& GetModel() const { return *_model; }
    Ptr<Container> GetContainer() const;
    /// The holder's capacity as it was at the first read; -1 for no limit.
    double GetMaxAmount() const;
    /// For contents made after their holder first read their capacity: what that read gave.
    void TakeMaxAmountReadBefore(double capacity) { _maxAmount = capacity; }
    bool HasNonTransparentContent() const { return _hasNonTransparentContent; }
    /// The id of every type that it has ever held.
    const std::vector<std::string>& GetPastContentTypes() const { return _pastContentTypes; }
    void ClearPastContentTypes();
    std::string ToString() const override;

    ContentType& GetContentType(const std::string& id) const;
    Ptr<Content> GetContent(std::string_view contentTypeId) const;
    Ptr<Content> GetContent(const ContentType& type) const;
    bool ContainsContent(const std::string& contentTypeId) const;
    bool ContainsContent(const ContentType& type) const { return static_cast<bool>(GetContent(type)); }
    using Super::GetValue;
    /// A binding reaches a content by the id of its type.
    Value GetValue(const std::string& key) const override { return GetContent(key); }
    /// Fails for a type that the holder refuses.
    void CheckIsAcceptable(const std::string& contentTypeId) const;

    /// A negative amount takes away, and a content that empties is removed.
    void AddContent(const std::string& contentTypeId, double amount);
    void AddContent(const ContentType& type, double amount);
    void AddContent(Content& content, double amount);
    void RemoveContent(const std::string& contentTypeId, double amount) { AddContent(contentTypeId, -amount); }
    void SetContent(const std::string& contentTypeId, double amount);
    void SetContent(Content& content, double amount) { content.SetAmount(amount); }
    void SetContentAmount(const ContentType& type, double amount);
    virtual Content& AddNew(const std::string& contentTypeId, double amount);
    /// Takes the same share of each free-flowing content, and gives all that it took. What is left is then
    /// topped up to `minAmount`, which makes a stock bottle that never runs dry.
    Ref<Model::ContentsModel> RemoveContentEvenly(double removeAmount, double minAmount);
    void ClearContent();
    void Insert(int position, Ptr<Content> content) override;
    void RemoveAt(int index) override;

    /// Batches nest, and the last one to close recalculates. See `RunInBatch`.
    void BeginUpdate() { ++_openBatches; }
    void EndUpdate();
    bool IsUpdatingContent() const { return _openBatches > 0; }
    void OnContentChanged(Content& content);
    void RecalculateContent();
    void CheckIfFull();

    using Super::Activate;
    using Super::Deactivate;
    void Activate(bool activateChildren) override;
    /// For a collection that only stands in for the length of one iteration of a simulation.
    void ActivateWithoutSimulations();
    void Deactivate(bool deactivateChildren) override;
    void StopSimulation();

    /// Without it every type is accepted.
    Delegate<bool(const std::string& contentTypeId)> IsAcceptableInContainer;
    Event<ContentChangedEventArgs&> ContentChanged;
    /// With the amount above the capacity, before that is cut off.
    Event<double> Overflow;

protected:
    void OnViewModelInsert(Ptr<Content> content) override;
    void OnViewModelRemove(Ptr<Content> content, int index) override;

private:
    void AddMissingContent(const std::string& contentTypeId, float amount) final { AddNew(contentTypeId, amount); }
    void ActivateContents(bool startSimulations);
    void ActivateContent(Content& content, bool startSimulation);
    void DeactivateContent(Content& content);
    void UpdateContentColor();
    void UpdateCurrentContentTypes();
    void RaiseContentChanged();
    void CutOverflow();
    void RemoveInfiniteContentEvenlyToMaxAmount();
    void RestoreMinimum(const Model::ContentsModel& removed, double initialAmount, double minAmount);

    Ref<Model::ContentsModel> _model;
    std::vector<Weak<Content>> _changedContents;
    std::vector<std::string> _pastContentTypes;
    mutable std::optional<double> _maxAmount;
    /// Set while it stays over capacity because a cut could take no more.
    std::optional<double> _amountLeftByCut;
    int _openBatches = 0;
    bool _isCuttingOverflow = false;
    bool _hasNonTransparentContent = false;
};

} // namespace Zemra::Zarar::ViewModels::Collections
