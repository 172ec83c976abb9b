#pragma once

#include "launcher/menu/CataloguePages.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
class Simulation;
}

/// What the menu's screens read from and write into the session store, in one place.
namespace Quintor::Portix::Menu::Scripts::MenuStore {

/// The catalogue of the session, filtered by course and mode, in the store's order.
std::vector<Ref<DataAndAPI::Simulation>> GetActiveSimulations();
/// The whole catalogue.
std::vector<Ref<DataAndAPI::Simulation>> GetAllSimulations();
/// Whether the store has pictures for the simulation, defaults included.
bool HasTextures(const std::string& simulationName);
/// A simulation's three pictures; empty when the store has none.
TextureList GetTextures(const std::string& simulationName);
void SetTextures(const std::string& simulationName, TextureList textures);
/// Adds the name with its list unless it is there already.
void AddTexturesIfMissing(const std::string& simulationName, TextureList textures);
Ptr<Kelvo::Texture> GetDefaultThumbnail();

} // namespace Quintor::Portix::Menu::Scripts::MenuStore

namespace Quintor::Portix::Menu::Scripts::MenuStore {

/// The names of the languages that the launcher offers, and the one in use.
std::vector<std::string> GetSupportedLanguages();
std::string GetCurrentLanguage();

} // namespace Quintor::Portix::Menu::Scripts::MenuStore
