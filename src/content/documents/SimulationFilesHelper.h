#pragma once

#include "kit/Kit.h"
#include "kit/io/File.h"

/// The names and folders of a simulation's files, which follow from its lab id, and what a folder holds of them.
namespace Zemra::Zarar::Helpers::SimulationFilesHelper {

inline constexpr std::string_view SimulationPrefix = "Engine_";
inline constexpr std::string_view QuizBlockPrefix = "QuizBlocks_";
inline constexpr std::string_view PlayHistorySuffix = "_PlayHistory";
inline constexpr std::string_view IpadSuffix = "_iPad";
inline constexpr std::string_view SimulationFileExtension = ".xml";
inline constexpr std::string_view LocalizationFileExtension = ".txt";
inline constexpr std::string_view AssetFileExtension = ".kelvo3d";

/// Each is the name of a folder of bundles.
ENUM(AssetType, Android, iOS, WebGL, Win32);

// With `fileName` a name has its extension.
std::string GetSimulationName(std::string_view labId, bool fileName);
std::string GetPlayHistoryName(std::string_view labId, bool fileName);
std::string GetQuizBlockName(std::string_view labId, bool fileName);
std::string GetLocalizationName(std::string_view labId, std::string_view language, bool fileName);
std::string AddSimulationFileExtension(std::string_view nameWithoutExtension);
std::string AddLocalizationFileExtension(std::string_view nameWithoutExtension);
/// From the path of any file of a simulation.
std::string GetLabId(std::string_view path);

std::string GetQuizBlocksPath(std::string_view simulationsPath);
std::string GetPlayHistoriesPath(std::string_view simulationsPath);
std::string GetSavePointsPath(std::string_view simulationsPath);
std::string GetInterfacePath(std::string_view simulationsPath);
std::string GetLocalizationsPath(std::string_view simulationsPath);
std::string GetPlatformPhraseResourcePath(std::string_view simulationsPath);
std::string GetWikiPath(std::string_view simulationsPath);
std::string GetSpecificAssetsPath(std::string_view assetsPath, AssetType assetType);

/// Which files a listing gives, and in what form. A listing throws when its folder is missing.
struct Listing {
    /// With their extensions.
    bool FileNames = false;
    bool RelativeToRoot = false;
    /// A tablet variant counts as the same simulation.
    bool ExcludeIpad = false;
    /// Must be found in the whole path.
    std::string SearchRegex = {};
};

std::vector<std::string> GetSimulations(std::string_view simulationsPath, const Listing& listing);
std::vector<std::string> GetPlayHistories(std::string_view simulationsPath, const Listing& listing);
/// The engine documents that the play histories belong to.
std::vector<std::string> GetPlayHistorySimulations(std::string_view simulationsPath, const Listing& listing);
std::vector<std::string> GetAssets(std::string_view assetsPath, AssetType assetType, const Listing& listing,
                                   Directory::Search searchOption);
std::vector<std::string> GetLabIds(std::string_view simulationsPath, bool hasPlayHistory);
std::vector<std::string> GetLabIds(std::string_view simulationsPath, bool excludeIpad, bool hasPlayHistory);
/// The lab's save points, such as "Lab12_03.xml". Creates their folder.
std::vector<std::string> GetSaveFiles(std::string_view simulationsPath, std::string_view labId);

} // namespace Zemra::Zarar::Helpers::SimulationFilesHelper
