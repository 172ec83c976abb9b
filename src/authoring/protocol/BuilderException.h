#pragma once

#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Builder::Core::Exceptions {

/// A failure of the authoring link whose message the authoring tool reads as it stands.
class BuilderException : public Exception {
public:
    using Exception::Exception;
};

/// A failure of a change detector, with a formatted message.
class DetectorException : public Zarar::Core::Exceptions::PlatformException {
public:
    using PlatformException::PlatformException;
};

} // namespace Zemra::Zarar::Builder::Core::Exceptions
