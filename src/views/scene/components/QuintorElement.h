#pragma once

#include "platform/scene/Component.h"
#include "viewmodels/scene/elements/QuintorElementType.h"

/// What an artist says about an element's object: its kind, how a hand holds it and whether it can be examined.
/// Every template has one on its root.
class QuintorElement : public Kelvo::Component {
    OBJECT(QuintorElement, Kelvo::Component)

public:
    using ElementTypes = Zemra::Zarar::ViewModels::QuintorElementType;
    NESTED_ENUM(ExaminableOptions, Automatic, ForceExamine, ForceDoNotExamine);
    /// The grip states that every hand has.
    NESTED_ENUM(GripAnimation, Fist, TabletGrip);

    static constexpr int Layer = Kelvo::Layers::Dynamics;
    /// The one empty list of variants that elements without any share.
    static const std::vector<std::string>& EmptyStringArray();

    ElementTypes Type = ElementTypes::Unknown;

    /// The grip of the hand that holds it.
    std::string AnimatorState = "Fist";
    std::vector<std::string> VariantStates;
    std::string ActiveVariant;
    float BlendValue = 0.5f;
    Kelvo::Vector3 RotationInHand;
    bool IsPickUpFromTop = false;

    /// Explosions do not push it.
    bool IsStatic = false;
    bool DoNotCutContentMesh = false;
    ExaminableOptions ExaminableOption = ExaminableOptions::Automatic;
    /// What the camera looks at while the element is focused.
    Weak<Kelvo::GameObject> LookAtTarget;
};

/// The marker of a placeholder's object.
class UIPlaceholderConfiguration : public QuintorElement {
    OBJECT(UIPlaceholderConfiguration, QuintorElement)

public:
    void Init() { Type = ElementTypes::Placeholder; }

    /// The hologram hangs by the held container's closure instead of standing on its base.
    bool UseClosurePivot = false;
};

/// How a template is filed in the artists' catalogue. The player only carries it.
class QuintorAssetsMetaData : public Kelvo::Component {
    OBJECT(QuintorAssetsMetaData, Kelvo::Component)

public:
    NESTED_ENUM(functionalities, OpenCloseOnFocus, OpenCloseOnClick, CanDissectTarget, CanCutTarget, UsesLidAnimation,
                UsesHingeAnimation, OpenCloseUIButton, NumberUpDownUI, IsMicroscope, MicroscopeObservable,
                IsDissectable, IsCuttable, StartStopUIButton, OpenCloseStartStopUI, CloseOnParentDefocus,
                CloseOnDefocus, OnlyOpenOnClick, StartOnClick, StartStopOnClick);

    int CategoriesFlag = 0;
    int StatusFlag = 0;
    std::vector<std::string> SelectedCategories;
    std::vector<std::string> SelectedStatus;
    std::vector<std::string> m_Keywords;
    std::string m_Thumbnail_URL;
    std::vector<functionalities> m_Functionalities;
};
