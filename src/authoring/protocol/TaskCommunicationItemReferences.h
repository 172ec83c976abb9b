/*
 * Declares small objects that pair one target, a conversation or a quiz block, with the actions
 * and conditions that refer to it. The base class carries the list and each derived class adds its
 * target. They offer getters but no setters, so `Init` is the way to give them their contents.
 */
#pragma once

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::ViewModels {
// The view model classes are only declared, since this header uses them just as references and as
// arguments of handle templates; a source file that works with their members includes their
// headers itself.
class Base;
class QuizBlock;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class Conversation;
}

/// What the actions and conditions of a task point at, as the builder shows it on the task.
namespace Zemra::Zarar::Builder::Core::TaskCommunicationItemReferences {

class TaskCommunicationItemReference : public DependencyObject {
    OBJECT(TaskCommunicationItemReference, DependencyObject)

public:
    static const Property<std::vector<Ref<ViewModels::Base>>> ActionsAndConditionsProperty;

    void Init(std::vector<Ref<ViewModels::Base>> actionsAndConditions);

    // Returns the vector by value, so changing the result does not change the property.
    std::vector<Ref<ViewModels::Base>> GetActionsAndConditions() const { return Get(ActionsAndConditionsProperty); }
};

class TaskConversationReference : public TaskCommunicationItemReference {
    OBJECT(TaskConversationReference, TaskCommunicationItemReference)

public:
    static const Property<Weak<ViewModels::GUI::Dialogue::Conversation>> ConversationProperty;

    void Init(ViewModels::GUI::Dialogue::Conversation& conversation,
              std::vector<Ref<ViewModels::Base>> actionsAndConditions);

    // Comes back as a `Ptr`, which can be null, although `Init` takes a reference; check it before
    // use.
    Ptr<ViewModels::GUI::Dialogue::Conversation> GetConversation() const { return Get(ConversationProperty); }
};

class TaskQuizBlockReference : public TaskCommunicationItemReference {
    OBJECT(TaskQuizBlockReference, TaskCommunicationItemReference)

public:
    static const Property<Weak<ViewModels::QuizBlock>> QuizBlockProperty;

    void Init(ViewModels::QuizBlock& quizBlock, std::vector<Ref<ViewModels::Base>> actionsAndConditions);

    Ptr<ViewModels::QuizBlock> GetQuizBlock() const { return Get(QuizBlockProperty); }
};

} // namespace Zemra::Zarar::Builder::Core::TaskCommunicationItemReferences
