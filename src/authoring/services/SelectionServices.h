#pragma once

#include "authoring/protocol/Service.h"

namespace Zemra::Zarar::ViewModels {
class StateGroup;
}

namespace Zemra::Zarar::Builder::Managers {

/// Puts the scene into the states that a selection needs: every group around the selection shows the state
/// that holds it, and the groups switched for the selection before go back to their default state.
class StateManager : public Object {
    PLAIN_OBJECT(StateManager, Object)

public:
    void Init() {}

    void UpdateStatesFor(Ptr<IViewModel> viewModel);

private:
    std::vector<Weak<ViewModels::StateGroup>> _affectedStateGroups;
};

} // namespace Zemra::Zarar::Builder::Managers

namespace Zemra::Zarar::Builder::Services {

/// The catalogue of every tag that the simulation uses: those of its viewables and those its placeholders
/// accept, in the order first met. A tag stays until the catalogue is refreshed.
class TagService : public Service {
    OBJECT(TagService, Service)

public:
    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    void Refresh();
    const OrderedSet<std::string>& GetTags() const { return _tags; }
    void AddTags(const std::optional<std::vector<std::string>>& tags);

private:
    void CollectTags();
    void AddTagsOf(DependencyObject& value);
    void LookupOnItemAdd(const std::string& key, DependencyObject& value);
    void DependencyObjectGlobalPropertyChangedHandler(DependencyObject& sender,
                                                      const DependencyPropertyChangedEventArgs& change);

    OrderedSet<std::string> _tags;
    bool _isSubscribed = false;
};

} // namespace Zemra::Zarar::Builder::Services
