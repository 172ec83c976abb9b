#include "launcher/menu/DownloadedLabs.h"

#include "content/portix/Context.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "launcher/api/ApiRecords.h"
#include "launcher/download/DataFolder.h"
#include "launcher/menu/AsyncImageLoader.h"
#include "platform/system/Application.h"

#include <algorithm>

namespace Quintor::Portix::Menu::Scripts::DownloadedLabs {
namespace {

namespace Portix = Zemra::Zarar::Components::Portix;
using Zemra::Zarar::Helpers::Logging::DebugHelper::LogWarning;

/// The folder's code, which the engine document of the lab in it must name; empty for a name that names no lab.
std::string CodeOf(std::string_view engineXml) {
    try {
        return Portix::Context::CheckedSimulationCode(engineXml);
    } catch (const ArgumentException&) {
        return {};
    }
}

/// The record kept in a lab's folder, where it is readable and belongs to the lab of that folder.
Ref<DataAndAPI::Simulation> ReadKept(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / RecordFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || !Portix::DataFolder::HoldsAsItsLabs(file)) {
        return nullptr;
    }
    try {
        Ref<DataAndAPI::Simulation> record =
            DataAndAPI::ParseRecord<Ref<DataAndAPI::Simulation>>(File::ReadAllText(file.string()));
        if (!record->name.empty() && CodeOf(record->engine_xml) == folder.filename().string()) {
            return record;
        }
    } catch (const std::exception& failure) {
        LogWarning(LogCategory::Platform, Format("The record of the lab in {0} cannot be read: {1}", folder.string(),
                                                 std::string(failure.what())));
    }
    return nullptr;
}

/// A record made from the folder alone: its name, and the engine document that its settings name.
Ref<DataAndAPI::Simulation> ReadFromSettings(const std::filesystem::path& folder) {
    try {
        const XmlDocument settings =
            XmlDocument::Parse(File::ReadAllText((folder / Portix::Context::SavedSettingsFileName).string()));
        const std::string& engineXml = settings.GetRoot().GetAttribute("EngineXML");
        if (CodeOf(engineXml) != folder.filename().string()) {
            return nullptr;
        }
        const Ref<DataAndAPI::Simulation> record = Make<DataAndAPI::Simulation>();
        record->id = folder.filename().string();
        record->name = folder.filename().string();
        record->engine_xml = engineXml;
        // The catalogue's category was not kept, and an empty one would be shown under the store's default.
        record->category = DownloadedCategory;
        return record;
    } catch (const std::exception& failure) {
        LogWarning(LogCategory::Platform, Format("The settings of the lab in {0} cannot be read: {1}", folder.string(),
                                                 std::string(failure.what())));
        return nullptr;
    }
}

/// Writes `bytes` at `path` whole, unless a file of its own there already holds them: a lab keeps its record at each
/// start, and writing and flushing what has not changed would only keep the learner waiting on a busy disk. A link
/// there is no file of the folder's own, and is written over.
void KeepFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) &&
        std::filesystem::file_size(path, error) == bytes.size() && !error) {
        try {
            if (File::ReadAllBytes(path.string()) == bytes) {
                return;
            }
        } catch (const std::exception&) {
            // One that cannot be read is written again.
        }
    }
    File::WriteAtomically(path.string(), bytes);
}

std::filesystem::path PictureFile(const std::filesystem::path& folder, std::size_t place) {
    return folder / PicturesFolderName / (std::to_string(place) + ".picture");
}

/// The pictures of the lab's page that have come from the server, each in the place that the record gives it.
void KeepPictures(const DataAndAPI::Simulation& record, const std::filesystem::path& folder) {
    const Ptr<AsyncImageLoader> loader = AsyncImageLoader::Instance();
    // A folder that a link leads out of the lab's is written where it leads.
    if (!loader || !Portix::DataFolder::FindLinkOut(folder).empty()) {
        return;
    }
    for (std::size_t place = 0; place < record.screenshots.size(); ++place) {
        if (const std::string* bytes = loader->FindBytes(record.screenshots[place])) {
            std::filesystem::create_directories(folder / PicturesFolderName);
            KeepFile(PictureFile(folder, place), *bytes);
        }
    }
}

/// The record with the pictures kept in its folder in place of those it names on the server.
Ref<DataAndAPI::Simulation> WithKeptPictures(Ref<DataAndAPI::Simulation> record, const std::filesystem::path& folder) {
    std::error_code error;
    for (std::size_t place = 0; place < record->screenshots.size(); ++place) {
        const std::filesystem::path picture = PictureFile(folder, place);
        if (std::filesystem::is_regular_file(picture, error) && Portix::DataFolder::HoldsAsItsLabs(picture)) {
            record->screenshots[place] = "file://" + picture.string();
        }
    }
    return record;
}

} // namespace

void Keep(const DataAndAPI::Simulation& record) {
    const std::string code = CodeOf(record.engine_xml);
    if (code.empty()) {
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(Kelvo::Application::GetPersistentDataPath()) / code;
    const std::filesystem::path settings = folder / Portix::Context::SavedSettingsFileName;
    if (!File::Exists(settings.string()) || !Portix::DataFolder::HoldsAsItsLabs(settings)) {
        return;
    }
    try {
        KeepFile(folder / RecordFileName, WriteJson(ToJson(record)));
        KeepPictures(record, folder);
    } catch (const std::exception& failure) {
        LogWarning(LogCategory::Platform, Format("The record of the lab in {0} cannot be kept: {1}", folder.string(),
                                                 std::string(failure.what())));
    }
}

std::vector<std::filesystem::path> FindFolders() {
    std::vector<std::filesystem::path> labs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Kelvo::Application::GetPersistentDataPath(), error)) {
        const std::filesystem::path settings = entry.path() / Portix::Context::SavedSettingsFileName;
        if (entry.is_directory(error) && std::filesystem::is_regular_file(settings, error) &&
            Portix::DataFolder::Holds(settings)) {
            labs.push_back(entry.path());
        }
    }
    std::ranges::sort(labs);
    return labs;
}

std::vector<Ref<DataAndAPI::Simulation>> FindRecords() {
    std::vector<Ref<DataAndAPI::Simulation>> records;
    for (const std::filesystem::path& folder : FindFolders()) {
        Ref<DataAndAPI::Simulation> record = ReadKept(folder);
        record = record ? WithKeptPictures(std::move(record), folder) : ReadFromSettings(folder);
        // The catalogue looks its labs up by name: of two records of one name, the first stands.
        if (record && std::ranges::none_of(records, [&](const Ref<DataAndAPI::Simulation>& other) {
                return other->name == record->name;
            })) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

} // namespace Quintor::Portix::Menu::Scripts::DownloadedLabs
