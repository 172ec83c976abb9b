#pragma once

#include "viewmodels/gui/Forward.h"

// What the headers of the GUI views mention, without the weight of its definition.

namespace Kelvo {
class BoxCollider;
class Font;
class GameObject;
class Material;
class Transform;
class UIAtlas;
class UIButton;
class UIButtonColor;
class UIInput;
class UILabel;
class UIPanel;
class UIPopupList;
class UIProgressBar;
class UIScrollBar;
class UIScrollView;
class UISlider;
class UISprite;
class UITable;
class UITexture;
class UIWidget;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers::Ploma {
class ExternalImageBinding;
class ExternalVideoBinding;
class ScreenColliderController;
class WexaImageBinding;
class WexaRootContext;
class WexaTextBinding;
} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::ViewModels::GUI {
class GUIButton;
class GUICheckbox;
class GUIDropDownList;
class GUIInput;
class GUIRelativeImage;
class GUIScreen;
class GUISlider;
class GUITable;
class GUITooltip2D;
class GUITooltip3D;
class GUIVideo;
class GUIWidget;
} // namespace Zemra::Zarar::ViewModels::GUI

namespace Zemra::Zarar::Views {
class ElementView;
class ScreenView;
} // namespace Zemra::Zarar::Views

namespace Zemra::Zarar::Views::GUI {
class GUIViewportView;
} // namespace Zemra::Zarar::Views::GUI
