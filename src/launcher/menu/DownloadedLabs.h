#pragma once

#include "kit/Kit.h"

#include <filesystem>
#include <vector>

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
class Simulation;
}

/// The labs whose download completed on this computer. Each keeps beside its content the catalogue's record of it, so
/// that the menu can offer it when the server cannot be reached: the record holds what the catalogue shows of the lab,
/// and none of the learner's attempts, save points or sign-in.
namespace Quintor::Portix::Menu::Scripts::DownloadedLabs {

/// The file, in a lab's folder, that keeps its record.
inline constexpr std::string_view RecordFileName = "Catalogue.json";
/// The folder, in a lab's folder, that keeps the pictures of its page, by their place in the record.
inline constexpr std::string_view PicturesFolderName = "Screenshots";
/// The category of a lab that kept no record.
inline constexpr const char* DownloadedCategory = "Downloaded";

/// Keeps the record of a lab whose download has completed, in its folder, with the pictures of its page that have come
/// from the server; a lab with no complete download here keeps none. A record that cannot be written leaves the lab as
/// it was, offered under its folder's name.
void Keep(const DataAndAPI::Simulation& record);

/// The folders of the labs downloaded here, by name. A folder that a link leads out of the data folder is none of them.
std::vector<std::filesystem::path> FindFolders();

/// The records of the labs downloaded here, in the order of their folders, with the pictures kept beside them in place
/// of the server's. A lab without a readable record of its own, as one downloaded before records were kept, is named
/// after its folder and found by its settings' engine document.
std::vector<Ref<DataAndAPI::Simulation>> FindRecords();

} // namespace Quintor::Portix::Menu::Scripts::DownloadedLabs
