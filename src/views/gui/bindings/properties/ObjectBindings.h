#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "views/gui/bindings/WexaBooleanBinding.h"
#include "views/gui/bindings/WexaTextBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// Moves its object along x, by the bound number, from where it started.
class WexaValueToPositionBinding : public WexaTextBinding {
    PLAIN_OBJECT(WexaValueToPositionBinding, WexaTextBinding)

public:
    void ApplyNewValue(const std::string& newValue) override;

protected:
    void OnStart() override;

private:
    Kelvo::Vector3 _initialPosition;
};

/// Tints the renderers of its tree, down to those with a tint of their own.
class WexaTintColorBinding : public WexaBinding {
    PLAIN_OBJECT(WexaTintColorBinding, WexaBinding)

public:
    static void SetMaterialColor(Kelvo::GameObject& value, std::string_view propertyName, Kelvo::Color color);

protected:
    void OnChange() override;

private:
    static void UpdateRecursively(const Kelvo::Transform& target, Kelvo::Color color);
};

/// Switches the sounds of its object.
class AudioEnableBinding : public WexaBooleanBinding {
    PLAIN_OBJECT(AudioEnableBinding, WexaBooleanBinding)

public:
    void ApplyNewValue(bool newValue) override;
};

} // namespace Zemra::Zarar::Helpers::Ploma
