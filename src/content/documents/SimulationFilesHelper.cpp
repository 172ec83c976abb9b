/*
 * Builds the names and folder paths of a simulation's files, and lists the files that are there.
 * The name functions serve both ways: with a lab id they give a name, and with "*" a search
 * pattern for ListFiles. The listing functions check their folders, let ListFiles filter and shape
 * the paths, and then fold tablet variants together or cut the names down further. No state is
 * kept, so each call reads the folders afresh.
 */
#include "content/documents/SimulationFilesHelper.h"

#include "kit/io/Path.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers::SimulationFilesHelper {

namespace {

// Cuts each part wherever it stands in the text, not just at the end. The parts are taken in
// order, each from the result of the cut before.
std::string Without(std::string text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        text = Text::Replace(text, part, "");
    }
    return text;
}

// Gives paths one form on every platform. GetPlayHistorySimulations depends on it when it looks
// for "/PlayHistory".
std::string WithSlashes(std::string_view path) {
    return Text::Replace(path, "\\", "/");
}

std::string Inside(std::string_view folder, std::string_view name) {
    return WithSlashes(Path::Combine(folder, name));
}

// Names the caller's parameter in the message, so that a wrong root is told apart from a missing
// folder below it.
void RequireRoot(std::string_view path, std::string_view parameterName) {
    if (!Directory::Exists(path)) {
        throw ArgumentException("The specified path to Simulations doesn't exist.\nParameter name: {0}", parameterName);
    }
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view stem, std::string_view extension,
                                   const Listing& listing, Directory::Search search = Directory::Search::TopOnly) {
    const Regex wanted(listing.SearchRegex);
    std::vector<std::string> results;
    // The file pattern makes the first choice, and the regular expression is then tried on the
    // path as GetFiles returned it, before anything is cut from it.
    for (const std::string& file : Directory::GetFiles(folder, std::string(stem).append(extension), search)) {
        if (wanted.IsMatch(file)) {
            // Relies on the listed paths beginning with the folder as it was passed. For the
            // folder "data", "data/sub/a.ext" loses four characters and then the slash, which
            // leaves "sub/a.ext". Without FileNames the extension goes too, giving "sub/a".
            const std::string path = listing.RelativeToRoot ? Text::TrimStart(file.substr(folder.size()), "/\\") : file;
            results.push_back(listing.FileNames ? WithSlashes(path) : Without(WithSlashes(path), {extension}));
        }
    }
    return results;
}

/// The first of each simulation, by its name without the tablet suffix.
OrderedMap<std::string, std::string> GroupVariants(const std::vector<std::string>& names) {
    OrderedMap<std::string, std::string> groups;
    for (const std::string& name : names) {
        // A plain name and its tablet variant share one key. The value is whichever of them was
        // listed first.
        groups.TryAdd(Without(name, {IpadSuffix}), name);
    }
    return groups;
}

} // namespace

std::string GetSimulationName(std::string_view labId, bool fileName) {
    return Format("{0}{1}{2}", SimulationPrefix, labId, fileName ? SimulationFileExtension : "");
}

// The suffix is joined to the lab id first, so that it stands in front of the extension.
std::string GetPlayHistoryName(std::string_view labId, bool fileName) {
    return GetSimulationName(std::string(labId).append(PlayHistorySuffix), fileName);
}

std::string GetQuizBlockName(std::string_view labId, bool fileName) {
    return Format("{0}{1}{2}", QuizBlockPrefix, labId, fileName ? SimulationFileExtension : "");
}

// For the lab "L1" and the language "de", the part between prefix and extension is "L1_de".
std::string GetLocalizationName(std::string_view labId, std::string_view language, bool fileName) {
    return Format("{0}{1}_{2}{3}", SimulationPrefix, labId, language, fileName ? LocalizationFileExtension : "");
}

std::string AddSimulationFileExtension(std::string_view nameWithoutExtension) {
    return std::string(nameWithoutExtension).append(SimulationFileExtension);
}

std::string AddLocalizationFileExtension(std::string_view nameWithoutExtension) {
    return std::string(nameWithoutExtension).append(LocalizationFileExtension);
}

// Works for any of the file kinds named here, with or without a folder in front. A language is not
// cut off: the localization file of "L1" in "de" gives "L1_de".
std::string GetLabId(std::string_view path) {
    return Without(Path::GetFileName(path), {SimulationPrefix, QuizBlockPrefix, PlayHistorySuffix, IpadSuffix,
                                             SimulationFileExtension, LocalizationFileExtension, AssetFileExtension});
}

std::string GetQuizBlocksPath(std::string_view simulationsPath) {
    return Inside(simulationsPath, "QuizBlocks");
}

std::string GetPlayHistoriesPath(std::string_view simulationsPath) {
    return Inside(simulationsPath, "PlayHistory");
}

