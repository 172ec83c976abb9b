/*
 * Works on two XML documents held in memory: construction loads both, Merge changes them, and Save
 * writes them back to the paths they came from. Merge follows the external paths found in the
 * simulation and appends copies of the blocks to the root of the quiz-block document. Failures are
 * thrown as exceptions, and nothing reaches the disk before Save.
 */
#include "addons/quizblocks/QuizBlockMerger.h"

#include "content/documents/SimulationFilesHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/xml/XmlWriter.h"
#include "platform/system/Debug.h"

namespace Zemra::Zarar::Components {
namespace {

namespace DebugHelper = Helpers::Logging::DebugHelper;

std::string FolderOf(std::string_view simulationPath) {
    std::string folder = Kit::Path::GetDirectoryName(simulationPath);
    if (folder.empty()) {
        throw InvalidOperationException("File info for [{0}] does not have directory.", simulationPath);
    }
    return folder;
}

/// A file that the lab names inside its folder, refused with its name where it climbs out of the folder or a link on
/// its way leads out; the reader then opens the file that was checked, or none.
std::string InsideFolder(std::string_view folder, std::string_view path) {
    constexpr std::string_view Scheme = "file://";
    const std::string address = Helpers::WWWLoaderHelper::Default().Join(Format("{0}{1}/", Scheme, folder), path);
    return address.starts_with(Scheme) ? address.substr(Scheme.size()) : address;
}

std::string QuizBlockPathFor(std::string_view simulationPath, std::string_view folder) {
    const std::string labId = Helpers::SimulationFilesHelper::GetLabId(simulationPath);
    std::string path =
        InsideFolder(folder, "QuizBlocks/" + Helpers::SimulationFilesHelper::GetQuizBlockName(labId, true));
    if (!Kit::File::Exists(path)) {
        throw InvalidOperationException("Quiz block file [{0}] does not exist!", path);
    }
    return path;
}

void MarkMerged(Kit::XmlElement& root) {
    // An attribute that is already there keeps its value, whatever that is.
    if (!root.HasAttribute(QuizBlockMerger::XmlMergedAttributeName)) {
        root.SetAttribute(QuizBlockMerger::XmlMergedAttributeName, "true");
    }
}

void WriteDocument(const Kit::XmlDocument& document, const std::string& path) {
    Kit::File::WriteAtomically(path, Kit::WriteIndentedXml(document, "\t"));
}

} // namespace

// The initialisers depend on each other in the order in which the members are declared: the folder
// is needed for the quiz-block path, and that path for reading the quiz-block document. Reordering
// the fields in the class would read them before they are set.
QuizBlockMerger::QuizBlockMerger(std::string_view simulationPath)
    : _simulationFolder(FolderOf(simulationPath)),
      _simulationSavePath(simulationPath),
      _quizBlockSavePath(QuizBlockPathFor(simulationPath, _simulationFolder)),
      _simulation(Kit::XmlDocument::Parse(Kit::File::ReadAllText(simulationPath))),
      _quizBlock(Kit::XmlDocument::Parse(Kit::File::ReadAllText(_quizBlockSavePath))) {}

void QuizBlockMerger::Merge() {
    // The references are gathered before anything is changed. Only those that still carry the
    // external path count, so a second Merge on the same object finds none and appends nothing.
    // The local name is compared, which leaves a namespace prefix out of account.
    std::vector<Kit::XmlElementPtr> references;
    for (const Kit::XmlElementPtr& element : _simulation.GetRoot().GetDescendants()) {
        if (element->GetLocalName() == QuizBlockReferenceElementName &&
            element->HasAttribute(ExternalPathAttributeName)) {
            references.push_back(element);
        }
    }
    Kit::XmlElement& quizBlockRoot = _quizBlock.GetRoot();
    DebugHelper::LogFormat(LogCategory::Platform, "Found [{0}] external references", references.size());
    for (const Kit::XmlElementPtr& reference : references) {
        const std::string value = reference->GetAttribute(ExternalPathAttributeName);
        const std::string path = InsideFolder(_simulationFolder, value);
        // A missing file ends the merge here, with the blocks of earlier references already
        // appended in memory and neither root marked by this call.
        if (!Kit::File::Exists(path)) {
            throw FileNotFoundException("QuizBlockMerger: cannot find referenced quiz file [{0}].", path);
        }
        const Kit::XmlDocument external = Kit::XmlDocument::Parse(Kit::File::ReadAllText(path));
        std::vector<Kit::XmlElementPtr> blocks;
        // The external file may itself be a single quiz block, so its root is tested apart from
        // the elements below it.
        if (external.GetRoot().GetName() == QuizBlockElementName) {
            blocks.push_back(external.GetRoot().Share());
        }
        for (const Kit::XmlElementPtr& block : external.GetRoot().GetDescendants(QuizBlockElementName)) {
            blocks.push_back(block);
        }
        for (const Kit::XmlElementPtr& block : blocks) {
            // A clone is appended because the original belongs to the external document, which is
            // gone at the end of this pass.
            quizBlockRoot.Append(block->Clone());
        }
        reference->RemoveAttribute(ExternalPathAttributeName);
        DebugHelper::Log(LogCategory::Platform, "Quizblock file [" + value + "] processed");
    }
    MarkMerged(_simulation.GetRoot());
    MarkMerged(quizBlockRoot);
}

// Writes whatever the documents hold at this moment, so Merge has to come first for the merged
// state to be stored.
void QuizBlockMerger::Save() const {
    Kelvo::Debug::Log("Saving changes.");
    WriteDocument(_simulation, _simulationSavePath);
    WriteDocument(_quizBlock, _quizBlockSavePath);
}

} // namespace Zemra::Zarar::Components
