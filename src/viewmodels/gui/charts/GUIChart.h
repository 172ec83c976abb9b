#pragma once

#include "viewmodels/gui/widgets/GUIImage.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A chart of simulated or recorded values; its image is the background grid.
class GUIChart : public GUIImage {
    PLAIN_OBJECT(GUIChart, GUIImage)

public:
    /// Has the chart's views clear what they drew.
    void ResetChart() { ChartReset(); }

    Event<> ChartReset;
};

} // namespace Zemra::Zarar::ViewModels::GUI
