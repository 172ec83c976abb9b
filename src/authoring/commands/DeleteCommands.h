#pragma once

#include "authoring/commands/Command.h"
#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::Core {
class HierarchicalDictionary;
}

namespace Tirnel {
class CollectionBase;
}

namespace Zemra::Zarar::ViewModels::Conditions {
class Condition;
}

namespace Zemra::Zarar::ViewModels {
class Action;
class Base;
class Element;
class Viewable;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Commands {

/// Detaches a view model from its place and keeps it alive, so that undo can put the very same object back;
/// only when the deletion can no longer be undone is the object destroyed. The place is a collection or a
/// property of an owner, which each kind records.
class DeleteCommand : public Command {
    PLAIN_OBJECT(DeleteCommand, Command)

public:
    void Init(ViewModels::Base& viewModel);

    ViewModels::Base& GetViewModel() const { return *_baseViewModel; }

    Ptr<Tirnel::CollectionBase> GetCollection() const { return _collection; }
    /// Also records the object's index in it, -1 when it is not there.
    void SetCollection(Ptr<Tirnel::CollectionBase> collection);
    int GetViewModelIndex() const { return _viewModelIndex; }
    Ptr<DependencyObject> GetParent() const { return _parent; }
    const DependencyProperty* GetParentProperty() const { return _parentProperty; }
    void SetParent(Ptr<DependencyObject> parent, const DependencyProperty* parentProperty);

    bool CanExecute() override;
    bool CanReverse() override { return CanExecute(); }
    void Execute() override;
    void Reverse() override;
    void FinalExecute() override;
    void FinalReverse() override {}

    /// The registered property of the view model that holds that very object; throws when two do.
    static const DependencyProperty* FindDependencyProperty(const DependencyObject& viewModel,
                                                            const DependencyObject& value);

protected:
    /// Records where the object sits now: a property of its parent, or else the collection given.
    void RecordPlace(Ptr<Tirnel::CollectionBase> collection);
    bool BaseCanExecute();
    /// The object is back in its place: it is active again, unless its kind says when it is.
    virtual void ActivateRestored(ViewModels::Base& viewModel);

private:
    Ref<ViewModels::Base> _baseViewModel;
    Weak<Zarar::Interfaces::IViewModel> _baseViewModelParent;
    Ref<Tirnel::CollectionBase> _collection;
    int _viewModelIndex = -1;
    Weak<DependencyObject> _parent;
    const DependencyProperty* _parentProperty = nullptr;
    /// Where the object stood when it was last removed, and the scope it left then.
    int _removedAt = -1;
    Weak<Zarar::Core::HierarchicalDictionary> _leftScope;
};

/// Hides what was shown before the deletion and shows it again on undo.
class ViewableDeleteCommand : public DeleteCommand {
    PLAIN_OBJECT(ViewableDeleteCommand, DeleteCommand)

public:
    void Init(ViewModels::Viewable& viewable);

    void Execute() override;
    void Reverse() override;

private:
    bool _isShown = false;
};

/// A scene object; only one that was placed from a template or is a placeholder may go.
class ElementDeleteCommand : public ViewableDeleteCommand {
    PLAIN_OBJECT(ElementDeleteCommand, ViewableDeleteCommand)

public:
    void Init(ViewModels::Element& element);

    bool CanExecute() override;
    void Execute() override;
    void Reverse() override;

private:
    /// The object that the room itself holds for the element, which nothing could make again, put away while the
    /// element is deleted; an object made from a template goes, and showing the element makes it anew.
    Weak<Kelvo::GameObject> _keptObject;
    bool _wasKeptObjectActive = false;
};

/// The element that a placeholder holds: the placeholder ends empty and is filled again on undo.
class CurrentElementDeleteCommand : public ElementDeleteCommand {
    PLAIN_OBJECT(CurrentElementDeleteCommand, ElementDeleteCommand)

public:
    void Execute() override;
    void Reverse() override;

private:
    Weak<DependencyObject> _placeholder;
    Kit::Value _itemId;
    bool _hasOwnChanges = false;
};

/// Deletions of an action or a condition from the composite, or the owner's property, that holds it.
namespace ActionOrConditionDeleteCommandCreator {

Ref<Interfaces::ICommand> CreateActionDeleteCommand(ViewModels::Action& action);
Ref<Interfaces::ICommand> CreateConditionDeleteCommand(ViewModels::Conditions::Condition& condition);

} // namespace ActionOrConditionDeleteCommandCreator

/// A command for every kind of object that the edited simulation can lose.
namespace DeleteCommandCreator {

/// Throws `NotSupportedException` for an object of a kind without a delete command.
Ref<Interfaces::ICommand> Create(Ptr<DependencyObject> dependencyObject);

} // namespace DeleteCommandCreator

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "DeleteCommand": the tool's undoable deletions and the questions it asks before one.
class DeleteCommandCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(DeleteCommandCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder);

    void Delete(Ptr<DependencyObject> dependencyObject);
    bool ContainsNonEmptySurface(Ptr<DependencyObject> dependencyObject);
    bool IsNonEmptyPanel(Ptr<DependencyObject> dependencyObject);
    bool IsDeleted(Ptr<ViewModels::Base> viewModel);

private:
    Weak<Interfaces::IBuilder> _builder;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
