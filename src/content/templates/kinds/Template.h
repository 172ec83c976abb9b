#pragma once

#include "content/templates/ITemplate.h"
#include "model/scene/ElementModel.h"
#include "model/templates/TemplateModels.h"

namespace Zemra::Zarar::ViewModels::Templates {

using Core::Templates::TemplateSettings;

/// Adds a template's dependencies to the engine. Subclasses then add the item that they are for.
class Template : public Object, public Interfaces::ITemplate {
    PLAIN_OBJECT(Template, Object)

public:
    void Init(Model::Templates::TemplateModel& model, IViewModel& parent);

    void Validate() const override {}
    Routine Instantiate(Ref<TemplateSettings> settings) final;

protected:
    Model::Templates::TemplateModel& GetModel() const { return *_model; }
    IEngine& GetEngine() const { return *_engine; }
    IViewModel& GetParent() const { return *_parent; }

    /// An element that can be made from its source must not look for an object that the scene has already.
    virtual void RemoveGameObjectIds();
    static void RemoveGameObjectIdsIn(Ptr<Model::ElementsModel> elements);
    static void RemoveGameObjectIdsOf(Model::ElementModel& element);

    /// Gives the item, if there is one.
    virtual Ref<Base> InstantiateItem(TemplateSettings& /*settings*/) { return nullptr; }

private:
    bool HasContentLoaded() const;

    Ref<Model::Templates::TemplateModel> _model;
    Weak<IEngine> _engine;
    Weak<IViewModel> _parent;
};

/// A template with one item, which goes into a collection of its parent or takes the place of an object there.
class BaseTemplate : public Template {
    PLAIN_OBJECT(BaseTemplate, Template)

public:
    /// What tells one kind of template from another.
    struct Item {
        const Type* Class = nullptr;
        Ref<Base> (*Create)(Model::BaseModel& model, IViewModel& parent) = nullptr;
        Ref<Model::BaseModel> BaseModel;
        /// Null for an item that is a property of the engine.
        Weak<Tirnel::CollectionBase> ParentCollection;
    };

    void Validate() const override;

protected:
    void Init(Model::Templates::TemplateModel& model, IViewModel& parent, Item item);

    Ref<Base> InstantiateItem(TemplateSettings& settings) final;
    /// Takes over what the document's own object had to say.
    virtual void PreserveOriginalValue(Base& /*replaced*/) {}
    virtual Ref<Base> CreateItem();
    /// A negative index appends.
    virtual void InsertItem(Base& item, int index);

    Item _item;

private:
    Ref<Base> CreateInPlaceOf(Base& replaced);
    int Remove(Base& replaced);
};

/// A template whose item has a view, and is shown at once when its parent is. Its document holds a list, which
/// must have exactly one entry.
class ViewableTemplate : public BaseTemplate {
    PLAIN_OBJECT(ViewableTemplate, BaseTemplate)

public:
    void Validate() const override;

protected:
    void Init(Model::Templates::TemplateModel& model, Viewable& parent, Ptr<ListBase> itemModels, Item item);

    void InsertItem(Base& item, int index) override;

private:
    int _itemCount = 0;
};

} // namespace Zemra::Zarar::ViewModels::Templates
