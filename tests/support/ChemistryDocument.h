#pragma once

#include <string>
#include <vector>

/// Pieces of engine documents about textbook chemistry.
namespace Testing::Chemistry {

struct Amount {
    std::string Type;
    double Moles;
};

/// Water, Oil, the solids NaCl, AgCl and CaCO3, the gas CO2, and the dissolved H, OH, Na, Cl, Ag, Ca, HA and A.
std::string SubstanceTypes();
Amount Water(double litres);
Amount Oil(double litres);

std::string Mixture(const std::vector<Amount>& amounts, const std::string& id = {});
/// A container of one layer, whose id is the container's followed by "Mixture".
std::string Vessel(const std::string& id, const std::vector<Amount>& amounts);

/// From an equation such as "CaCO3 + 2 H = Ca + Water + CO2"; without a constant it runs to completion.
std::string Reaction(const std::string& equation, const std::string& equilibriumConstant = {},
                     const std::string& more = {});

} // namespace Testing::Chemistry
