/*
 * Defines the properties of the reference objects and fills them. Each `Init` runs from the base
 * outwards: the shared list of actions and conditions is set first, then the one target that the
 * derived class adds. Values go in through `SetProtected`, because the properties are declared
 * write-protected, and the `Describe` methods publish them under their names.
 */
#include "authoring/protocol/TaskCommunicationItemReferences.h"

#include "viewmodels/base/Base.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"

namespace Zemra::Zarar::Builder::Core::TaskCommunicationItemReferences {

const Property<std::vector<Ref<ViewModels::Base>>> TaskCommunicationItemReference::ActionsAndConditionsProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
// The target is held as a `Weak`, while the list above holds its items as `Ref`: the reference
// points at the conversation without owning it.
const Property<Weak<ViewModels::GUI::Dialogue::Conversation>> TaskConversationReference::ConversationProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Weak<ViewModels::QuizBlock>> TaskQuizBlockReference::QuizBlockProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void TaskCommunicationItemReference::Describe(TypeBuilder<TaskCommunicationItemReference>& type) {
    type.Property("ActionsAndConditions", ActionsAndConditionsProperty);
}

void TaskCommunicationItemReference::Init(std::vector<Ref<ViewModels::Base>> actionsAndConditions) {
    Super::Init();
    // Derived classes move their list down to this point, so after their `Super::Init` call the
    // parameter they received must not be read again.
    SetProtected(ActionsAndConditionsProperty, actionsAndConditions);
}

void TaskConversationReference::Describe(TypeBuilder<TaskConversationReference>& type) {
    type.Property("Conversation", ConversationProperty);
}

void TaskConversationReference::Init(ViewModels::GUI::Dialogue::Conversation& conversation,
                                     std::vector<Ref<ViewModels::Base>> actionsAndConditions) {
    Super::Init(std::move(actionsAndConditions));
    SetProtected(ConversationProperty, &conversation);
}

void TaskQuizBlockReference::Describe(TypeBuilder<TaskQuizBlockReference>& type) {
    type.Property("QuizBlock", QuizBlockProperty);
}

// Takes the quiz block by reference, so a caller must have one at hand; there is no form of this
// object that is initialised without its target.
void TaskQuizBlockReference::Init(ViewModels::QuizBlock& quizBlock,
                                  std::vector<Ref<ViewModels::Base>> actionsAndConditions) {
    Super::Init(std::move(actionsAndConditions));
    SetProtected(QuizBlockProperty, &quizBlock);
}

} // namespace Zemra::Zarar::Builder::Core::TaskCommunicationItemReferences
