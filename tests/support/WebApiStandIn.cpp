/*
 * Answers over a loopback server as the web platform would: sign-in, the catalogue of simulations,
 * their settings, single files and archives. Adding a lab or publishing a version registers its
 * files under a path of that version, and then the settings and, for a new lab, the catalogue.
 * Most replies are built when they are registered, from copies of the labs, so a change to the
 * labs, their versions or the data folder shows only once the matching Serve method has run again.
 * The hold flags and the autosave file are instead looked at while a request is answered.
 */
#include "support/WebApiStandIn.h"

#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "settings/SetupModel.h"

#include <algorithm>
#include <thread>

namespace Testing {
namespace {

// The short name that a lab goes by in paths and in the data folder: "Engine_Titration_Lab.xml"
// gives "titration", and "Demo.xml", with no underscore, gives "demo". Labs that share this part
// would share their paths, so it has to be unique.
std::string CodeOf(const std::string& engineXml) {
    std::string name = engineXml.ends_with(".xml") ? engineXml.substr(0, engineXml.size() - 4) : engineXml;
    const auto parts = Text::Split(name, '_', Text::SplitOptions::RemoveEmpty);
    return Text::ToLower(parts.size() > 1 ? parts[1] : name);
}

/// The value of a field of a URL-encoded form.
std::string FieldOf(const std::string& body, const std::string& name) {
    // The first pair of that name wins. A field that is missing and one that is empty both come
    // back as an empty string.
    for (const std::string& pair : Text::Split(body, '&')) {
        if (pair.starts_with(name + "=")) {
            std::string value;
            const std::string encoded = pair.substr(name.size() + 1);
            for (std::size_t i = 0; i < encoded.size(); ++i) {
                // Turns "a%40b" into "a@b". A percent sign with fewer than two characters after it
                // stays as it is, while two characters that start no hexadecimal number make stoi
                // throw.
                if (encoded[i] == '%' && i + 2 < encoded.size()) {
                    value += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    value += encoded[i] == '+' ? ' ' : encoded[i];
                }
            }
            return value;
        }
    }
    return {};
}

// Has no version in it, so every version of a lab shows its pictures at the same addresses. Both
// the serving and the listing of pictures go through here, which keeps them in step.
std::string ScreenshotPath(const WebApiStandIn::Lab& lab, std::size_t index) {
    return "/content/" + CodeOf(lab.EngineXml) + "/screenshots/" + std::to_string(index) + ".png";
}

/// English, and each language that the lab has a translation file of its engine document for.
Json TranslationsOf(const WebApiStandIn::Lab& lab) {
    Json languages = Json::array({{{"name", "English"}, {"code", "en_US"}}});
    // For "Engine_Titration_Lab.xml" this is "Localizations/Engine_Titration_Lab_", so a file that
    // ends in "de_DE.txt" after it gives the code "de_DE". Text files with other names are no
    // translations.
    const std::string prefix = "Localizations/" + Text::Replace(lab.EngineXml, ".xml", "") + "_";
    for (const auto& [path, content] : lab.Files) {
        if (path.starts_with(prefix) && path.ends_with(".txt")) {
            const std::string code = path.substr(prefix.size(), path.size() - prefix.size() - 4);
            if (code != "en_US") {
                languages.push_back({{"name", code}, {"code", code}});
            }
        }
    }
    return languages;
}

// The catalogue and the reply for a single simulation share this record; the latter adds its
// attempts to it.
Json RecordOf(const WebApiStandIn& api, const WebApiStandIn::Lab& lab) {
    return {{"id", lab.Id},
            {"name", lab.Name},
            {"engine_xml", lab.EngineXml},
            {"category", lab.Category},
            {"short_description", lab.ShortDescription.empty() ? "A lab of " + lab.Name + "." : lab.ShortDescription},
            {"description", lab.Description.empty() ? "Everything about " + lab.Name + "." : lab.Description},
            {"settings_xml", api.SettingsUrl(lab)},
            {"screenshots", api.ScreenshotUrls(lab)},
            {"translation_whitelist", TranslationsOf(lab)}};
}

} // namespace

WebApiStandIn::WebApiStandIn(LoopbackServer& server) : _server(server) {
    _server.Serve("/api/user/me/courses/", R"([{"id":"7","name":"Chemistry 101","institution":"Example School"}])");
    ServeCatalogue();
}

Json WebApiStandIn::ScreenshotUrls(const Lab& lab) const {
    Json urls = Json::array();
    for (std::size_t index = 0; index < lab.Screenshots.size(); ++index) {
        urls.push_back(_server.UrlOf(ScreenshotPath(lab, index)));
    }
    return urls;
}

// The root of the lab's content without a version, where version 1 lies; later versions lie in
// folders below it.
std::string WebApiStandIn::ContentUrl(const Lab& lab) const {
    return _server.UrlOf("/content/" + CodeOf(lab.EngineXml) + "/");
}

void WebApiStandIn::AddAccount(const std::string& email, const std::string& password) {
    _passwords[email] = password;
    const std::string regions = WriteJson(Json::array({_server.UrlOf("/")}));
    // The digest is of the email exactly as given, and only the digest is put in lower case: the
    // same address in other capitals leads to another path.
    _server.Serve("/api/regions/email/" + Text::ToLower(Digest::Sha512(email)) + "/", regions);
    // Each account registers this again, but the handler looks the email up in the shared map, so
    // earlier accounts still sign in. It holds on to this object, which must therefore live as
    // long as sign-in requests may come.
    _server.Respond("/api/user/login/", [this](const LoopbackServer::Request& request) {
        const auto account = _passwords.find(FieldOf(request.Body, "email"));
        if (account == _passwords.end() || account->second != FieldOf(request.Body, "password")) {
            return LoopbackServer::Reply{.Status = 400,
                                         .Body = R"({"non_field_errors":["Invalid email or password"]})"};
        }
        return LoopbackServer::Reply{.Body = WriteJson({{"access_token", Token},
                                                        {"token_type", "Bearer"},
                                                        {"expires_in", 36000},
                                                        {"refresh_token", RefreshToken}})};
    });
    // Choosing a course gives tokens of that course's context.
    _server.Serve("/api/user/me/context/activate/", WriteJson({{"access_token", Token},
                                                               {"token_type", "Bearer"},
                                                               {"expires_in", 36000},
                                                               {"refresh_token", RefreshToken}}));
}

void WebApiStandIn::AddSimulation(Lab lab) {
    // The lab is not in the list yet, so the settings step within this call finds nothing to serve
    // for a new id. That is why the settings are served again below, once the list and the
    // versions hold it.
    ServeContent(lab);
    _versions[lab.Id].push_back(lab);
    _labs.push_back(std::move(lab));
    // The id is read from the list because the parameter has been moved from.
    ServeSettings(_labs.back().Id);
    ServeCatalogue();
}

// Settles which version's settings a player gets. A plain request gets the current ones; one with
// a resume point gets those of the kept save point, else of the version named in the autosave,
// else the current ones. The handler works on copies, so this has to run again after each change
// to what it draws on.
void WebApiStandIn::ServeSettings(const std::string& id) {
    const auto lab = std::ranges::find(_labs, id, &Lab::Id);
    if (lab == _labs.end()) {
        return;
    }
    std::map<std::string, std::string> byVersion;
    std::optional<std::string> kept;
    for (const Lab& version : _versions[id]) {
        byVersion[ContentVersionOf(version)] = SettingsOf(version);
        // A save point kept for a version that was not published leaves this empty, and the
        // autosave decides.
        if (_savePointVersions[id] == version.Version) {
            kept = SettingsOf(version);
        }
    }
    const std::filesystem::path autosave =
        _dataFolder.empty() ? std::filesystem::path() : _dataFolder / CodeOf(lab->EngineXml) / "autosave.xml";
    _server.Respond("/content/" + CodeOf(lab->EngineXml) + "/Settings.xml",
                    [current = SettingsOf(*lab), byVersion, kept, autosave](const LoopbackServer::Request& request) {
                        if (request.Target.find("resumepoint=") == std::string::npos) {
                            return LoopbackServer::Reply{.Body = current};
                        }
                        if (kept) {
                            return LoopbackServer::Reply{.Body = *kept};
                        }
                        // Looked for at each request, as the player may write or remove its save
                        // long after this was registered.
                        if (autosave.empty() || !std::filesystem::exists(autosave)) {
                            return LoopbackServer::Reply{.Body = current};
                        }
                        const std::string save = File::ReadAllText(autosave.string());
                        // The leading space keeps the search from matching the end of a longer
                        // attribute name.
                        constexpr std::string_view Attribute = " ContentVersion=\"";
                        const std::size_t at = save.find(Attribute);
                        if (at == std::string::npos) {
                            return LoopbackServer::Reply{.Body = current};
                        }
                        const std::size_t begin = at + Attribute.size();
                        const auto version = byVersion.find(save.substr(begin, save.find('"', begin) - begin));
                        return LoopbackServer::Reply{.Body = version == byVersion.end() ? current : version->second};
                    });
}

void WebApiStandIn::KeepSavePointOf(const std::string& id, int version) {
    _savePointVersions[id] = version;
    ServeSettings(id);
}

// Takes away only the two archives of that version. Its single files and its settings are still
// served, so a player can be sent to a version whose archives are gone.
void WebApiStandIn::WithdrawVersion(const std::string& id, int version) {
    for (const Lab& published : _versions[id]) {
        if (published.Version == version) {
            const std::string base = VersionPath(published);
            _server.On(base + "Simulations.obb", {{.Status = 404}});
            _server.On(base + "assets/Android.obb", {{.Status = 404}});
        }
    }
}

std::string WebApiStandIn::VersionPath(const Lab& lab) {
    const std::string base = "/content/" + CodeOf(lab.EngineXml) + "/";
    // Version 1 of "titration" lies at "/content/titration/" and version 2 at
    // "/content/titration/v2/".
    return lab.Version <= 1 ? base : base + "v" + std::to_string(lab.Version) + "/";
}

// Raises the version before serving, so that the new files get a path of their own and those of
// earlier versions stay in place. A change with empty bytes removes the file, and one with content
// adds or replaces it. An unknown id throws.
WebApiStandIn::Lab WebApiStandIn::PublishNewVersion(const std::string& id,
                                                    const std::map<std::string, std::string>& changes) {
    const auto lab = std::ranges::find(_labs, id, &Lab::Id);
    if (lab == _labs.end()) {
        throw InvalidOperationException(Format("The stand-in serves no simulation {0}.", id));
    }
    lab->Version++;
    for (const auto& [path, bytes] : changes) {
        if (bytes.empty()) {
            lab->Files.erase(path);
        } else {
            lab->Files[path] = bytes;
        }
    }
    ServeContent(*lab);
    _versions[id].push_back(*lab);
    // Needed although serving the content has done it already: the new version was not in the list
    // of versions then.
    ServeSettings(id);
    return *lab;
}

std::string WebApiStandIn::SettingsOf(const Lab& lab) const {
    const std::string content = VersionUrl(lab);
    return R"(<?xml version="1.0" encoding="utf-8"?>)"
           "\n<Settings EngineXML=\"" +
           lab.EngineXml + "\" Language=\"en_US\" NavigationMode=\"Classic\" SimulationUrlPrefix=\"" + content +
           "\" AssetUrlPrefix=\"" + content + "assets/\">\n  <Server IsOffline=\"true\"/>\n</Settings>\n";
}

// Must set the same two prefixes as SettingsOf writes, since the result is compared with what the
// player stored in its autosave from those settings.
std::string WebApiStandIn::ContentVersionOf(const Lab& lab) const {
    const Ref<Zemra::Zarar::Settings::SetupModel> settings = Make<Zemra::Zarar::Settings::SetupModel>();
    settings->SimulationUrlPrefix = VersionUrl(lab);
    settings->AssetUrlPrefix = VersionUrl(lab) + "assets/";
    return Zemra::Zarar::Settings::ContentVersionOf(*settings);
}

std::string WebApiStandIn::ContentArchiveOf(const Lab& lab) const {
    ZipWriter content;
    for (const auto& [path, bytes] : lab.Files) {
        // Android files go into the other archive, and a Settings.xml among the lab's files gives
        // way to the one made for this version, so that the archive holds just one.
        if (!path.starts_with("Android/") && path != "Settings.xml") {
            content.Add(path, bytes);
        }
    }
    content.Add("Settings.xml", SettingsOf(lab));
    return content.ToBytes();
}

std::string WebApiStandIn::AssetArchiveOf(const Lab& lab) {
    ZipWriter assets;
    for (const auto& [path, bytes] : lab.Files) {
        if (path.starts_with("Android/")) {
            assets.Add(path, bytes);
        }
    }
    return assets.ToBytes();
}

void WebApiStandIn::ServeContent(const Lab& lab) {
    const std::string base = VersionPath(lab);
    for (const auto& [path, bytes] : lab.Files) {
        // "Android/AssetBundles/x" of version 2 is served at "v2/assets/Android/AssetBundles/x"
        // below the lab's root, which matches the asset prefix in the settings.
        if (path.starts_with("Android/")) {
            _server.Serve(base + "assets/" + path, bytes);
        } else if (path != "Settings.xml") {
            _server.Serve(base + path, bytes);
        }
    }
    const std::string content = ContentArchiveOf(lab);
    for (std::size_t index = 0; index < lab.Screenshots.size(); ++index) {
        _server.Serve(ScreenshotPath(lab, index), lab.Screenshots[index]);
    }
    // Shares the flag rather than its present value, so holding or releasing content later also
    // works on archives that are already registered. The pace, by contrast, is read here and has
    // to be set before the content is served.
    const auto isLet = [isHeld = _isContentHeld] { return !*isHeld; };
    _server.On(base + "Simulations.obb", {{.Body = content, .IsLet = isLet, .BytesPerSecond = ContentBytesPerSecond}});
    _server.On(base + "assets/Android.obb",
               {{.Body = AssetArchiveOf(lab), .IsLet = isLet, .BytesPerSecond = ContentBytesPerSecond}});
    ServeSettings(lab.Id);
}

void WebApiStandIn::WatchSaves(std::filesystem::path dataFolder) {
    _dataFolder = std::move(dataFolder);
    // The handlers hold the folder as it was when they were registered, so all of them are made
    // again.
    for (const Lab& lab : _labs) {
        ServeSettings(lab.Id);
    }
    ServeCatalogue();
}

void WebApiStandIn::ServeCatalogue() {
    // Ties the attempt listed in a simulation's details to the path that its save points are
    // served under.
    static constexpr int AttemptId = 1;
    Json catalogue = Json::array();
    for (const Lab& lab : _labs) {
        catalogue.push_back(RecordOf(*this, lab));
        const std::filesystem::path autosave =
            _dataFolder.empty() ? std::filesystem::path() : _dataFolder / CodeOf(lab.EngineXml) / "autosave.xml";
        _server.Respond("/api/vr/simulations/" + lab.Id + "/",
                        [details = RecordOf(*this, lab), autosave,
                         isHeld = _areDetailsHeld](const LoopbackServer::Request&) mutable {
                            // Keeps the request waiting on the thread that answers it until the
                            // flag is cleared.
                            while (*isHeld) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                            }
                            // Starts afresh each time, because the handler keeps its record
                            // between requests: otherwise a second request would list the attempt
                            // twice, or still list it after the autosave is gone.
                            details["attempts"] = Json::array();
                            if (!autosave.empty() && std::filesystem::exists(autosave)) {
                                details["attempts"].push_back({{"id", AttemptId},
                                                               {"score", 0},
                                                               {"completion", 10},
                                                               {"is_current", true},
                                                               {"is_completed", false},
                                                               {"is_savepoint", true},
                                                               {"created_at", "2026-01-05T09:30:00Z"}});
                            }
                            return LoopbackServer::Reply{.Body = WriteJson(details)};
                        });
        _server.Serve("/api/simulation/" + lab.Id + "/attempt/" + std::to_string(AttemptId) + "/save/",
                      WriteJson(Json::array({{{"id", 1}, {"mission_id", ""}, {"date", "2026-01-05T09:45:00Z"}}})));
    }
    _server.Serve("/api/vr/simulations/", WriteJson(catalogue));
}

