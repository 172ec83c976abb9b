/*
 * Extends a label with a multiline switch and the look of a scroll bar, which has a foreground and
 * a background part with a sprite, a size and a colour apiece. The class declares no fields: its
 * accessors go through the properties, which hold the values.
 */
#pragma once

#include "viewmodels/gui/widgets/GUILabel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A label whose `Text` the learner types. Caret and scrolling are up to the view.
class GUIInput : public GUILabel {
    OBJECT(GUIInput, GUILabel)

public:
    /// It takes effect only with both sprites of the scroll bar.
    static const Property<bool> MultilineProperty;
    static const Property<std::string> FgScrollBarImageSrcProperty;
    static const Property<std::string> BgScrollBarImageSrcProperty;
    static const Property<Model::Vector2> FgScrollBarSizeProperty;
    static const Property<Model::Vector2> BgScrollBarSizeProperty;
    static const Property<Model::Color> FgScrollBarColorProperty;
    static const Property<Model::Color> BgScrollBarColorProperty;

    // No setter goes with it, because the property is write-protected; the same holds for the two
    // colours below.
    bool GetMultiline() const { return Get(MultilineProperty); }
    // The getters return by value, so changing a returned string or size has no effect until it
    // goes back through the setter.
    std::string GetFgScrollBarImageSrc() const { return Get(FgScrollBarImageSrcProperty); }
    void SetFgScrollBarImageSrc(const std::string& value) { Set(FgScrollBarImageSrcProperty, value); }
    std::string GetBgScrollBarImageSrc() const { return Get(BgScrollBarImageSrcProperty); }
    void SetBgScrollBarImageSrc(const std::string& value) { Set(BgScrollBarImageSrcProperty, value); }
    Model::Vector2 GetFgScrollBarSize() const { return Get(FgScrollBarSizeProperty); }
    void SetFgScrollBarSize(Model::Vector2 value) { Set(FgScrollBarSizeProperty, value); }
    Model::Vector2 GetBgScrollBarSize() const { return Get(BgScrollBarSizeProperty); }
    void SetBgScrollBarSize(Model::Vector2 value) { Set(BgScrollBarSizeProperty, value); }
    Model::Color GetFgScrollBarColor() const { return Get(FgScrollBarColorProperty); }
    Model::Color GetBgScrollBarColor() const { return Get(BgScrollBarColorProperty); }
};

} // namespace Zemra::Zarar::ViewModels::GUI
