/*
 * Checks a set of modelled conditions against the running engine and gathers the failures instead
 * of stopping at the first. CheckIfPassed builds a live condition from each model, activates it,
 * tests it and deactivates it. It then throws one exception with all failures and keeps a second
 * text, with places in the history, for GetFailureReport.
 */
#include "playhistory/replay/AssertCollection.h"

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/conditions/ConditionModels.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "viewmodels/actions/conditions/DataCondition.h"

namespace Zemra::Zarar::Tests::Stubs {
namespace {

// A missing value reads NULL, which sets it apart from empty text, and an array of a and b reads
// [a,b].
std::string DescribeActual(const Value& actual) {
    if (actual.Is<Array<std::string>>()) {
        return "[" + Text::Join(",", actual.As<std::vector<std::string>>()) + "]";
    }
    return actual.IsNull() ? "NULL" : ToText(actual);
}

} // namespace

void AssertCollection::Init(Model::AssertCollectionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void AssertCollection::CheckIfPassed() {
    using namespace ViewModels::Conditions;
    // Cleared first, so that a check that breaks off early does not leave the previous check's
    // report behind.
    _report.clear();
    std::string failures;
    std::string report;
    for (const auto model : *GetModel<Model::AssertCollectionModel>().Conditions) {
        const std::string target = model->GetTarget();
        const std::string expected = model->Value.value_or("");
        const auto condition = Cast<DataCondition>(
            GetEngineRoot()->GetIoCContainer()->GetInstance<Condition>(model->RuntimeType(), model, this));
        // This throw is outside the try below, so it ends the whole check and drops the failures
        // gathered so far.
        if (!condition) {
            throw PlatformException("Failed to instantiate {0} for Target: {1}", model->RuntimeType().GetFullName(),
                                    target);
        }
        // One that cannot be checked, as with an empty value where a number is read, fails as itself, by its target;
        // the others are still checked.
        std::string failure;
        try {
            condition->Activate();
            if (!condition->IsMatch()) {
                failure = Format("Assert Fail: Expected: {0} {1}, but was: {2}, for {3}\n", model->Comparison, expected,
                                 DescribeActual(condition->GetTarget()), target);
                failures += failure;
            }
        } catch (const std::exception& error) {
            failure = Format("Assert Fail: {0} cannot be checked: {1}\n", target, error.what());
            failures +=
                Format("Assert Fail: {0}{1} cannot be checked: {2}\n",
                       model->SourceLine > 0 ? Format("line {0}, ", model->SourceLine) : "", target, error.what());
        }
        // Runs after a match, a mismatch and an exception alike. It has to follow the failure
        // text, which still reads the condition's target.
        condition->Deactivate();
        // The reader of a verdict looks for the assert in the history, which the line names.
        if (!failure.empty()) {
            const std::string place = GetEngineRoot()->PlaceOfModel(*model);
            report += place.empty() ? failure : place + ": " + failure;
        }
    }
    // The report is stored before the throw, so a caller that catches the exception can read it.
    if (!failures.empty()) {
        _report = std::move(report);
        throw PlatformException("\n" + failures);
    }
}

} // namespace Zemra::Zarar::Tests::Stubs