std::string GetSavePointsPath(std::string_view simulationsPath) {
    return Inside(simulationsPath, "SavePoints");
}

std::string GetInterfacePath(std::string_view simulationsPath) {
    return Inside(simulationsPath, "Interface");
}

std::string GetLocalizationsPath(std::string_view simulationsPath) {
    return Inside(simulationsPath, "Localizations");
}

std::string GetPlatformPhraseResourcePath(std::string_view simulationsPath) {
    return Inside(GetInterfacePath(simulationsPath), "PlatformPhrases");
}

std::string GetWikiPath(std::string_view simulationsPath) {
    return Inside(simulationsPath, "Wiki");
}

// The folder bears the text of the asset type, so a change to that text also changes where assets
// are looked for.
std::string GetSpecificAssetsPath(std::string_view assetsPath, AssetType assetType) {
    return Inside(assetsPath, ToText(assetType));
}

std::vector<std::string> GetSimulations(std::string_view simulationsPath, const Listing& listing) {
    RequireRoot(simulationsPath, "simulationsPath");
    const auto names = ListFiles(simulationsPath, GetSimulationName("*", false), SimulationFileExtension, listing);
    // Takes the values, which are names as listed. A simulation that exists only as a tablet
    // variant therefore keeps its suffix.
    return listing.ExcludeIpad ? GroupVariants(names).GetValues() : names;
}

std::vector<std::string> GetPlayHistories(std::string_view simulationsPath, const Listing& listing) {
    RequireRoot(simulationsPath, "simulationsPath");
    const std::string folder = GetPlayHistoriesPath(simulationsPath);
    // A missing subfolder is an IOException, while a missing root is an ArgumentException, so
    // callers can tell the two apart.
    if (!Directory::Exists(folder)) {
        throw IOException("The PlayHistory path '{0}' doesn't exist.", folder);
    }
    const auto names = ListFiles(folder, GetPlayHistoryName("*", false), SimulationFileExtension, listing);
    // Takes the keys, unlike GetSimulations, so the tablet suffix is gone from each name.
    return listing.ExcludeIpad ? GroupVariants(names).GetKeys() : names;
}

std::vector<std::string> GetPlayHistorySimulations(std::string_view simulationsPath, const Listing& listing) {
    std::vector<std::string> names = GetPlayHistories(simulationsPath, listing);
    for (std::string& name : names) {
        // Cutting the folder as well turns a full path into that of the simulation beside it: what
        // stood in "sims/PlayHistory/" now stands in "sims/". Names relative to the folder do not
        // contain that part.
        name = Without(name, {PlayHistorySuffix, "/PlayHistory"});
    }
    return names;
}

std::vector<std::string> GetAssets(std::string_view assetsPath, AssetType assetType, const Listing& listing,
                                   Directory::Search searchOption) {
    RequireRoot(assetsPath, "assetsPath");
    const std::string folder = GetSpecificAssetsPath(assetsPath, assetType);
    if (!Directory::Exists(folder)) {
        throw IOException("The Assets path '{0}' doesn't exist.", folder);
    }
    // The stem "*" admits any name, so the extension, the listing's expression and the search
    // option alone decide.
    return ListFiles(folder, "*", AssetFileExtension, listing, searchOption);
}

std::vector<std::string> GetLabIds(std::string_view simulationsPath, bool hasPlayHistory) {
    return GetLabIds(simulationsPath, true, hasPlayHistory);
}

std::vector<std::string> GetLabIds(std::string_view simulationsPath, bool excludeIpad, bool hasPlayHistory) {
    // The names must be relative, because the loop below cuts the prefix by its length without
    // looking at it. With a folder in front, it would cut into the folder's name instead.
    const Listing listing{.RelativeToRoot = true, .ExcludeIpad = excludeIpad};
    std::vector<std::string> names =
        (hasPlayHistory ? GetPlayHistorySimulations : GetSimulations)(simulationsPath, listing);
    for (std::string& name : names) {
        name.erase(0, SimulationPrefix.size());
    }
    return names;
}

std::vector<std::string> GetSaveFiles(std::string_view simulationsPath, std::string_view labId) {
    const std::string folder = GetSavePointsPath(simulationsPath);
    // Makes sure that there is a folder to list, so asking for save files can create it.
    Directory::Create(folder);
    // A lab id such as "C++" is a name, not a pattern: taken as one it would match other labs' files or not parse.
    const Regex savePoint(Regex::Escape(labId) + R"(_\d{2}.xml)");
    std::vector<std::string> files = Directory::GetFiles(folder);
    // The number needs two digits: for the lab "L1", "L1_07.xml" is kept and "L1_7.xml" is
    // dropped.
    std::erase_if(files, [&](const std::string& file) { return !savePoint.IsMatch(file); });
    return files;
}

} // namespace Zemra::Zarar::Helpers::SimulationFilesHelper
