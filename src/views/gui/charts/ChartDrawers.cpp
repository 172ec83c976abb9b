/*
 * Draws the series of a chart by copying a template sprite, stretching and turning the copies into
 * segments, joints or marks under the drawer's own object. An update reads a value through an
 * engine binding, or evaluates a formula, stores it as a raw point, maps it to drawing units with
 * the axis scales and draws it. Raw points are kept beside the mapped ones, so a new maximum or
 * scroll maps them all again. Elements are found by name, so a redraw reuses them. ChartHistory
 * keeps the drawn values as text for the bound views. Axis maxima must be refreshed before points
 * are mapped, because the mapping reads them.
 */
#include "views/gui/charts/ChartDrawers.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/collections/Dictionary.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "foundation/Exceptions.h"
#include "foundation/formula/Formula.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "kit/object/Convert.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/chemistry/simulations/PlotData.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/charts/GUIChartView.h"
#include "views/scene/components/ViewableHolder.h"

namespace Zemra::Zarar::Components {

using Kelvo::Vector2;
using ViewModels::Simulators::PlotData;
namespace WexaUtils = Helpers::Ploma::WexaUtils;

namespace {

constexpr float DegreesToRadians = 0.017453292f;
constexpr float RadiansToDegrees = 57.29578f;
// Compared with the joint's width in drawing units, as a logarithmic X axis has no fixed size per
// X unit.
constexpr float LogarithmicFillerThreshold = 0.1f;
// Compared with the joint's width divided by the X multiplier, so the limit is in X units and does
// not depend on how far the axis is stretched.
constexpr float LinearFillerThreshold = 0.01f;

// Looks at direct children only and compares the whole name. The first match wins, so element
// names must be unique under one drawer.
Ptr<Kelvo::Transform> FindDirectChild(const Kelvo::GameObject& parent, std::string_view name) {
    for (const Ptr<Kelvo::Transform>& child : parent.GetTransform().GetChildren()) {
        if (child->GetGameObject().GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

/// Whether a child is one of the plot's segments: the plot's name, "_", a line number, "_" and an index.
bool IsSegmentOfPlot(std::string_view childName, std::string_view plotName) {
    // The size test comes before the index, so a child with exactly the plot's name is refused and
    // not read past its end.
    if (!childName.starts_with(plotName) || childName.size() <= plotName.size() || childName[plotName.size()] != '_') {
        return false;
    }
    const std::string_view rest = childName.substr(plotName.size() + 1);
    const std::size_t separator = rest.find('_');
    const auto isNumber = [](std::string_view text) {
        return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both parts must be digits, which keeps plots with similar names apart. For plot "a", the
    // child "a_1_2" matches; "a_b_1_2" does not, since "b" is no number, and "a_1_1_2" does not,
    // since "1_2" is none.
    return separator != std::string_view::npos && isNumber(rest.substr(0, separator)) &&
           isNumber(rest.substr(separator + 1));
}

// Makes a new binding at each call. The caller reads the value first and then calls TearDown on
// it, as both UpdateDrawer methods do.
Ref<Core::MarkupExtensions::Bindings::Binding> MakeEngineBinding(const std::string& path) {
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    const Ref<Core::MarkupExtensions::Bindings::Binding> binding =
        ViewModels::Base::GetMarkupExtensionFactory(&engine)->CreateBindingFromPath(Kit::Value(&engine), path);
    if (!binding) {
        throw PlatformException("Failed to find binding with path:" + path + ", please check xml");
    }
    return binding;
}

} // namespace

// History.

void ChartHistory::Add(const std::string& newSeriesValue) {
    Append(_seriesValues, _seriesText, newSeriesValue);
    if (SeriesView) {
        SeriesView->SetHistory("[" + _seriesText + "]");
    }
}

// Records a Y value with its X value. The two lists are trimmed separately, so their entries stay
// paired only while a series uses this overload for all its values.
void ChartHistory::Add(const std::string& newSeriesValue, const std::string& newDataValue) {
    Add(newSeriesValue);
    Append(_dataValues, _dataText, newDataValue);
    if (DataView) {
        DataView->SetXAxisHistory("[" + _dataText + "]");
    }
}

void ChartHistory::Clear() {
    _seriesValues.clear();
    _dataValues.clear();
    _seriesText.clear();
    _dataText.clear();
    if (SeriesView) {
        // An empty record is sent as an empty text, not as "[]".
        SeriesView->SetHistory("");
    }
    if (DataView) {
        DataView->SetXAxisHistory("");
    }
}

// The bound counts whole entries, so that a plot, whose text holds commas itself, is never cut.
void ChartHistory::EnsureMaxHistoryLengthConstraint() {
    for (auto [entries, text] : {std::pair{&_seriesValues, &_seriesText}, std::pair{&_dataValues, &_dataText}}) {
        while (entries->size() > MaxHistoryLength) {
            const std::size_t length = entries->front().size();
            // Removes the oldest entry together with the comma after it: from "5,7,9" the entry
            // "5" takes two characters and leaves "7,9". The bound covers a last entry, which has
            // no comma behind it.
            text->erase(0, std::min(text->size(), length + 1));
            entries->pop_front();
        }
    }
}

// The joined text grows with each entry, so that a value costs the same however long the record is.
void ChartHistory::Append(std::deque<std::string>& entries, std::string& text, const std::string& entry) {
    // The comma goes before the new entry, so the text never ends in one. This must be tested
    // before the entry is pushed, or the first would get a comma too.
    if (!entries.empty()) {
        text += ',';
    }
    text += entry;
    entries.push_back(entry);
    EnsureMaxHistoryLengthConstraint();
}

// Base drawer.

ChartManager& BaseDrawer::GetManager() const {
    if (!Manager) {
        throw PlatformException("The drawer of a chart series has no chart manager.");
    }
    return *Manager;
}

// The index counts from zero, while the message counts from one. An index outside the list throws
// from at(), and an empty slot throws here, so callers can use the result unchecked.
const ChartManager::Axis& BaseDrawer::GetYAxis(int index) const {
    const std::shared_ptr<ChartManager::Axis>& axis = GetManager().YAxes.at(static_cast<std::size_t>(index));
    if (!axis) {
        throw PlatformException("The chart has no Y axis {0}.", index + 1);
    }
    return *axis;
}

// Hides the template itself, as it only serves as the source of copies. GetOrCreateChartElement
// therefore has to switch each copy and its sprite on again.
void BaseDrawer::OnStart() {
    if (_template) {
        _template->SetActive(false);
        if (_templateSprite) {
            _templateSprite->SetEnabled(false);
        }
    }
}

// Runs one queued action per call, which spreads the work over frames. The action leaves the queue
// before it runs, so it may register further actions, and one that throws is not run again.
void BaseDrawer::OnLateUpdate() {
    if (!_lateUpdateActionQueue.empty()) {
        const std::function<void()> action = std::move(_lateUpdateActionQueue.front());
        _lateUpdateActionQueue.pop_front();
        action();
    }
}

void BaseDrawer::RegisterLateUpdateAction(std::function<void()> action) {
    _lateUpdateActionQueue.push_back(std::move(action));
}

// Empties the queue at once, including actions that the running ones add. An action that registers
// itself again each time would keep this loop from ending.
void BaseDrawer::RunLateUpdateActions() {
    while (!_lateUpdateActionQueue.empty()) {
        const std::function<void()> action = std::move(_lateUpdateActionQueue.front());
        _lateUpdateActionQueue.pop_front();
        action();
    }
}

void BaseDrawer::SetTemplate(Ptr<Kelvo::GameObject> value) {
    _template = value;
    _templateSprite = value ? value->GetComponent<Kelvo::UISprite>() : nullptr;
}

// The template sprite's height is the line thickness. Without such a sprite the thickness is 0,
// and elements get no height.
float BaseDrawer::GetLineThickness() const {
    return _templateSprite ? static_cast<float>(_templateSprite->GetHeight()) : 0.0f;
}

void BaseDrawer::SetXAxisMultiplier(float value) {
    _xAxisMultiplier = value;
    // The multiplier is stored in any case, but only a finite one goes to the sprite, because
    // converting an infinity or a NaN to int is undefined.
    if (_templateSprite && std::isfinite(value)) {
        _templateSprite->SetWidth(static_cast<int>(std::floor(value)));
    }
}

// Resolves Source at the first call and keeps the result, so a later change of Source has no
// effect once a path is stored. It also sets IsBindingPath, which is why it has to run before that
// flag is read.
const std::string& BaseDrawer::GetSourcePath() {
    if (_sourcePath.empty()) {
        const std::optional<std::string> path = Helpers::Ploma::BindingHelper::TryGetBindingPath(Source);
        IsBindingPath = path.has_value();
        _sourcePath = path ? *path : Source;
    }
    return _sourcePath;
}

int BaseDrawer::GetDepthToGo() {
    // A negative depth means that it was not counted yet.
    if (_depthToGo < 0) {
        _depthToGo = WexaUtils::GetPathDepth(GetSourcePath());
    }
    return _depthToGo;
}

Ptr<ViewableHolder> BaseDrawer::GetViewableHolder() {
    // A found holder is kept. When there is none, the parents are searched again at the next call,
    // so a holder that is added later is still found.
    if (!_viewableHolder) {
        _viewableHolder = WexaUtils::GetComponentInParents<ViewableHolder>(GetGameObject());
    }
    return _viewableHolder;
}

// Removes the drawn elements but spares the template, which may itself be a child and is needed
// for the next copies.
void BaseDrawer::ResetDrawer() {
    Helpers::Extensions::KelvoExtensions::RemoveAllChild(
        GetTransform(), _template ? Ptr<Kelvo::Transform>(&_template->GetTransform()) : nullptr);
}

// Joins each point to the one before it and names the segment after the index of its end point:
// three points give segments 1 and 2, with a joint on segment 1. The segment is made before its
// joint, because CalculateFiller looks it up to copy its visibility. Fewer than two points draw
// nothing.
void BaseDrawer::DrawChart(const std::vector<Vector2>& points, float thickness, Kelvo::Color color, bool /*normalize*/,
                           const std::string& namePrefix) {
    for (std::size_t index = 1; index < points.size(); ++index) {
        const std::string name = namePrefix + ToText(static_cast<int>(index));
        const float angle = CreateChartElement(name, points[index - 1], points[index], thickness, color);
        if (index + 1 < points.size()) {
            CalculateFiller(name, points[index], points[index + 1], angle);
        }
    }
}

float BaseDrawer::CreateChartElement(const std::string& /*chartElementName*/, Vector2 /*prevPoint*/, Vector2 /*point*/,
                                     float /*thickness*/, Kelvo::Color /*color*/) {
    return 0;
}

// The angle in degrees, counterclockwise from the X axis, between -180 and 180. From (0, 0) to
// (10, 10) it is 45.
float BaseDrawer::CalculateAngleBetweenVectors(Vector2 from, Vector2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * RadiansToDegrees;
}

float BaseDrawer::CalculateDistanceBetweenPoints(Vector2 from, Vector2 to) {
    return Vector2::Distance(from, to);
}

// Fills the gap where two segments meet at an angle, with a piece turned halfway between them.
// With thickness 4 and angles of 0 and 60, half is 30, so the piece is 4 * sin 30 = 2 wide, about
// 3.46 high and turned by 30. On a straight line the width is 0 and no joint is shown.
void BaseDrawer::CalculateFiller(const std::string& targetName, Vector2 point, Vector2 nextPoint, float angle) {
    const float next = CalculateAngleBetweenVectors(point, nextPoint);
    const float half = (next - angle) * 0.5f;
    const float radians = std::abs(half) * DegreesToRadians;
    const float width = GetLineThickness() * std::sin(radians);
    const float height = GetLineThickness() * std::cos(radians);
    const bool xLogarithmic = GetManager().XAxis.Logarithmic;
    // A multiplier of 0 is ruled out first, since it would be the divisor. With a multiplier of
    // 10, a width of 2 counts as 0.2 and passes the limit.
    const bool isShown = xLogarithmic ? width > LogarithmicFillerThreshold
                                      : _xAxisMultiplier != 0 && width / _xAxisMultiplier > LinearFillerThreshold;
    const std::string name = targetName + std::string(FillerNameExtension);
    if (isShown) {
        Kelvo::Transform& filler =
            CreateChartElement(name, point, {width, height}, angle + half, Kelvo::Pivot::Center, xLogarithmic);
        // A joint shows with the segment that it follows, which a drawer hides where it leaves the chart.
        const Ptr<Kelvo::Transform> segment = FindDirectChild(GetGameObject(), targetName);
        const Ptr<Kelvo::UISprite> segmentSprite =
            segment ? segment->GetGameObject().GetComponent<Kelvo::UISprite>() : nullptr;
        const Ptr<Kelvo::UISprite> fillerSprite = filler.GetGameObject().GetComponent<Kelvo::UISprite>();
        if (segmentSprite && fillerSprite) {
            fillerSprite->SetEnabled(segmentSprite->IsEnabled());
        }
    } else if (const Ptr<Kelvo::Transform> filler = FindDirectChild(GetGameObject(), name)) {
        // The bend may have gone since the last drawing, so a joint left from then is removed.
        filler->GetGameObject().Destroy();
    }
}

// The name is the identity of an element: an existing child is returned as it is, and a copy of
// the template is made only for a new name. This keeps redraws from piling up elements.
Kelvo::Transform& BaseDrawer::GetOrCreateChartElement(const std::string& targetName) {
    if (const Ptr<Kelvo::Transform> existing = FindDirectChild(GetGameObject(), targetName)) {
        return *existing;
    }
    if (!_template) {
        throw PlatformException("The drawer of a chart series has no template.");
    }
    Kelvo::GameObject& element = _template->Instantiate(&GetTransform());
    element.SetLayer(GetGameObject().GetLayer());
    element.SetActive(true);
    element.SetName(targetName);
    if (const Ptr<Kelvo::UISprite> sprite = element.GetComponent<Kelvo::UISprite>()) {
        sprite->SetEnabled(true);
    }
    const Ptr<ViewableHolder> holder = GetViewableHolder();
    // A new element takes over the present visibility of the view. Without a holder it counts as
    // visible.
    WexaUtils::SetVisible(element, !holder || holder->IsVisibleInHierarchy);
    return element.GetTransform();
}

Kelvo::Transform& BaseDrawer::CreateChartElement(const std::string& name, Vector2 point, Vector2 size, float angle,
                                                 Kelvo::Pivot pivot, bool xLogarithmic) {
    Kelvo::Transform& element = GetOrCreateChartElement(name);
    CreateChartElement(element, point, size, angle, pivot, xLogarithmic);
    return element;
}

void BaseDrawer::CreateChartElement(Kelvo::Transform& element, Vector2 point, Vector2 size, float angle,
                                    Kelvo::Pivot pivot, bool xLogarithmic) {
    const Ptr<Kelvo::UISprite> sprite = element.GetGameObject().GetComponent<Kelvo::UISprite>();
    if (sprite) {
        sprite->SetPivot(pivot);
    }
    // Adds back the part of a step that CalculateDrawablePoint took off on a linear X axis. For X
    // 3 and multiplier 10, the two cancel and the element lies at 30. The logarithmic mapping
    // takes nothing off, so nothing is added.
    const float offset = xLogarithmic ? 0 : _xAxisMultiplier * CenterPivotNormalization;
    element.SetLocalPosition({point.x + offset, point.y, GetTransform().GetLocalPosition().z});
    element.SetLocalEulerAngles({0, 0, angle});
    if (sprite) {
        // The sprite is set to one by one, and the local scale below carries the real size. The
        // thickness is read from the template's sprite, which this does not touch.
        sprite->SetWidth(1);
        sprite->SetHeight(1);
        sprite->SetSpriteType(Kelvo::SpriteType::Sliced);
    }
    element.SetLocalScale({size.x * 0.5f, size.y, 1});
}

std::vector<Vector2> BaseDrawer::CalculateDrawablePoints(const std::vector<Vector2>& points, bool normalize,
                                                         int yIndexAxis, float xmin, float ymin, float xmax, float ymax,
                                                         bool xLogarithmic, bool yLogarithmic) const {
    if (points.empty()) {
        return points;
    }
    // With normalize, X counts from the first point: at multiplier 10, points at X 5, 6 and 7 are
    // drawn at 0, 10 and 20. That is what scrolls a line when its first points are dropped.
    const float normalization = normalize ? points.front().x : 0;
    std::vector<Vector2> mapped;
    mapped.reserve(points.size());
    for (const Vector2 point : points) {
        mapped.push_back(CalculateDrawablePoint(point, normalization, yIndexAxis, xmin, ymin, xmax, ymax, xLogarithmic,
                                                yLogarithmic));
    }
    return mapped;
}

// Maps a raw point to drawing units, each axis by itself. A linear axis uses just its multiplier
// and ignores the ranges; a logarithmic one uses its range and width and ignores xNormalization.
Vector2 BaseDrawer::CalculateDrawablePoint(Vector2 newPoint, float xNormalization, int yIndexAxis, float xmin,
                                           float ymin, float xmax, float ymax, bool xLogarithmic,
                                           bool yLogarithmic) const {
    const float normalization = xNormalization + CenterPivotNormalization;
    Vector2 mapped;
    if (xLogarithmic) {
        float logMin = 0;
        const float interval = CalculateLogarithmicInterval(xmin, xmax, GetManager().XAxis.Width, logMin);
        mapped.x = GetLogarithmicScale(newPoint.x, interval, logMin);
    } else {
        mapped.x = (newPoint.x - normalization) * _xAxisMultiplier;
    }
    if (yLogarithmic) {
        float logMin = 0;
        const float interval = CalculateLogarithmicInterval(ymin, ymax, GetYAxis(yIndexAxis).Width, logMin);
        mapped.y = GetLogarithmicScale(newPoint.y, interval, logMin);
    } else {
        mapped.y = newPoint.y * YAxisMultiplier;
    }
    return mapped;
}

// Gives the drawing width of one power of ten, and the lowest power through logMin. For a range of
// 0.1 to 1000 on a width of 400, logMin is -1 and the interval is 400 / (3 + 1) = 100. Both limits
// must be above zero.
float BaseDrawer::CalculateLogarithmicInterval(float min, float max, float axisWidth, float& logMin) {
    logMin = std::floor(std::log10(min));
    return axisWidth / (std::ceil(std::log10(max)) - logMin);
}

float BaseDrawer::GetLogarithmicScale(float value, float interval, float logMin) {
    // With interval 100 and logMin -1, a value of 10 lies at 100 + 100 = 200. Values below 0.1,
    // zero and negative ones included, are raised to 0.1 and lie at 0. The constant stands first
    // in max so that a NaN becomes 0.1 too.
    const float scaled = std::log10(std::max(0.1f, value)) * interval - interval * logMin;
    // A range without any power of ten between its limits makes the interval infinite, and the
    // result is then replaced by a finite number.
    return std::isfinite(scaled) ? scaled : logMin;
}

// Line drawer.

void ChartDrawer::SetMaximumValue(float value) {
    // Keeps the drawn height of the axis when its maximum changes. From 10 to 20, a multiplier of
    // 30 becomes 15, so the top stays at 300 and a value of 10 moves from 300 to 150. Points
    // mapped earlier still have the old scale and must be mapped again. Without a former maximum
    // above zero there is no ratio to apply.
    if (_maximumValue > std::numeric_limits<float>::min()) {
        YAxisMultiplier *= _maximumValue / value;
    }
    _maximumValue = value;
}

float ChartDrawer::ParseValue(const Kit::Value& value) {
    if (value.IsNull()) {
        return 0;
    }
    if (value.IsNumber()) {
        return static_cast<float>(value.GetNumber());
    }
    return Number::ParseFloat(ToText(value));
}

// Draws the next value of a binding, or a whole formula once. The result is true when the line
// scrolled, that is, when points were dropped at its start.
bool ChartDrawer::UpdateDrawer(float iteration, float /*interval*/) {
    RunLateUpdateActions();
    // This call has to come before the test of IsBindingPath, which it sets.
    const std::string path = GetSourcePath();
    if (IsBindingPath) {
        if (!WexaUtils::FindRootContext(&GetGameObject(), GetDepthToGo())) {
            throw PlatformException("Could not find DataContext for Chart Drawer. Please check. Stopping ChartManager "
                                    "script to avoid error loops.");
        }
        const Ref<Core::MarkupExtensions::Bindings::Binding> binding = MakeEngineBinding(path);
        const float y = binding->HasValue() ? ParseValue(binding->GetValue()) : 0.0f;
        const Ptr<ChartManager::Binding> xBinding = GetManager().GetXDataBinding();
        binding->TearDown();
        if (!xBinding) {
            return UpdateChartDrawer(y, iteration, true);
        }
        const float x = xBinding->HasValue() ? ParseValue(xBinding->GetValue()) : 0.0f;
        // Recorded here as a pair, because the path with bound X values does not go through
        // UpdateValueAndIteration, which records the values of the other path.
        History->Add(ToText(y), ToText(x));
        return UpdateChartDrawer(y, x, false);
    }
    if (!IsRunning) {
        return false;
    }
    return DrawFormula();
}

// "Sin(x), {x,0,50}": the formula, and the variable's range in braces.
bool ChartDrawer::DrawFormula() {
    const std::string& path = GetSourcePath();
    std::string range;
    // A scan in place of a pattern, which backtracks without end when no brace closes.
    if (const std::size_t open = path.find('{'); open != std::string::npos) {
        if (const std::size_t close = path.find('}', open); close != std::string::npos) {
            range = path.substr(open, close - open + 1);
        }
    }
    std::string formula = path;
    float start = 0;
    float end = 0;
    if (!range.empty()) {
        formula = Text::Replace(formula, range, "");
        if (formula.ends_with(", ")) {
            formula.resize(formula.size() - 2);
        } else if (formula.ends_with(",")) {
            formula.pop_back();
        }
        const std::vector<std::string> parts = Text::Split(range, ',');
        if (parts.size() < 3) {
            DebugHelper::LogError(LogCategory::ContentOrArt, "You need to define a limit\nSample: Sin(x), {x,0,50}");
            IsRunning = false;
            return false;
        }
        start = Number::TryParseFloat(Text::Trim(parts[1])).value_or(std::numeric_limits<float>::quiet_NaN());
        end = Number::TryParseFloat(Text::Trim(Text::Replace(parts[2], "}", "")))
                  .value_or(std::numeric_limits<float>::quiet_NaN());
        // Written as a negation so that a limit that could not be read, and is NaN, ends here as
        // well as a range that runs backwards.
        if (!(start <= end)) {
            IsRunning = false;
            return false;
        }
    }
    Formulas::Formula evaluator(formula);
    float x = start;
    // The body runs at least once, so a formula without a range is evaluated at x = 0 alone.
    do {
        evaluator.Parameters["x"] = Kit::Value(x);
        // The -1 is not a position: UpdateValueAndIteration takes a count that is not positive as
        // a step and moves one iteration on.
        UpdateValueAndIteration(Number::ParseFloat(ToText(evaluator.Evaluate())), -1, false);
        x += 1;
    } while (x <= end);
    IsRunning = false;
    return false;
}

// Brings the axes up to date before the point is added. The manager first raises a maximum that
// the value exceeds, then UpdateMinAndMaxValues reads the new limits, and only then is the point
// mapped. In another order the point would get the old scale.
bool ChartDrawer::UpdateChartDrawer(float yValue, float xValue, bool xAsIteration) {
    bool yMaxUpdated = false;
    if (yValue > _maximumValue) {
        GetManager().UpdateYAxisMaxValue(*this);
        yMaxUpdated = true;
    }
    if (xAsIteration) {
        UpdateMinAndMaxValues();
        return UpdateValueAndIteration(yValue, xValue, yMaxUpdated);
    }
    ChartManager::Axis& xAxis = GetManager().XAxis;
    if (xValue > xAxis.MaximumValue) {
        GetManager().UpdateXAxisMaxValue();
    }
    UpdateMinAndMaxValues();
    xAxis.IntervalSize = xAxis.GetCurrentIntervalSize();
    // Drawing units per X unit: an interval of 10 that is 50 wide gives 5. An interval of 0 gives
    // 0 in place of a division by zero.
    const float xAxisMultiplier = xAxis.Interval != 0 ? xAxis.IntervalSize / xAxis.Interval : 0;
    // A new X scale, after this or another series stepped the X axis, maps and draws the whole line again.
    const bool isXRescaled = xAxisMultiplier != GetXAxisMultiplier() && !GetPoints().empty();
    SetXAxisMultiplier(xAxisMultiplier);
    return UpdatePointsAndDraw(xValue, yValue, false, yMaxUpdated || isXRescaled);
}

void ChartDrawer::UpdateMinAndMaxValues() {
    ChartManager::Axis& xAxis = GetManager().XAxis;
    xAxis.MaximumValue = xAxis.GetCurrentMaxValue();
    const ChartManager::Axis& yAxis = GetYAxis(GetYAxisIndex());
    SetMaximumValue(yAxis.GetCurrentMaxValue());
    // A logarithmic axis starts at 0.1, as zero has no logarithm, and ends at the next full power
    // of ten: a maximum of 350 gives 1000.
    _xmin = xAxis.Logarithmic ? 0.1f : 0.0f;
    _ymin = yAxis.Logarithmic ? 0.1f : 0.0f;
    _xmax = xAxis.Logarithmic ? std::pow(10.0f, std::ceil(std::log10(xAxis.MaximumValue))) : xAxis.MaximumValue;
    _ymax = yAxis.Logarithmic ? std::pow(10.0f, std::ceil(std::log10(_maximumValue))) : _maximumValue;
}

bool ChartDrawer::UpdateValueAndIteration(float value, float iteration, bool yMaxUpdated) {
    // A positive count is a running number, of which only the distance to the last one matters:
    // counts of 3, 5 and 8 put the points at 0, 2 and 5. Any other count is a step itself, so -1
    // moves on by 1.
    if (iteration > 0) {
        if (_lastIteration > 0) {
            _iteration += iteration - _lastIteration;
        }
        _lastIteration = iteration;
    } else {
        _iteration -= iteration;
    }
    if (std::isnan(value)) {
        // Warns once per drawer, since a simulation may deliver such values at every update. The
        // value is drawn and recorded as 0.
        if (!_hasSentValueIsNanWarning) {
            _hasSentValueIsNanWarning = true;
            DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                    Format("Value provided from {0} is not a number ({1}), there may be something "
                                           "wrong with the Simulation",
                                           GetSourcePath(), ToText(value)));
        }
        value = 0;
    }
    History->Add(ToText(value));
    return UpdatePointsAndDraw(_iteration, value, true, yMaxUpdated);
}

// Maps all raw points again with the present limits, so UpdateMinAndMaxValues has to run first. It
// neither draws nor records anything.
void ChartDrawer::RemapPoints() {
    const bool xLogarithmic = GetManager().XAxis.Logarithmic;
    const bool yLogarithmic = GetYAxis(GetYAxisIndex()).Logarithmic;
    // Bound X values are drawn where they are; iterations and formulas from the first point on.
    const bool normalize = !HasBoundX();
    _drawablePoints = CalculateDrawablePoints(_points, normalize, GetYAxisIndex(), _xmin, _ymin, _xmax, _ymax,
                                              xLogarithmic, yLogarithmic);
}

bool ChartDrawer::HasBoundX() const {
    return IsBindingPath && GetManager().GetXDataBinding();
}

void ChartDrawer::RedrawAtNewScale() {
    if (_points.empty()) {
        return;
    }
    UpdateMinAndMaxValues();
    RemapPoints();
    RedrawChart();
}

// Adds a raw point and draws as little as possible: just the new segment normally, and the whole
// line after a new scale or a scroll.
bool ChartDrawer::UpdatePointsAndDraw(float xValue, float yValue, bool normalize, bool yMaxUpdated) {
    const bool xLogarithmic = GetManager().XAxis.Logarithmic;
    const bool yLogarithmic = GetYAxis(GetYAxisIndex()).Logarithmic;
    _points.emplace_back(xValue, yValue);
    // After a change of scale the single point is not mapped here, because the whole list is
    // mapped anew below.
    if (!yMaxUpdated) {
        _drawablePoints.push_back(CalculateDrawablePoint({xValue, yValue}, normalize ? _points.front().x : 0,
                                                         GetYAxisIndex(), _xmin, _ymin, _xmax, _ymax, xLogarithmic,
                                                         yLogarithmic));
    }
    bool hasScrolled = false;
    if (_points.size() >= 2) {
        float logInterval = 0;
        if (xLogarithmic) {
            float logMin = 0;
            logInterval = CalculateLogarithmicInterval(_xmin, _xmax, static_cast<float>(WidthLimit), logMin);
        }
        if (yMaxUpdated) {
            _drawablePoints = CalculateDrawablePoints(_points, normalize, GetYAxisIndex(), _xmin, _ymin, _xmax, _ymax,
                                                      xLogarithmic, yLogarithmic);
        }
        // Dropping the first points scrolls a line from its first point on; bound X values would only lose points.
        while (!HasBoundX() && TotalPointsWidth(_drawablePoints) > static_cast<float>(WidthLimit) &&
               _points.size() > 1) {
            if (xLogarithmic) {
                // On a logarithmic axis a whole power of ten leaves at once, and the limits move
                // up by the same factor. The clamp removes at least one point, even if none lies
                // in the first interval, and keeps at least one.
                const auto below = static_cast<std::size_t>(std::ranges::count_if(
                    _drawablePoints, [logInterval](Vector2 point) { return point.x < logInterval; }));
                _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(
                                                                     below, 1, _points.size() - 1)));
                _xmin *= 10;
                _xmax *= 10;
            } else {
                _points.erase(_points.begin());
            }
            _drawablePoints = CalculateDrawablePoints(_points, normalize, GetYAxisIndex(), _xmin, _ymin, _xmax, _ymax,
                                                      xLogarithmic, yLogarithmic);
            hasScrolled = true;
        }
        if (hasScrolled || yMaxUpdated) {
            DrawChart(_drawablePoints, GetLineThickness(), Kelvo::Color::Clear, true);
        } else if (_drawablePoints.size() >= 2) {
            const std::size_t last = _drawablePoints.size() - 1;
            DrawChartItem(static_cast<int>(last), _drawablePoints[last - 1], _drawablePoints[last]);
        }
    }
    // Segments have names up to the number of points less one, so names from the number of points
    // on are left over from a longer line.
    TryCleanUpChart(static_cast<int>(_points.size()));
    return hasScrolled;
}

float ChartDrawer::TotalPointsWidth(const std::vector<Vector2>& points) {
    return points.empty() ? 0 : points.back().x - points.front().x;
}

// Hides numbered elements from startIndex on and stops at the first missing number. It relies on
// numbers without gaps, which holds because segments outside the chart are disabled and not
// removed.
void ChartDrawer::TryCleanUpChart(int startIndex) {
    for (int index = startIndex;; ++index) {
        const Ptr<Kelvo::Transform> child = FindDirectChild(GetGameObject(), ToText(index));
        if (!child) {
            return;
        }
        WexaUtils::SetVisible(child->GetGameObject(), false);
    }
}

void ChartDrawer::DrawChart(const std::vector<Vector2>& points, float thickness, Kelvo::Color color, bool normalize) {
    // The empty prefix leaves plain numbers as names, the same that DrawChartItem and
    // TryCleanUpChart use.
    DrawChart(points, thickness, color, normalize, "");
}

void ChartDrawer::DrawChartItem(int index, Vector2 prevPoint, Vector2 point) {
    if (_drawablePoints.size() > 2) {
        // The joint belongs to the previous segment, hence index - 1, and takes _lastAngle before
        // the line below replaces it. With two points there is one segment and nothing to join.
        CalculateFiller(ToText(index - 1), prevPoint, point, _lastAngle);
    }
    _lastAngle = CreateChartElement(ToText(index), prevPoint, point, GetLineThickness(), Kelvo::Color::Clear);
}

float ChartDrawer::CreateChartElement(const std::string& chartElementName, Vector2 prevPoint, Vector2 point,
                                      float thickness, Kelvo::Color /*color*/) {
    const float angle = CalculateAngleBetweenVectors(prevPoint, point);
    const float length = CalculateDistanceBetweenPoints(prevPoint, point);
    const bool xLogarithmic = GetManager().XAxis.Logarithmic;
    // The pivot is at the left, so the segment starts at prevPoint and turns about it.
    Kelvo::Transform& element = BaseDrawer::CreateChartElement(chartElementName, prevPoint, {length, thickness}, angle,
                                                               Kelvo::Pivot::Left, xLogarithmic);
    const Ptr<ViewableHolder> holder = GetViewableHolder();
    if (const Ptr<Kelvo::UISprite> sprite = element.GetGameObject().GetComponent<Kelvo::UISprite>()) {
        sprite->SetEnabled(IsOnChart(prevPoint) && IsOnChart(point) && (!holder || holder->IsVisibleInHierarchy));
    }
    return angle;
}

// A segment with an end beyond the axis would run out of the chart, across the screen for a value far beyond it.
// A value at the top or at the bottom is still on the chart.
bool ChartDrawer::IsOnChart(Vector2 drawablePoint) const {
    constexpr float Tolerance = 1e-5f;
    // Bound X values are not scrolled into the chart, so one past the last maximum lies beyond its right edge.
    if (HasBoundX() && WidthLimit > 0) {
        // Adds half a step, because mapped linear X values are shifted to the left until the
        // element is placed.
        const float x = drawablePoint.x + (GetManager().XAxis.Logarithmic ? 0 : GetXAxisMultiplier() * 0.5f);
        const float slack = static_cast<float>(WidthLimit) * Tolerance;
        // The negated test also refuses a NaN, which fails both comparisons.
        if (!(x >= -slack && x <= static_cast<float>(WidthLimit) + slack)) {
            return false;
        }
    }
    const ChartManager::Axis& yAxis = GetYAxis(GetYAxisIndex());
    if (yAxis.Logarithmic) {
        // Only the top is tested, as the logarithmic mapping already raises small values to the
        // bottom of the axis.
        return drawablePoint.y <= yAxis.Width * (1 + Tolerance);
    }
    if (YAxisMultiplier == 0) {
        return false;
    }
    // Goes back from the drawn height to the value and compares that with the maximum. The slack
    // takes up rounding: for a maximum of 50 it is 0.0005, so a value right at the top is kept.
    const float value = drawablePoint.y / YAxisMultiplier;
    const float slack = std::abs(_maximumValue) * Tolerance;
    return value >= -slack && value <= _maximumValue + slack;
}

// The counters go back to 0 together with the points, so that the next value starts a new line at
// the left edge.
void ChartDrawer::ResetDrawer() {
    BaseDrawer::ResetDrawer();
    _points.clear();
    _drawablePoints.clear();
    History->Clear();
    _iteration = 0;
    _lastIteration = 0;
}

void ChartDrawer::RedrawChart() {
    DrawChart(_drawablePoints, GetLineThickness(), Kelvo::Color::Clear, true);
}

// The values lie as far apart as the counted iterations that drew them: the skipped ones and the simulation's
// interval. The counters are then left so that the next live value follows at that distance too.
void ChartDrawer::AddHistoryPoints(const std::vector<float>& values) {
    const auto skip = static_cast<float>(GetManager().GetIterationSkip());
    const float step = skip + GetManager().GetIterationInterval();
    float x = 0;
    for (const float value : values) {
        // Moves on before the first value, because a count of 0 would be taken as a step and not
        // as a running number. With a skip of 4 and an interval of 1, the counts are 5, 10 and 15,
        // and the points lie at 0, 5 and 10.
        x += step;
        UpdateChartDrawer(value, x, true);
    }
    _lastIteration = 1;
    // In that example the position becomes 15, and a live count that begins at 1 adds nothing to
    // it, so the next point lies 5 after the last.
    _iteration += skip + 1;
}

// A saved X list may be shorter than the values; only the values that have an X are drawn again.
void ChartDrawer::AddHistoryPoints(const std::vector<float>& values, const std::vector<float>& xValues,
                                   bool xAsIteration) {
    const std::size_t count = std::min(values.size(), xValues.size());
    for (std::size_t index = 0; index < count; ++index) {
        if (!xAsIteration) {
            // Without xAsIteration the value has to be recorded here; with it,
            // UpdateValueAndIteration does so, and a second entry would double it.
            History->Add(ToText(values[index]), ToText(xValues[index]));
        }
        UpdateChartDrawer(values[index], xValues[index], xAsIteration);
    }
}

// Scatter drawer.

void ScatterPlotDrawer::DrawChart(const std::vector<Vector2>& points, float /*thickness*/, Kelvo::Color /*color*/,
                                  bool /*normalize*/, const std::string& namePrefix) {
    for (std::size_t index = 0; index < points.size(); ++index) {
        CreatePlotElement(namePrefix + ToText(static_cast<int>(index)), points[index]);
    }
}

void ScatterPlotDrawer::DrawChartItem(int index, Vector2 prevPoint, Vector2 point) {
    // The previous point is placed too, because nothing is drawn until there are two points. From
    // then on its mark is found by name and just set again.
    CreatePlotElement(ToText(index - 1), prevPoint);
    CreatePlotElement(ToText(index), point);
}

void ScatterPlotDrawer::CreatePlotElement(const std::string& name, Vector2 point) {
    Kelvo::Transform& element = GetOrCreateChartElement(name);
    const Ptr<Kelvo::UISprite> sprite = element.GetGameObject().GetComponent<Kelvo::UISprite>();
    if (sprite) {
        sprite->SetPivot(Kelvo::Pivot::Center);
    }
    const float offset = GetManager().XAxis.Logarithmic ? 0 : GetXAxisMultiplier() * CenterPivotNormalization;
    element.SetLocalPosition({point.x + offset, point.y, GetTransform().GetLocalPosition().z});
    // Undoes any rotation that the copy has from the template, so that marks stand upright.
    element.SetLocalRotation(Kelvo::Quaternion::Identity);
    if (sprite) {
        sprite->SetWidth(1);
        sprite->SetHeight(1);
        sprite->SetSpriteType(Kelvo::SpriteType::Sliced);
    }
    // The line thickness serves as both width and height of the mark.
    element.SetLocalScale({GetLineThickness(), GetLineThickness(), 1});
}

// Plot drawer.

bool PlotDrawer::UpdateDrawer(float /*iteration*/, float /*interval*/) {
    RunLateUpdateActions();
    const Ref<Core::MarkupExtensions::Bindings::Binding> binding = MakeEngineBinding(GetSourcePath());
    const Kit::Value value = binding->GetValue();
    binding->TearDown();
    if (value.IsNull()) {
        return false;
    }
    Plots plots;
    const Ptr<Core::Dictionary<Ref<PlotData>>> dictionary = Cast<Core::Dictionary<Ref<PlotData>>>(value.GetObject());
    if (!dictionary) {
        throw PlatformException("The plots of a chart series must be a dictionary of plot data, not '{0}'.",
                                value.GetType() ? value.GetType()->GetName() : std::string());
    }
    for (const auto& [key, plot] : *dictionary) {
        plots[key] = plot;
    }
    DrawChart(plots, true);
    // The plots are drawn where their values lie, so the X numbers under them stay.
    return false;
}

// Draws all lines of all plots and remembers them for RedrawChart. With updateHistory the record
// is written anew, so it holds the present plots and not a sequence of them.
void PlotDrawer::DrawChart(const Plots& plotData, bool updateHistory) {
    if (updateHistory) {
        History->Clear();
    }
    Plots drawn;
    int lineNumber = 1;
    for (const auto& [name, plot] : plotData) {
        // A null plot is not put into drawn, so the clean-up below treats it as gone.
        if (!plot) {
            continue;
        }
        const auto copy = Make<PlotData>();
        copy->Color = plot->Color;
        copy->Thickness = plot->Thickness;
        copy->Lines = plot->Lines;
        drawn[name] = copy;
        for (const ViewModels::Simulators::Line& line : plot->Lines) {
            const std::string prefix = Format("{0}_{1}_", name, lineNumber);
            std::vector<Vector2> points;
            for (const Model::Vector2 point : line.Points) {
                points.emplace_back(point.X, point.Y);
            }
            // Not moved to its first point: a line that starts at X 3 starts over the number 3.
            const std::vector<Vector2> mapped =
                CalculateDrawablePoints(points, false, 0, 0, 0, line.GetMaximumX(), line.GetMaximumY(), false, false);
            DrawChart(mapped, plot->Thickness, Kelvo::Color{plot->Color.R, plot->Color.G, plot->Color.B, plot->Color.A},
                      prefix);
            ++lineNumber;
        }
        if (updateHistory) {
            History->Add(plot->ToString());
        }
    }
    // Only the segments of a plot that is gone go: another plot's name may contain its name.
    for (const auto& [name, plot] : _plotData) {
        if (drawn.Contains(name)) {
            continue;
        }
        for (const Ptr<Kelvo::Transform>& child : GetTransform().GetChildren()) {
            if (IsSegmentOfPlot(child->GetGameObject().GetName(), name)) {
                child->GetGameObject().Destroy();
            }
        }
    }
    // Assigned only at the end: RedrawChart passes _plotData itself as plotData, and the loop
    // above compares the former plots with the new ones.
    _plotData = std::move(drawn);
}

void PlotDrawer::DrawChart(const std::vector<Vector2>& points, float thickness, Kelvo::Color color,
                           const std::string& namePrefix) {
    BaseDrawer::DrawChart(points, thickness, color, false, namePrefix);
}

float PlotDrawer::CreateChartElement(const std::string& chartElementName, Vector2 prevPoint, Vector2 point,
                                     float thickness, Kelvo::Color color) {
    const float angle = CalculateAngleBetweenVectors(prevPoint, point);
    const float length = CalculateDistanceBetweenPoints(prevPoint, point);
    Kelvo::Transform& element = BaseDrawer::CreateChartElement(chartElementName, prevPoint, {length, thickness}, angle,
                                                               Kelvo::Pivot::Left, false);
    const Ptr<ViewableHolder> holder = GetViewableHolder();
    if (const Ptr<Kelvo::UISprite> sprite = element.GetGameObject().GetComponent<Kelvo::UISprite>()) {
        sprite->SetColor(color);
        // Visibility depends on the view alone; there is no test against the chart's limits as for
        // ChartDrawer's segments.
        sprite->SetEnabled(!holder || holder->IsVisibleInHierarchy);
    }
    return angle;
}

// Forgets the plots as well as their elements, so a following RedrawChart draws nothing until an
// update brings new ones.
void PlotDrawer::ResetDrawer() {
    BaseDrawer::ResetDrawer();
    History->Clear();
    _plotData.Clear();
}

void PlotDrawer::RedrawChart() {
    // Draws the remembered plots with the present multipliers and leaves the history alone, since
    // no value has changed.
    DrawChart(_plotData, false);
}

} // namespace Zemra::Zarar::Components
