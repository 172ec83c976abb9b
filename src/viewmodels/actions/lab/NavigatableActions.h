#pragma once

#include "kit/text/Format.h"
#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// The objects that content has added to keyboard navigation or taken out of it.
class IManualNavigatables {
public:
    virtual ~IManualNavigatables() = default;

    /// Held weakly; there is none outside accessibility mode.
    static void SetInstance(Ptr<IManualNavigatables> instance);

    virtual void AddManualNavigatable(Viewable& navigatable) = 0;
    virtual void RemoveManualNavigatable(Viewable& navigatable) = 0;
};

/// Edits the list of keyboard navigation. A wrong id is only logged, so that the script goes on.
class NavigatableAction : public AsyncAction {
    OBJECT(NavigatableAction, AsyncAction)

public:
    static const Property<std::string> NavigatableIdProperty;

    std::string GetNavigatableId() const { return Get(NavigatableIdProperty); }
    void SetNavigatableId(const std::string& value) { Set(NavigatableIdProperty, value); }

protected:
    void DoInvoke() override;
    virtual void Apply(IManualNavigatables& list, Viewable& navigatable) const = 0;
    virtual std::string_view GetMissingIdWarning() const = 0;
    /// Says which id is unknown; the id is filled in.
    virtual std::string GetUnknownIdError(const std::string& id) const = 0;

private:
    void EditList() const;
};

class AddNavigatable : public NavigatableAction {
    PLAIN_OBJECT(AddNavigatable, NavigatableAction)

public:
    static Ref<AddNavigatable> Create(Ptr<IViewModel> parent);

protected:
    void Apply(IManualNavigatables& list, Viewable& navigatable) const override {
        list.AddManualNavigatable(navigatable);
    }
    std::string_view GetMissingIdWarning() const override { return "AddNavigatable -> Navigatable Id not set"; }
    std::string GetUnknownIdError(const std::string& id) const override {
        return "AddNavigatable -> Cannot find Navigatable ID " + id +
               ". Please make sure the ID is assigned and correct";
    }
};

class RemoveNavigatable : public NavigatableAction {
    PLAIN_OBJECT(RemoveNavigatable, NavigatableAction)

public:
    static Ref<RemoveNavigatable> Create(Ptr<IViewModel> parent);

protected:
    void Apply(IManualNavigatables& list, Viewable& navigatable) const override {
        list.RemoveManualNavigatable(navigatable);
    }
    std::string_view GetMissingIdWarning() const override { return "RemoveNavigatable -> Navigatable Id not set"; }
    std::string GetUnknownIdError(const std::string& id) const override {
        return Format("RemoveNavigatable -> Cannot find Navigatable ID {0}. Please make sure the ID is assigned and "
                      "correct",
                      id);
    }
};

} // namespace Zemra::Zarar::ViewModels::Actions
