/*
 * Builds XML fragments for engine documents by filling text templates, from substance types up to
 * a container with its mixture. Vessel wraps Mixture, which takes amounts such as Water and Oil
 * work out from a volume, and Reaction turns a written equation into reactant and product lists
 * through Reagents. Nothing is kept between calls, and the functions here escape nothing
 * themselves, so ids and extra attributes must come as valid XML.
 */
#include "support/ChemistryDocument.h"

#include <sstream>

#include "kit/Kit.h"

namespace Testing::Chemistry {
namespace {

std::string TypeOfMatter(const char* id, double molarMass, double density, const char* state, const char* more = "") {
    return Format(
        R"(<SubstanceType Id="{0}" MolarMassExpression="{1}" DensityExpression="{2}" StateOfMatterExpression="{3}" {4}/>)",
        id, molarMass, density, state, more);
}

// Words are split at white space. A number is held until the next substance takes it, and the
// exchange then puts it back to 1: "CaCO3 + 2 H" gives CaCO3 the coefficient 1 and H the
// coefficient 2. The space after the number is needed, as any word that starts with a digit counts
// as a coefficient.
std::string Reagents(const std::string& side) {
    std::istringstream words(side);
    std::string reagents;
    std::string coefficient = "1";
    for (std::string word; words >> word;) {
        if (std::isdigit(word[0])) {
            coefficient = word;
        } else if (word != "+") {
            reagents +=
                Format(R"(<Reagent SubstanceType="{0}" Coefficient="{1}"/>)", word, std::exchange(coefficient, "1"));
        }
    }
    return reagents;
}

} // namespace

std::string SubstanceTypes() {
    std::string types = TypeOfMatter("Water", 0.018015, 0.997, "Liquid", R"(IsSolventExpression="True")") +
                        TypeOfMatter("Oil", 0.3, 0.9, "Liquid", R"(ColorExpression="yellow")") +
                        TypeOfMatter("NaCl", 0.05844, 2.16, "Solid") + TypeOfMatter("AgCl", 0.14332, 5.56, "Solid") +
                        TypeOfMatter("CaCO3", 0.100087, 2.71, "Solid") + TypeOfMatter("CO2", 0.044009, 0.00198, "Gas");
    const std::pair<const char*, double> dissolved[] = {{"H", 0.001008},  {"OH", 0.017007}, {"Na", 0.02299},
                                                        {"Cl", 0.03545},  {"Ag", 0.10787},  {"Ca", 0.040079},
                                                        {"HA", 0.060052}, {"A", 0.059044}};
    for (const auto& [id, molarMass] : dissolved) {
        types += TypeOfMatter(id, molarMass, 1000, "Dissolved");
    }
    return "<SubstanceTypes>" + types + "</SubstanceTypes>";
}

// The factors repeat Water's density and molar mass from SubstanceTypes and must change with them;
// one litre gives about 55.3 moles.
Amount Water(double litres) {
    return {"Water", litres * 0.997 / 0.018015};
}

Amount Oil(double litres) {
    return {"Oil", litres * 0.9 / 0.3};
}

std::string Mixture(const std::vector<Amount>& amounts, const std::string& id) {
    std::string substances;
    for (const Amount& amount : amounts) {
        // An amount of zero or less leaves no element in the mixture.
        substances +=
            amount.Moles > 0 ? Format(R"(<Substance Type="{0}" Moles="{1}"/>)", amount.Type, amount.Moles) : "";
    }
    return Format(R"(<Mixture Id="{0}"><Substances>{1}</Substances></Mixture>)", id, substances);
}

std::string Vessel(const std::string& id, const std::vector<Amount>& amounts) {
    return Format(R"(<Container Id="{0}"><Mixtures>{1}</Mixtures></Container>)", id, Mixture(amounts, id + "Mixture"));
}

std::string Reaction(const std::string& equation, const std::string& equilibriumConstant, const std::string& more) {
    // The equation must hold an equals sign, which goes to neither side.
    const size_t equals = equation.find('=');
    const std::string kind =
        equilibriumConstant.empty() ? "" : R"(Type="Equilibrium" EquilibriumConstant=")" + equilibriumConstant + '"';
    return Format("<ReactionRule {0}><Reactants>{1}</Reactants><Products>{2}</Products>{3}</ReactionRule>", kind,
                  Reagents(equation.substr(0, equals)), Reagents(equation.substr(equals + 1)), more);
}

} // namespace Testing::Chemistry
