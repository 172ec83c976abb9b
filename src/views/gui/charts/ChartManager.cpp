/*
 * Drives one chart from the iterations of its content's simulation. Activate follows the content
 * binding and subscribes to the bound content, and Simulation_OnIterationTriggered then lets one
 * iteration in every skip + 1 through to UpdateDrawers. That moves the X position on and asks the
 * drawers for their next point, and scrolls the numbers if one of them scrolled. A drawer whose
 * value passes the top calls back through UpdateYAxisMaxValue or UpdateXAxisMaxValue, which share
 * StepAxis and its guard flags. The axes must have been filled by the axes view before a step or a
 * reset has labels to work on.
 */
#include "views/gui/charts/ChartManager.h"

#include "core/bindings/Binding.h"
#include "foundation/Exceptions.h"
#include "kit/text/Number.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/scene/containers/Content.h"
#include "views/gui/charts/ChartDrawers.h"
#include "views/gui/charts/GUIAxesView.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"

namespace Zemra::Zarar::Components {

float ChartManager::Axis::GetCurrentIntervalSize() const {
    return MaxValueIndex >= 0 && MaxValueIndex < static_cast<int>(IntervalSizes.size()) ? IntervalSizes[MaxValueIndex]
                                                                                        : 0.0f;
}

// Falls back to MaximumValue when the index lies outside the list, so an axis without a list of
// maxima still has a top.
float ChartManager::Axis::GetCurrentMaxValue() const {
    return MaxValueIndex >= 0 && MaxValueIndex < static_cast<int>(MaxValues.size()) ? MaxValues[MaxValueIndex]
                                                                                    : MaximumValue;
}

void ChartManager::Init(Binding& contentBinding, Ptr<Views::GUI::GUIAxesView> axesView, int iterationSkip) {
    _contentBinding = contentBinding;
    _axesView = axesView;
    // A negative skip, which a document can author, counts every iteration.
    _iterationSkip = std::max(iterationSkip, 0);
}

// The handler is also called by hand, since the subscription alone tells nothing of a content that
// is bound already. A reset asked for while the chart was inactive is carried out last.
void ChartManager::Activate() {
    _isActive = true;
    _contentBinding->Changed += {this, &ChartManager::ContentBindingChangedHandler};
    ContentBindingChangedHandler();
    if (_isResetNeeded) {
        _isResetNeeded = false;
        ResetChart();
    }
}

void ChartManager::StopFollowingContent() {
    if (_content) {
        _content->SimulationIteration -= {this, &ChartManager::Simulation_OnIterationTriggered};
    }
}

void ChartManager::ContentBindingChangedHandler() {
    // The old content is let go first; otherwise its simulation would go on counting iterations
    // for this chart beside the new one.
    StopFollowingContent();
    if (!_contentBinding->HasValue() || _contentBinding->GetValue().IsNull()) {
        return;
    }
    const Kit::Value value = _contentBinding->GetValue();
    if (const Ptr<ViewModels::Content> content = Cast<ViewModels::Content>(value.GetObject())) {
        _content = content;
        _content->SimulationIteration += {this, &ChartManager::Simulation_OnIterationTriggered};
        return;
    }
    // Cleared before the throw, so that a later StopFollowingContent has no earlier content to
    // unsubscribe from.
    _content = nullptr;
    throw PlatformException("ChartManager Error: Content binding must be a Content. It is a '{0}'",
                            value.GetType() ? value.GetType()->GetName() : std::string("null"));
}

void ChartManager::Deactivate() {
    _isActive = false;
    // The list is emptied here, so the series' drawers have to be added again before a later
    // activation can draw them.
    ChartDrawers.clear();
    StopFollowingContent();
    _contentBinding->Changed -= {this, &ChartManager::ContentBindingChangedHandler};
}

void ChartManager::Simulation_OnIterationTriggered() {
    // With a skip of 2, raw iterations 0, 3 and 6 are drawn. At an interval of 1 the position is 1
    // after raw 0; at raw 3 it gains the 2 skipped and then 1 in UpdateDrawers, which makes 4.
    if (_rawIteration % (_iterationSkip + 1) != 0) {
        ++_iterationSkipped;
    } else {
        _iteration += static_cast<float>(_iterationSkipped);
        _skippedBeforeUpdate = _iterationSkipped;
        _iterationSkipped = 0;
        UpdateDrawers();
        // Back to 0, so that a direct call of UpdateDrawers does not move the numbers by skipped
        // iterations a second time.
        _skippedBeforeUpdate = 0;
    }
    ++_rawIteration;
}

float ChartManager::GetIterationInterval() const {
    const Ptr<ViewModels::Content> content =
        _contentBinding->HasValue() ? Cast<ViewModels::Content>(_contentBinding->GetValue().GetObject()) : nullptr;
    const Ptr<ViewModels::Simulators::Simulation> simulation = content ? content->GetSimulation() : nullptr;
    const double minutes = simulation ? simulation->GetMinutesBetweenIterations() : 0;
    // With 2 minutes between iterations and an X unit of 60 minutes, one iteration moves the chart
    // by 2 / 60, about 0.033. A unit of 0 gives 0 instead of a division by zero.
    return static_cast<float>(XAxis.TimeInMinutes != 0 ? minutes / XAxis.TimeInMinutes : 0);
}

void ChartManager::UpdateDrawers() {
    const float interval = GetIterationInterval();
    _iteration += interval;
    bool hasScrolled = false;
    // The list may change while a drawer runs; a copy keeps the walk sound.
    const std::vector<Weak<BaseDrawer>> drawers = ChartDrawers;
    for (const Weak<BaseDrawer>& drawer : drawers) {
        if (drawer) {
            // The call stands left of the "or" on purpose: the other way round, the drawers after
            // the first that scrolled would not be run.
            hasScrolled = drawer->UpdateDrawer(_iteration, interval) || hasScrolled;
        }
    }
    // The line moved on by the skipped iterations too, and the numbers move as far.
    if (hasScrolled) {
        UpdateChartPosition(static_cast<float>(_skippedBeforeUpdate) + interval, XAxis.Logarithmic);
    }
}

void ChartManager::UpdateChartPosition(float interval, bool xLogarithmic) {
    if (!xLogarithmic && GridScroller && XAxis.Width != 0 && GridSize.x != 0) {
        GridScroller->UpdateTexture(XAxis.IntervalSize / (XAxis.Width / GridSize.x));
    }
    float first = 0;
    float last = 0;
    for (std::size_t index = 0; index < XAxis.Numbers.size(); ++index) {
        UILabelAxisValue& number = XAxis.Numbers[index];
        // The number is read back from its stored plain text, not from the label, whose text may
        // be a clock time. Numbers 0, 10 and 20 with an interval of 2 become 2, 12 and 22; on a
        // logarithmic axis 0.1, 1 and 10 become 1, 10 and 100.
        const float value = Number::TryParseFloat(number.Value).value_or(0);
        const float moved = xLogarithmic ? value * 10 : value + interval;
        number.Value = ToText(moved);
        if (number.Label) {
            number.Label->SetText(Views::GUI::GUIAxesView::ProcessAxisLabel(Kit::Value(moved), XAxis.Format));
        }
        if (index == 0) {
            first = moved;
        }
        last = moved;
    }
    if (_axesView && _axesView->GetXAxisView()) {
        _axesView->GetXAxisView()->SetMin(first);
        _axesView->GetXAxisView()->SetMax(last);
    }
    OnAxisUpdated();
}

void ChartManager::SwitchLabelSet(Axis& axis, int from, int to) {
    const auto each = [&axis](int index, bool isActive) {
        if (index < 0 || index >= static_cast<int>(axis.NumbersList.size())) {
            return;
        }
        for (const Weak<Kelvo::UILabel>& label : axis.NumbersList[index]) {
            if (label) {
                label->GetGameObject().SetActive(isActive);
            }
        }
    };
    // Hiding comes before showing, so that a switch from a set to itself, as in a reset at the
    // first maximum, leaves it shown. An index outside the list is passed over.
    each(from, false);
    each(to, true);
}

// Moves an axis to its next maximum and label set. The result is false when no further set is
// left; a call that arrives while a step is under way returns true without stepping twice.
bool ChartManager::StepAxis(Axis& axis, bool& guard, const std::function<void(Axis&)>& applyMaximum) {
    if (guard) {
        return true;
    }
    guard = true;
    if (axis.MaxValueIndex + 1 >= static_cast<int>(axis.NumbersList.size())) {
        guard = false;
        return false;
    }
    const int old = axis.MaxValueIndex;
    // The index moves before applyMaximum runs, because the callbacks read the maximum at the new
    // index. Listeners are told once the labels match, with the guard still set.
    ++axis.MaxValueIndex;
    applyMaximum(axis);
    SwitchLabelSet(axis, old, axis.MaxValueIndex);
    OnAxisUpdated();
    guard = false;
    return true;
}

// Steps the Y axis that this drawer uses and gives the new maximum to every line on that axis,
// since they share one scale. With maxima 10 and 100, the first step sets 100 on them all.
bool ChartManager::UpdateYAxisMaxValue(ChartDrawer& chartDrawer) {
    const std::shared_ptr<Axis> axis = YAxes[chartDrawer.IsSecondaryYAxis ? 1 : 0];
    if (!axis) {
        return false;
    }
    return StepAxis(*axis, _isUpdatingYAxis, [&](Axis& stepped) {
        if (stepped.MaxValueIndex >= static_cast<int>(stepped.MaxValues.size())) {
            return;
        }
        // Only line drawers have a maximum; a plot drawer on the same chart keeps its own scale.
        for (const Weak<BaseDrawer>& drawer : std::vector<Weak<BaseDrawer>>(ChartDrawers)) {
            const Ptr<ChartDrawer> line = Cast<ChartDrawer>(drawer.Get());
            if (line && line->IsSecondaryYAxis == chartDrawer.IsSecondaryYAxis) {
                line->SetMaximumValue(stepped.MaxValues[stepped.MaxValueIndex]);
                // The caller draws its own line again; the others' drawn points would keep the old scale.
                if (line != &chartDrawer) {
                    line->RedrawAtNewScale();
                }
            }
        }
    });
}

// The X maximum is kept on the axis itself, so unlike a Y step this one pushes nothing into the
// drawers.
bool ChartManager::UpdateXAxisMaxValue() {
    return StepAxis(XAxis, _isUpdatingXAxis, [](Axis& stepped) {
        if (stepped.MaxValueIndex < static_cast<int>(stepped.MaxValues.size())) {
            stepped.MaximumValue = stepped.MaxValues[stepped.MaxValueIndex];
        }
    });
}

void ChartManager::ResetChart() {
    if (!_isActive) {
        _isResetNeeded = true;
        return;
    }
    for (const Weak<BaseDrawer>& drawer : std::vector<Weak<BaseDrawer>>(ChartDrawers)) {
        if (drawer) {
            drawer->ResetDrawer();
        }
    }
    // A bound X axis has one label set per maximum and goes back to the first; an unbound one has
    // a single scrolling row, whose numbers are counted afresh.
    if (_xDataBinding) {
        ResetXAxisMaxValue();
    } else {
        ResetXAxisNumber();
    }
    ResetYAxisMaxValue();
    _iteration = 0;
}

void ChartManager::ResetXAxisNumber() {
    float logarithmic = 0.1f;
    for (std::size_t index = 0; index < XAxis.Numbers.size(); ++index) {
        // Three numbers at a linear interval of 5 go back to 0, 5 and 10, and the maximum set
        // below is 5 * (3 - 1) = 10.
        const float number = XAxis.Logarithmic ? logarithmic : XAxis.Interval * static_cast<float>(index);
        logarithmic *= 10;
        UILabelAxisValue& entry = XAxis.Numbers[index];
        entry.Value = ToText(number);
        if (entry.Label) {
            entry.Label->SetText(Views::GUI::GUIAxesView::ProcessAxisLabel(Kit::Value(number), XAxis.Format));
        }
    }
    if (_axesView && _axesView->GetXAxisView()) {
        _axesView->GetXAxisView()->SetMin(0);
        _axesView->GetXAxisView()->SetMax(XAxis.Interval * (static_cast<float>(XAxis.Numbers.size()) - 1));
    }
}

void ChartManager::ResetXAxisMaxValue() {
    if (XAxis.NumbersList.empty()) {
        return;
    }
    // The old index is still needed to hide its labels, so it is overwritten only afterwards.
    SwitchLabelSet(XAxis, XAxis.MaxValueIndex, 0);
    XAxis.MaxValueIndex = 0;
    // The first value after the reset is measured against the first maximum, so that it steps the axis again.
    XAxis.MaximumValue = XAxis.GetCurrentMaxValue();
}

void ChartManager::ResetYAxisMaxValue() {
    for (const std::shared_ptr<Axis>& axis : YAxes) {
        if (axis && !axis->NumbersList.empty()) {
            SwitchLabelSet(*axis, axis->MaxValueIndex, 0);
            axis->MaxValueIndex = 0;
        }
    }
    for (const Weak<BaseDrawer>& drawer : std::vector<Weak<BaseDrawer>>(ChartDrawers)) {
        const Ptr<ChartDrawer> line = Cast<ChartDrawer>(drawer.Get());
        // Expired drawers and plot drawers end up here as null and are left alone.
        if (!line) {
            continue;
        }
        const std::shared_ptr<Axis> axis = YAxes[line->IsSecondaryYAxis ? 1 : 0];
        if (axis && !axis->MaxValues.empty()) {
            line->SetMaximumValue(axis->MaxValues.front());
        }
    }
}

void ChartManager::OnAxisUpdated() {
    AxisUpdated(false);
}

} // namespace Zemra::Zarar::Components
