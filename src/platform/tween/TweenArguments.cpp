/*
 * Turns a table of named values into a move. `Add` fills the table, and `StartMove` copies what it
 * finds over the defaults of `TweenOptions`, makes callbacks of the message names and hands all of
 * it to `Tween`. A name that `StartMove` does not ask for has no effect.
 */
#include "platform/tween/TweenArguments.h"

namespace Kelvo {

TweenArguments& TweenArguments::Add(std::string name, Value value) {
    // `name` is copied into the table, not moved, as the exception still needs it.
    if (!_values.emplace(name, std::move(value)).second) {
        throw ArgumentException("The tween argument '{0}' is given twice.", name);
    }
    return *this;
}

Value TweenArguments::Find(const std::string& name) const {
    const auto found = _values.find(name);
    return found == _values.end() ? Value() : found->second;
}

template <class T>
void TweenArguments::ReadInto(T& option, const std::string& name) const {
    // A null value counts as absent, and the option keeps its default.
    if (const Value value = Find(name); !value.IsNull()) {
        option = value.As<T>();
    }
}

Callback TweenArguments::MessageTo(GameObject& target, const std::string& name) const {
    const std::string method = Find(name).GetText();
    if (method.empty()) {
        return {};
    }
    // The argument is looked up now, not when the message is sent; for "onstart" it is
    // "onstartparams".
    return {target, [&target, method, argument = Find(name + "params")] { target.SendMessage(method, argument); }};
}

Tween& TweenArguments::StartMove(GameObject& target) const {
    TweenOptions options;
    ReadInto(options.Name, "name");
    ReadInto(options.Time, "time");
    ReadInto(options.Speed, "speed");
    ReadInto(options.Delay, "delay");
    ReadInto(options.Ease, "easetype");
    ReadInto(options.Loop, "looptype");
    ReadInto(options.IgnoreTimeScale, "ignoretimescale");
    ReadInto(options.IsLocal, "islocal");
    ReadInto(options.OrientToPath, "orienttopath");
    ReadInto(options.LookTarget, "looktarget");
    ReadInto(options.LookTime, "looktime");
    ReadInto(options.LookAhead, "lookahead");
    ReadInto(options.Axis, "axis");
    ReadInto(options.MoveToPath, "movetopath");
    options.OnStart = MessageTo(target, "onstart");
    options.OnUpdate = MessageTo(target, "onupdate");
    options.OnComplete = MessageTo(target, "oncomplete");

    // A path wins over a position when both are given.
    if (const Value path = Find("path"); !path.IsNull()) {
        return Tween::MoveAlong(target, path.As<std::vector<Vector3>>(), std::move(options));
    }
    return Tween::MoveTo(target, Find("position").As<Vector3>(), std::move(options));
}

} // namespace Kelvo
