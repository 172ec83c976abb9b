#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class ScopeableModel;
class TriggableModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {

class MessageHandler;

/// A view model with a title, a description and triggers of its own, which are active while it is.
class Triggable : public Base {
    OBJECT(Triggable, Base)

public:
    static const Property<std::string> TitleProperty;
    static const Property<Ref<Triggers::TriggerCollection>> TriggersProperty;
    static const Property<std::string> DescriptionProperty;

    void Init(Model::TriggableModel& model, Ptr<IViewModel> parent);

    std::string GetTitle() const { return Get(TitleProperty); }
    void SetTitle(const std::string& value) { Set(TitleProperty, value); }
    Ptr<Triggers::TriggerCollection> GetTriggers() const { return Get(TriggersProperty); }
    std::string GetDescription() const { return Get(DescriptionProperty); }
    void SetDescription(const std::string& value) { Set(DescriptionProperty, value); }
    /// Translated, and without voice-over tags.
    std::string GetTitleDisplay() const;
    std::string GetDescriptionDisplay() const;

    void Activate() override;
    void Deactivate() override;

    /// Makes the triggers that wait for the first click on their owner, so that they follow the click where they
    /// would have followed it had they been made with the owner. Whatever follows, reads or raises the owner's click
    /// calls this first.
    void MakeTriggersThatWaitForAClick() const {
        if (_doTriggersWaitForAClick) {
            GetTriggers();
        }
    }
    bool DoTriggersWaitForAClick() const { return _doTriggersWaitForAClick; }
    /// For tests: whether an owner whose triggers may all wait for its first click holds them so, or makes them with
    /// itself.
    static void SetTriggersMadeAtTheFirstClick(bool areAllowed);

protected:
    /// False for a class that activates its triggers at a time of its own.
    virtual bool GetActivateTriggersAutomatically() const { return true; }
    /// True for a class whose triggers may wait for its first click, where each of them is a click trigger that may
    /// (`TriggerCollection::MayWaitForAClick`).
    virtual bool MayClickTriggersWait() const { return false; }
    void MakeValue(const DependencyProperty& property) override;

private:
    // Bits of one byte, where the classes below lay their first members just after it.
    bool _areTriggersActive : 1 = false;
    /// From the owner's making to its triggers' first click, or to the first reader of `Triggers`. Their ids were
    /// drawn as they would have been drawn had they been made with it; the triggers take them as made up.
    bool _doTriggersWaitForAClick : 1 = false;
};

/// A view model that holds fields and message handlers, and may open an id scope for its descendants.
class Scopeable : public Triggable {
    OBJECT(Scopeable, Triggable)

public:
    static const Property<bool> IsScopeProperty;
    static const Property<Ref<BaseCollection<MessageHandler>>> MessageHandlersProperty;
    static const Property<Ref<BaseCollection<Field>>> FieldsProperty;

    void Init(Model::ScopeableModel& model, Ptr<IViewModel> parent);

    bool IsScope() const { return Get(IsScopeProperty); }
    void SetIsScope(bool value) { Set(IsScopeProperty, value); }
    Ptr<BaseCollection<MessageHandler>> GetMessageHandlers() const { return Get(MessageHandlersProperty); }
    Ptr<BaseCollection<Field>> GetFields() const { return Get(FieldsProperty); }

    void Activate() override;

protected:
    void MakeValue(const DependencyProperty& property) override;
    void OnFollowerInPlace(int follower) override;

private:
    void OpenScope();
    void OnIsScopeChanged(bool wasScope, bool isScope);
    void FollowScopeOfParent();
};

} // namespace Zemra::Zarar::ViewModels
