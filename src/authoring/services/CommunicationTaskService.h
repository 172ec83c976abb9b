#pragma once

#include "authoring/protocol/Service.h"

namespace Zemra::Zarar::Core::MarkupExtensions {
class MarkupExtension;
namespace Bindings {
class Binding;
}
} // namespace Zemra::Zarar::Core::MarkupExtensions

namespace Zemra::Zarar::ViewModels {
class Base;
class QuizBlock;
class Task;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class Conversation;
}

namespace Zemra::Zarar::Builder::Services {

/// Keeps on every task the conversations and quiz blocks that its actions and conditions start or wait for,
/// so that the tool shows them and follows them as the author edits. Each watched action or condition is
/// followed through a binding to what it points at; the task's references are made anew when one changes.
class CommunicationTaskService : public Service {
    OBJECT(CommunicationTaskService, Service)

public:
    /// One watched action or condition of a task, and what its binding points at now.
    class CommunicationInteractivityItem : public Object {
        PLAIN_OBJECT(CommunicationInteractivityItem, Object)

    public:
        using Handler = Delegate<void(CommunicationInteractivityItem& item)>;

        /// Null unless the object is an action or condition of a watched kind that belongs to a task.
        static Ref<CommunicationInteractivityItem> Create(Ptr<DependencyObject> dependencyObject);
        /// The task an action or condition belongs to: it must lie inside another action or condition of the task.
        static Ptr<ViewModels::Task> GetCorrespondTask(IViewModel& viewModel);

        void Init(ViewModels::Task& correspondTask, ViewModels::Base& actionOrCondition, std::string_view path);

        Ptr<ViewModels::Base> GetActionOrCondition() const { return _actionOrCondition; }
        Ptr<ViewModels::Task> GetCorrespondTask() const { return _correspondTask; }
        Ptr<ViewModels::GUI::Dialogue::Conversation> GetConversation() const;
        Ptr<ViewModels::QuizBlock> GetQuizBlock() const;
        bool IsEmpty() const;

        void AddCommunicationChangedHandler(const Handler& handler);
        /// A handler never added is ignored.
        void RemoveCommunicationChangedHandler(const Handler& handler);

        void ReleaseReferences() override;

    private:
        Kit::Value GetBindingValue() const;
        void OnBindingChanged(Zarar::Core::MarkupExtensions::MarkupExtension& binding);

        Weak<ViewModels::Base> _actionOrCondition;
        Weak<ViewModels::Task> _correspondTask;
        Ref<Zarar::Core::MarkupExtensions::Bindings::Binding> _binding;
        Event<CommunicationInteractivityItem&> _communicationChanged;
    };

    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    void AddCommunicationInteractivityItemToTask(CommunicationInteractivityItem& item, bool recalculate);
    void RemoveCommunicationInteractivityItemFromTask(CommunicationInteractivityItem& item, bool recalculate);
    /// Makes the task's references anew from the current values of its items.
    void RecalculateIsCommunication(ViewModels::Task& task);

    void ReleaseReferences() override;

private:
    void ItemAddedToSelfOrChildHandler(const std::string& key, DependencyObject& value);
    void ItemRemovedFromSelfOrChildHandler(const std::string& key, DependencyObject& value);
    void CommunicationChangedHandler(CommunicationInteractivityItem& item);

    OrderedMap<Ref<ViewModels::Task>, std::vector<Ref<CommunicationInteractivityItem>>> _itemsByTask;
    OrderedMap<Ref<ViewModels::Base>, Ref<CommunicationInteractivityItem>> _itemsByObject;
    bool _isSubscribed = false;
};

} // namespace Zemra::Zarar::Builder::Services
