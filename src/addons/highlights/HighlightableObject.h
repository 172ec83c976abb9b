#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Renderer;
}

/// Makes its object stand out: constantly under the pointer, and flashing while it is the next thing to use.
/// The two requests are independent, and the highlight ends when neither is left.
class BaseHighlightableObject : public Kelvo::Component {
    PLAIN_OBJECT(BaseHighlightableObject, Kelvo::Component)

public:
    /// The object's component of that highlight class, added when missing.
    static BaseHighlightableObject& AddMissingComponent(Kelvo::GameObject& object, const Type& highlightClass);

    virtual bool IsHighlighted() const = 0;
    virtual bool IsConstant() const = 0;
    virtual bool IsFlashing() const = 0;
    virtual void ConstantOn() = 0;
    virtual void ConstantOn(Kelvo::Color color) = 0;
    virtual void ConstantOff() = 0;
    virtual void FlashingOn() = 0;
    virtual void FlashingOn(Kelvo::Color color1, Kelvo::Color color2) = 0;
    virtual void FlashingOff() = 0;
    virtual void Off() = 0;
    virtual void OnHandEnter(Ptr<Kelvo::Collider> /*handCollider*/) {}
    virtual void OnHandExit(Ptr<Kelvo::Collider> /*handCollider*/) {}

    Event<bool> OnHighlightChange;
};

/// A highlight that pulses the width of a shell. It spreads to the renderers below its object, except shadows and
/// liquids, each of which gets a highlight of its own.
class GeoHighlightableObject : public BaseHighlightableObject {
    OBJECT(GeoHighlightableObject, BaseHighlightableObject)

public:
    static constexpr float HIGHLIGHT_WIDTH = 0.006f;
    static constexpr float FLASHING_WIDTH = 0.008f;

    bool IsHighlighted() const override { return _isHighlighted; }
    bool IsConstant() const override { return _isConstant; }
    bool IsFlashing() const override { return _isFlashing; }
    /// The object's component of this class, added when missing.
    static GeoHighlightableObject& AddMissingComponent(Kelvo::GameObject& object);

    void ConstantOn() override { ConstantOn(Color); }
    void ConstantOn(Kelvo::Color color) override { ConstantOn(color, true); }
    /// Without `traverseChildren` only the object's own renderer lights.
    void ConstantOn(Kelvo::Color color, bool traverseChildren);
    void ConstantOff() override;
    void FlashingOn() override { FlashingOn(Color); }
    /// Changes nothing while it flashes already.
    void FlashingOn(Kelvo::Color color) { FlashingOn(color, true); }
    void FlashingOn(Kelvo::Color color, bool traverseChildren);
    void FlashingOn(Kelvo::Color color1, Kelvo::Color /*color2*/) override { FlashingOn(color1); }
    void FlashingOff() override;
    void Off() override;

    /// That of the latest highlight.
    Kelvo::Color Color = Kelvo::Color::Red;

    /// The renderer of the object itself, taken on first need.
    Ptr<Kelvo::Renderer> GetCurrentRenderer() const;

protected:
    virtual bool IsPulsing() const { return _isFlashing; }
    /// Once a frame while `IsPulsing`.
    virtual void Pulse(Kelvo::Renderer& renderer);
    virtual void ShowHighlight(Kelvo::Renderer& /*renderer*/) {}
    virtual void ClearHighlight(Kelvo::Renderer& /*renderer*/) {}
    void OnEnable() override { StartPulsing(); }

private:
    using Request = bool GeoHighlightableObject::*;

    /// The renderers that a highlight spreads to, the own one first when it has one.
    std::vector<Ptr<Kelvo::Renderer>> FindRenderers(bool traverseChildren) const;
    static bool TakesHighlight(const Kelvo::GameObject& part);
    void SwitchOn(Request request, Kelvo::Color color, bool traverseChildren);
    /// One walk reaches every part below, which a walk from each part would only repeat.
    void SwitchOff(Request request);
    void TurnHighlightingOn(Kelvo::Color color);
    void TurnHighlightingOff();
    void StartPulsing();
    Routine DoFlashing();

    Weak<Kelvo::Renderer> _currentRenderer;
    Routine _pulse;
    bool _isHighlighted = false;
    bool _isConstant = false;
    bool _isFlashing = false;
};

/// A highlight that pulses the brightness; on the builder's see-through material, the opacity.
class BrightHighlightableObject : public GeoHighlightableObject {
    PLAIN_OBJECT(BrightHighlightableObject, GeoHighlightableObject)

public:
    static BrightHighlightableObject& AddMissingComponent(Kelvo::GameObject& object);

    static constexpr float HighlightStrength = 0.25f;
    static constexpr float FlashingStrength = 0.2f;
    static constexpr float TransparentMaterialDefaultAlpha = 0.5f;
    static constexpr std::string_view TransparentMaterialName = "BuilderTransparentMaterial";

    bool IsTransparent() const;

protected:
    bool IsPulsing() const override { return IsHighlighted(); }
    void Pulse(Kelvo::Renderer& renderer) override;
    void ShowHighlight(Kelvo::Renderer& renderer) override;
    void ClearHighlight(Kelvo::Renderer& renderer) override;
};