WebApiStandIn::Lab WebApiStandIn::FromFolder(const std::filesystem::path& folder, std::string id, std::string name) {
    Lab lab{std::move(id), std::move(name), "", "Chemistry", {}};
    // A missing folder is no error: the lab comes back with its id and name but with no files and
    // no engine document.
    if (!std::filesystem::is_directory(folder)) {
        return lab;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Forward slashes on every platform, which the tests for "Android/" and
            // "Localizations/" rely on.
            const std::string path = std::filesystem::relative(entry.path(), folder).generic_string();
            // The player keeps its autosave beside the document, so a lab played in this folder leaves one here:
            // that is a learner's progress on one device, not content that the platform serves.
            if (path == "autosave.xml") {
                continue;
            }
            lab.Files[path] = File::ReadAllBytes(entry.path().string());
            // Only a document at the top of the folder counts. With several, the last one met
            // wins, in an order that the file system decides, so a folder should hold one.
            if (path.starts_with("Engine_") && path.ends_with(".xml") && path.find('/') == std::string::npos) {
                lab.EngineXml = path;
            }
        }
    }
    return lab;
}

int WebApiStandIn::PaceOver(const Lab& lab, double seconds) {
    double size = 0;
    for (const auto& [path, bytes] : lab.Files) {
        size += static_cast<double>(bytes.size());
    }
    // In bytes a second, from the files' own sizes rather than the archives', and no slower than
    // 300000: 6000000 bytes over 10 seconds give 600000, but 1000000 bytes give the floor and take
    // under 4 seconds. The seconds must be above 0.
    return static_cast<int>(std::max(300000.0, size / seconds));
}

WebApiStandIn::Lab WebApiStandIn::SampleLab() {
#ifdef QUINTOR_BUILD_DIR
    Lab lab = FromFolder(QUINTOR_BUILD_DIR "/samples/titration", "sim-titration-01", "Titration");
    lab.ShortDescription = "Somebody left a bottle of hydrochloric acid without writing down its strength. Find it "
                           "out by titration with sodium hydroxide.";
    lab.Description =
        lab.ShortDescription +
        "\n\nFill the burette, pour the acid into a flask with a few drops of indicator, and let the base "
        "run in until the colour turns. The pH meter draws the curve as you go.";
    // The lab as a learner sees it: the picture of the README, and two more of the stand-in's own.
    for (const char* picture :
         {QUINTOR_SOURCE_DIR "/docs/lab.png", QUINTOR_SOURCE_DIR "/tests/support/standin/pictures/titration-bench.png",
          QUINTOR_SOURCE_DIR "/tests/support/standin/pictures/titration-welcome.png"}) {
        // A picture that is not there is skipped, and the next one takes its index.
        if (std::filesystem::exists(picture)) {
            lab.Screenshots.push_back(File::ReadAllBytes(picture));
        }
    }
    return lab;
#else
    // Without the build folder there is no sample to read, and the lab is empty.
    return {};
#endif
}

// The least that fills both archives: "Abc" gives the id "sim-abc" and the document
// "Engine_Abc_Lab.xml". The code should have no underscore, as paths would then use only the part
// before it. The readme does not count as a translation, because its name does not begin with the
// document's.
WebApiStandIn::Lab WebApiStandIn::SmallLab(std::string code) {
    const std::string engineXml = "Engine_" + code + "_Lab.xml";
    return {"sim-" + Text::ToLower(code),
            code,
            engineXml,
            "Chemistry",
            {{engineXml, R"(<Engine XmlVersion="85"/>)"},
             {"Localizations/readme.txt", "texts"},
             {"Android/AssetBundles/Assets.manifest", R"(<Assets><Assets/></Assets>)"}}};
}

} // namespace Testing
