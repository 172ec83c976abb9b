/*
 * Keeps the top-level panels in step in three places: the base collection, the observable List and
 * the model's list. Init fills the first two from the model and only then hooks up the List's
 * handlers. After that, Insert and RemoveAt change the List, and its handlers carry the change on
 * to the model. The root view is created before the panels, shown before them and hidden after
 * them.
 */
#include "viewmodels/gui/panels/GUICollection.h"

#include "engine/IEngine.h"
#include "localization/LocalizationHelper.h"
#include "localization/fonts/BitmapFontLoader.h"
#include "model/gui/GUIPanelModels.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/text/Font.h"
#include "settings/ISetup.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

/// A window that is still coming back reports less than this.
constexpr int SmallestRealScreenHeight = 100;

} // namespace

const Property<std::string> GUICollection::DefaultFontProperty{
    {.Default = "", .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUICollection::DefaultConversationsGUIDialogueIdProperty{{.Flags = Flag::Internal}};
const Property<Ref<Tirnel::Collection<GUIPanel>>> GUICollection::ListProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal}};

void GUICollection::Describe(TypeBuilder<GUICollection>& type) {
    type.Property("DefaultFont", DefaultFontProperty)
        .Property("DefaultConversationsGUIDialogueId", DefaultConversationsGUIDialogueIdProperty)
        .Property("List", ListProperty)
        .Member("GUIRoot", &GUICollection::GetGUIRoot)
        .Member("LocalizedDefaultFont", &GUICollection::GetLocalizedDefaultFont);
}

void GUICollection::Init(Model::GUI::GUICollectionModel& model, Ptr<IViewModel> parent, const std::string& guiRootId) {
    Super::Init(parent, true);
    _model = model;
    AttachModel(model, parent->GetEngineRoot());

    const auto rootModel = Make<Model::GUI::GUIViewBaseModel>();
    rootModel->SetId(guiRootId);
    _guiRoot = Make<GUIBase>(*rootModel, this);

    // A model without a list gets an empty one, because the loop below and both List handlers
    // dereference it.
    if (!model.List) {
        model.List = Make<List<Model::GUI::GUIPanelModel>>();
    }
    SetProtected(ListProperty, Make<Tirnel::Collection<GUIPanel>>());
    for (const auto& panelModel : *model.List) {
        const Ref<GUIPanel> panel = ModelRemoval::CreateViewModel<GUIPanel>(*panelModel, *_guiRoot);
        GetList()->Add(panel);
        // Calls the base directly, since this class's Insert would find the panel already in the
        // List and do nothing.
        Super::Insert(GetCount(), panel);
    }
    // Hooked up only after the loop: any earlier, each Add would insert its panel into the model's
    // list a second time while that list is being walked.
    GetList()->OnItemInsert += {this, &GUICollection::OnListInsert};
    GetList()->OnItemRemove += {this, &GUICollection::OnListRemove};
}

std::string GUICollection::GetLocalizedDefaultFont() const {
    return Helpers::LocalizationHelper::GetLocalizedFontPath(GetDefaultFont(),
                                                             GetEngineRoot()->GetSetup()->GetLanguage());
}

void GUICollection::Activate(bool activateChildren) {
    _guiRoot->Activate();
    Super::Activate(activateChildren);
}

void GUICollection::Deactivate(bool deactivateChildren) {
    // Panels go before the root here, the reverse of Activate.
    Super::Deactivate(deactivateChildren);
    _guiRoot->Deactivate();
}

void GUICollection::OnLoad() {
    Super::OnLoad();
    _guiRoot->SetFontPath(GetDefaultFont());
}

void GUICollection::Show() {
    _guiRoot->AttachAnchorObject();
    _guiRoot->Show();
    for (const Ptr<GUIPanel> panel : *this) {
        if (panel->IsShowOnStart()) {
            panel->Show();
        }
    }
}

void GUICollection::Hide() {
    for (const Ptr<GUIPanel> panel : *this) {
        panel->Hide();
    }
    _guiRoot->Hide();
}

void GUICollection::Insert(int position, Ptr<GUIPanel> item) {
    // A panel that is already listed keeps its position. For a new one, OnListInsert updates the
    // model and the base collection.
    if (!GetList()->Contains(item)) {
        GetList()->Insert(position, item);
    }
}

void GUICollection::RemoveAt(int index) {
    if (const Ptr<GUIPanel> panel = GetItem(index)) {
        // OnListRemove takes the panel out of the model only, so the base collection needs its own
        // removal afterwards.
        GetList()->Remove(panel);
        Super::RemoveAt(index);
    }
}

void GUICollection::OnListInsert(Tirnel::CollectionBase& /*list*/, int position, Ptr<DependencyObject> item) {
    GUIPanel& panel = CastOrThrow<GUIPanel>(item);
    _model->List->InsertValue(position, panel.GetModel());
    Super::Insert(position, panel);
}

void GUICollection::OnListRemove(Tirnel::CollectionBase& /*list*/, int position) {
    _model->List->RemoveAt(position);
}

Model::GUI::GUIItemTemplateModel& GUICollection::ShareRowTemplate(const std::string& id,
                                                                  Model::GUI::GUIItemTemplateModel& offered) {
    // TryAdd leaves an existing entry alone: if A and then B are offered under one id, both calls
    // return A.
    _rowTemplates.TryAdd(id, offered);
    return *_rowTemplates.At(id);
}

void GUICollection::UseStaticFonts() {
    _bitmapFontLoader = Make<Helpers::BitmapFontLoader>();
}

void GUICollection::RefreshAll() {
    GetEngineRoot()->StartCoroutine(RelayOut());
}

Routine GUICollection::RelayOut() {
    while (Kelvo::Screen::GetHeight() < SmallestRealScreenHeight) {
        co_yield NextFrame;
    }
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    // The stored height starts at -1 and the measured one is at least 100 here, so the first run
    // always lays out. Later runs at an unchanged height skip to the font rebuild.
    if (std::abs(height - _lastScreenHeight) > 0.1f) {
        _lastScreenHeight = height;
        // The density is inverse to the height: half the height gives twice the density.
        Kelvo::UIRoot::SetTextPixelDensity(GUIBase::UiRootMaximumHeight / height);
        for (const Ptr<GUIPanel> panel : *this) {
            panel->SetIsPanelViewDirty(true);
            panel->InvokePropertyChangedHandlersOnce(Viewable::IsVisibleInHierarchyProperty);
        }
    }
    co_yield WaitForSeconds{1};
    Kelvo::Font::RebuildTextures();
}

} // namespace Zemra::Zarar::ViewModels::GUI
