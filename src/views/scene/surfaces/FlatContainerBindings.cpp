/*
 * Turns pointer input on a surface into strokes and paints that surface's texture. The action
 * binding takes a press, then follows the pointer from frame to frame and hands world and surface
 * positions to its two delegates. The painting binding keeps one array of colours that both the
 * strokes and the dots write to. A change of the surface's contents raises a flag, OnUpdate starts
 * a repaint from it, and the repaint works through the points in batches before it uploads the
 * array to the texture. Strokes touch just the array, so they show after the next upload.
 */
#include "views/scene/surfaces/FlatContainerBindings.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "kit/async/BusyMark.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "viewmodels/scene/surfaces/SurfaceClickArgs.h"
#include "viewmodels/scene/surfaces/SurfacePointCollection.h"
#include "views/common/JvdModelExtensions.h"
#include "views/player/cameras/MouseLook.h"
#include "views/player/input/HandClickArgs.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/player/PlayerView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Zemra::Zarar::Helpers::Ploma {

void FlatContainerActionBinding::Describe(TypeBuilder<FlatContainerActionBinding>& type) {
    type.Method("OnPress_Hand", &FlatContainerActionBinding::OnPress_Hand);
}

void FlatContainerActionBinding::OnCreate() {
    if (!GetGameObject().GetComponent<Kelvo::Collider>()) {
        throw PlatformException(
            "The surface of the flat container does not have a collider. Please add to enable streaking feature.");
    }
    // Starts the colliders in the state last given to ApplyNewValue, or disabled when no value has
    // come yet.
    GetGameObject().GetOrAddComponent<Components::ColliderEnabler>().SetCollidersEnabled(_isClickEnabled);
    Super::OnCreate();
}

void FlatContainerActionBinding::ApplyNewValue(bool newValue) {
    _isClickEnabled = newValue;
    GetGameObject().GetOrAddComponent<Components::ColliderEnabler>().SetCollidersEnabled(newValue);
}

void FlatContainerActionBinding::OnPress_Hand(Ptr<Components::HandClickArgs> args) {
    // The flag is tested here as well as being passed to the colliders, so a press that still
    // arrives while the surface is disabled does nothing.
    if (!args || !_isClickEnabled) {
        return;
    }
    // A press during play history replay is dropped before it reaches the drag, the delegate or
    // the tracking state.
    if (const Ptr<Interfaces::ISetup> setup = GetEngineRoot().GetSetup(); setup && setup->IsPlayHistoryReplayMode()) {
        return;
    }
    MouseLook::CancelDrag();
    if (OnPressAction) {
        OnPressAction(MakeArgs(*args));
    } else {
        SendWarning("OnPressAction");
    }
    // A call with IsOver false also ends a stroke in progress, because the running routine tests
    // this flag before each step.
    _isTracking = args->IsOver;
    if (_isTracking) {
        _previousPos = {args->Pos.x, args->Pos.y};
        StartRoutine(TrackMousePosition(args));
    }
}

SurfaceClickArgs FlatContainerActionBinding::MakeArgs(const Components::HandClickArgs& args) const {
    return {.Hand = args.Hand,
            .IsOver = args.IsOver,
            .Frame = _frame,
            .RelativePosition = GetRelativeMousePosition(),
            .MouseClickPosition = GetMouseClickPositionInWorld()};
}

Routine FlatContainerActionBinding::TrackMousePosition(Ref<Components::HandClickArgs> args) {
    while (_isTracking && StepTracking(*args)) {
        co_yield NextFrame;
    }
}

bool FlatContainerActionBinding::StepTracking(const Components::HandClickArgs& args) {
    const Model::Vector2 position = GetRelativeMousePosition();
    const float dx = position.X - _previousPos.X;
    const float dy = position.Y - _previousPos.Y;
    // A pointer at rest reports nothing. The move is measured from the step before, not from the
    // start of the stroke.
    if (std::sqrt(dx * dx + dy * dy) > Kelvo::Mathf::Epsilon) {
        // Without a hover handler there is nothing to follow the pointer for, so the first move
        // ends the routine.
        if (!OnHoverAction) {
            _isTracking = false;
            return false;
        }
        OnHoverAction(MakeArgs(args));
    }
    _previousPos = position;
    return true;
}

