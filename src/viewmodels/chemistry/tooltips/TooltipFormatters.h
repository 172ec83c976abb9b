#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model::TooltipFormatters {
class CommonTooltipFormatterModel;
class DetailedTooltipFormatterModel;
class NoNumbersTooltipFormatterModel;
class RegularTooltipFormatterModel;
} // namespace Zemra::Zarar::Model::TooltipFormatters

namespace Zemra::Zarar::ViewModels::Substances {
class Substance;
}

namespace Zemra::Zarar::ViewModels::TooltipFormatters {

/// Describes the layers of a container, once in the widgets' markup and once as plain text to be spoken.
class ITooltipFormatter {
public:
    virtual ~ITooltipFormatter() = default;

    std::string GetTooltipText(const Container& container) const;
    std::string GetReadableTooltipText(const Container& container) const;

protected:
    class Lines;

    virtual void Compose(const Container& container, Lines& lines) const = 0;
};

/// A formatter that can hide traces behind one phrase.
class CommonTooltipFormatter : public Base {
    OBJECT(CommonTooltipFormatter, Base)

public:
    static const Property<bool> CombineTracesProperty;
    /// A trace weighs no more than this share of the whole.
    static const Property<double> CombineTracesMassTresholdProperty;
    static const Property<std::string> CombineTracesTresholdDescriptionProperty;

    void Init(Model::TooltipFormatters::CommonTooltipFormatterModel& model, Ptr<IViewModel> parent);

    bool GetCombineTraces() const { return Get(CombineTracesProperty); }
    void SetCombineTraces(bool value) { Set(CombineTracesProperty, value); }
    double GetCombineTracesMassTreshold() const { return Get(CombineTracesMassTresholdProperty); }
    void SetCombineTracesMassTreshold(double value) { Set(CombineTracesMassTresholdProperty, value); }
    std::string GetCombineTracesTresholdDescription() const { return Get(CombineTracesTresholdDescriptionProperty); }
    void SetCombineTracesTresholdDescription(const std::string& value) {
        Set(CombineTracesTresholdDescriptionProperty, value);
    }

protected:
    /// Tells whether there were any.
    bool RemoveTraces(std::vector<Ptr<Substances::Substance>>& substances, double referenceMass) const;
};

/// The default: each layer's main solvent, then every other substance in a unit that suits its state.
class RegularTooltipFormatter : public CommonTooltipFormatter, public ITooltipFormatter {
    OBJECT(RegularTooltipFormatter, CommonTooltipFormatter)

public:
    static constexpr int DefaultDigitsForScientificNumberFormat = 5;
    static constexpr int DefaultSignificantDigits = 3;

    static const Property<std::optional<int>> DigitsForScientificNumberFormatProperty;
    static const Property<std::optional<int>> SignificantDigitsProperty;

    static Ref<RegularTooltipFormatter> Create(Ptr<IViewModel> parent);
    void Init(Model::TooltipFormatters::RegularTooltipFormatterModel& model, Ptr<IViewModel> parent);

    std::optional<int> GetDigitsForScientificNumberFormat() const {
        return Get(DigitsForScientificNumberFormatProperty);
    }
    void SetDigitsForScientificNumberFormat(const std::optional<int>& value) {
        Set(DigitsForScientificNumberFormatProperty, value);
    }
    std::optional<int> GetSignificantDigits() const { return Get(SignificantDigitsProperty); }
    void SetSignificantDigits(const std::optional<int>& value) { Set(SignificantDigitsProperty, value); }

private:
    void Compose(const Container& container, Lines& lines) const override;
    /// Tells whether the layer has a main solvent.
    bool ComposeLayer(const Substances::Mixture& layer, Lines& lines) const;
    std::string FormatAmount(const Substances::Mixture& layer, Substances::Substance& substance) const;
    std::string FormatVolume(double volume) const;
    std::string FormatMass(double mass) const;
};

/// Only names the substances.
class NoNumbersTooltipFormatter : public CommonTooltipFormatter, public ITooltipFormatter {
    PLAIN_OBJECT(NoNumbersTooltipFormatter, CommonTooltipFormatter)

public:
    static Ref<NoNumbersTooltipFormatter> Create(Ptr<IViewModel> parent);
    void Init(Model::TooltipFormatters::NoNumbersTooltipFormatterModel& model, Ptr<IViewModel> parent);

private:
    void Compose(const Container& container, Lines& lines) const override;
};

/// Gives the moles and the concentration of every substance.
class DetailedTooltipFormatter : public Base, public ITooltipFormatter {
    PLAIN_OBJECT(DetailedTooltipFormatter, Base)

public:
    static Ref<DetailedTooltipFormatter> Create(Ptr<IViewModel> parent);
    void Init(Model::TooltipFormatters::DetailedTooltipFormatterModel& model, Ptr<IViewModel> parent);

private:
    void Compose(const Container& container, Lines& lines) const override;
};

} // namespace Zemra::Zarar::ViewModels::TooltipFormatters
