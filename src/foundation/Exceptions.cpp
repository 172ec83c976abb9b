/*
 * Builds the text of an element's failure by putting the subject's class, and its id if it is
 * named by one, before the message.
 */
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::Exceptions {
namespace {

std::string NameOf(const Value& subject) {
    // Tested first, since a null subject has no type to name.
    if (subject.IsNull()) {
        return "Unknown Element";
    }
    const std::string& className = subject.GetType()->GetName();
    const Ptr<IIdentified> identified = Cast<IIdentified>(subject);
    return identified && identified->IsNamedById() ? className + " '" + identified->GetIdText() + "'" : className;
}

} // namespace

ElementException::ElementException(const Value& subject, std::string_view message, std::exception_ptr inner)
    : PlatformException(NameOf(subject) + " error: " + std::string(message), std::move(inner)) {}

} // namespace Zemra::Zarar::Core::Exceptions
