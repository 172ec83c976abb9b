/*
 * Turns a label's authored text into the displayed one and chooses the font size to draw it with.
 * UpdateText copies InitialText into Text and then picks a route by the label's ancestors: in a 3D
 * tooltip or a table the text is only prepared for the view, elsewhere a binder evaluates it and
 * writes the results back through SetText. This happens on loading, when the authored text changes
 * on an active label, and when a data context arrives. Font size and font scale are always set as
 * a pair, because the scaled sizes depend on both.
 */
#include "viewmodels/gui/widgets/GUILabel.h"

#include "engine/IEngine.h"
#include "engine/managers/TextPreparer.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "localization/fonts/FontScaler.h"
#include "model/gui/GUIWidgetModels.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/gui/text/MultipleTextBindingHelper.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

// A limit for a warning only: 50 passes silently, 51 is logged and still used. It is compared with
// the authored TextSize, before DPI scaling.
constexpr int LargestEconomicalTextSize = 50;

} // namespace

// Holds the raw expression, not its value, because FindBindingSource examines the "{Binding" text
// itself. Its alias is also the name under which Describe registers TextProperty, so take care
// which of the two is meant.
const Property<std::string> GUILabel::InitialTextProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal | Flag::NoBindings,
     .Changed = &GUILabel::InitialTextChangedHandler,
     .Alias = "Text"}};
