#pragma once

#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::Model {
class SentenceModel;
}

namespace Zemra::Zarar::ViewModels {

/// Something that a dialogue says or offers: a conversation, a quiz or an option.
class SentenceBase : public Triggable {
    OBJECT(SentenceBase, Triggable)

public:
    static const Property<std::string> SentenceProperty;
    /// The prefix and the sentence, prepared for display.
    static const Property<std::string> SentenceDisplayProperty;

    void Init(Model::SentenceModel& model, Ptr<IViewModel> parent);

    std::string GetSentence() const { return Get(SentenceProperty); }
    void SetSentence(const std::string& value) { Set(SentenceProperty, value); }
    std::string GetSentenceDisplay() const { return Get(SentenceDisplayProperty); }

    virtual std::string GetSentencePrefix() const { return {}; }
    void UpdateSentenceDisplay();
};

} // namespace Zemra::Zarar::ViewModels
