#pragma once

#include "kit/Kit.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::ViewModels::Simulators {

/// The points of one line of a chart, in order.
struct Line {
    void Add(Model::Vector2 point) { Points.push_back(point); }
    /// Never below 0.
    float GetMaximumX() const;
    float GetMaximumY() const;
    /// "[[0,1],[2,3.5]]"
    std::string ToString() const;

    std::vector<Model::Vector2> Points;
};

/// Lines of one colour and thickness, which a simulation writes and a chart draws.
class PlotData : public Object {
    OBJECT(PlotData, Object)

public:
    void Init() {}
    /// Reads what `ToString` writes, with or without its labels.
    void Init(std::string_view text);

    /// "[Plots:[[[0,1],[2,3.5]]], Thickness:2, Color:'255,0,0,255' ]"
    std::string ToString() const override;

    Model::Color Color;
    std::vector<Line> Lines;
    float Thickness = 0;
};

} // namespace Zemra::Zarar::ViewModels::Simulators
