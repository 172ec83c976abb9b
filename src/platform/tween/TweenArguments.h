#pragma once

#include "platform/tween/Tween.h"

namespace Kelvo {

/// A move given as a table of named arguments, the way authored actions put one together:
/// "position" or "path" (with "movetopath" and "lookahead"), "time" or "speed", "delay", "easetype", "looptype",
/// "name", "islocal", "ignoretimescale", "orienttopath", "looktarget", "looktime", "axis", and the messages
/// "onstart", "onupdate" and "oncomplete" to the moving object, each with its "...params".
class TweenArguments {
public:
    /// Refuses a name that is in the table already.
    TweenArguments& Add(std::string name, Value value);
    /// Null when absent.
    Value Find(const std::string& name) const;

    Tween& StartMove(GameObject& target) const;

private:
    template <class T>
    void ReadInto(T& option, const std::string& name) const;
    Callback MessageTo(GameObject& target, const std::string& name) const;

    std::map<std::string, Value> _values;
};

} // namespace Kelvo
