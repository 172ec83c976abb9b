#pragma once

#include "kit/time/Clock.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "views/gui/bindings/WexaBooleanBinding.h"

namespace Kelvo {
class Texture2D;
}

namespace Zemra::Zarar::Components {
class HandClickArgs;
}

namespace Zemra::Zarar::ViewModels {
class FlatContainer;
}

namespace Zemra::Zarar::ViewModels::Collections {
class SurfacePointCollection;
}

namespace Zemra::Zarar::Views {
class PlayerView;
}

namespace Zemra::Zarar::Helpers::Ploma {

struct SurfaceClickArgs;

/// Turns presses and pointer moves on a plate's surface into strokes for the plate, while the plate is focused.
class FlatContainerActionBinding : public WexaBooleanBinding {
    OBJECT(FlatContainerActionBinding, WexaBooleanBinding)

public:
    using SurfaceAction = Delegate<void(const SurfaceClickArgs&)>;

    void ApplyNewValue(bool newValue) override;
    void OnPress_Hand(Ptr<Components::HandClickArgs> args);

    /// Where the pointer meets the surface, in the world.
    Kelvo::Vector3 GetMouseClickPositionInWorld() const;
    /// The same from the surface's centre, in its plane and frame.
    Model::Vector2 GetRelativeMousePosition() const;

    SurfaceAction OnPressAction;
    SurfaceAction OnHoverAction;
    Weak<Views::PlayerView> PlayerView;

protected:
    void OnCreate() override;
    void OnFixedUpdate() override { ++_frame; }

private:
    SurfaceClickArgs MakeArgs(const Components::HandClickArgs& args) const;
    Routine TrackMousePosition(Ref<Components::HandClickArgs> args);
    /// False when tracking is to end.
    bool StepTracking(const Components::HandClickArgs& args);
    void SendWarning(std::string_view actionName) const;

    bool _isClickEnabled = false;
    int _frame = 0;
    bool _isTracking = false;
    Model::Vector2 _previousPos;
};

} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::Components {

/// Paints a plate's surface: a dot for each point of the surface, as large as what lies there, and the streaks that
/// the learner draws. Repaints are spread over frames and made only while the surface is seen.
class FlatContainerBinding : public Helpers::Ploma::WexaBinding {
    OBJECT(FlatContainerBinding, Helpers::Ploma::WexaBinding)

public:
    /// Surface points painted in each frame, and while the lab runs in time lapse.
    static constexpr int NormalEnumeratorStep = 500;
    static constexpr int HeavyEnumeratorStep = 100;

    /// A pixel of the texture.
    struct IntVector2 {
        int X = 0;
        int Y = 0;
        int Distance(IntVector2 other) const;
    };

    static IntVector2 MouseToTextureCoordinate(Model::Vector2 position, int size);
    static int GetRadiusAsPercentageOfArea(float fullArea, float areaPercentage);
    /// Whether slow repaints have turned the blending of colours off for this run.
    static bool IsBlendingColors();

    /// A stroke from `start` to `end`, surface positions from -1 to 1, `radius` a share of the texture's size.
    void OnMouseHover(Model::Vector2 start, Model::Vector2 end, float radius);

    Ptr<Kelvo::Texture2D> GetMainTexture() const { return _mainTexture; }
    int GetRedrawCount() const { return _redrawCode; }
    bool IsRedrawing() const { return _isRedrawingTexture; }

    Weak<ViewModels::FlatContainer> FlatContainer;

protected:
    void Bind() override;
    void Unbind() override;
    void OnUpdate() override;
    void OnBecameVisible() override { _isVisible = true; }
    void OnBecameInvisible() override { _isVisible = false; }

private:
    using PixelWriter = void (FlatContainerBinding::*)(int index, Kelvo::Color color);

    void OnSurfaceContentsChanged() { _requiresRedraw = true; }
    Routine RedrawTexture();
    bool IsInTimeLapse() const;
    void PaintPoints(int from, int to, float area);
    void EndPass(TimeSpan start);
    void ResetAllBackgroundColors();
    void ApplyToMainTexture();
    int DrawCircle(int cx, int cy, int r, Kelvo::Color color, PixelWriter writer);
    void PlotLineWidth(int x0, int y0, int x1, int y1, float width);
    void DrawToColors(int index, Kelvo::Color color);
    void DrawStreakToBackground(int index, Kelvo::Color color);
    void SetPixelColor(int x, int y);

    Weak<ViewModels::Collections::SurfacePointCollection> _surfacePoints;
    int _textureSize = 0;
    float _dotMaxRadius = 0;
    Ref<Kelvo::Texture2D> _mainTexture;
    /// After each reset this is the background itself, so what earlier passes painted stays and is blended over.
    std::shared_ptr<std::vector<Kelvo::Color>> _colorsToSet;
    std::shared_ptr<std::vector<Kelvo::Color>> _backgroundColorArray;
    std::vector<bool> _visitedColorsToSet;
    Kelvo::Color _defaultBackgroundColor;
    Kelvo::Color _streakingColor;
    bool _requiresRedraw = false;
    bool _isRedrawingTexture = false;
    bool _needRedrawingTexture = false;
    bool _isVisible = false;
    TimeSpan _lastRedraw = Clock::Current().GetMonotonicTime();
    int _redrawCode = 0;
    int _processedPixels = 0;
    int _step = NormalEnumeratorStep;
};

} // namespace Zemra::Zarar::Components