const Property<std::string> GUILabel::TextProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::NotSerialized, .Coerce = &GUILabel::CoerceText}};
const Property<bool> GUILabel::AutoResizeWithLabelProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::LabelOverflow> GUILabel::OverflowProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Enums::LabelAspectRatio> GUILabel::KeepAspectRatioProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> GUILabel::TextSizeProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal, .Changed = &GUILabel::TextSizeChangedHandler}};
const Property<int> GUILabel::MaxLineCountProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::LabelEffect> GUILabel::EffectProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Color> GUILabel::EffectColorProperty{
    {.Default = Model::Color::Black(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Vector2> GUILabel::AutoResizeOffsetProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Vector2> GUILabel::TextOffsetProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Vector2> GUILabel::SpacingProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void GUILabel::Describe(TypeBuilder<GUILabel>& type) {
    type.Property("InitialText", InitialTextProperty)
        .Property("Text", TextProperty)
        .Property("AutoResizeWithLabel", AutoResizeWithLabelProperty)
        .Property("Overflow", OverflowProperty)
        .Property("KeepAspectRatio", KeepAspectRatioProperty)
        .Property("TextSize", TextSizeProperty)
        .Property("MaxLineCount", MaxLineCountProperty)
        .Property("Effect", EffectProperty)
        .Property("EffectColor", EffectColorProperty)
        .Property("AutoResizeOffset", AutoResizeOffsetProperty)
        .Property("TextOffset", TextOffsetProperty)
        .Property("Spacing", SpacingProperty)
        .Member("FontSize", &GUILabel::GetFontSize)
        .Member("FontScale", &GUILabel::GetFontScale)
        .Member("ScaledTextSize", &GUILabel::GetScaledTextSize)
        .Member("ScaledSizeX", &GUILabel::GetScaledSizeX)
        .Member("ScaledSizeY", &GUILabel::GetScaledSizeY)
        .Member("Is2DGUI", &GUILabel::Is2DGUI);
}

void GUILabel::Init(Model::GUI::GUILabelModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // A label may get its data context after its text, so the text is worked out again when the
    // context changes.
    AddHandler(DataContextProperty, {this, &GUILabel::DataContextChangedHandler});
}

int GUILabel::GetScaledTextSize() const {
    // A TextSize of 20 with a scaling of 1.5 gives 30.
    return Number::RoundToInt(static_cast<float>(GetTextSize()) * GetDPIScaling());
}

bool GUILabel::Is2DGUI() const {
    // The answer is worked out on the first call and then kept, so a later change of ancestors
    // goes unnoticed. Asking before the label has its parents would fix the wrong answer.
    if (!_is2DGUI) {
        _is2DGUI = !GetParent<Screen>();
    }
    return *_is2DGUI;
}

void GUILabel::OnLoad() {
    Super::OnLoad();
    CheckTextSize();
    UpdateText();
}

void GUILabel::CheckTextSize() const {
    if (GetTextSize() > LargestEconomicalTextSize) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("TextSize='{0}' is too big and takes too much memory. Use lower GUIScreen "
                                       "resolution and smaller text size to achieve the same result.",
                                       GetTextSize()));
    }
}

std::string GUILabel::CoerceText(std::string text) {
    // The size is in bytes, not characters, so text beyond ASCII reaches the limit with fewer
    // characters. 32768 bytes still pass; 32769 give an empty text, which UpdateText then leaves
    // unbound.
    if (text.size() <= MostTextLength) {
        return text;
    }
    const Ptr<ISetup> setup = GetEngineRoot()->GetSetup();
    DebugHelper::LogError(
        LogCategory::ContentOrArt,
        Format("{0}: the text of the label '{1}' is {2} bytes long, more than the {3} that a label "
               "may show, so it shows none: split the text over several labels, or put it on a "
               "theory page.",
               GetModel().PlaceIn(setup ? setup->GetEngineXML() : ""), GetId(), text.size(), MostTextLength));
    return {};
}

void GUILabel::UpdateText() {
    // Each run starts from the authored text, because the binder overwrites Text with its results
    // and the expression can no longer be read from there.
    SetValueAnyType(TextProperty, GetValueAnyType(InitialTextProperty));
    // Clearing comes before the test for empty text. Otherwise a label whose text became empty
    // would keep the bindings of its former text.
    if (_textBinder) {
        _textBinder->Clear();
    }
    if (GetText().empty()) {
        return;
    }
    // The tooltip is looked for first, so a label with both kinds of ancestor takes the tooltip's
    // route.
    if (const Ptr<GUITooltip3D> tooltip = GetParent<GUITooltip3D>()) {
        PrepareTextForBindingByView(*tooltip, "Tooltip");
    } else if (const Ptr<GUITable> table = GetParent<GUITable>()) {
        PrepareTextForBindingByView(*table, "GUITable");
    } else {
        BindText();
    }
}

void GUILabel::PrepareTextForBindingByView(const Base& container, std::string_view containerKind) {
    // The test looks for the semicolon alone, so literal text that contains one throws here too.
    if (Text::Contains(GetText(), ';')) {
        throw ElementException(this, "Multiple binding in Label for with Id '{0}' {1} '{2}' is not allowed.", GetId(),
                               containerKind, container.GetId());
    }
    SetText(GetEngineRoot()->GetTextPreparer()->PrepareForDisplay(GetText()));
}

void GUILabel::BindText() {
    const Ptr<IViewModel> source = FindBindingSource();
    if (!source) {
        throw ElementException(this, "Cannot find binding source! {0}", DescribeMissingSource());
    }
    // The binder is made once and reused. Subscribing on each run would call SetText several times
    // for one change. The handler is attached before Setup so that a text raised during Setup is
    // not missed.
    if (!_textBinder) {
        _textBinder = Make<Helpers::MultipleTextBindingHelper>(*GetEngineRoot());
        _textBinder->ChangeText += {this, &GUILabel::SetText};
    }
    _textBinder->Setup(GetText(), *source);
}

Ptr<IViewModel> GUILabel::FindBindingSource() const {
    const std::string text = GetInitialText();
    // "Hello" and "Hello {Binding Title}" do not start with "{Binding", so they use the engine
    // root, as does "{Binding EngineRoot.Title}". "{Binding Title}" needs the data context, and
    // BindText throws if that yields null.
    if (text.starts_with("{Binding EngineRoot") || !text.starts_with("{Binding") ||
        Text::Contains(text, "ElementId=Engine")) {
        return GetEngineRoot();
    }
    return Cast<IViewModel>(GetDataContext());
}

std::string GUILabel::DescribeMissingSource() const {
    const std::string text = GetInitialText();
    // The element that the binding names is the context that it most likely needs.
    std::string context = "a DataContext such as DataContext=\"{Binding ElementId=Beaker}\"";
    // In "{Binding ElementId=Beaker, Path=Title}" the name is found at 9, begin is 19 and end is
    // 25, which cuts out "Beaker". Without a closing comma or brace, end is npos and substr takes
    // the rest of the text.
    if (const std::size_t at = text.find("ElementId="); at != std::string::npos) {
        const std::size_t begin = at + std::string_view("ElementId=").size();
        const std::size_t end = text.find_first_of(",}", begin);
        const std::string id = Text::Trim(std::string_view(text).substr(begin, end - begin));
        if (!id.empty()) {
            context = Format("DataContext=\"{{Binding ElementId={0}}}\"", id);
        }
    }
    const std::string place = GetEngineRoot()->PlaceOfModel(GetModel());
    return Format("{0}{1}the label's text \"{2}\" binds from the label's DataContext, which neither it nor an element "
                  "above it has: give the label, or a panel above it, {3}, or bind through ElementId=Engine.",
                  place, place.empty() ? "" : ": ", text, context);
}

void GUILabel::InitialTextChangedHandler() {
    // A change on an inactive label is stored but not shown until something else runs UpdateText,
    // such as OnLoad or a new data context.
    if (IsActive()) {
        UpdateText();
    }
}

void GUILabel::TextSizeChangedHandler() {
    const int wantedSize = GetScaledTextSize();
    // In 2D the wanted size is used directly and the scale is 1. On a lab screen, a wanted size of
    // 30 with a nearest font size of 24 gives a scale of 1.25.
    _fontSize = Is2DGUI() ? wantedSize : Helpers::FontScaler::GetNearestFontSize(wantedSize);
    // A font size of 0 takes scale 1, which avoids a division by zero.
    _fontScale = _fontSize == 0 ? 1 : static_cast<float>(wantedSize) / static_cast<float>(_fontSize);
}

void GUILabel::DataContextChangedHandler(Ptr<DependencyObject> dataContext) {
    // Losing the context keeps the last text. Updating without one would make BindText throw for a
    // label that binds from it.
    if (dataContext) {
        UpdateText();
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
