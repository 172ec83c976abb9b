/*
 * Loads a table of file hashes from a local file or through the load queue, answers lookups by the
 * end of a name and writes the table back as text. Both ways of loading end in
 * `ParseHashInfoFile`, which adds to the one ordered map that the lookups and `ToText` walk. The
 * queue is held weakly and matters only to asynchronous loading, so it has to be set before that.
 */
#include "content/helpers/SimulationHashInfoHelper.h"

#include "foundation/files/FileIoHelper.h"
#include "foundation/text/StringExtensions.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Helpers {

void SimulationHashInfoHelper::Init(Ptr<Interfaces::ILoadController> loadController) {
    _loadController = loadController;
}

void SimulationHashInfoHelper::Init(const std::string& filePath, bool isAsynchronous,
                                    std::function<void(const std::string&)> onDownloadError) {
    if (filePath.empty()) {
        return;
    }
    // This way reports nothing through `onDownloadError`: a missing file just leaves the
    // initialized state as it was.
    if (!isAsynchronous) {
        Interfaces::IFileIoHelper& files = FileIoHelper::Default();
        if (files.IsFileExist(filePath)) {
            _isInitialized = ParseHashInfoFile(files.LoadTextData(filePath));
        }
        return;
    }
    const Ptr<Interfaces::ILoadController> queue = _loadController.Get();
    if (!queue) {
        return;
    }
    // The callback holds the helper weakly, so a pending request does not keep it alive. The error
    // branch comes first because it can report without the helper.
    const Weak<SimulationHashInfoHelper> weak = this;
    queue->Add(filePath, false, false, {this, [weak, onDownloadError](Interfaces::ILoadRequest& request) {
                                            const Ptr<SimulationHashInfoHelper> self = weak.Get();
                                            if (const std::optional<std::string> error = request.GetError()) {
                                                if (onDownloadError) {
                                                    onDownloadError(*error);
                                                }
                                            } else if (self) {
                                                self->_isInitialized =
                                                    self->ParseHashInfoFile(request.GetResultAsText());
                                            }
                                        }});
}

bool SimulationHashInfoHelper::ParseHashInfoFile(std::string_view text) {
    // Empty text counts as a failure, while a header alone succeeds and adds nothing. Entries from
    // an earlier parse stay in the map.
    if (text.empty()) {
        return false;
    }
    const std::vector<std::string> lines = Text::Split(text, '\n');
    // Starts at 1 to pass over the header; a file without one would lose its first entry.
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::string> parts = Text::Split(Text::Trim(lines[index]), '|');
        if (parts.size() < 2) {
            continue;
        }
        const auto unquoted = [](std::string part) {
            std::erase(part, '"');
            return part;
        };
        // The line `"a.xml"|"9f"` gives the name a.xml, the hash 9f and an empty algorithm.
        InsertHashInfo({unquoted(parts[0]), unquoted(parts[1]), parts.size() > 2 ? unquoted(parts[2]) : std::string()});
    }
    return true;
}

std::optional<SimulationHashInfoHelper::HashInfo> SimulationHashInfoHelper::GetHashInfo(
    std::string_view fileName) const {
    for (const auto& [key, entry] : _hashInfos) {
        // The first entry in map order wins, and case counts here although the keys are
        // lower-cased. "Lab1.xml" finds "x/Lab1.xml", but "b.xml" would also find "ab.xml", so
        // pass enough of the path to be unique.
        if (entry.FileName.ends_with(fileName)) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SimulationHashInfoHelper::GetHash(std::string_view fileName) const {
    const std::optional<HashInfo> entry = GetHashInfo(fileName);
    return entry ? std::optional(entry->Hash) : std::nullopt;
}

void SimulationHashInfoHelper::InsertHashInfo(HashInfo entry) {
    // A file given again keeps its place, on which lookups by the end of a name and the written order depend.
    _hashInfos[Text::ToLower(entry.FileName)] = std::move(entry);
}

std::string SimulationHashInfoHelper::ToText() const {
    // The reader takes the first line for a header, so the writer gives it one.
    std::vector<std::string> lines = {HeaderLine};
    for (const auto& [key, entry] : _hashInfos) {
        std::string line = Format("\"{0}\"|\"{1}\"", entry.FileName, entry.Hash);
        // Leaving out an empty algorithm gives a two-part line, which the parser reads back as the
        // same entry.
        if (!entry.Algorithm.empty()) {
            line = Format("{0}|\"{1}\"", line, entry.Algorithm);
        }
        lines.push_back(std::move(line));
    }
    return Text::Join("\n", lines);
}

void SimulationHashInfoHelper::SaveToLocal(const std::string& folderPath, const std::string& fileName) const {
    // With no entries nothing is written, so a file already at that place keeps its content.
    if (_hashInfos.IsEmpty()) {
        return;
    }
    FileIoHelper::Default().SaveTextData(ToText(),
                                         Extensions::StringExtensions::EnsureEndsWith(folderPath, "/") + fileName);
}

} // namespace Zemra::Zarar::Helpers
