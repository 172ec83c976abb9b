#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Builder::Core {
class BuilderPathHelper;
}

namespace Zemra::Zarar::Builder::Services {
class Service;
class SaveService;
class PlaceholderService;
class InputService;
class RecorderService;
class CommandService;
class WorkFlowService;
class HandVisibilityService;
class GUIScreenService;
class GUIPageVisibilityService;
class TagService;
class CommunicationTaskService;
} // namespace Zemra::Zarar::Builder::Services

namespace Zemra::Zarar::Builder::Interfaces {

class IAssetManager;

/// A part of builder mode that changes how the running engine behaves while it is edited. It hooks the
/// engine events it needs in `Initialize` and unhooks exactly those in `Destroy`.
class IService {
public:
    virtual ~IService() = default;

    virtual void Initialize() = 0;
    virtual void Destroy() = 0;
};

/// The one object of builder mode: it owns the builder services and carries the per-frame update.
class IBuilder {
public:
    virtual ~IBuilder() = default;

    /// Raised once per frame while the builder is attached to the link.
    virtual Event<>& GetUpdate() = 0;

    virtual Ptr<Services::SaveService> GetSaveService() const = 0;
    virtual Ptr<Services::PlaceholderService> GetPlaceholderService() const = 0;
    virtual Ptr<Services::InputService> GetInputService() const = 0;
    virtual Ptr<IAssetManager> GetAssetManager() const = 0;
    virtual Ptr<Services::RecorderService> GetRecorderService() const = 0;
    virtual Ptr<Core::BuilderPathHelper> GetPathHelper() const = 0;
    virtual Ptr<Services::CommandService> GetCommandService() const = 0;
    virtual Ptr<Services::WorkFlowService> GetWorkFlowService() const = 0;
    virtual Ptr<Services::HandVisibilityService> GetHandVisibilityService() const = 0;
    virtual Ptr<Services::GUIScreenService> GetGUIScreenService() const = 0;
    virtual Ptr<Services::GUIPageVisibilityService> GetGUIPageVisibilityService() const = 0;
    virtual Ptr<Services::TagService> GetTagService() const = 0;
    virtual Ptr<Services::CommunicationTaskService> GetCommunicationTaskService() const = 0;

    /// The services in the order in which they were made.
    virtual std::span<const Ref<Services::Service>> GetServices() const = 0;
    /// The first service that is a T, else null.
    template <class T>
    Ptr<T> GetService() const {
        for (const Ref<Services::Service>& service : GetServices()) {
            if (const Ptr<T> found = Cast<T>(service)) {
                return found;
            }
        }
        return nullptr;
    }

    virtual Zarar::Interfaces::IEngine& GetEngine() const = 0;
    virtual bool IsInputEnabled() const = 0;
    virtual void SetIsInputEnabled(bool value) = 0;
    virtual void OnUpdate() = 0;
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces
