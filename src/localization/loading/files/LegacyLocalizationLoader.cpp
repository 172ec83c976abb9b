/*
 * Loads translation files into a localization helper, and builds the download requests for files
 * that exist in several languages. `LoadLanguage` and `LoadPlatformPhrases` are routines advanced
 * frame by frame; both run `LoadFile`, which waits for a request and hands its text to
 * `ParseLocalizationFile`. Requests go through `CreateLoadRequest`, which puts the wanted language
 * into image paths and adds other addresses to try. `Init` must come first, and loading files
 * needs the overload that takes an engine.
 */
#include "localization/loading/files/LegacyLocalizationLoader.h"

#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "localization/LanguageCodes.h"
#include "localization/LocalizationHelper.h"
#include "net/queue/LoadController.h"
#include "net/queue/LoadRequestInterceptor.h"
#include "settings/ISetup.h"
#include "settings/SetupModel.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading {

namespace {

namespace Strings = Helpers::Extensions::StringExtensions;

constexpr char Delimiter = '=';
/// How a text holds the delimiter itself.
constexpr std::string_view EscapedDelimiter = "&#61;";
constexpr std::string_view DefaultImageLanguageCode = ".en_US.";
constexpr std::string_view FallbackImageLanguageCode = ".en.";
// Enough for the longest way down, as from ".fr_CA." to ".fr.", then ".en_US.", then ".en.".
constexpr int MaxFallbacks = 3;

struct TranslationLine {
    std::string English;
    std::string Translation;
};

/// Empty parts at the start vanish.
std::string JoinParts(std::span<const std::string> parts) {
    // Joining puts back the delimiters that the split took out, since they belong to the text.
    return Text::TrimStart(Text::Join("=", parts), "=");
}

/// Both texts hold the same number of delimiters, so the one in the middle divides them.
std::optional<TranslationLine> SplitLine(const std::string& line) {
    const std::string cleaned = Text::Replace(line, "\r", "");
    const std::vector<std::string> parts = Text::Split(cleaned, Delimiter);
    // A line without a delimiter, such as a blank one, is no translation and is skipped silently.
    if (parts.size() == 1) {
        return std::nullopt;
    }
    if (parts.size() % 2 != 0) {
        DebugHelper::LogWarning(LogCategory::Translation,
                                Format("string provided in localization file does not match our pattern, please check "
                                       "{0}\nstring provided was: {1}",
                                       line, cleaned));
        return std::nullopt;
    }
    // "a=b=a=c" has four parts, so the English is "a=b" and the translation "a=c". With three
    // parts there would be no middle, which is why an odd number is refused above.
    const size_t half = parts.size() / 2;
    return TranslationLine{JoinParts(std::span(parts).first(half)), JoinParts(std::span(parts).last(half))};
}

/// A host such as "cdn.co.uk" holds what looks like a language code, so only the path is ever rewritten.
struct OriginAndPath {
    std::string Origin;
    std::string Path;
};

OriginAndPath SplitOffOrigin(std::string_view url) {
    const size_t scheme = url.find("://");
    // Without a scheme the whole text counts as path. With a scheme but no slash after the host,
    // the minimum turns "not found" into the length, and the path is empty.
    const size_t pathStart = scheme == url.npos ? 0 : std::min(url.find('/', scheme + 3), url.size());
    return {std::string(url.substr(0, pathStart)), std::string(url.substr(pathStart))};
}

/// The path in the next language to try: from the specific to the general one, and from there to English.
std::optional<std::string> NextFallback(const std::string& path, const std::string& languageCode) {
    const std::string specific = "." + languageCode + ".";
    const std::string general = Text::Contains(specific, '_') ? specific.substr(0, specific.find('_')) + "." : "";
    const bool isFallback = specific == FallbackImageLanguageCode;
    // The first entry that applies and occurs in the path wins, so the order is the order of
    // fallback. The specific code is tried against its general form first; the third entry
    // therefore serves languages without a region, where "a.fr.png" goes straight to
    // "a.en_US.png". For "en" itself nothing follows ".en.".
    const struct {
        bool Applies;
        std::string_view From;
        std::string_view To;
    } replacements[] = {
        {!general.empty(), specific, general},
        {true, DefaultImageLanguageCode, FallbackImageLanguageCode},
        {!isFallback, specific, DefaultImageLanguageCode},
        {!isFallback && !general.empty(), general, DefaultImageLanguageCode},
    };
    for (const auto& [applies, from, to] : replacements) {
        if (applies && Text::Contains(path, from)) {
            return Text::Replace(path, from, to);
        }
    }
    return std::nullopt;
}

std::string_view GetPlatformCode(bool isVRMode, Kelvo::RuntimePlatform platform) {
    using enum Kelvo::RuntimePlatform;
    // VR mode is asked first, so it decides on every platform. An empty code means that there is
    // no phrase file.
    if (isVRMode) {
        return "vr";
    }
    if (platform == Android || platform == IPhonePlayer) {
        return "zurozu";
    }
    return platform == WindowsPlayer ? "zspace" : "";
}

} // namespace

