/*
 * Starts and stops a time lapse on the engine's clock. StartTimeLapse keeps its two numbers as
 * text, works them out anew on each invocation and hands them to the clock only after both have
 * been checked.
 */
#include "viewmodels/actions/time/TimeLapseActions.h"

#include <cmath>

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "kit/text/Number.h"
#include "viewmodels/actions/values/ExpressionProcessor.h"
#include "viewmodels/progression/clock/IEngineTimer.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> StartTimeLapse::MultiplierProperty{
    {.Default = "1", .Flags = Flag::NoBindings | Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> StartTimeLapse::MinutesProperty{
    {.Default = "0", .Flags = Flag::NoBindings | Flag::EditorChangeable | Flag::Internal}};

void StartTimeLapse::Describe(TypeBuilder<StartTimeLapse>& type) {
    type.Property("Multiplier", MultiplierProperty).Property("Minutes", MinutesProperty);
}

void StartTimeLapse::DoInvoke() {
    Super::DoInvoke();
    const double multiplier = Evaluate(GetMultiplier(), _multiplierExpression);
    const double minutes = Evaluate(GetMinutes(), _minutesExpression);
    // A multiplier of 0 passes, as do infinite minutes; negative or NaN values fail for either
    // number. Writing !(minutes >= 0) is what catches NaN, which "minutes < 0" would miss.
    if (!std::isfinite(multiplier) || multiplier < 0 || !(minutes >= 0)) {
        throw ElementException(this, "Cannot lapse {0} minutes with a Multiplier of {1}.", minutes, multiplier);
    }
    GetEngineRoot()->GetTime()->StartTimeLapse(multiplier, minutes);
}

double StartTimeLapse::Evaluate(const std::string& text, LazyExpression& expression) {
    // An empty optional means that the text has not been processed yet, and a null inside it that
    // the text is no formula. Plain "10" is thus parsed directly each time, while a formula is
    // processed once and only evaluated again.
    if (!expression) {
        expression = ExpressionProcessor(*this, text).Process();
    }
    return Number::ParseDouble(*expression ? ToText((*expression)->Evaluate()) : text);
}

void StopTimeLapse::DoInvoke() {
    Super::DoInvoke();
    GetEngineRoot()->GetTime()->StopTimeLapse();
}

const Property<int> LapseTime::IterationProperty;

void LapseTime::Describe(TypeBuilder<LapseTime>& type) {
    type.Property("Iteration", IterationProperty);
}

} // namespace Zemra::Zarar::ViewModels::Actions
