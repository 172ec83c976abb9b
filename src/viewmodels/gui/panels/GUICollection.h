#pragma once

#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// The engine's GUI: the document's top-level panels, under one root that hands them the default font.
class GUICollection : public BaseCollection<GUIPanel> {
    OBJECT(GUICollection, BaseCollection<GUIPanel>)

public:
    static const Property<std::string> DefaultFontProperty;
    static const Property<std::string> DefaultConversationsGUIDialogueIdProperty;
    /// The panels again; this is the list that the model follows.
    static const Property<Ref<Tirnel::Collection<GUIPanel>>> ListProperty;

    void Init(Model::GUI::GUICollectionModel& model, Ptr<IViewModel> parent, const std::string& guiRootId);

    std::string GetDefaultFont() const { return Get(DefaultFontProperty); }
    std::string GetDefaultConversationsGUIDialogueId() const { return Get(DefaultConversationsGUIDialogueIdProperty); }
    void SetDefaultConversationsGUIDialogueId(const std::string& value) {
        Set(DefaultConversationsGUIDialogueIdProperty, value);
    }
    Ptr<Tirnel::Collection<GUIPanel>> GetList() const { return Get(ListProperty); }
    Ptr<GUIBase> GetGUIRoot() const { return _guiRoot; }
    std::string GetLocalizedDefaultFont() const;

    /// Shows the root, and the panels that are shown on start.
    void Show();
    void Hide();
    /// Lays the GUI out anew, for a screen that may have changed during a pause.
    void RefreshAll();
    void UseStaticFonts();

    /// Tables whose templates have the same id all copy the one that was offered first.
    Model::GUI::GUIItemTemplateModel& ShareRowTemplate(const std::string& id,
                                                       Model::GUI::GUIItemTemplateModel& offered);

    void Insert(int position, Ptr<GUIPanel> item) override;
    void RemoveAt(int index) override;
    using Super::Activate;
    using Super::Deactivate;
    void Activate(bool activateChildren) override;
    void Deactivate(bool deactivateChildren) override;

protected:
    void OnLoad() override;

private:
    Routine RelayOut();
    void OnListInsert(Tirnel::CollectionBase& list, int position, Ptr<DependencyObject> item);
    void OnListRemove(Tirnel::CollectionBase& list, int position);

    Ref<Model::GUI::GUICollectionModel> _model;
    Ref<GUIBase> _guiRoot;
    Ref<Object> _bitmapFontLoader;
    OrderedMap<std::string, Ref<Model::GUI::GUIItemTemplateModel>> _rowTemplates;
    float _lastScreenHeight = -1;
};

} // namespace Zemra::Zarar::ViewModels::GUI
