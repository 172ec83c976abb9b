#pragma once

#include "model/Enums.h"
#include "views/gui/bindings/WexaBooleanBinding.h"

namespace Zemra::Zarar::ViewModels {
class Element;
class Screen;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::GUI {
class GUITooltip3D;
}

namespace Zemra::Zarar::Views {
class ElementView;
}

class OVRScreenFade;

namespace Zemra::Zarar::Components {

/// Shows the element's 3D tooltip while its view model's `IsTooltipShown` holds, and lets it fade out after.
class TooltipVisibilityBinding : public Helpers::Ploma::WexaBooleanBinding {
    OBJECT(TooltipVisibilityBinding, Helpers::Ploma::WexaBooleanBinding)

public:
    NESTED_ENUM(TooltipState, Hidden, Shown, Hiding);
    using FinishAction = Delegate<void(ViewModels::GUI::GUITooltip3D&, Ptr<ViewModels::Element>)>;

    /// Puts a free tooltip of that template on the screen, or keeps the one that is fading out there.
    static void SetAndShowTooltip(IEngine& engine, const std::string& tooltipId, Model::GUI::DisplayMode displayMode,
                                  ViewModels::Screen& tooltipScreen, const FinishAction& finishAction);
    static void StartHideTooltip(ViewModels::Screen& tooltipScreen, const FinishAction& finishAction);

    /// Empty for the controller's default.
    std::string TooltipId;
    Weak<ViewModels::Screen> TooltipScreen;

    TooltipState GetTooltipState() const { return _tooltipState; }
    void ApplyNewValue(bool newValue) override;
    /// Follows the element's template: a label of the old one that shows fades out, and one of the new comes in its
    /// place; one that does not show takes the new template when it next shows.
    void SetTooltipId(const std::string& tooltipId);

private:
    static void DrawFromFirstChildsQueue(ViewModels::GUI::GUITooltip3D& tooltip);
    void OnFinishHide(ViewModels::GUI::GUITooltip3D& tooltip, Ptr<ViewModels::Element> target);

    TooltipState _tooltipState = TooltipState::Hidden;
    /// The template of the label on the screen, while one is there.
    std::string _shownId;
    /// A label of the new template shows as soon as the old one has faded out.
    bool _isShownWhenHidden = false;
};

/// Marks on the element's surface, below its focus camera, where the learner can click to go there.
class PositionMarker : public Kelvo::Component {
    OBJECT(PositionMarker, Kelvo::Component)

public:
    const Callback& GetOnClickAction() const { return _onClickAction; }
    void SetOnClickAction(Callback action) { _onClickAction = std::move(action); }
    Ptr<Views::ElementView> GetView() const { return _view; }
    void SetView(Ptr<Views::ElementView> view) { _view = view; }

protected:
    void OnStart() override;

private:
    void OnClick(Model::HandType handType);

    Callback _onClickAction;
    Weak<Views::ElementView> _view;
};

/// Switches the children of its object with a truth value, such as the engine's scene-loading flag.
class GameObjectActiveBinding : public Helpers::Ploma::WexaBooleanBinding {
    OBJECT(GameObjectActiveBinding, Helpers::Ploma::WexaBooleanBinding)

public:
    bool UseFadeIn = false;
    bool UseFadeOut = false;

    void ApplyNewValue(bool value) override;
    /// The first call decides which children are switched, now and later.
    void SetEnableEverything(bool value);
    void SetActive(bool value);
    /// For a headset's fade: the children go once the screen is dark.
    void OnFadingFinished(::OVRScreenFade& fade);

private:
    std::vector<Weak<Kelvo::Transform>> _children;
    std::vector<Weak<Kelvo::Component>> _behaviours;
    bool _isCollected = false;
};

} // namespace Zemra::Zarar::Components
