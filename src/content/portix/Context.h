#pragma once

#include "kit/Kit.h"

#include "content/portix/HeldFolder.h"

namespace Zemra::Zarar::Components::Portix {

/// Every local path of one downloaded simulation. The engine document name comes from the catalogue or a host,
/// so a name whose folder would not lie strictly inside the persistent data folder, or would be the shared
/// "Simulations" folder, is refused with an `ArgumentException`.
struct Context {
    static constexpr const char* LocalAssetFolder = "Simulations/Assets/";
    static constexpr const char* LocalSimulationFolder = "Simulations/";
    static constexpr const char* SavedSettingsFileName = "SavedSettings.xml";
    static constexpr const char* SettingsFileName = "Settings.xml";
    static constexpr const char* TemporarySettingsFileName = "TempSettings.xml";
    /// Below the persistent data folder: where an update comes in beside the simulation that still plays. "Simulations"
    /// names no simulation's folder, so no simulation's folder lies in here.
    static constexpr const char* StagingFolder = "Simulations/Downloads/";

    /// The code of a catalogue's engine document name in lower case, or an `ArgumentException` for one that
    /// cannot name a folder of its own: empty, ".", "..", a path separator, or "simulations".
    static std::string CheckedSimulationCode(std::string_view engineXmlName);

    Context(std::string engineXmlName, std::string baseDestinationFolder);

    /// The same simulation with its folder and settings files in a folder of the staging area named `name`, where
    /// content comes in whole before it takes the place of what is on the device.
    Context StagedIn(std::string_view name) const;
    /// The folder of the staging area that holds every staged folder of this simulation; ends with "/".
    std::string StagingRoot() const;

    /// The persistent data folder, made where missing, opened and held: every file of the simulation is written,
    /// renamed and deleted from it, so that no link in or around the simulation's folder leads them elsewhere.
    HeldFolder OpenDataFolder() const;
    /// `path`, one of this context's with or without "file://", as it lies in the data folder; an `IOException` for
    /// one that lies elsewhere.
    std::string InDataFolder(std::string_view path) const;

    std::string EngineXmlName;
    std::string SimulationCode;
    /// "file://" and the persistent data folder.
    std::string BaseDestinationFolder;
    /// Ends with "/".
    std::string BaseSimulationFolder;
    std::string SavedSettingsPath;
    std::string TemporarySettingsPath;
    std::string LocalSettingsPath;
    std::string LocalAssetPath;
    std::string AssetBundlesPath;
};

} // namespace Zemra::Zarar::Components::Portix
