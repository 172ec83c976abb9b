/*
 * Turns the authored axes of a chart into the scale that the chart manager works with, and into
 * the number labels beside the chart. At each showing the axes view drops its old labels, fills
 * the manager's X and Y axis entries from the axis views, makes the new labels and only then shows
 * the axes themselves. An axis view parses the authored maxima and numbers, holds the current
 * minimum and maximum, and places the axis title. The manager later switches or rewrites the
 * labels made here through the weak references that it was given.
 */
#include "views/gui/charts/GUIAxesView.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/time/DateTime.h"
#include "model/gui/GUIWidgetModels.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/gui/charts/GUIChart.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/charts/GUIChartView.h"

namespace Zemra::Zarar::Views::GUI {

using Components::ChartManager;
using ViewModels::GUI::GUIAxes;
using ViewModels::GUI::GUIAxis;
using ViewModels::GUI::GUIChart;
using ViewModels::GUI::GUILabel;

namespace {

// One X axis and two Y axes, as many as the manager has places for.
constexpr std::size_t MaxAxisCount = 3;
// The least difference at which a number still counts as equal to the top of its axis.
constexpr float LabelMatchTolerance = 0.0000001f;
// The distance between the chart's edge and its numbers.
constexpr float NumberLabelGap = 20;

/// Large numbers of a logarithmic axis in scientific form, the others as they are.
std::string LogarithmicText(float value) {
    return value >= 10000 ? Format("{0:0.0##e+0}", value) : ToText(value);
}

/// A number within this share of a step of the top still gets its label, against rounding.
constexpr float StepTolerance = 1e-4f;

/// The index-th number of an axis: the start times ten per step on a logarithmic axis, else the start plus that many
/// intervals, counted from the start so that the rounding of a step does not add up and the top number is not lost.
float AxisNumberAt(float start, float interval, bool logarithmic, int index) {
    if (logarithmic) {
        // From 0.1, index 3 gives 0.1, 1, 10 and then 100. The interval plays no part on a
        // logarithmic axis.
        float value = start;
        for (int step = 0; step < index; ++step) {
            value *= 10;
        }
        return value;
    }
    return static_cast<float>(static_cast<double>(start) + static_cast<double>(index) * interval);
}

// Gives 0 where the quotient is infinite or not a number, so that an interval or a range of 0 does
// not reach the label positions as such a value.
float Divide(float dividend, float divisor) {
    const float quotient = dividend / divisor;
    return std::isfinite(quotient) ? quotient : 0.0f;
}

} // namespace

// Axes.

GUIAxes& GUIAxesView::GetViewModel() const {
    return CastOrThrow<GUIAxes>(GetViewable());
}

Ptr<GUIChartView> GUIAxesView::GetParentChartView() const {
    return GetParent<GUIChartView>();
}

void GUIAxesView::UpdatePosition(Model::Vector2 /*position*/) {
    // The position passed in is ignored: the axes stay where their own position puts them.
    Super::UpdatePosition(GetPosition());
}

void GUIAxesView::OnLoad() {
    Super::OnLoad();
    if (!GetViewModel().IsVisible()) {
        for (const Ptr<GUIAxis> axis : *GetViewModel().GetAxes()) {
            // Invisible axes are made lines of no thickness and not left out, because OnShow still
            // has to give their scale to the manager.
            axis->SetThickness(0);
        }
    }
}

void GUIAxesView::OnHide() {
    // A showing that failed part of the way leaves the later axes hidden.
    for (const Ptr<GUIAxis> axis : *GetViewModel().GetAxes()) {
        if (axis->IsShowing()) {
            axis->Hide();
        }
        if (axis->IsActive()) {
            axis->Deactivate();
        }
    }
    Super::OnHide();
}

// Takes down the labels of the last showing. OnShow calls it first, even where there is no
// manager, so that repeated showings do not pile labels up.
void GUIAxesView::RemoveNumberLabels() {
    for (const Ref<GUILabel>& label : _numberLabels) {
        label->Hide();
        label->Deactivate();
        label->Destroy();
    }
    _numberLabels.clear();
}

std::string GUIAxesView::ProcessAxisLabel(const Kit::Value& value, const std::string& format) {
    // A format that holds a plain "{0}" is a composite format, even where "mm" or "ss" stands in its text.
    const bool isClock = format.find("{0}") == std::string::npos &&
                         (format.find("mm") != std::string::npos || format.find("hh") != std::string::npos ||
                          format.find("ss") != std::string::npos);
    if (!isClock) {
        return Format(format, value);
    }
    // A clock format takes the value as seconds, and text that is not a number counts as 0. With
    // "{0:mm:ss}" and 90, the braces are stripped to leave "mm:ss", and 90 seconds after midnight
    // reads "01:30".
    const double seconds = Number::TryParseDouble(ToText(value)).value_or(0);
    const DateTime time = DateTime{} + TimeSpan::FromSeconds(seconds);
    const std::string clock = Text::Replace(Text::Replace(format, "{0:", ""), "}", "");
    return time.ToString(clock);
}

// Builds a label from a model made in code, not from an authored one. The returned reference stays
// good until RemoveNumberLabels, because the list holds the label.
GUILabel& GUIAxesView::CreateAndShowNewLabel(const std::string& initialText, GUIAxis& axis, Model::Color color,
                                             Model::Enums::WidgetPivot align, Model::Vector2 numberPosition) {
    const auto model = Make<Model::GUI::GUILabelModel>();
    if (axis.IsNumbersVisible()) {
        model->InitialText = initialText;
    }
    model->TextSize = axis.GetScaledTextSize();
    model->MaxLineCount = 1;
    model->Overflow = Model::Enums::LabelOverflow::ResizeFreely;
    model->KeepAspectRatio = Model::Enums::LabelAspectRatio::BasedOnHeight;
    model->Align = align;
    model->Color = color;
    const Model::Vector2 offset = axis.GetNumbersOffset();
    model->Position = Format("{0},{1}", numberPosition.X + offset.X, numberPosition.Y + offset.Y);
    const Ref<GUILabel> label = Make<GUILabel>(*model, &GetViewModel());
    // Listed before it is activated and shown, so that a label whose showing fails is still
    // removed at the next one.
    _numberLabels.push_back(label);
    label->Activate();
    label->Show();
    return *label;
}

// Works out, for each maximum, how long one interval is on the chart, or one power of ten on a
// logarithmic axis. At a height of 200, a minimum of 0 and an interval of 10, the maxima 50 and
// 100 give 40 and 20.
void GUIAxesView::CalculateIntervalSizes(GUIAxisView& axisView, ChartManager::Axis& axis, bool logarithmic,
                                         float minValue, bool isY) const {
    const Model::Vector2 size = CastOrThrow<GUIChart>(GetViewModel().GetParentChart()).GetSize();
    const float length = isY ? size.Y : size.X;
    // A linear axis may start at 0, which makes this minus infinity; it is read only for a
    // logarithmic one. A start of 0.1 gives -1, so a top of 100 makes 2 + 1 = 3 divisions.
    const float logStart = std::floor(std::log10(minValue));
    const std::vector<float>& maxima = axisView.GetMaxValues();
    axis.IntervalSizes.assign(maxima.size(), 0);
    for (std::size_t step = 0; step < maxima.size(); ++step) {
        const float top = maxima[step];
        const float divisions =
            logarithmic ? std::ceil(std::log10(top)) - logStart : Divide(top - minValue, axisView.GetInterval());
        axis.IntervalSizes[step] = Divide(length, divisions);
    }
}

// Makes a full set of labels for every maximum in advance, so that a step of the axis only has to
// hide one set and show the next.
void GUIAxesView::CreateAxisLabels(GUIAxisView& axisView, GUIAxis& guiAxis, ChartManager::Axis& axis, bool logarithmic,
                                   float minValue, bool isY, bool isSecondaryAxis) {
    const Model::Vector2 size = CastOrThrow<GUIChart>(GetViewModel().GetParentChart()).GetSize();
    const float logStart = std::floor(std::log10(minValue));
    const float labelX = isSecondaryAxis ? size.X + NumberLabelGap : -NumberLabelGap;
    // The pivot faces the chart, so that a longer number grows away from the drawing and not into
    // it.
    const auto yPivot = isSecondaryAxis ? Model::Enums::WidgetPivot::Left : Model::Enums::WidgetPivot::Right;
    const float interval = axisView.GetInterval();
    CalculateIntervalSizes(axisView, axis, logarithmic, minValue, isY);
    const std::vector<float>& maxima = axisView.GetMaxValues();
    for (std::size_t step = 0; step < maxima.size(); ++step) {
        // A logarithmic axis ends at a full power of ten: a maximum of 50 is labelled up to 100,
        // in line with the rounding up in CalculateIntervalSizes.
        const float top = logarithmic ? std::pow(10.0f, std::ceil(std::log10(maxima[step]))) : maxima[step];
        const float sizeOfStep = axis.IntervalSizes[step];
        std::vector<Weak<Kelvo::UILabel>> set;
        const float tolerance =
            logarithmic ? LabelMatchTolerance : std::max(LabelMatchTolerance, interval * StepTolerance);
        for (int number = 0;; ++number) {
            const float value = AxisNumberAt(minValue, interval, logarithmic, number);
            // Written as a negation so that a value that is not a number ends the loop too.
            if (!(value < top || std::abs(value - top) < tolerance)) {
                break;
            }
            const std::string text = logarithmic ? LogarithmicText(value)
                                                 : ProcessAxisLabel(Kit::Value(value), axisView.GetLocalizedFormat());
            const float g =
                logarithmic ? std::log10(value) - logStart : Divide(isY ? value : value - minValue, interval);
            // On a logarithmic Y axis from 0.1 with 100 per power of ten, the number 10 lies 1 + 1
            // = 2 steps up, at y = -200. Numbers of an X axis all keep the same y.
            const Model::Vector2 position =
                isY ? Model::Vector2{labelX, -sizeOfStep * g} : Model::Vector2{sizeOfStep * g, NumberLabelGap};
            GUILabel& label = CreateAndShowNewLabel(text, guiAxis, axisView.GetColor(),
                                                    isY ? yPivot : Model::Enums::WidgetPivot::Center, position);
            const Ptr<GUILabelView> view = Cast<GUILabelView>(label.GetView());
            if (view && view->GetLabelWidget()) {
                set.emplace_back(view->GetLabelWidget());
                // A fresh axis starts at maximum 0, so only the first set is left showing; the
                // manager switches sets from there.
                view->GetLabelObject().SetActive(step == 0);
            }
            // With no interval each number would equal the one before and the loop would not end.
            // A logarithmic axis multiplies by ten instead and needs none.
            if (!logarithmic && !(interval > 0)) {
                break;
            }
        }
        // Added even when it is empty, because the manager uses the index of a maximum as the
        // index of its label set.
        axis.NumbersList.push_back(std::move(set));
    }
}

void GUIAxesView::OnShow() {
    Super::OnShow();
    RemoveNumberLabels();
    const Ptr<GUIChartView> chartView = GetParentChartView();
    const Ptr<ChartManager> manager = chartView ? chartView->GetChartManager() : nullptr;
    if (!manager) {
        return;
    }
    const Model::Vector2 chartSize = chartView->GetViewModel().GetSize();
    const std::vector<Ptr<GUIAxis>> axes = GetViewModel().GetAxes()->ToVector();
    if (axes.size() > MaxAxisCount) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("Chart {0} has {1} axes; only the first three are shown.",
                                     chartView->GetViewModel().GetId(), axes.size()));
    }
    const bool isAxesVisible = GetViewModel().IsVisible();
    for (std::size_t index = 0; index < std::min(axes.size(), MaxAxisCount); ++index) {
        GUIAxis& guiAxis = *axes[index];
        const Ptr<GUIAxisView> view = Cast<GUIAxisView>(guiAxis.GetView());
        if (!view) {
            // An axis with some other kind of view is shown all the same, but gives the manager no
            // scale.
            guiAxis.Activate();
            guiAxis.Show();
            continue;
        }
        const float max = view->GetMax();
        const float intervals = Divide(max - view->GetMin(), view->GetInterval());
        const bool isShown = isAxesVisible && guiAxis.IsVisible() && guiAxis.IsNumbersVisible();
        if (guiAxis.IsXAxis()) {
            _xAxisView = view;
            const float width = chartSize.X;
            ChartManager::Axis& axis = manager->XAxis;
            // Starting from an empty entry drops the numbers, label sets and maximum index of the
            // last showing, whose labels have just been destroyed.
            axis = ChartManager::Axis{};
            axis.Width = width;
            axis.Interval = view->GetInterval();
            axis.IntervalSize = Divide(width, intervals);
            // These stay 0 on an X axis without a data binding, which has one scale only, in
            // IntervalSize.
            axis.IntervalSizes.assign(view->GetMaxValues().size(), 0);
            axis.TimeInMinutes = view->GetTimeInMinutes();
            axis.MaximumValue = max;
            axis.MaxValues = view->GetMaxValues();
            axis.Format = view->GetLocalizedFormat();
            axis.Logarithmic = guiAxis.IsLogarithmic();
            const std::vector<float>& numbers = view->GetAxisNumbers();
            float start = numbers.empty() ? 0 : numbers[0];
            float end = numbers.size() > 1 ? numbers[1] : max;
            float divisions = 0;
            float shift = 0;
            if (axis.Logarithmic) {
                // Room is made for one more power of ten, from 0.1 to 1. A maximum of 1000 gives 3
                // + 1 = 4 divisions, and the shift of -1 puts 0.1 at x = 0 and 1000 at the full
                // width.
                end = std::pow(10.0f, std::ceil(std::log10(max)));
                divisions = std::ceil(std::log10(end)) + 1;
                axis.IntervalSize = Divide(width, divisions);
                start = 0.1f;
                shift = -1;
            } else {
                divisions = Divide(end - start, axis.Interval);
            }
            // X values from a binding step through maxima like a Y axis, so they get one label set
            // per maximum. Without a binding a single row is made, which scrolls with the chart.
            if (manager->GetXDataBinding()) {
                if (isShown) {
                    CreateAxisLabels(*view, guiAxis, axis, axis.Logarithmic, start, false, false);
                } else {
                    // The lines need the scale even where no numbers are shown, so the sizes are
                    // worked out without the labels.
                    CalculateIntervalSizes(*view, axis, axis.Logarithmic, start, false);
                }
            } else if (isShown && (axis.Logarithmic || axis.Interval > 0)) {
                // The condition above keeps out a linear interval of 0, with which the loop below
                // would never pass the end.
                const float step = Divide(width, divisions);
                const float tolerance = axis.Logarithmic ? 0 : axis.Interval * StepTolerance;
                for (int number = 0;; ++number) {
                    const float value = AxisNumberAt(start, axis.Interval, axis.Logarithmic, number);
                    if (!(value <= end + tolerance)) {
                        break;
                    }
                    const std::string text =
                        axis.Logarithmic ? LogarithmicText(value) : ProcessAxisLabel(Kit::Value(value), axis.Format);
                    // For a width of 300, numbers from 0 to 60 and an interval of 10, a step is
                    // 50, and the number 20 lands at 50 * 20 / 10 = 100.
                    const float x =
                        axis.Logarithmic ? step * (std::log10(value) - shift) : step * (value - start) / axis.Interval;
                    GUILabel& label = CreateAndShowNewLabel(text, guiAxis, view->GetColor(),
                                                            Model::Enums::WidgetPivot::Center, {x, NumberLabelGap});
                    const Ptr<GUILabelView> labelView = Cast<GUILabelView>(label.GetView());
                    // The bare number is stored beside the label, because the manager reads it
                    // back to scroll and could not parse a formatted text. An entry without a
                    // label is kept too: its number still has to move.
                    axis.Numbers.push_back({labelView ? labelView->GetLabelWidget() : nullptr,
                                            axis.Logarithmic ? LogarithmicText(value) : ToText(value)});
                }
            }
        } else {
            const float height = chartSize.Y;
            const auto axis = std::make_shared<ChartManager::Axis>();
            // For a Y axis the width is its length, the height of the chart.
            axis->Width = height;
            axis->IntervalSize = Divide(height, intervals);
            axis->IntervalSizes.assign(view->GetMaxValues().size(), 0);
            axis->Interval = view->GetInterval();
            axis->MaximumValue = max;
            axis->MaxValues = view->GetMaxValues();
            axis->Logarithmic = guiAxis.IsLogarithmic();
            // The second and third axes go to places 0 and 1. The X axis has to come first in the
            // list, since a Y axis at index 0 would make at() throw.
            manager->YAxes.at(index - 1) = axis;
            // Set before the axis is shown, because its OnShow uses it to choose the manager's
            // entry.
            view->IsSecondaryAxis = index == 2;
            float start = view->GetMin();
            if (axis->Logarithmic) {
                // The logarithm needs a start above 0, so a minimum of 0 is raised to 0.1.
                start = std::max(start, 0.1f);
                const float first = view->GetMaxValues().empty() ? max : view->GetMaxValues().front();
                // Measured against the first maximum, the one in force after a showing. A height
                // of 300 from 0.1 to 100 gives 300 / 3 = 100.
                axis->IntervalSize = Divide(height, std::ceil(std::log10(first)) - std::floor(std::log10(start)));
            }
            if (isShown) {
                CreateAxisLabels(*view, guiAxis, *axis, axis->Logarithmic, start, true, index == 2);
            } else {
                CalculateIntervalSizes(*view, *axis, axis->Logarithmic, start, true);
            }
        }
        // Showing comes last, since the axis view's OnShow writes its maxima into the entry filled
        // above.
        guiAxis.Activate();
        guiAxis.Show();
    }
}

