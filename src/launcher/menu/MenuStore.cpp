/*
 * Passes the screens' reads and writes on to two singletons, DataController for the catalogue and
 * its pictures and LanguageManager for the languages. Nothing is kept here, so each call sees
 * their present state.
 */
#include "launcher/menu/MenuStore.h"

#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"

namespace Quintor::Portix::Menu::Scripts::MenuStore {
namespace {

using DataAndAPI::DataController;

} // namespace

std::vector<Ref<DataAndAPI::Simulation>> GetActiveSimulations() {
    // The caller gets a list of its own and may sort or trim it, but the simulations in it are
    // shared with the store.
    return DataController::Instance().ActiveSimulationsArr;
}

std::vector<Ref<DataAndAPI::Simulation>> GetAllSimulations() {
    return DataController::Instance().AllSimulationsArr;
}

bool HasTextures(const std::string& simulationName) {
    // The store lists every simulation of a new catalogue with no pictures yet; that counts as none.
    const auto* textures = DataController::Instance().SimulationToTextureDictionary.Find(simulationName);
    return textures && !textures->empty();
}

TextureList GetTextures(const std::string& simulationName) {
    // Find, unlike the index operator in SetTextures, adds no entry for an unknown name.
    const auto* textures = DataController::Instance().SimulationToTextureDictionary.Find(simulationName);
    return textures ? *textures : TextureList();
}

void SetTextures(const std::string& simulationName, TextureList textures) {
    DataController::Instance().SimulationToTextureDictionary[simulationName] = std::move(textures);
}

void AddTexturesIfMissing(const std::string& simulationName, TextureList textures) {
    // A name listed with an empty list counts as missing, so its entry is filled here.
    if (!HasTextures(simulationName)) {
        SetTextures(simulationName, std::move(textures));
    }
}

Ptr<Kelvo::Texture> GetDefaultThumbnail() {
    return DataController::Instance().defaultThumbnailTexture.Get();
}

std::vector<std::string> GetSupportedLanguages() {
    const auto& manager = ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance();
    // With no language table set, the screens get an empty list.
    return manager.AllSupportedLanguages ? manager.AllSupportedLanguages->GetKeys() : std::vector<std::string>();
}

std::string GetCurrentLanguage() {
    return ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().GetCurrentLanguage();
}

} // namespace Quintor::Portix::Menu::Scripts::MenuStore