// The engine is what `CreateFileLoadRequest` needs to build a path. After the other overload alone
// that method throws, while `CreateLoadRequest` still works.
void LegacyLocalizationLoader::Init(IEngine& engine, Ptr<Helpers::LocalizationHelperBase> targetLocalizationHelper) {
    Init(engine.GetSetup(), targetLocalizationHelper);
    _engine = engine;
}

void LegacyLocalizationLoader::Init(Ptr<ISetup> setup, Ptr<Helpers::LocalizationHelperBase> targetLocalizationHelper) {
    _setup = setup;
    _targetLocalizationHelper = targetLocalizationHelper;
}

std::string LegacyLocalizationLoader::GetLocalizationFileName(std::string_view engineName,
                                                              std::string_view languageCode) {
    // "Cell.xml" in "fr" gives "Cell_fr.txt"; an empty engine name gives "_fr.txt", the file
    // common to the language.
    return Format("{0}_{1}.txt", Text::Replace(engineName, ".xml", ""), languageCode);
}

std::string LegacyLocalizationLoader::GetSetupLanguageCode() const {
    return _setup ? _setup->GetLanguage() : Settings::SetupModel::DefaultLanguage;
}

// The arguments are taken by value because the routine runs on over later frames, when the
// caller's strings may be gone.
Routine LegacyLocalizationLoader::LoadLanguage(std::string engineName, std::string languageCode) {
    std::vector<std::string> fileNames = {GetLocalizationFileName("", languageCode)};
    if (!languageCode.empty()) {
        fileNames.push_back(GetLocalizationFileName(engineName, languageCode));
    }
    for (const std::string& fileName : fileNames) {
        // The inner routine is advanced by hand, one step per frame, so the second file is
        // requested only after the first has been parsed.
        for (const Routine load = LoadFile(fileName); load.MoveNext();) {
            co_yield NextFrame;
        }
    }
    _isFinishedLoading = true;
}

Routine LegacyLocalizationLoader::LoadFile(std::string fileName) {
    DebugHelper::LogFormat(LogCategory::Translation, "Loading remote file [{0}]", fileName);
    const Ref<ILoadRequest> request = CreateFileLoadRequest(fileName);
    while (!request->IsCompleted() && !request->IsCancelled()) {
        co_yield NextFrame;
    }
    if (request->HasError()) {
        DebugHelper::LogWarning(LogCategory::Translation, *request->GetError());
    }
    // A failed download is parsed as an empty text, which only logs a warning: a missing file does
    // not stop the others from loading.
    ParseLocalizationFile(request->HasError() ? "" : request->GetResultAsText(), fileName);
}

Ref<ILoadRequest> LegacyLocalizationLoader::CreateFileLoadRequest(std::string_view fileName) const {
    if (!_engine) {
        throw InvalidOperationException("CreateFileLoadRequest should not be called when engine is null!");
    }
    const std::string url = _engine->GetLoaderHelper()->GeneratePath(Format("{0}/{1}", GetBaseFolder(), fileName));
    // A name like "Cell_fr.txt" has no code between two dots, so the name itself brings no
    // fallback to another language.
    return CreateLoadRequest(url, false, false);
}

void LegacyLocalizationLoader::ParseLocalizationFile(std::string_view content, std::string_view fileName) {
    if (content.empty()) {
        DebugHelper::LogWarning(LogCategory::Translation, "Localization file has no data.");
        return;
    }
    if (!_targetLocalizationHelper) {
        throw InvalidOperationException("TargetLocalizationHelper must be set when use ParseLocalizationFile!");
    }
    if (content.size() > MostBytes) {
        throw PlatformException("The translation file {0} is {1} bytes long, more than the {2} that one may hold: "
                                "split it into the common file of the language and that of the simulation, or "
                                "leave out what the simulation never shows.",
                                fileName, content.size(), MostBytes);
    }
    // The count is of line feeds plus one, so a final line feed adds an empty last line: "a\nb\n"
    // counts as three.
    if (const auto lines = static_cast<std::size_t>(std::ranges::count(content, '\n')) + 1; lines > MostLines) {
        throw PlatformException("The translation file {0} has {1} lines, more than the {2} that one may hold: split "
                                "it into the common file of the language and that of the simulation, or leave out "
                                "what the simulation never shows.",
                                fileName, lines, MostLines);
    }
    // Collected and thrown after the loop, so that the good lines are stored first and one
    // exception names every empty translation.
    std::vector<std::string> problems;
    for (const std::string& text :
         Text::Split(Text::Replace(Strings::UnescapeXMLCharacters(content), "\r\n", "\n"), '\n')) {
        const std::optional<TranslationLine> line = SplitLine(text);
        if (!line || line->English.empty()) {
            continue;
        }
        if (line->Translation.empty()) {
            problems.push_back(Format("You tried to localize: {0}, to empty space, please check localization file: {1}",
                                      line->English, fileName));
            continue;
        }
        // Only the key is cleaned up. The escaped delimiter is replaced after the split, as an
        // earlier "=" would have counted as a divider.
        const std::string english = Helpers::LocalizationHelperBase::CleanupString(line->English);
        _targetLocalizationHelper->SetLocalization(Text::Replace(english, EscapedDelimiter, "="),
                                                   Text::Replace(line->Translation, EscapedDelimiter, "="), fileName);
    }
    if (!problems.empty()) {
        throw PlatformException(Text::Join(",", problems));
    }
}