// Axis.

void GUIAxisView::Init(GUIAxis& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    // A step of 0 or less would make numbers for ever.
    if (!(viewModel.GetInterval() > 0.000001f)) {
        throw ElementException(this, "Interval in Axis ({0}) cannot be 0, please update engine.xml", viewModel.GetId());
    }
}

GUIAxis& GUIAxisView::GetViewModel() const {
    return CastOrThrow<GUIAxis>(GetViewable());
}

Ptr<GUIChartView> GUIAxisView::GetParentChartView() const {
    return GetParent<GUIChartView>();
}

Ptr<ChartManager> GUIAxisView::GetChartManager() const {
    const Ptr<GUIChartView> chart = GetParentChartView();
    return chart ? chart->GetChartManager() : nullptr;
}

float GUIAxisView::GetInterval() const {
    return GetViewModel().GetInterval();
}

double GUIAxisView::GetTimeInMinutes() const {
    return GetViewModel().GetTimeInMinutes();
}

float GUIAxisView::GetThickness() const {
    return GetViewModel().GetThickness();
}

void GUIAxisView::SetThickness(float value) {
    GetViewModel().SetThickness(value);
}

std::string GUIAxisView::GetLocalizedFormat() const {
    return Helpers::Ploma::WexaUtils::LocalizeFormat(GetViewModel().GetFormat());
}

