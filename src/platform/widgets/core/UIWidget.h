#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/core/Pivot.h"
#include "platform/widgets/core/WidgetGeometry.h"

namespace Kelvo {

class Material;
class Shader;
class Texture;
class UIPanel;

/// Which side of a widget decides the other.
ENUM(AspectRule, Free, BasedOnWidth, BasedOnHeight);

/// What a widget is drawn with. Neighbours in the drawing order that agree on it are drawn together.
struct WidgetLook {
    Ref<Texture> MainTexture;
    /// Without a material the shader is used, and without that the ordinary one of sprites.
    Ref<Material> CustomMaterial;
    Ref<Shader> CustomShader;

    bool operator==(const WidgetLook&) const = default;
};

/// A rectangle of the user interface, on the overlay or anywhere in the scene. The nearest panel at or above
/// it draws it, in order of depth. By itself it draws nothing; subclasses fill in the geometry.
class UIWidget : public Component {
    OBJECT(UIWidget, Component)

public:
    static constexpr int MinimumSize = 2;

    /// Keeps the box collider of the object fitted to the widget.
    bool AutoResizeBoxCollider = false;
    Event<> DimensionsChanged;
    /// Raised after `ResizeCollider`, whether or not there is a collider.
    Event<> ColliderResized;

    int GetWidth() const;
    void SetWidth(int width);
    int GetHeight() const;
    void SetHeight(int height);
    /// Sides are held at the minimum size, and the aspect rule may override one.
    void SetDimensions(int width, int height);
    Vector2 GetLocalSize() const;
    AspectRule GetAspectRule() const { return _aspectRule; }
    /// The ratio that is kept is the one that the widget has at this moment.
    void SetAspectRule(AspectRule rule);

    Pivot GetPivot() const { return _pivot; }
    /// The transform stays where it is, so the rectangle moves.
    void SetPivot(Pivot pivot);
    int GetDepth() const { return _depth; }
    void SetDepth(int depth);
    Color GetColor() const { return _color; }
    void SetColor(Color color) { Change(_color, color); }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    /// The part of the rectangle that is drawn, in fractions of it. Bars and sliders narrow it.
    Rect GetDrawRegion() const { return _drawRegion; }
    void SetDrawRegion(Rect region);

    /// The rectangle at the pivot, in the object's space. A widget whose object is scaled to draw it may say that
    /// it covers another rectangle than its size.
    virtual Rect GetLocalRect() const;
    Rect GetDrawRect() const;
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// This widget alone, in the space of `relativeTo`.
    Bounds CalculateBounds(const Transform& relativeTo) const;

    /// Keeps the four edges on those of `target`, moved by the offsets: see `UIAnchor`. None lets go.
    void SetAnchors(Ptr<Transform> target, float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Moves to whole units. Widgets that show a picture also take its size.
    virtual void MakePixelPerfect();
    /// Fits the box collider of the object, if it has one, to what is drawn.
    void ResizeCollider();

    /// None while the widget is disabled, and until the end of the frame for one with no panel above it.
    Ptr<UIPanel> GetPanel() const { return _panel; }
    /// Leaves the panel and joins the one that is nearest now.
    void RefindPanel();

    /// Has the geometry built again before it is next drawn.
    void MarkAsChanged();
    /// Builds it now if it is out of date.
    const WidgetGeometry& GetGeometry();
    /// How often the geometry has been built.
    int GetGeometryVersion() const { return _geometryVersion; }
    virtual WidgetLook GetLook() const { return {}; }
    /// Text covers other widgets of its depth, and is put on whole pixels.
    virtual bool IsText() const { return false; }
    /// The panel calls this when the widget has moved within it, or the screen's pixels have changed size.
    virtual void OnPlacementChanged() {}

protected:
    /// Appends what the widget draws.
    virtual void OnFill(WidgetGeometry& /*geometry*/) {}
    /// For widgets that size themselves: called before the size is read.
    virtual void SettleSize() const {}
    /// The size or the pivot was set from outside.
    virtual void OnRectChanged() {}

    /// Takes a size that the widget worked out itself.
    void Resize(int width, int height);
    /// The size as it stands, without `SettleSize`.
    Vector2 GetStoredSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

    template <class Field, class NewValue>
    bool Change(Field& field, NewValue&& value) {
        if (field == value) {
            return false;
        }
        field = std::forward<NewValue>(value);
        MarkAsChanged();
        return true;
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnTransformChanged() override;

private:
    friend class WidgetBatcher;

    void FollowWithCollider();

    int _width = 100;
    int _height = 100;
    int _depth = 0;
    Pivot _pivot = Pivot::Center;
    Color _color = Color::White;
    AspectRule _aspectRule = AspectRule::Free;
    float _aspectRatio = 1;
    Rect _drawRegion{0, 0, 1, 1};
    Weak<UIPanel> _panel;
    WidgetGeometry _geometry;
    int _geometryVersion = 0;
    bool _isGeometryStale = true;
    bool _hasMoved = true;
    /// Fields are also set on components that are on no object yet.
    bool _isOnObject = false;
};

} // namespace Kelvo
