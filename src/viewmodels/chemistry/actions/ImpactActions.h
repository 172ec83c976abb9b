#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Actions::Rules {
class ImpactActionModel;
}

namespace Zemra::Zarar::ViewModels::Actions::Rules {

/// Changes the impacts of a container: named effects such as "bubbling", which its view shows and rules can
/// require. Without a container it does nothing.
class ImpactAction : public Action {
    OBJECT(ImpactAction, Action)

public:
    static const Property<std::string> ValueProperty;
    static const Property<Weak<Container>> TargetContainerProperty;

    void Init(Model::Actions::Rules::ImpactActionModel& model, Ptr<IViewModel> parent);

    std::string GetValue() const { return Get(ValueProperty); }
    void SetValue(const std::string& value) { Set(ValueProperty, value); }
    Ptr<Container> GetTargetContainer() const { return Get(TargetContainerProperty); }
    void SetTargetContainer(Ptr<Container> value) { Set(TargetContainerProperty, value); }

protected:
    void DoInvoke() override;
    virtual void PerformActualOperation(Container& container, const std::string& impact) = 0;
};

class AddImpact : public ImpactAction {
    PLAIN_OBJECT(AddImpact, ImpactAction)

    void PerformActualOperation(Container& container, const std::string& impact) override;
};

class RemoveImpact : public ImpactAction {
    PLAIN_OBJECT(RemoveImpact, ImpactAction)

    void PerformActualOperation(Container& container, const std::string& impact) override;
};

} // namespace Zemra::Zarar::ViewModels::Actions::Rules