float GUIAxisView::GetMax() {
    // A maximum of 0 or less counts as not read yet, so the authored text is parsed on first use,
    // even before the axis has been shown.
    if (_max < std::numeric_limits<float>::min()) {
        UpdateMaxValue();
    }
    return _max;
}

void GUIAxisView::SetMin(float value) {
    _min = value;
    UpdateModelNumbers();
}

void GUIAxisView::SetMax(float value) {
    _max = value;
    UpdateModelNumbers();
}

// Reads the authored list of maxima in its written order: "10, 100, 1000" gives three steps, with
// 10 as the current maximum. It also undoes what SetMax stored while the chart scrolled.
void GUIAxisView::UpdateMaxValue() {
    _maxValues.clear();
    for (const std::string& piece : Text::Split(GetViewModel().GetMax(), ',')) {
        const std::optional<float> number = Number::TryParseFloat(Text::Trim(piece));
        if (!number) {
            throw ElementException(this, "Value provided does not follow normal floating point format");
        }
        _maxValues.push_back(*number);
    }
    _max = _maxValues.empty() ? 0 : _maxValues.front();
}

void GUIAxisView::UpdateModelNumbers() {
    // GetMax is called instead of reading the field, because SetMin may come before any maximum
    // has been parsed.
    GetViewModel().SetNumbers(Format("{0},{1}", _min, GetMax()));
}

