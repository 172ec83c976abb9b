#pragma once

#include "platform/math/Vector.h"

#include <map>
#include <optional>
#include <string>

namespace Zemra::Zarar::Services {

/// Maps the ways of handling an object in exploration mode to the mouse and the headset's controller.
class ExplorationInputScheme {
public:
    enum class FunctionPreset { GlobalPosition, Translate, Rotate, Scale };
    enum class InputPreset { MousePosition, VrPointerPosition, LeftMouseButton, RightMouseButton, MouseScroll };

    struct InputResult {
        Kelvo::Vector3 Vector3;
        Kelvo::Vector2 Vector2;
        float Float = 0;
        bool Bool = false;
        std::optional<std::string> Error;
    };

    static ExplorationInputScheme& Default();

    void Initialize();
    /// A function that is not mapped reports so in `Error`.
    InputResult GetInputResult(FunctionPreset function);

private:
    InputResult ReadRightMouseButton();

    std::map<FunctionPreset, InputPreset> _functions;
    /// When the right button or the controller's application button last went down.
    float _tick = 0;
};

} // namespace Zemra::Zarar::Services
