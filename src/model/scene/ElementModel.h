#pragma once

#include "model/Annotations.h"
#include "model/BaseModel.h"
#include "model/RareMembers.h"
#include "model/scene/ViewableModel.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"

#include <limits>

namespace Zemra::Zarar::Model {
class DecalModel;
class ElementsModel;
class ParameterModel;
class ScreenModel;
class StateGroupModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// An object of the lab: a flask, a machine, a button, the bench.
class ElementModel : public DraggableModel {
    OBJECT(ElementModel, DraggableModel)

public:
    static constexpr RequireIdAttribute RequireId{};

    ElementModel();

    // In words first; what few elements give lies apart, and what takes four bytes last.

    OptionalText IsClickable = "true";
    OnDemand<ElementsModel> Elements;
    OnDemand<List<StateGroupModel>> StateGroups;
    OnDemand<List<ScreenModel>> Screens;
    /// The X and Z relative to the parent. An infinite component leaves the scene object where it is.
    Vector2 Position = Vector2::Infinity();
    OptionalText DefaultTooltip;
    OptionalText AllowTrashing = "true";
    /// The name of the scene object to take as this element's own.
    OptionalText SourceId;
    OptionalText IsPickUpAllowed = "true";
    OnDemand<List<DecalModel>> Decals;
    OnDemand<List<ParameterModel>> Parameters;

    /// The id of an element whose definition this one extends.
    const OptionalText& GetBasedOn() const { return _rare.Get().BasedOn; }
    void SetBasedOn(OptionalText text) { _rare.Set(&Rare::BasedOn, std::move(text)); }
    /// The height relative to the parent. Infinity keeps the scene object's own.
    const OptionalText& GetSurfaceOffset() const { return _rare.Get().SurfaceOffset; }
    void SetSurfaceOffset(OptionalText text) { _rare.Set(&Rare::SurfaceOffset, std::move(text)); }
    const OptionalText& GetDefaultExtendedTooltip() const { return _rare.Get().DefaultExtendedTooltip; }
    void SetDefaultExtendedTooltip(OptionalText text) { _rare.Set(&Rare::DefaultExtendedTooltip, std::move(text)); }
    const OptionalText& GetAccessibilityTooltip() const { return _rare.Get().AccessibilityTooltip; }
    void SetAccessibilityTooltip(OptionalText text) { _rare.Set(&Rare::AccessibilityTooltip, std::move(text)); }
    const OptionalText& GetGUITooltipId() const { return _rare.Get().GUITooltipId; }
    void SetGUITooltipId(OptionalText text) { _rare.Set(&Rare::GUITooltipId, std::move(text)); }
    const OptionalText& GetIsDropAllowed() const { return _rare.Get().IsDropAllowed; }
    void SetIsDropAllowed(OptionalText text) { _rare.Set(&Rare::IsDropAllowed, std::move(text)); }
    const OptionalText& GetMass() const { return _rare.Get().Mass; }
    void SetMass(OptionalText text) { _rare.Set(&Rare::Mass, std::move(text)); }
    const OptionalText& GetEmphasisDuration() const { return _rare.Get().EmphasisDuration; }
    void SetEmphasisDuration(OptionalText text) { _rare.Set(&Rare::EmphasisDuration, std::move(text)); }
    const OptionalText& GetAllowHandRotation() const { return _rare.Get().AllowHandRotation; }
    void SetAllowHandRotation(OptionalText text) { _rare.Set(&Rare::AllowHandRotation, std::move(text)); }
    /// Not a number while it is not set.
    float GetRotation() const { return _rare.Get().Rotation; }
    void SetRotation(float value) { _rare.Set(&Rare::Rotation, value); }
    /// How many times the learner has clicked the element.
    int GetClickCount() const { return _rare.Get().ClickCount; }
    void SetClickCount(int value) { _rare.Set(&Rare::ClickCount, value); }
    bool GetIsHighlightable() const { return _rare.Get().IsHighlightable; }
    void SetIsHighlightable(bool value) { _rare.Set(&Rare::IsHighlightable, value); }
    bool GetInheritTemperature() const { return _rare.Get().InheritTemperature; }
    void SetInheritTemperature(bool value) { _rare.Set(&Rare::InheritTemperature, value); }
    double GetTemperature() const { return _rare.Get().Temperature; }
    void SetTemperature(double value) { _rare.Set(&Rare::Temperature, value); }
    /// All zero for no tint.
    const Color& GetTintColor() const { return _rare.Get().TintColor; }
    void SetTintColor(const Color& value) { _rare.Set(&Rare::TintColor, value); }

    bool ShouldSerializeStateGroups() const;
    ChildModels GetChildModels() const override;
    ModelLists GetChildModelCollections() const override;

private:
    std::optional<std::string> GetRotationSerialized() const;
    void SetRotationSerialized(std::string_view text);
    bool ShouldSerializeElements() const;

    /// What few elements give: the texts among them that hold what they start with keep no room of their own.
    struct Rare {
        bool IsHighlightable = true;
        bool InheritTemperature = true;
        float Rotation = std::numeric_limits<float>::quiet_NaN();
        int ClickCount = 0;
        double Temperature = 0;
        Color TintColor = Color::Clear();
        OptionalText BasedOn;
        OptionalText SurfaceOffset = "Infinity";
        OptionalText DefaultExtendedTooltip;
        OptionalText AccessibilityTooltip;
        OptionalText GUITooltipId;
        OptionalText IsDropAllowed = "true";
        OptionalText Mass = "0.0";
        OptionalText EmphasisDuration = "0";
        OptionalText AllowHandRotation = "true";
    };

    RareMembers<Rare> _rare;
};

/// An ordered list of elements.
class ElementsModel : public BaseModel {
    OBJECT(ElementsModel, BaseModel)

public:
    ElementsModel();

    OnDemand<Kit::List<ElementModel>> List;

    ModelLists GetChildModelCollections() const override;
};

/// An element on which others can stand.
class SurfaceModel : public ElementModel {
    OBJECT(SurfaceModel, ElementModel)

public:
    static constexpr RequireIdAttribute RequireId{.Required = false};
};

/// A place on a machine that holds one of several configurations.
class SlotModel : public ElementModel {
    OBJECT(SlotModel, ElementModel)

public:
    OptionalText ActiveConfiguration;
};

/// One of the things that a slot can hold.
class ConfigurationModel : public ElementModel {
    OBJECT(ConfigurationModel, ElementModel)
};

/// The character that accompanies the learner.
class AssistantModel : public ElementModel {
    OBJECT(AssistantModel, ElementModel)

public:
    bool IsLookingAtPlayer = false;
    bool IsAutonomous = false;
    bool IsFlying = false;
    float MovementSpeed = 1;
    /// Infinite while it has nowhere to go.
    Vector2 MoveDestination = Vector2::Infinity();
};

/// A picture drawn on a part of an element.
class DecalModel : public ViewableModel {
    OBJECT(DecalModel, ViewableModel)

public:
    OptionalText GameObjectId;
    OptionalText ImageUrl;
    OptionalText AltText;
};

} // namespace Zemra::Zarar::Model
