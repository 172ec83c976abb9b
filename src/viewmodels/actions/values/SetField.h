#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Writes a field of a scope: by default of the nearest one, or of one that encloses it.
class SetField : public Action {
    OBJECT(SetField, Action)

public:
    static const Property<std::string> FieldIdProperty;
    static const Property<Value> ValueProperty;
    static const Property<Weak<Scopeable>> ScopeProperty;

    std::string GetFieldId() const { return Get(FieldIdProperty); }
    void SetFieldId(const std::string& value) { Set(FieldIdProperty, value); }
    Value GetValue() const { return Get(ValueProperty); }
    void SetValue(const Value& value) { Set(ValueProperty, value); }
    Ptr<Scopeable> GetScope() const { return Get(ScopeProperty); }
    void SetScope(Ptr<Scopeable> value) { Set(ScopeProperty, value); }

protected:
    void DoInvoke() override;

private:
    Ptr<Field> FindField(Ptr<Scopeable> scope) const;
};

} // namespace Zemra::Zarar::ViewModels::Actions
