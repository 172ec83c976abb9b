#pragma once

#include "authoring/protocol/IBuilder.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Builder::Core {

/// Where the builder finds templates, its own settings and the files of the simulation.
ENUM(BuilderPathType, Templates, Settings, Simulations);

/// Joins the URL of the simulation's folder with the folder of each kind of file.
class BuilderPathHelper : public Object {
    PLAIN_OBJECT(BuilderPathHelper, Object)

public:
    void Init(std::string prefix) { _prefix = std::move(prefix); }

    const std::string& GetPrefix() const { return _prefix; }
    /// Throws for a type outside the enumeration.
    std::string GetPath(BuilderPathType type, const std::string& fileName) const;

private:
    std::string _prefix;
};

/// The central object of builder mode. It is made once the edited engine runs, makes and owns the builder
/// services, carries the per-frame update and resolves template paths. Once destroyed it stays so; a
/// reload makes a new one.
class Builder : public DependencyObject, public virtual Interfaces::IBuilder {
    OBJECT(Builder, DependencyObject)

public:
    static const Property<bool> IsDestroyedProperty;
    /// Holds the save service, which is also `GetSaveService()`.
    static const Property<Ref<Services::Service>> SaveServiceProperty;

    void Init(Zarar::Interfaces::IEngine& engine);

    /// Marks a start-up scene, makes the services, and starts them in the order they were made.
    void Initialize();

    Event<>& GetUpdate() override { return Update; }
    Event<> Update;

    bool IsDestroyed() const { return Get(IsDestroyedProperty); }
    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool value) { _isVisible = value; }

    Ptr<Services::SaveService> GetSaveService() const override { return _saveService; }
    Ptr<Services::PlaceholderService> GetPlaceholderService() const override { return _placeholderService; }
    Ptr<Services::InputService> GetInputService() const override { return _inputService; }
    Ptr<Interfaces::IAssetManager> GetAssetManager() const override { return _assetManager; }
    Ptr<Services::RecorderService> GetRecorderService() const override { return _recorderService; }
    Ptr<BuilderPathHelper> GetPathHelper() const override { return _pathHelper; }
    Ptr<Services::CommandService> GetCommandService() const override { return _commandService; }
    Ptr<Services::WorkFlowService> GetWorkFlowService() const override { return _workFlowService; }
    Ptr<Services::HandVisibilityService> GetHandVisibilityService() const override { return _handVisibilityService; }
    Ptr<Services::GUIScreenService> GetGUIScreenService() const override { return _guiScreenService; }
    Ptr<Services::GUIPageVisibilityService> GetGUIPageVisibilityService() const override {
        return _guiPageVisibilityService;
    }
    Ptr<Services::TagService> GetTagService() const override { return _tagService; }
    Ptr<Services::CommunicationTaskService> GetCommunicationTaskService() const override {
        return _communicationTaskService;
    }
    std::span<const Ref<Services::Service>> GetServices() const override { return _services; }

    Zarar::Interfaces::IEngine& GetEngine() const override { return *_engine; }
    bool IsInputEnabled() const override { return _isInputEnabled; }
    void SetIsInputEnabled(bool value) override { _isInputEnabled = value; }

    /// Raises `Update` when anyone listens.
    void OnUpdate() override;
    /// Stops every service in order, then marks the builder destroyed.
    void Destroy() override;

    void ReleaseReferences() override;

private:
    /// Makes the services in their fixed order; a service's constructor reaches only those made before it.
    void CreateServices();
    template <class T>
    void Add(Ref<T>& slot) {
        slot = Make<T>(*this);
        _services.push_back(slot);
    }
    template <class T>
    void Add() {
        _services.push_back(Make<T>(*this));
    }
    void CreateAssetManager();

    bool CoerceIsDestroyed(bool oldValue, bool newValue);

    Weak<Zarar::Interfaces::IEngine> _engine;
    std::vector<Ref<Services::Service>> _services;
    Ref<Services::PlaceholderService> _placeholderService;
    Ref<Services::InputService> _inputService;
    Ref<Services::HandVisibilityService> _handVisibilityService;
    Ref<Services::CommandService> _commandService;
    Ref<Services::SaveService> _saveService;
    Ref<Services::RecorderService> _recorderService;
    Ref<Services::WorkFlowService> _workFlowService;
    Ref<Services::GUIScreenService> _guiScreenService;
    Ref<Services::GUIPageVisibilityService> _guiPageVisibilityService;
    Ref<Services::TagService> _tagService;
    Ref<Services::CommunicationTaskService> _communicationTaskService;
    Ref<Interfaces::IAssetManager> _assetManager;
    Ref<BuilderPathHelper> _pathHelper;
    bool _isVisible = false;
    bool _isInputEnabled = false;
};

} // namespace Zemra::Zarar::Builder::Core