Kelvo::Vector3 FlatContainerActionBinding::GetMouseClickPositionInWorld() const {
    const Ptr<Kelvo::Camera> camera = PlayerView ? PlayerView->GetCamera() : nullptr;
    // With no camera the result is the world's origin and not a failure, and
    // GetRelativeMousePosition then measures from that point.
    if (!camera) {
        return Kelvo::Vector3::Zero;
    }
    // A screen point alone gives just a direction; the distance from the camera to the surface's
    // centre supplies the depth at which the point is taken.
    const float distance = Kelvo::Vector3::Distance(GetTransform().GetPosition(), camera->GetTransform().GetPosition());
    const Kelvo::Vector2 pointer = Kelvo::Input::GetMousePosition();
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, distance});
}

Model::Vector2 FlatContainerActionBinding::GetRelativeMousePosition() const {
    const Kelvo::Vector3 offset = GetMouseClickPositionInWorld() - GetTransform().GetPosition();
    // Undoes the surface's turn about the vertical axis, after x is mirrored and the height
    // dropped. With the surface turned by 90 degrees, an offset of 1 along world x becomes (-1, 0)
    // and then, turned by -90 degrees, (0, 1).
    const float angle = -GetTransform().GetEulerAngles().y * Kelvo::Mathf::Pi / 180;
    const float x = -offset.x;
    const float y = offset.z;
    return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

void FlatContainerActionBinding::SendWarning(std::string_view actionName) const {
    DebugHelper::LogWarning(LogCategory::ContentOrArt,
                            Format("{0} did not have a {1} defined, GameObject: {2}\n{3}", RuntimeType().GetFullName(),
                                   std::string(actionName), GetGameObject().GetName(),
                                   Extensions::KelvoExtensions::GetFullName(GetGameObject())));
}

} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::Components {

namespace {

/// Blending halves a repaint's speed; once a repaint has been too slow, colours are painted over for the whole run.
struct SurfacePainting {
    bool IsBlendingColors = true;
};

Kelvo::Color Blend(Kelvo::Color a, Kelvo::Color b) {
    return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
}

constexpr double SlowPassMilliseconds = 300;
constexpr double RedrawIntervalMilliseconds = 100;

} // namespace

void FlatContainerBinding::Describe(TypeBuilder<FlatContainerBinding>& /*type*/) {}

// Rounded to whole pixels, so diagonal neighbours, about 1.41 apart, count as 1.
int FlatContainerBinding::IntVector2::Distance(IntVector2 other) const {
    const double dx = X - other.X;
    const double dy = Y - other.Y;
    return static_cast<int>(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
}

// Both axes run backwards: with size 512, position 1 gives 0, position 0 gives 256 and position -1
// gives 512. The last lies one past the final pixel, and the range checks of the drawing methods
// drop it.
FlatContainerBinding::IntVector2 FlatContainerBinding::MouseToTextureCoordinate(Model::Vector2 position, int size) {
    // Halves go to the even neighbour, which is the default rounding of the processor.
    return {static_cast<int>(std::nearbyint((1 - position.X) * 0.5 * size)),
            static_cast<int>(std::nearbyint((1 - position.Y) * 0.5 * size))};
}

// The radius of a circle that covers the given share of an area, rounded down. For an area of
// 314.16, a circle of radius 10, a share of 0.5 gives 7.07 and so 7.
int FlatContainerBinding::GetRadiusAsPercentageOfArea(float fullArea, float areaPercentage) {
    return static_cast<int>(std::floor(std::sqrt(fullArea * areaPercentage / Kelvo::Mathf::Pi)));
}

bool FlatContainerBinding::IsBlendingColors() {
    return Global<SurfacePainting>().IsBlendingColors;
}

void FlatContainerBinding::Bind() {
    if (!FlatContainer) {
        return;
    }
    ViewModels::FlatContainer& plate = *FlatContainer;
    // Resolution and density are raised to at least 1, so that the texture has a pixel and the
    // division below is defined.
    _textureSize = std::max(1, plate.GetResolution());
    const float half = static_cast<float>(_textureSize) * 0.5f;
    // As many full dots as the density says have together the area of the circle that fits the
    // texture. With size 512 and density 64, half is 256 and the radius is 256 / 8 = 32.
    _dotMaxRadius = std::sqrt(half * half / static_cast<float>(std::max(1, plate.GetDensity())));
    _mainTexture = Make<Kelvo::Texture2D>(_textureSize, _textureSize, false);
    const size_t count = static_cast<size_t>(_textureSize) * static_cast<size_t>(_textureSize);
    _visitedColorsToSet.assign(count, false);
    _defaultBackgroundColor = Helpers::Extensions::JvdModelExtensions::ToKelvoColor(plate.GetBackgroundColor());
    _streakingColor = Helpers::Extensions::JvdModelExtensions::ToKelvoColor(plate.GetStreakingColor());
    // Dropped so that the reset below builds a new array with this size and colour; otherwise a
    // second Bind would go on with the old one.
    _backgroundColorArray = nullptr;
    ResetAllBackgroundColors();
    ApplyToMainTexture();
    if (const Ptr<Kelvo::Renderer> renderer = GetGameObject().GetComponent<Kelvo::Renderer>()) {
        renderer->GetMaterial().SetMainTexture(_mainTexture);
    }
    _surfacePoints = plate.GetSurfacePoints();
    if (_surfacePoints) {
        _surfacePoints->SurfaceContentsChanged += {this, &FlatContainerBinding::OnSurfaceContentsChanged};
    }
    // No change of contents may have been signalled yet, so the first repaint is asked for here.
    _requiresRedraw = true;
}

// If a repaint is waiting between frames, its later batches find no points and paint nothing.
void FlatContainerBinding::Unbind() {
    if (_surfacePoints) {
        _surfacePoints->SurfaceContentsChanged -= {this, &FlatContainerBinding::OnSurfaceContentsChanged};
    }
    _surfacePoints = nullptr;
    WexaBinding::Unbind();
}

void FlatContainerBinding::OnUpdate() {
    const TimeSpan now = Clock::Current().GetMonotonicTime();
    // The flag stays raised while the surface is unseen or the last repaint began too recently, so
    // the changes of that time are gathered into one repaint.
    if (_requiresRedraw && _isVisible && (now - _lastRedraw).GetTotalMilliseconds() > RedrawIntervalMilliseconds) {
        // Cleared before the routine starts, so that a change arriving while it paints asks for
        // another repaint.
        _requiresRedraw = false;
        _lastRedraw = now;
        StartRoutine(RedrawTexture());
    }
}

void FlatContainerBinding::ResetAllBackgroundColors() {
    // The default colour is filled in just when there is no array, which keeps the learner's
    // strokes through later repaints.
    if (!_backgroundColorArray) {
        const size_t count = static_cast<size_t>(_textureSize) * static_cast<size_t>(_textureSize);
        _backgroundColorArray = std::make_shared<std::vector<Kelvo::Color>>(count, _defaultBackgroundColor);
    }
    // Both names now stand for one vector, which is why DrawCircle can check a stroke's index
    // against _colorsToSet while the stroke is written to the background.
    _colorsToSet = _backgroundColorArray;
}

void FlatContainerBinding::ApplyToMainTexture() {
    if (_mainTexture && _colorsToSet) {
        _mainTexture->SetPixels(*_colorsToSet);
        _mainTexture->Apply();
    }
}

Routine FlatContainerBinding::RedrawTexture() {
    // Two passes at once would share the visited marks and the pixel count, so a second call just
    // asks the running routine for another round.
    if (_isRedrawingTexture) {
        _needRedrawingTexture = true;
        co_return;
    }
    const BusyMark redrawing{*this, _isRedrawingTexture};
    // Chosen once for all rounds of this routine. 1200 points take three batches at a step of 500
    // and twelve at 100, so time lapse does less work in a frame and needs more frames.
    _step = IsInTimeLapse() ? HeavyEnumeratorStep : NormalEnumeratorStep;
    do {
        _needRedrawingTexture = false;
        // The marks hold for one pass: within it a pixel takes the colour of the first dot that
        // reaches it, and the next pass may change it again.
        _visitedColorsToSet.assign(_visitedColorsToSet.size(), false);
        const TimeSpan start = Clock::Current().GetMonotonicTime();
        _processedPixels = 0;
        ResetAllBackgroundColors();
        const float area = _dotMaxRadius * _dotMaxRadius * Kelvo::Mathf::Pi;
        // The count is fixed for the pass. PaintPoints checks the list's size again, as points may
        // go while the pass waits between frames.
        const int count = _surfacePoints ? static_cast<int>(_surfacePoints->GetList().size()) : 0;
        for (int index = 0; index < count; index += _step) {
            co_yield NextFrame;
            PaintPoints(index, std::min(count, index + _step), area);
        }
        EndPass(start);
    } while (_needRedrawingTexture);
}

bool FlatContainerBinding::IsInTimeLapse() const {
    const Ptr<Interfaces::IEngineTimer> timer = GetEngineRoot().GetTime();
    return timer && timer->GetTimeLapseMultiplier() > 1;
}

// Paints the points from `from` up to but not including `to`. A point with an override colour gets
// one dot at its own place; another gets a dot for each of its contents, set off from that place.
void FlatContainerBinding::PaintPoints(int from, int to, float area) {
    if (!_surfacePoints || !FlatContainer) {
        return;
    }
    const ViewModels::Collections::SurfacePointCollection& points = *_surfacePoints;
    const double maxPerDot = FlatContainer->GetMaxAmountPerDot();
    const Ptr<Interfaces::ISetup> setup = GetEngineRoot().GetSetup();
    const bool isDebug = setup && setup->IsDebugMode();
    const int half = static_cast<int>(_dotMaxRadius * 0.5f);
    for (int index = from; index < to && index < static_cast<int>(points.GetList().size()); ++index) {
        const Model::SurfacePoint& point = *points.GetList()[index];
        const double amount = points.GetContentsAmount(point);
        // The negated comparison skips an amount that is not a number, too.
        if (!(amount > 0) || !point.HasNonTransparentContent) {
            continue;
        }
        // Outside debug mode a point needs more than 5 % of the largest amount per dot: 3 of 100
        // is skipped, 6 of 100 goes on. An infinite amount is skipped as well.
        if (!((amount < DBL_MAX && static_cast<float>(amount / maxPerDot) > 0.05f) || isDebug)) {
            continue;
        }
        const IntVector2 at = MouseToTextureCoordinate(point.Coordinate, _textureSize);
        if (points.IsOverrideContentColorExists(point)) {
            const int radius = GetRadiusAsPercentageOfArea(area * ViewModels::FlatContainer::DotSizeMultiplier,
                                                           static_cast<float>(amount / maxPerDot));
            // A circle of radius 1 is a single pixel, so dots that small are left out unless
            // debugging.
            if (radius > 1 || isDebug) {
                const Kelvo::Color color =
                    Helpers::Extensions::JvdModelExtensions::ToKelvoColor(points.GetOverrideContentColor(point));
                _processedPixels += DrawCircle(at.X, at.Y, radius, color, &FlatContainerBinding::DrawToColors);
            }
            continue;
        }
        const auto pairs = points.GetContentAmountColorPairs(point);
        std::vector<int> order(pairs.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = static_cast<int>(i);
        }
        // Larger amounts go first and keep the pixels where dots overlap, because a pixel is
        // painted once in a pass. Equal amounts keep their listed order, so repeated passes agree.
        std::ranges::stable_sort(order, [&](int a, int b) { return pairs[a].first > pairs[b].first; });
        for (const int pair : order) {
            const int radius = GetRadiusAsPercentageOfArea(area * ViewModels::FlatContainer::DotSizeMultiplier,
                                                           static_cast<float>(pairs[pair].first / maxPerDot));
            if (radius <= 1 && !isDebug) {
                continue;
            }
            // With half at 16, point 4 puts content 0 at (-16, +16) and content 1 at (+16, -16),
            // and point 5 does the reverse. The side follows the content's place in the list, not
            // its rank, so it stays when the amounts change order.
            const bool isEven = (index + pair) % 2 == 0;
            const int cx = at.X + (isEven ? -half : half);
            const int cy = at.Y + (isEven ? half : -half);
            _processedPixels +=
                DrawCircle(cx, cy, radius, Helpers::Extensions::JvdModelExtensions::ToKelvoColor(pairs[pair].second),
                           &FlatContainerBinding::DrawToColors);
        }
    }
}

void FlatContainerBinding::EndPass(TimeSpan start) {
    ApplyToMainTexture();
    // Measured from the start of the pass, with the frames waited between batches included.
    const double milliseconds = (Clock::Current().GetMonotonicTime() - start).GetTotalMilliseconds();
    if (milliseconds > SlowPassMilliseconds) {
        // The switch is shared, so one slow surface ends blending for the others too.
        Global<SurfacePainting>().IsBlendingColors = false;
        const Ptr<Interfaces::ISetup> setup = GetEngineRoot().GetSetup();
        if (setup && setup->IsDebugMode()) {
            DebugHelper::LogError(LogCategory::Platform,
                                  Format("FlatContainer {0} Drawing duration: {1} milliseconds, total points "
                                         "processed: {2}",
                                         _redrawCode, static_cast<int64_t>(milliseconds), _processedPixels),
                                  PlatformException("The surface was painted too slowly."));
        }
    }
    // Counts finished passes. The log above carries the number before the increase, so the first
    // pass is 0.
    ++_redrawCode;
}

void FlatContainerBinding::OnMouseHover(Model::Vector2 start, Model::Vector2 end, float radius) {
    // There is no array before Bind, and SetPixelColor relies on this check, as it uses the array
    // without a test of its own.
    if (!_backgroundColorArray) {
        return;
    }
    // A radius of 0.02 on a texture of 512 is 10.24, so 10 pixels, and the line between the ends
    // is plotted with width 20.
    const int width = static_cast<int>(std::floor(static_cast<float>(_textureSize) * radius));
    const IntVector2 from = MouseToTextureCoordinate(start, _textureSize);
    const IntVector2 to = MouseToTextureCoordinate(end, _textureSize);
    PlotLineWidth(from.X, from.Y, to.X, to.Y, static_cast<float>(2 * width));
    // The circles round off the line's ends. After a move of about a pixel the one at the end
    // covers nearly the same place, so the first is left out.
    if (from.Distance(to) > 1) {
        DrawCircle(from.X, from.Y, width, _streakingColor, &FlatContainerBinding::DrawStreakToBackground);
    }
    DrawCircle(to.X, to.Y, width, _streakingColor, &FlatContainerBinding::DrawStreakToBackground);
}

// Fills a disc column by column from the centre outwards, mirroring one quarter into the other
// three. The result counts calls of the writer, not distinct pixels: those on the axes are written
// twice and the centre four times. A radius of 0 or less draws nothing.
int FlatContainerBinding::DrawCircle(int cx, int cy, int r, Kelvo::Color color, PixelWriter writer) {
    if (!_colorsToSet) {
        return 0;
    }
    const int size = _textureSize;
    const int length = static_cast<int>(_colorsToSet->size());
    int calls = 0;
    const auto write = [&](int x, int y) {
        // A pixel beyond the left or right edge would show on the neighbouring row.
        if (x < 0 || x > size - 1) {
            return;
        }
        const int index = size * y + x;
        // The index also bounds y: a row above the texture gives a negative index and a row below
        // gives one past the end. The very first and last pixels are left out.
        if (index >= 1 && index <= length - 2) {
            (this->*writer)(index, color);
            ++calls;
        }
    };
    for (int i = 0; i < r; ++i) {
        // With radius 5, column 3 gets the root of 25 - 9, so 4 rows each way with the centre row
        // counted. The radius is widened before it is squared, so that the product cannot overflow
        // an int.
        const int rows =
            static_cast<int>(std::ceil(std::sqrt(static_cast<double>(r) * r - static_cast<double>(i) * i)));
        for (int j = 0; j < rows; ++j) {
            write(cx + i, cy + j);
            write(cx - i, cy + j);
            write(cx + i, cy - j);
            write(cx - i, cy - j);
        }
    }
    return calls;
}

// Walks between the ends with Bresenham's error term and adds pixels beside the line at each step.
// The error is a distance multiplied by the line's length, which keeps it in whole numbers, so the
// half width is multiplied by that length too.
void FlatContainerBinding::PlotLineWidth(int x0, int y0, int x1, int y1, float width) {
    const int dx = std::abs(x1 - x0);
    const int sx = x0 < x1 ? 1 : -1;
    const int dy = std::abs(y1 - y0);
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    const float ed = dx + dy == 0 ? 1 : std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
    // From (0, 0) to (4, 0) with width 4, err and ed are 4 and reach is 2.5 * 4 = 10. The inner
    // loop's e runs 4, 8, 12, so each column gets two pixels beside the line.
    const float reach = (width + 1) / 2 * ed;
    for (;;) {
        SetPixelColor(x0, y0);
        int e2 = err;
        // The step in x below may move x0, but the spread along the row must start from the pixel
        // just drawn.
        const int x2 = x0;
        if (2 * e2 >= -dx) {
            for (int e = e2 + dy, y2 = y0; static_cast<float>(e) < reach && (y1 != y2 || dx > dy); e += dx) {
                y2 += sy;
                SetPixelColor(x0, y2);
            }
            // The walk ends when a step in x is due in the last column, or below when a step in y
            // is due in the last row. Equal ends stop here after one pixel.
            if (x0 == x1) {
                break;
            }
            e2 = err;
            err -= dy;
            x0 += sx;
        }
        if (2 * e2 <= dy) {
            for (int e = dx - e2, x3 = x2; static_cast<float>(e) < reach && (x1 != x3 || dx < dy); e += dy) {
                x3 += sx;
                SetPixelColor(x3, y0);
            }
            if (y0 == y1) {
                break;
            }
            err += dx;
            y0 += sy;
        }
    }
}

// The index must already be in range, as DrawCircle ensures. The marks and the colours have the
// same length, the square of the texture's side.
void FlatContainerBinding::DrawToColors(int index, Kelvo::Color color) {
    // Without the marks, the pixels that DrawCircle writes more than once would be blended more
    // than once.
    if (_visitedColorsToSet[index]) {
        return;
    }
    _visitedColorsToSet[index] = true;
    Kelvo::Color& pixel = (*_colorsToSet)[index];
    const bool isEmpty = pixel.r == 0 && pixel.g == 0 && pixel.b == 0 && pixel.a == 0;
    // Each blended pass goes half the way to the dot's colour: a channel at 1 under a dot of 0
    // becomes 0.5, then 0.25. A pixel whose channels are all zero takes the colour unmixed.
    pixel = IsBlendingColors() && !isEmpty ? Blend(color, pixel) : color;
}

void FlatContainerBinding::DrawStreakToBackground(int index, Kelvo::Color color) {
    (*_backgroundColorArray)[index] = color;
}

// Unlike DrawCircle, this admits the first and the last pixel of the array.
void FlatContainerBinding::SetPixelColor(int x, int y) {
    if (x < 0 || x > _textureSize - 1) {
        return;
    }
    const int index = x + y * _textureSize;
    if (index >= 0 && index < static_cast<int>(_backgroundColorArray->size())) {
        DrawStreakToBackground(index, _streakingColor);
    }
}

} // namespace Zemra::Zarar::Components
