/*
 * Derives the display text from the sentence, once in Init and again on each change of Sentence. A
 * subclass whose prefix can change has to call UpdateSentenceDisplay itself, since only the
 * sentence triggers it.
 */
#include "viewmodels/progression/quizzes/SentenceBase.h"

#include "engine/IEngine.h"
#include "engine/managers/TextPreparer.h"
#include "model/progression/ConversationModels.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> SentenceBase::SentenceProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal, .Changed = &SentenceBase::UpdateSentenceDisplay}};
const Property<std::string> SentenceBase::SentenceDisplayProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void SentenceBase::Describe(TypeBuilder<SentenceBase>& type) {
    type.Property("Sentence", SentenceProperty).Property("SentenceDisplay", SentenceDisplayProperty);
}

void SentenceBase::Init(Model::SentenceModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    UpdateSentenceDisplay();
}

void SentenceBase::UpdateSentenceDisplay() {
    const std::string sentence = GetEngineRoot()->GetTextPreparer()->PrepareForDisplay(GetSentence());
    // The prefix is added after the preparation, so the text preparer never sees it. SetProtected
    // is needed because the property is write-protected.
    SetProtected(SentenceDisplayProperty, GetSentencePrefix() + sentence);
}

} // namespace Zemra::Zarar::ViewModels
