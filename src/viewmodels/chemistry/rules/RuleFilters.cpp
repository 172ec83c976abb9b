#include "viewmodels/chemistry/rules/RuleFilters.h"

#include "core/bindings/MultiBinding.h"
#include "core/filters/ConditionalFilter.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/chemistry/RuleModels.h"
#include "settings/ISetup.h"
#include "viewmodels/chemistry/rules/RuleParts.h"
#include "viewmodels/chemistry/substances/Substance.h"

namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper {

Ref<MarkupExtension> CreateMultibinding(IEngine& engine, const Value& itemsSource, Ptr<IFilter> filter) {
    using namespace Core::MarkupExtensions;
    const auto context = MarkupExtensionContext::CreateFromParameter(engine, itemsSource);
    return Make<Bindings::MultiBinding>(context, "{MultiBinding}", nullptr,
                                        filter ? ReadyParameters{{"Filter", filter}} : ReadyParameters{});
}

FilterBuilder CreateConditionsFilterBuilder(IEngine& engine, RuleConditions conditions,
                                            const std::string& bindingPathPrefix) {
    FilterBuilder builder(engine.GetMarkupExtensionFactory());
    for (int index = 0; conditions && index < conditions->GetCount(); ++index) {
        RequireExpression(builder, conditions->GetItem(index)->GetConditionalFilterParameter(bindingPathPrefix));
    }
    return builder;
}

Ref<IFilter> CreateFilter(IEngine& engine, RuleConditions conditions, const SubFilterCreate& subFilterCreate,
                          const std::string& bindingPathPrefix) {
    FilterBuilder builder(engine.GetMarkupExtensionFactory());
    subFilterCreate(builder);
    builder.AddAnd(CreateConditionsFilterBuilder(engine, conditions, bindingPathPrefix).GetFilter());
    return builder.GetFilter();
}

Ref<MarkupExtension> CreateMultiBindingForRuleConditions(IEngine& engine, const Value& itemsSource,
                                                         RuleConditions conditions,
                                                         const SubFilterCreate& subFilterCreate,
                                                         const std::string& bindingPathPrefix) {
    return CreateMultibinding(engine, itemsSource,
                              CreateFilter(engine, conditions, subFilterCreate, bindingPathPrefix));
}

void RequireExpression(FilterBuilder& builder, const std::string& expression) {
    builder.AddAnd(Make<Core::MarkupExtensions::Bindings::Filters::ConditionalFilter>(), expression);
}

Ref<IFilter> CreateHoldsAllFilter(IEngine& engine,
                                  const std::vector<Ptr<ViewModels::Substances::SubstanceType>>& types) {
    FilterBuilder builder(engine.GetMarkupExtensionFactory());
    for (const auto type : types) {
        if (!type) {
            throw PlatformException("A rule names a substance type that does not exist.");
        }
        RequireExpression(
            builder, "{Binding Substances." + type->GetId() + ".Moles, Converter=GreaterThan, ConverterParameter=0}");
    }
    return builder.GetFilter();
}

std::vector<Ptr<ViewModels::Substances::SubstanceType>> TypesOf(
    const BaseCollection<ViewModels::Rules::Reagent>& reagents) {
    std::vector<Ptr<ViewModels::Substances::SubstanceType>> types;
    for (const auto reagent : reagents) {
        if (!reagent->GetSubstanceType()) {
            const auto& model = reagent->GetModel<Model::Rules::ReagentModel>();
            const Ptr<Interfaces::ISetup> setup = reagent->GetEngineRoot()->GetSetup();
            std::vector<std::string> known;
            if (const auto all = reagent->GetEngineRoot()->GetSubstanceTypes()) {
                for (const auto type : *all) {
                    known.push_back(type->GetId());
                }
            }
            throw PlatformException("{0}: a rule names the substance type '{1}', which does not exist. The substance "
                                    "types are: {2}.",
                                    model.PlaceIn(setup ? setup->GetEngineXML() : ""), model.SubstanceType.value_or(""),
                                    known.empty() ? "none" : Text::Join(", ", known));
        }
        types.push_back(reagent->GetSubstanceType());
    }
    return types;
}

Value EvaluateOn(ViewModels::Base& item, const std::string& expression) {
    const Ref<MarkupExtension> extension =
        item.GetEngineRoot()->GetMarkupExtensionFactory()->Create(Value(item), expression);
    const Finally tearDown{[&] { extension->TearDown(); }};
    return extension->GetValue();
}

} // namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper
