#include "support/EngineFixture.h"

#include "core/IoCContainer.h"
#include "model/BaseModel.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/triggers/Trigger.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::ViewModels;

class MappingsTest : public Testing::EngineFixture {
protected:
    /// Makes the view model of every model class that the registry has for the family.
    /// A blank model may be refused, but never because a property and the model's member do not fit.
    template <class Family>
    void MakeEach(IViewModel& parent) {
        int count = 0;
        const std::vector<const Type*> types(Type::GetRegistered().begin(), Type::GetRegistered().end());
        for (const Type* type : types) {
            const auto families = GetRegistry().GetContainerFor(*type);
            if (!families || !families->GetInstanceType(TypeOf<Family>())) {
                continue;
            }
            ++count;
            const std::string failure =
                Testing::FailureOf([&] { GetRegistry().GetInstance<Family>(*type, type->Create(), parent); });
            EXPECT_THAT(failure, testing::Not(testing::HasSubstr("DependencyPropertyException"))) << type->GetName();
        }
        EXPECT_GT(count, 1) << TypeOf<Family>().GetName();
    }
};

TEST_F(MappingsTest, EveryModelFitsItsViewModel) {
    Start("");
    auto& lab = Find<Element>("Lab");

    MakeEach<Element>(lab);
    MakeEach<Screen>(lab);
    MakeEach<Field>(lab);
    MakeEach<Base>(lab);
    MakeEach<Triggers::Trigger>(lab);
    MakeEach<Conditions::Condition>(lab);
    MakeEach<Rules::Rule>(GetEngine());
    MakeEach<GUI::GUIPanel>(*GetEngine().GetGUIRoot());
    MakeEach<GUIBase>(*GetEngine().GetGUIRoot());
    MakeEach<Action>(lab);
}

} // namespace
