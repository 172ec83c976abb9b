#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::Model::Conditions {
class CompositeConditionModel;
}

namespace Zemra::Zarar::ViewModels::Conditions {

/// Matches when all, any or at least some number of its children do, and never while it is inactive.
/// Whoever wants a single answer activates it, reads `IsMatch` and deactivates it again.
class CompositeCondition : public Condition {
    OBJECT(CompositeCondition, Condition)

public:
    /// "All", "Any" or a number. The next two follow it, and it follows them.
    static const Property<std::string> MatchProperty;
    static const Property<Model::Enums::ConditionsMatch> MatchOptionProperty;
    static const Property<int> MatchAmountProperty;
    static const Property<bool> EmptyIsMatchProperty;
    static const Property<Ref<BaseCollection<Condition>>> ConditionsProperty;

    void Init(Model::Conditions::CompositeConditionModel& model, Ptr<IViewModel> parent);

    std::string GetMatch() const { return Get(MatchProperty); }
    void SetMatch(const std::string& value) { SetProtected(MatchProperty, value); }
    Model::Enums::ConditionsMatch GetMatchOption() const { return Get(MatchOptionProperty); }
    void SetMatchOption(Model::Enums::ConditionsMatch value) { Set(MatchOptionProperty, value); }
    bool GetMatchAll() const { return GetMatchOption() == Model::Enums::ConditionsMatch::All; }
    int GetMatchAmount() const { return Get(MatchAmountProperty); }
    void SetMatchAmount(int value) { SetProtected(MatchAmountProperty, value); }
    bool GetEmptyIsMatch() const { return Get(EmptyIsMatchProperty); }
    void SetEmptyIsMatch(bool value) { SetProtected(EmptyIsMatchProperty, value); }
    Ptr<BaseCollection<Condition>> GetConditions() const { return Get(ConditionsProperty); }

    bool IsSkippableByPlayHistory() const override;
    void CheckIfIsMatch() override;

    void Activate() override;
    void Deactivate() override;

private:
    bool Evaluate();
    void ReportMismatch();
    void ListenTo(Condition& child);
    void StopListeningTo(Condition& child);
    void Release(Condition& child);

    void OnMatchChanged(const std::string& match);
    void OnMatchOptionChanged(Model::Enums::ConditionsMatch option);
    void OnMatchAmountChanged(int amount);
    void OnConditionsChanged(Tirnel::CollectionBase& sender, Tirnel::ChangedItems added, Tirnel::ChangedItems removed);

    bool _isMismatchReported = false;
};

} // namespace Zemra::Zarar::ViewModels::Conditions
