#pragma once

#include "kit/Kit.h"

/// The notifications of a simulation's download as the launcher hears them. The base component and its download
/// component share these objects, so a listener of the one hears the other.
namespace Zemra::Zarar::Components::Portix::QuintorPlayerEvents {

/// The engine document name as passed to the download, and a progress from 0 to 1.
class ProgressEvent : public Object {
    PLAIN_OBJECT(ProgressEvent, Object)

public:
    Event<const std::string&, float> Listeners;
    void Invoke(const std::string& simulation, float progress) const { Listeners(simulation, progress); }
};

/// The simulation and the error's message.
class ErrorEvent : public Object {
    PLAIN_OBJECT(ErrorEvent, Object)

public:
    Event<const std::string&, const std::string&> Listeners;
    void Invoke(const std::string& simulation, const std::string& message) const { Listeners(simulation, message); }
};

class DownloadCompletedEvent : public Object {
    PLAIN_OBJECT(DownloadCompletedEvent, Object)

public:
    Event<const std::string&> Listeners;
    void Invoke(const std::string& engineXmlName) const { Listeners(engineXmlName); }
};

class DownloadCancelledEvent : public Object {
    PLAIN_OBJECT(DownloadCancelledEvent, Object)

public:
    Event<const std::string&> Listeners;
    void Invoke(const std::string& engineXmlName) const { Listeners(engineXmlName); }
};

class SimpleEvent : public Object {
    PLAIN_OBJECT(SimpleEvent, Object)

public:
    Event<> Listeners;
    void Invoke() const { Listeners(); }
};

} // namespace Zemra::Zarar::Components::Portix::QuintorPlayerEvents
