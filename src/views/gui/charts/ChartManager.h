#pragma once

#include "kit/Kit.h"
#include "platform/math/Geometry.h"

namespace Kelvo {
class UILabel;
}

namespace Zemra::Zarar::Core::MarkupExtensions {
class MarkupExtension;
namespace Bindings {
class Binding;
}
} // namespace Zemra::Zarar::Core::MarkupExtensions

namespace Zemra::Zarar::ViewModels {
class Content;
}

namespace Zemra::Zarar::Views::GUI {
class GUIAxesView;
}

namespace Zemra::Zarar::Helpers {
class UITextureScroller;
}

namespace Zemra::Zarar::Components {

class BaseDrawer;
class ChartDrawer;

/// The engine of one chart. It follows the content whose simulation drives the chart, counts its iterations,
/// moves the chart's X position and has every series draw its next point; it steps the axes to their next
/// maxima and scrolls the X numbers and the grid as the lines grow.
class ChartManager : public Object {
    PLAIN_OBJECT(ChartManager, Object)

public:
    using Binding = Core::MarkupExtensions::Bindings::Binding;

    /// A number under the X axis that scrolls with the chart.
    struct UILabelAxisValue {
        Weak<Kelvo::UILabel> Label;
        std::string Value;
    };

    /// What the chart knows of one axis; the axes view fills it at each showing.
    struct Axis {
        std::string Format;
        float Interval = 0;
        float IntervalSize = 0;
        std::vector<float> IntervalSizes;
        float MaximumValue = 0;
        int MaxValueIndex = 0;
        std::vector<float> MaxValues;
        std::vector<UILabelAxisValue> Numbers;
        /// One label set per maximum; only that of the current maximum is shown.
        std::vector<std::vector<Weak<Kelvo::UILabel>>> NumbersList;
        double TimeInMinutes = 1;
        float Width = 0;
        bool Logarithmic = false;

        /// The interval size of the current maximum, 0 where there is none.
        float GetCurrentIntervalSize() const;
        float GetCurrentMaxValue() const;
    };

    void Init(Binding& contentBinding, Ptr<Views::GUI::GUIAxesView> axesView, int iterationSkip);

    void Activate();
    void Deactivate();
    void ResetChart();
    void UpdateDrawers();
    bool UpdateYAxisMaxValue(ChartDrawer& chartDrawer);
    bool UpdateXAxisMaxValue();
    void UpdateChartPosition(float interval, bool xLogarithmic);
    void ResetXAxisNumber();
    void ResetXAxisMaxValue();
    void ResetYAxisMaxValue();
    void OnAxisUpdated();

    bool IsActive() const { return _isActive; }
    Ptr<Binding> GetXDataBinding() const { return _xDataBinding; }
    void SetXDataBinding(Ptr<Binding> value) { _xDataBinding = value; }
    int GetIterationSkip() const { return _iterationSkip; }
    /// How far one iteration of the content's simulation moves the chart, in X units; 0 without a simulation.
    float GetIterationInterval() const;
    float GetIteration() const { return _iteration; }

    /// The drawers of the chart's series, in the order in which they were shown.
    std::vector<Weak<BaseDrawer>> ChartDrawers;
    Weak<Helpers::UITextureScroller> GridScroller;
    Kelvo::Vector2 GridSize{1, 1};
    Axis XAxis;
    /// The primary and the secondary Y axis; null until the axes view fills them.
    std::array<std::shared_ptr<Axis>, 2> YAxes;

    Event<bool> AxisUpdated;

    void Simulation_OnIterationTriggered();

private:
    void ContentBindingChangedHandler();
    void StopFollowingContent();
    bool StepAxis(Axis& axis, bool& guard, const std::function<void(Axis&)>& applyMaximum);
    static void SwitchLabelSet(Axis& axis, int from, int to);

    Weak<Views::GUI::GUIAxesView> _axesView;
    Ref<Binding> _contentBinding;
    int _iterationSkip = 0;
    Weak<ViewModels::Content> _content;
    bool _isResetNeeded = false;
    bool _isUpdatingYAxis = false;
    bool _isUpdatingXAxis = false;
    float _iteration = 0;
    int _iterationSkipped = 0;
    /// The iterations skipped before the counted one that is being drawn.
    int _skippedBeforeUpdate = 0;
    int _rawIteration = 0;
    bool _isActive = false;
    Ref<Binding> _xDataBinding;
};

} // namespace Zemra::Zarar::Components
