/*
 * Builds the viewer's object tree in code and hands each panel and control that needs wiring to
 * the MainGUI on the root. A PanelBuilder creates one panel and stacks controls beneath it, moving
 * a running y position down with each row. The main, animation, scene and template panels share
 * one such position and so form a single column, while the message and hierarchy panels have their
 * own and stand to its right. Positions are fixed while building, so hiding a panel leaves its
 * rows empty.
 */
#include "addons/animviewer/ViewerScene.h"

#include "addons/animviewer/MainGUI.h"
#include "platform/scene/Transform.h"

namespace WebGLAnimViewer {
namespace {

constexpr float Left = 16;
constexpr float Width = 260;
constexpr float RowHeight = 26;

/// Lays controls out in rows under a panel.
class PanelBuilder {
public:
    // The position is held by reference, so the next builder given the same variable goes on where
    // this one stopped. The variable must outlive the builder.
    PanelBuilder(std::string name, Kelvo::Transform& parent, float& top)
        : _panel(Kelvo::GameObject::Create(std::move(name), parent)), _top(top) {}

    Kelvo::GameObject& GetPanel() const { return _panel; }

    template <class T>
    T& Add(std::string name) {
        T& control = Kelvo::GameObject::Create(std::move(name), _panel.GetTransform()).AddComponent<T>();
        control.Area = {Left, _top, Width, RowHeight};
        // Rows are 26 high with a gap of 4, so a column that starts at 16 has its rows at 16, 46,
        // 76 and so on.
        _top += RowHeight + 4;
        return control;
    }

    ViewerLabel& AddHeading(std::string text) {
        ViewerLabel& label = Add<ViewerLabel>(text + "Heading");
        label.Text = std::move(text);
        label.FontSize = 16;
        return label;
    }

private:
    Kelvo::GameObject& _panel;
    float& _top;
};

ViewerButton& WithCaption(ViewerButton& button, std::string caption) {
    button.Caption = std::move(caption);
    return button;
}

} // namespace

MainGUI& BuildViewerScene() {
    Kelvo::GameObject& root = Kelvo::GameObject::Create("AnimViewer");
    MainGUI& gui = root.AddComponent<MainGUI>();
    float top = 16;
    PanelBuilder main("MainPanel", root.GetTransform(), top);
    gui.MainPanel = main.GetPanel();

    main.AddHeading("Animation viewer");
    main.Add<ViewerLabel>("KeysLabel").Text = "H hides the panel, G the hierarchy";
    gui.AssetListDropdown = main.Add<ViewerDropdown>("AssetListDropdown");
    gui.LoadButton = WithCaption(main.Add<ViewerButton>("LoadButton"), "Load");
    main.AddHeading("Background");
    gui.BackgroundSceneDropDown = main.Add<ViewerDropdown>("BackgroundSceneDropDown");
    main.AddHeading("Time scale");
    ViewerSlider& slider = main.Add<ViewerSlider>("TimeSlider");
    slider.MinValue = 0;
    // A slider starts at 1, which lies within this range and agrees with the text given to the
    // value label below.
    slider.MaxValue = 2;
    gui.TimeSlider = slider;
    ViewerLabel& value = main.Add<ViewerLabel>("TimeSliderValueLabel");
    value.Text = "1";
    gui.TimeSliderValueLabel = value;

    // This panel is a child of the main panel, so it goes when the main panel is hidden. Nine rows
    // are above it, which puts its heading at 16 + 9 * 30 = 286.
    PanelBuilder animation("AnimationPanel", main.GetPanel().GetTransform(), top);
    gui.AnimationPanel = animation.GetPanel();
    animation.AddHeading("Playing");
    gui.RestartButton = WithCaption(animation.Add<ViewerButton>("RestartButton"), "Restart");
    gui.ResumeButton = WithCaption(animation.Add<ViewerButton>("ResumeButton"), "Resume (R)");
    ViewerToggle& toggle = animation.Add<ViewerToggle>("AutoResumeToggle");
    toggle.Caption = "Resume every 2 s";
    gui.AutoResumeToggle = toggle;
    gui.EventListDropdown = animation.Add<ViewerDropdown>("EventListDropdown");
    gui.SendButton = WithCaption(animation.Add<ViewerButton>("SendButton"), "Send event");

    PanelBuilder scene("ScenePanel", main.GetPanel().GetTransform(), top);
    gui.ScenePanel = scene.GetPanel();
    scene.AddHeading("Cameras");
    gui.CameraListDropdown = scene.Add<ViewerDropdown>("CameraListDropdown");

    PanelBuilder prefab("TemplatePanel", main.GetPanel().GetTransform(), top);
    gui.TemplatePanel = prefab.GetPanel();
    prefab.AddHeading("Template");
    // One short line a row: a longer one would wrap into the row below.
    for (const char* help : {"W A S D move it", "X puts the camera back", "Alt drag turns, Ctrl drag orbits",
                             "Middle drag pans, wheel nears"}) {
        prefab.Add<ViewerLabel>(help).Text = help;
    }

    float messageTop = 16;
    PanelBuilder message("MessagePanel", root.GetTransform(), messageTop);
    gui.MessagePanel = message.GetPanel();
    ViewerLabel& text = message.Add<ViewerLabel>("MessageLabel");
    // This replaces the row that Add assigned. Add has already moved messageTop on by one row, so
    // the text lies at x 316 and y 46, clear of the column.
    text.Area = {Left + Width + 40, messageTop, 600, 60};
    text.FontSize = 18;
    gui.MessageLabel = text;

    float hierarchyTop = 120;
    PanelBuilder hierarchy("HierarchyPanel", root.GetTransform(), hierarchyTop);
    gui.HierarchyPanel = hierarchy.GetPanel();
    // Only x is changed; y keeps the 120 that the builder assigned.
    hierarchy.AddHeading("Hierarchy").Area.x = Left + Width + 40;
    return gui;
}

} // namespace WebGLAnimViewer
