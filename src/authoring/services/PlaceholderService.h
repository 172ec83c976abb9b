#pragma once

#include "authoring/protocol/Service.h"

namespace Zemra::Zarar::ViewModels {
class Base;
class Element;
class Placeholder;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Interfaces {
class ICommand;
} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Services {

/// What a saved document may leave out of a placeholder.
FLAGS(PlaceholderCleanupDirective, None = 0, RemoveCurrentElement = 1, CleanHasOwnChangesAttribute = 2,
      CleanItemIdWasUsedAttribute = 4);

/// Lets the author edit an instance of an item where a placeholder shows it, and then make the edits the
/// item's own, so that every placeholder of that item shows them, or throw them away. It marks the instances
/// that were edited, and tells saving which parts of a placeholder the document may leave out.
class PlaceholderService : public Service {
    OBJECT(PlaceholderService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    Ptr<ViewModels::Base> ApplyChangesToItem(Ptr<DependencyObject> viewModel);
    Ptr<ViewModels::Base> RevertChanges(Ptr<DependencyObject> viewModel);
    std::vector<Ptr<ViewModels::Placeholder>> GetNestedPlaceholders(Ptr<DependencyObject> viewModel);
    PlaceholderCleanupDirective GetPlaceholderCleanupDirectives(const std::string& placeholderId) const;
    std::vector<Ptr<ViewModels::Placeholder>> GetAllPlaceholders() const;

    /// Runs an edit and remembers which instances it was the first to mark as edited.
    void RunEdit(Interfaces::ICommand& command, const std::function<void()>& edit);
    /// After the undo of an edit, the instances that it marked count as unchanged again, as far as each still holds
    /// the element that the edit marked.
    void TakeBackMarksOf(Interfaces::ICommand& command);

    static PlaceholderCleanupDirective SetFlag(PlaceholderCleanupDirective enumeration,
                                               PlaceholderCleanupDirective flag, bool value);

    void ReleaseReferences() override;

private:
    ViewModels::Placeholder& GetAndValidatePlaceholderFor(IViewModel& viewModel) const;
    bool IsItem(const ViewModels::Placeholder& placeholder) const;
    std::vector<Ptr<ViewModels::Placeholder>> GetNestedPlaceholdersOf(const ViewModels::Placeholder& root) const;
    void ProcessPlaceholder(ViewModels::Placeholder& placeholder);
    void ProcessInitializedPlaceholder(ViewModels::Placeholder& placeholder);
    void PlaceholderActivationCompletedHandler(DependencyObject& sender,
                                               const DependencyPropertyChangedEventArgs& change);
    void LookupOnItemAdd(const std::string& key, DependencyObject& value);
    void LookupOnItemRemove(const std::string& key, DependencyObject& value);
    /// A persistent change of an active view model; a null property stands for a change of its collections.
    void PersistentChangeHandler(ViewModels::Base& viewModel, const DependencyProperty* property);
    void DeactivationHandler(ViewModels::Base& viewModel);
    /// A placeholder as an edit found it: the instance it held, whether the edit turned that instance item-based,
    /// and whether the placeholder had own changes before.
    struct Mark {
        Weak<ViewModels::Placeholder> Placeholder;
        Weak<ViewModels::Element> Instance;
        bool TurnedItemBased = false;
        bool HadOwnChanges = false;
    };

    void Remember(ViewModels::Placeholder& placeholder, bool turnsItemBased);
    void ResetPlaceholder(ViewModels::Placeholder& placeholder, bool destroyViewOnly);
    void ReinitializePlaceholderCurrentElement(ViewModels::Placeholder& placeholder);
    void Instantiate(ViewModels::Placeholder& placeholder);
    void AddToList(ViewModels::Placeholder& placeholder);
    void ThrowIfNestedChanged(const ViewModels::Placeholder& placeholder) const;

    std::vector<Weak<ViewModels::Placeholder>> _allPlaceholders;
    std::vector<Weak<ViewModels::Placeholder>> _nonInitializedPlaceholders;
    bool _isSubscribed = false;
    bool _isInstantiating = false;
    std::vector<Mark>* _marksOfRunningEdit = nullptr;
    std::vector<std::pair<Weak<Interfaces::ICommand>, std::vector<Mark>>> _marksByEdit;
};

} // namespace Zemra::Zarar::Builder::Services
