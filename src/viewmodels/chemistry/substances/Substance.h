#pragma once

#include <array>

#include "model/Enums.h"
#include "model/Interfaces.h"
#include "model/values/Color.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::Model::Substances {
class SubstanceCollectionModel;
class SubstanceModel;
class SubstanceTypeModel;
} // namespace Zemra::Zarar::Model::Substances

// Chemistry counts in mol, kg and L throughout.
namespace Zemra::Zarar::ViewModels::Substances {

/// What a substance of a type whose expressions are all plain texts is like wherever it is.
struct PlainSubstanceValues {
    double MolarMass = 0;
    bool IsSolvent = false;
    Model::Enums::StateOfMatter StateOfMatter = Model::Enums::StateOfMatter::Liquid;
};

/// A kind of matter. Its properties are texts that each substance of the type evaluates for itself, so an
/// expression may depend on where the substance is. Without attributes it is much like water.
class SubstanceType : public Base, public Model::Interfaces::IHaveKey {
    OBJECT(SubstanceType, Base)

public:
    static const Property<std::string> NameProperty;
    static const Property<std::string> ColorExpressionProperty;
    static const Property<std::string> MolarMassExpressionProperty;
    static const Property<std::string> DensityExpressionProperty;
    static const Property<std::string> StateOfMatterExpressionProperty;
    static const Property<std::string> ColorStrengthExpressionProperty;
    static const Property<std::string> IsSolventExpressionProperty;

    static Ref<SubstanceType> Create(Ptr<IViewModel> parent);
    void Init(Model::Substances::SubstanceTypeModel& model, Ptr<IViewModel> parent);

    std::string GetName() const { return Get(NameProperty); }
    void SetName(const std::string& value) { Set(NameProperty, value); }
    std::string GetColorExpression() const { return Get(ColorExpressionProperty); }
    void SetColorExpression(const std::string& value) { Set(ColorExpressionProperty, value); }
    std::string GetMolarMassExpression() const { return Get(MolarMassExpressionProperty); }
    void SetMolarMassExpression(const std::string& value) { Set(MolarMassExpressionProperty, value); }
    std::string GetDensityExpression() const { return Get(DensityExpressionProperty); }
    void SetDensityExpression(const std::string& value) { Set(DensityExpressionProperty, value); }
    std::string GetStateOfMatterExpression() const { return Get(StateOfMatterExpressionProperty); }
    void SetStateOfMatterExpression(const std::string& value) { Set(StateOfMatterExpressionProperty, value); }
    std::string GetColorStrengthExpression() const { return Get(ColorStrengthExpressionProperty); }
    void SetColorStrengthExpression(const std::string& value) { Set(ColorStrengthExpressionProperty, value); }
    std::string GetIsSolventExpression() const { return Get(IsSolventExpressionProperty); }
    void SetIsSolventExpression(const std::string& value) { Set(IsSolventExpressionProperty, value); }
    std::string GetKey() const override { return GetId(); }

    /// The six expressions as a substance's own values, in the order in which a substance takes them, with what
    /// the rules read of them.
    struct PlainExpressions {
        std::array<Value, 6> Parsed;
        PlainSubstanceValues Values;
    };

private:
    friend class Substance;

    void ForgetPlainValues() { _plainValues.reset(); }

    /// What a new substance takes from the expressions as they stand, or nothing when one of them is a markup
    /// expression; unknown until asked for, and again after any of them changes.
    mutable std::optional<std::optional<PlainExpressions>> _plainValues;
};

/// An amount of one substance type in one mixture. Only its type and moles are saved; the rest follows from them.
class Substance : public Base {
    OBJECT(Substance, Base)

public:
    static const Property<Weak<SubstanceType>> TypeProperty;
    static const Property<double> MolesProperty;
    static const Property<double> VolumeProperty;
    static const Property<double> MassProperty;
    static const Property<double> DensityProperty;
    static const Property<bool> IsSolventProperty;
    static const Property<double> MolarMassProperty;
    static const Property<Model::Color> ColorProperty;
    static const Property<Model::Enums::StateOfMatter> StateOfMatterProperty;
    static const Property<double> ColorStrengthProperty;

    static Ref<Substance> Create(Ptr<IViewModel> parent);
    void Init(Model::Substances::SubstanceModel& model, Ptr<IViewModel> parent);

    Ptr<SubstanceType> GetType() const { return _type.Get(); }
    void SetType(Ptr<SubstanceType> value) { Set(TypeProperty, value); }
    double GetMoles() const { return Get(MolesProperty); }
    void SetMoles(double value) { Set(MolesProperty, value); }
    double GetVolume() const { return Get(VolumeProperty); }
    double GetMass() const { return Get(MassProperty); }
    double GetDensity() const { return Get(DensityProperty); }
    bool IsSolvent() const { return Get(IsSolventProperty); }
    double GetMolarMass() const { return Get(MolarMassProperty); }
    Model::Color GetColor() const { return Get(ColorProperty); }
    Model::Enums::StateOfMatter GetStateOfMatter() const { return Get(StateOfMatterProperty); }
    double GetColorStrength() const { return Get(ColorStrengthProperty); }

    /// What a new substance takes from `type`, when every expression of the type is plain text; nothing when one
    /// of them is a markup expression, whose value depends on where the substance is. Fails as taking the type
    /// fails.
    static std::optional<PlainSubstanceValues> GetValuesOfPlainType(const SubstanceType& type);

    void Destroy() override;

private:
    /// Null where an expression of the type is a markup expression; fails as taking the type fails.
    static const SubstanceType::PlainExpressions* PlainExpressionsOf(const SubstanceType& type);
    bool IsUnresolved(const DependencyProperty& property) const;
    void Follow(Ptr<SubstanceType> type);
    void StopFollowing(Ptr<SubstanceType> type);
    void OnTypeChanged(Ptr<SubstanceType> oldType, Ptr<SubstanceType> newType);
    void OnExpressionChanged(DependencyObject& type, const DependencyPropertyChangedEventArgs& change);
    void UpdateMass();
    void UpdateVolume();

    /// The type as its property holds it, kept as it changes: the rules and their filters read it many times a step.
    Weak<SubstanceType> _type;
};

/// The substances of one mixture, which is their parent. A binding names one by the id of its type:
/// "{Binding Substances.Water.Moles}".
class SubstanceCollection : public BaseCollection<Substance> {
    PLAIN_OBJECT(SubstanceCollection, BaseCollection<Substance>)

public:
    static Ref<SubstanceCollection> Create(Ptr<IViewModel> parent);
    void Init(Model::Substances::SubstanceCollectionModel& model, Ptr<IViewModel> parent);

    using Super::GetValue;
    Value GetValue(const std::string& key) const override;

protected:
    void OnViewModelInsert(Ptr<Substance> item) override;
    void OnViewModelRemove(Ptr<Substance> item, int index) override;

private:
    void NotifyTypeOf(const Substance& substance) const;
};

} // namespace Zemra::Zarar::ViewModels::Substances
