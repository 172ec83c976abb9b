#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Speeds the lab clock up for some of its minutes. Both numbers may be formulas.
class StartTimeLapse : public Action {
    OBJECT(StartTimeLapse, Action)

public:
    static const Property<std::string> MultiplierProperty;
    static const Property<std::string> MinutesProperty;

    std::string GetMultiplier() const { return Get(MultiplierProperty); }
    void SetMultiplier(const std::string& value) { Set(MultiplierProperty, value); }
    std::string GetMinutes() const { return Get(MinutesProperty); }
    void SetMinutes(const std::string& value) { Set(MinutesProperty, value); }

protected:
    void DoInvoke() override;

private:
    using LazyExpression = std::optional<Ref<Helpers::BindingExpression>>;

    double Evaluate(const std::string& text, LazyExpression& expression);

    LazyExpression _multiplierExpression;
    LazyExpression _minutesExpression;
};

class StopTimeLapse : public Action {
    PLAIN_OBJECT(StopTimeLapse, Action)

protected:
    void DoInvoke() override;
};

/// Does nothing: it is how a play history records a time lapse.
class LapseTime : public Action {
    OBJECT(LapseTime, Action)

public:
    static const Property<int> IterationProperty;

    int GetIteration() const { return Get(IterationProperty); }
    void SetIteration(int value) { Set(IterationProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels::Actions
