#pragma once

#include "model/values/Vector2.h"
#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Model::GUI {
class GUIViewBaseModel;
}

namespace Zemra::Zarar::ViewModels {

/// The base of every GUI view model: its image and font, its position within its parent, and the object that
/// its view binds to.
class GUIBase : public Viewable, public virtual Interfaces::IContextElement {
    OBJECT(GUIBase, Viewable)

public:
    /// A taller screen is scaled down to this many units.
    static constexpr int UiRootMaximumHeight = 800;

    /// Obsolete; ids have taken its place.
    static const Property<std::string> NameProperty;
    static const Property<std::string> AtlasPathProperty;
    static const Property<std::string> ImageSourceProperty;
    static const Property<std::string> FontPathProperty;
    /// As `StringToVector2` reads it.
    static const Property<std::string> PositionProperty;
    static const Property<Model::Vector2> ActualPositionProperty;
    static const Property<Model::Enums::WidgetPivot> PivotProperty;
    /// Names the context: "{This}", "{EngineRoot}" or an id.
    static const Property<std::string> SourceProperty;
    static const Property<Weak<DependencyObject>> ContextProperty;
    static const Property<float> RotationProperty;

    void Init(Model::GUI::GUIViewBaseModel& model, Ptr<IViewModel> parent);

    std::string GetName() const { return Get(NameProperty); }
    std::string GetAtlasPath() const { return Get(AtlasPathProperty); }
    void SetAtlasPath(const std::string& value) { SetProtected(AtlasPathProperty, value); }
    std::string GetImageSource() const { return Get(ImageSourceProperty); }
    void SetImageSource(const std::string& value) { Set(ImageSourceProperty, value); }
    std::string GetFontPath() const { return Get(FontPathProperty); }
    void SetFontPath(const std::string& value) { Set(FontPathProperty, value); }
    std::string GetPosition() const { return Get(PositionProperty); }
    void SetPosition(const std::string& value) { Set(PositionProperty, value); }
    Model::Vector2 GetActualPosition() const { return Get(ActualPositionProperty); }
    void SetActualPosition(Model::Vector2 value) { SetProtected(ActualPositionProperty, value); }
    Model::Enums::WidgetPivot GetPivot() const { return Get(PivotProperty); }
    void SetPivot(Model::Enums::WidgetPivot value) { SetProtected(PivotProperty, value); }
    std::string GetSource() const { return Get(SourceProperty); }
    void SetSource(const std::string& value) { Set(SourceProperty, value); }
    Ptr<DependencyObject> GetContext() const { return Get(ContextProperty); }
    void SetContext(Ptr<DependencyObject> value) { SetProtected(ContextProperty, value); }
    float GetRotation() const { return Get(RotationProperty); }
    void SetRotation(float value) { Set(RotationProperty, value); }

    /// Whether a GUI collection shows it along with itself.
    bool IsShowOnStart() const { return _isShowOnStart; }
    void SetIsShowOnStart(bool value) { _isShowOnStart = value; }
    Ptr<GUIBase> GetParentGUIBase() const { return Cast<GUIBase>(GetParent()); }
    std::string GetLocalizedFontPath() const;

    /// 1 within a GUI screen.
    float GetDPIScaling() const;
    /// That of the nearest widget above it, or else of the screen.
    Model::Vector2 GetParentSize() const;
    /// Reads "x,y". A part is a number of scaled units, or a share of the parent with an optional offset: "50%-10".
    Model::Vector2 StringToVector2(std::string_view text) const;
    Model::Vector2 StringToVector2(std::string_view text, bool& isRelative) const;
    void UpdateActualPosition();
    virtual void UpdateContext();
    virtual void CheckGUIId();

    /// The GUI view model that many levels up, or the topmost one.
    GUIBase& FindParent(int depth);
    /// Itself, or else the nearest T among the panels that directly enclose it.
    template <class T>
    Ptr<T> GetPanel() {
        Ptr<GUIBase> candidate = this;
        while (candidate && !Is<T>(candidate)) {
            candidate = candidate->GetParentIfPanel();
        }
        return Cast<T>(candidate);
    }
    void AttachAnchorObject() { AttachAnchor(); }

    void Activate() override;
    void Deactivate() override;

    Event<> AttachAnchor;

protected:
    void OnLoad() override;
    void OnShow() override;

private:
    Ptr<GUIBase> GetParentIfPanel() const;
    float ToUnits(std::string_view part, float parentLength) const;
    Ptr<DependencyObject> FindSource();

    bool _isShowOnStart = true;
};

} // namespace Zemra::Zarar::ViewModels