Ref<ILoadRequest> LegacyLocalizationLoader::CreateLoadRequest(
    std::string_view url, bool catchError, bool allowCache,
    const Interfaces::LoadRequestEventHandler& downloadCompleted) const {
    const std::vector<std::string> urls = GenerateAlternateUrls(AlterImageLanguageCode(url));
    // The list holds at least the address itself, so `front` and `begin() + 1` are valid; with no
    // alternatives the interceptor gets an empty list.
    const auto fallbacks = Make<Components::AlternateUrlInterceptor>(std::vector(urls.begin() + 1, urls.end()));
    return Components::LoadController::GetRegistered().Add(urls.front(), catchError, allowCache, downloadCompleted,
                                                           fallbacks);
}

std::string LegacyLocalizationLoader::AlterImageLanguageCode(std::string_view url) const {
    // Matches "a.en_US.png" and "a.en_US.x2.png", but not "logo.png", which has no part that could
    // be a language and is returned unchanged.
    static const Regex localizedImage(R"(\.[a-z_\-]+(\.x\d+)*\.(bmp|gif|jpg|jpeg|png))", RegexOptions::IgnoreCase);
    auto [origin, path] = SplitOffOrigin(url);
    if (!Strings::IsImageFile(path) || !localizedImage.IsMatch(path)) {
        return std::string(url);
    }
    const std::string wanted = "." + GetSetupLanguageCode() + ".";
    for (const std::string_view code : Helpers::GetLanguageCodes()) {
        const std::string segment = "." + std::string(code) + ".";
        if (const size_t found = Text::FindIgnoreCase(path, segment); found != std::string::npos) {
            // The code is found in whatever case, but replaced as it is spelled in the path: in
            // "a.EN_us.png" the dots at 1 and 7 give the seven characters ".EN_us.", which become
            // ".fr." when "fr" is wanted.
            path = Text::Replace(path, path.substr(found, path.find('.', found + 1) + 1 - found), wanted);
        }
    }
    return origin + path;
}

std::vector<std::string> LegacyLocalizationLoader::GenerateAlternateUrls(std::string_view url) const {
    auto [origin, path] = SplitOffOrigin(url);
    std::vector<std::string> urls = {std::string(url)};
    // The HTTP check is also what `GetLocalAssetUrl` relies on, since it cuts the address after
    // "://".
    const bool isLocal = _setup && _setup->IsLocalAssets() && Strings::IsMultimediaFile(url) && Strings::IsHTTP(url);
    if (isLocal) {
        // The local copy is tried first and the web address second; the fallbacks after them are
        // local copies only.
        urls.insert(urls.begin(), GetLocalAssetUrl(url));
    }
    for (int count = 0; count < MaxFallbacks; ++count) {
        const std::optional<std::string> next = NextFallback(path, GetSetupLanguageCode());
        if (!next) {
            break;
        }
        path = *next;
        urls.push_back(isLocal ? GetLocalAssetUrl(origin + path) : origin + path);
    }
    return urls;
}

/// A downloaded simulation keeps the files of the web in folders named after their hosts.
std::string LegacyLocalizationLoader::GetLocalAssetUrl(std::string_view url) const {
    const IEngine& engine = _engine ? *_engine : ViewModels::Engine::GetDefault();
    const std::string folder = engine.GetPathHelper()->GetSimulationPath("");
    const std::string prefix = folder.empty() ? folder : Strings::EnsureEndsWith(folder, "/");
    // What follows the scheme starts with the host, which becomes the first folder. An empty
    // simulation folder gets no slash, which would make the path start at the root.
    return Helpers::WWWLoaderHelper::Default().GenerateRootPath(prefix + std::string(url.substr(url.find("://") + 3)));
}

Routine LegacyPlatformPhrasesLoader::LoadPlatformPhrases(bool isVRMode, Kelvo::RuntimePlatform platform) {
    const std::string_view code = GetPlatformCode(isVRMode, platform);
    if (!code.empty()) {
        for (const Routine load = LoadFile(Format("PlatformPhrases/{0}.txt", code)); load.MoveNext();) {
            co_yield NextFrame;
        }
    }
    _isFinishedLoading = true;
    // Without a phrase file the helper is switched off, yet loading still counts as finished, so
    // nobody waits for it.
    _targetLocalizationHelper->IsDisabled = code.empty();
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::LegacyLocalizationLoading
