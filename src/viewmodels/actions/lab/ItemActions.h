#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/lab/ElementActions.h"

namespace Zemra::Zarar::Model::Actions {
class DiscardItemInHandModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// An action on a placeholder, or on the placeholders below an element.
class ItemOperation : public ElementAction {
    OBJECT(ItemOperation, ElementAction)

public:
    static const Property<bool> IncludeChildrenProperty;

    bool GetIncludeChildren() const { return Get(IncludeChildrenProperty); }
    void SetIncludeChildren(bool value) { Set(IncludeChildrenProperty, value); }

    std::vector<Ptr<Placeholder>> GetAllTargetPlaceholders(bool includeChildren) const;
};

/// Makes an item from its template: in the first empty placeholder, or in place of other items.
class CreateItem : public ItemOperation {
    OBJECT(CreateItem, ItemOperation)

public:
    static const Property<bool> CanReplaceProperty;
    static const Property<std::string> ItemIdProperty;
    static const Property<std::string> NewIdProperty;
    /// Only items with this tag are replaced.
    static const Property<std::string> ReplaceFromProperty;
    static const Property<Model::Enums::ReplaceItemMode> ReplaceModeProperty;

    bool CanReplace() const { return Get(CanReplaceProperty); }
    void SetCanReplace(bool value) { Set(CanReplaceProperty, value); }
    std::string GetItemId() const { return Get(ItemIdProperty); }
    void SetItemId(const std::string& value) { Set(ItemIdProperty, value); }
    std::string GetNewId() const { return Get(NewIdProperty); }
    void SetNewId(const std::string& value) { Set(NewIdProperty, value); }
    std::string GetReplaceFrom() const { return Get(ReplaceFromProperty); }
    void SetReplaceFrom(const std::string& value) { Set(ReplaceFromProperty, value); }
    Model::Enums::ReplaceItemMode GetReplaceMode() const { return Get(ReplaceModeProperty); }
    void SetReplaceMode(Model::Enums::ReplaceItemMode value) { Set(ReplaceModeProperty, value); }

    void CreateItemInPlaceholder(Placeholder& target);

protected:
    void DoInvoke() override;

private:
    bool CanFill(const Placeholder& target) const;
    void ReportOccupied(Placeholder& target) const;
    void CreateOrDefer(Placeholder& target);
    void CreateDeferredItems();

    /// An item is not taken away from under a moving hand.
    std::vector<Weak<Placeholder>> _deferredTargets;
};

/// Destroys the first item that the placeholders hold, or all of them.
class DestroyPlaceholderItem : public ItemOperation {
    OBJECT(DestroyPlaceholderItem, ItemOperation)

public:
    static const Property<bool> DestroyAllProperty;
    static const Property<std::string> TargetTagProperty;

    bool GetDestroyAll() const { return Get(DestroyAllProperty); }
    void SetDestroyAll(bool value) { Set(DestroyAllProperty, value); }
    std::string GetTargetTag() const { return Get(TargetTagProperty); }
    void SetTargetTag(const std::string& value) { Set(TargetTagProperty, value); }

protected:
    void DoInvoke() override;
};

/// Empties the player's primary hand, if what it holds may be thrown away.
class DiscardItemInHand : public DestroyPlaceholderItem {
    PLAIN_OBJECT(DiscardItemInHand, DestroyPlaceholderItem)

public:
    void Init(Model::Actions::DiscardItemInHandModel& model, Ptr<IViewModel> parent);

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
