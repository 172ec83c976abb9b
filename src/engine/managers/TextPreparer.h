#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

class ITextPreparer {
public:
    virtual ~ITextPreparer() = default;

    /// Translates an authored text, and takes out what is meant for the voice alone.
    virtual std::string PrepareForDisplay(std::string_view text) const = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

class TextPreparer : public Object, public Interfaces::ITextPreparer {
    PLAIN_OBJECT(TextPreparer, Object)

public:
    /// Muted text stays, without its tags; text that is only said goes.
    static std::string RemoveVoiceOverTags(std::string_view phrase);
    /// Removes the first "[say]" span and the first "<say>" span, in any letter case.
    static std::string RemoveSayWithContent(std::string phrase);

    std::string PrepareForDisplay(std::string_view text) const override;
};

} // namespace Zemra::Zarar::Core
