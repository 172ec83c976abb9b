/*
 * Turns a label into the caption of a pop-up list filled with the view model's item titles. OnShow
 * attaches the list and two colour components, then sets up the collider, the items and the
 * colours, and follows the properties that may change later. The selection runs both ways:
 * UpdateSelection writes the selected title into the list, and OnSelectionChange turns the title
 * picked there back into its key. OnHide removes just the click listener, so the other components
 * are found again at the next show.
 */
#include "views/gui/controls/GUIDropDownListView.h"

#include "foundation/Exceptions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/Font.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/bindings/input/ClickListeners.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
using ViewModels::GUI::GUIDropDownList;

namespace {

constexpr Kelvo::Color ImageHoverColor{0.8f, 0.8f, 0.8f, 1};

} // namespace

GUIDropDownList& GUIDropDownListView::GetViewModel() const {
    return CastOrThrow<GUIDropDownList>(GetViewable());
}

void GUIDropDownListView::OnShow() {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        // Attached before the base class shows the label, so that the overrides UpdateWidgetText
        // and UpdateDynamicFont already find the list if they are called on the way.
        _widget = object->GetOrAddComponent<Kelvo::UIPopupList>();
        _buttonColor = object->GetOrAddComponent<Kelvo::UIButtonColor>();
        // The second colour component on the same object, one for the image and one for the text.
        // A get-or-add would return the first again, so it is added outright, and the check keeps
        // a later show from adding a third.
        if (!_labelColor) {
            _labelColor = object->AddComponent<Kelvo::UIButtonColor>();
        }
    }
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    SetupCollider();
    SetupList();
    _buttonColor->TweenTarget = GetImageObject();
    _buttonColor->HoverColor = ImageHoverColor;
    _labelColor->TweenTarget = &GetLabelObject();
    UpdateListStyle();
    // Lets the caption grow with the chosen title instead of being held to a fixed box.
    GetLabelWidget()->SetOverflow(Kelvo::TextOverflow::ResizeFreely);
    GetGameObject()->GetOrAddComponent<Helpers::Ploma::GUIClickableClickListener>().ViewModel = GetViewModel();

    Follow(GUIDropDownList::SelectedItemProperty, {this, &GUIDropDownListView::UpdateSelection});
    Follow(GUIDropDownList::TextSizeProperty,
           {this, [this] { _widget->FontSize = GetViewModel().GetScaledTextSize(); }});
    for (const DependencyProperty* color :
         {&GUIDropDownList::TextColorProperty, &GUIDropDownList::TextHighlightColorProperty,
          &GUIDropDownList::HighlightColorProperty}) {
        Follow(*color, {this, &GUIDropDownListView::UpdateListStyle});
    }
}

// With a size of 200 by 30 and an image offset of (10, 5), the collider measures 200 by 30 and its
// centre moves 10 right and 5 down from the centre of the box.
void GUIDropDownListView::SetupCollider() {
    Kelvo::GameObject& object = *GetGameObject();
    Kelvo::BoxCollider& collider = Kelvo::WidgetTools::AddWidgetCollider(object);
    const Model::Vector2 offset = GetViewModel().GetImageOffset();
    const Model::Vector2 size = GetViewModel().GetSize();
    // Over the box as its alignment holds it, so that a click anywhere on it opens the list.
    collider.SetCenter(GetCenterOfSize() + Kelvo::Vector3{offset.X, -offset.Y, 0});
    collider.SetSize({size.X, size.Y, 0});
    // The collider is measured in local units, so another scale would stretch it away from the
    // view model's size.
    GetGUITransform()->SetLocalScale(Kelvo::Vector3::One);
}

void GUIDropDownListView::SetupList() {
    const GUIDropDownList& list = GetViewModel();
    // A list without items is refused with an exception that names the element, before the widget
    // is touched.
    if (list.GetItemTitles().IsEmpty()) {
        throw ElementException(this, "Items for {0} is empty", list.GetId());
    }
    Kelvo::UIPopupList& widget = *_widget;
    // The widget outlives a hide, so without this a second show would list the titles twice.
    widget.Items.clear();
    for (const auto& [key, title] : list.GetItemTitles()) {
        widget.Items.push_back(title);
    }
    widget.Atlas = GetUIAtlas();
    widget.Caption = GetLabelWidget();
    widget.HighlightSprite = list.GetHighlightImage();
    widget.BackgroundSprite = list.GetBackgroundImage();
    widget.Padding = Helpers::Extensions::JvdModelExtensions::ToKelvoVector2(list.GetPadding());
    // Taking the handler off first keeps it attached once, however often the view is shown.
    widget.Changed -= {this, &GUIDropDownListView::OnSelectionChange};
    widget.Changed += {this, &GUIDropDownListView::OnSelectionChange};
    widget.SetValue(list.GetSelectedItemTitle());
    widget.FontSize = list.GetScaledTextSize();
    widget.Alignment = Helpers::Extensions::WexaEnumExtensions::ToWexaEnum(list.GetTextAlign());
    widget.MaxVisibleItems = list.GetMaxVisibleItems();
    widget.ScrollBarWidth = list.GetScrollBarWidth();
    widget.ScrollBarBackgroundSprite = list.GetScrollBarBackgroundImage();
    widget.ScrollBarForegroundSprite = list.GetScrollBarForegroundImage();
}

// The caption uses the same pair of colours as the items: the text colour at rest and the
// highlight colour under the pointer.
void GUIDropDownListView::UpdateListStyle() {
    const GUIDropDownList& list = GetViewModel();
    if (_widget) {
        _widget->TextColor = ToKelvoColor(list.GetTextColor());
        _widget->HighlightedTextColor = ToKelvoColor(list.GetTextHighlightColor());
        _widget->HighlightColor = ToKelvoColor(list.GetHighlightColor());
    }
    if (_labelColor) {
        _labelColor->SetDefaultColor(ToKelvoColor(list.GetTextColor()));
        _labelColor->HoverColor = ToKelvoColor(list.GetTextHighlightColor());
    }
}

void GUIDropDownListView::UpdateSelection() {
    if (_widget) {
        _widget->SetValue(GetViewModel().GetSelectedItemTitle());
    }
}

// The list knows titles and the view model knows keys. With the item "en" titled "English",
// picking "English" stores "en". Where two items share a title, the first one found wins, and a
// value that matches no title is stored as it stands.
void GUIDropDownListView::OnSelectionChange() {
    const std::string value = _widget->GetValue();
    for (const auto& [key, title] : GetViewModel().GetItemTitles()) {
        if (title == value) {
            GetViewModel().SetSelectedItem(key);
            return;
        }
    }
    GetViewModel().SetSelectedItem(value);
}

// While the list has no value, the label's own text fills the caption.
void GUIDropDownListView::UpdateWidgetText() {
    // The caption shows the chosen title, which the list writes itself.
    if (!_widget || _widget->GetValue().empty()) {
        Super::UpdateWidgetText();
    }
}

void GUIDropDownListView::UpdateDynamicFont(Ptr<Kelvo::Font> font, Ptr<Kelvo::Material> material) {
    Super::UpdateDynamicFont(font, material);
    if (_widget) {
        // The open list draws its items itself, so it needs the font as well as the label does.
        _widget->ItemFont = font;
    }
}

void GUIDropDownListView::OnHide() {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        if (const Ptr<Helpers::Ploma::GUIClickableClickListener> listener =
                object->GetComponent<Helpers::Ploma::GUIClickableClickListener>()) {
            listener->DestroyImmediate();
        }
    }
    Super::OnHide();
}

} // namespace Zemra::Zarar::Views::GUI
