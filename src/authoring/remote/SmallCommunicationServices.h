#pragma once

#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "Emphasis": flashes an element to point it out. A display effect only: no command, nothing saved.
class EmphasisCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(EmphasisCommunicationService, Object)

public:
    void Init() {}

    void Enable(Ptr<DependencyObject> viewModel);
    void Disable(Ptr<DependencyObject> viewModel);
};

/// "ImageInText": registers the pictures that rich texts show. The image itself is made at once; its texts
/// are set as one undoable step.
class ImageInTextCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(ImageInTextCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder);

    void AddOrUpdateImage(std::string id, std::string url, std::string title, std::string altText);

private:
    Weak<Interfaces::IBuilder> _builder;
    Weak<Zarar::Interfaces::IEngine> _engine;
};

/// "Input": switches the free camera movement of the canvas.
class InputCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(InputCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder) { _builder = builder; }

    void ToggleFreeMovement(bool value);

private:
    Weak<Interfaces::IBuilder> _builder;
};

/// "Placeholder": makes the edits of an item's instance the item's own, or throws them away.
class PlaceholderCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(PlaceholderCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder) { _builder = builder; }

    bool IsAnyNestedBlockingPlaceholdersFor(Ptr<DependencyObject> viewModel);
    Ptr<DependencyObject> Apply(Ptr<DependencyObject> viewModel);
    Ptr<DependencyObject> Revert(Ptr<DependencyObject> viewModel);

private:
    Weak<Interfaces::IBuilder> _builder;
};

/// "SimulationInfo": the id of the simulation being edited.
class SimulationInfoCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(SimulationInfoCommunicationService, Object)

public:
    void Init(Ptr<Zarar::Interfaces::ISetup> setup);

    /// Null when the settings hold no release information, or reading it fails in any way.
    std::optional<std::string> GetSimulationId();

private:
    Weak<Zarar::Interfaces::ISetup> _setup;
};

/// "Tag": the catalogue of tags in use.
class TagCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(TagCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder) { _builder = builder; }

    std::vector<std::string> GetTags();
    void Refresh();

private:
    Weak<Interfaces::IBuilder> _builder;
};

/// The builder behind a remote call, or a failure naming the call when there is none, as in play mode.
Interfaces::IBuilder& RequireBuilder(const Weak<Interfaces::IBuilder>& builder, std::string_view service);

} // namespace Zemra::Zarar::Builder::CommunicationServices