// Gives the numbers between which the axis is labelled; the axes view takes the first as start and
// the second as end. With none in the model, the minimum and the maximum serve.
const std::vector<float>& GUIAxisView::GetAxisNumbers() {
    if (GetViewModel().GetNumbers().empty()) {
        _axisNumbers = {_min, GetMax()};
        return _axisNumbers;
    }
    if (_axisNumbers.empty()) {
        const std::vector<std::string> pieces = Text::Split(GetViewModel().GetNumbers(), ',');
        _axisNumbers.assign(pieces.size(), 0);
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            // An unreadable piece becomes 0 and is not dropped, so that the pieces after it keep
            // their places.
            _axisNumbers[index] = Number::TryParseFloat(Text::Trim(pieces[index])).value_or(0);
        }
    }
    return _axisNumbers;
}

void GUIAxisView::OnLoad() {
    Super::OnLoad();
    GetViewModel().SetInitialText(GetViewModel().GetLabel());
}

void GUIAxisView::OnShow() {
    // Parsed anew at each showing and before the hand-over below, which passes this list on.
    UpdateMaxValue();
    UpdateFormat(GetLocalizedFormat());
    // An axis may have no chart around it, and a Y entry may still be null; in either case nothing
    // is handed over.
    if (const Ptr<ChartManager> manager = GetChartManager()) {
        if (GetViewModel().IsXAxis()) {
            manager->XAxis.MaxValues = _maxValues;
        } else if (const std::shared_ptr<ChartManager::Axis>& axis = manager->YAxes[IsSecondaryAxis ? 1 : 0]) {
            axis->MaxValues = _maxValues;
        }
    }
    Super::OnShow();
}

void GUIAxisView::UpdateSize() {
    GUIAxis& axis = GetViewModel();
    const Ptr<Kelvo::Transform> transform = GetGUITransform();
    if (transform) {
        const Model::Vector2 size = axis.GetSize();
        if (IsSecondaryAxis) {
            transform->SetLocalPosition({size.X, transform->GetLocalPosition().y, transform->GetLocalPosition().z});
        }
        const float z = transform->GetLocalPosition().z;
        if (axis.IsXAxis()) {
            transform->SetLocalPosition({size.X * 0.5f, 0, z});
        } else {
            transform->SetLocalPosition({0, size.Y * 0.5f, z});
            // The title of a Y axis is turned by a quarter, so that it runs along the axis.
            GetLabelObject().GetTransform().SetLocalEulerAngles({0, 0, 90});
        }
    }
    Super::UpdateSize();
    if (!axis.IsXAxis()) {
        // The turned title runs along the height, so the height and not the width limits its line.
        // It is rounded down to stay within the axis: 250.7 gives 250.
        SetLineWidth(static_cast<int>(std::floor(axis.GetSize().Y)));
    }
}

} // namespace Zemra::Zarar::Views::GUI
