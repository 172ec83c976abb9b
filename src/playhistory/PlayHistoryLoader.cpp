/*
 * Queues the download of a play history and turns the answer into a model. LoadXml hands the
 * address from GetAddress to the load controller and returns a task; when the request comes back,
 * PreparePlayHistory gets its text through TextOf, has Read parse and check it, and settles that
 * task with the history or with an error. Init has to come first, as it sets the services that
 * LoadXml and GetAddress use. Read is static and needs none of that state.
 */
#include "playhistory/PlayHistoryLoader.h"

#include "core/Deserializer.h"
#include "engine/document/EngineDocument.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "playhistory/recording/RecordingHelper.h"
#include "settings/ISetup.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

// Whatever neither the request nor its content type marks as XML is unpacked as an archive. The
// type is searched for rather than compared, since a header may carry more: "application/xml;
// charset=utf-8" still counts as XML. Without headers, IsXml alone decides.
std::string TextOf(Interfaces::ILoadRequest& request) {
    if (request.HasError()) {
        throw IOException(request.GetError().value_or(""));
    }
    const auto headers = request.GetResponseHeaders();
    const std::string contentType = headers ? headers->Get("Content-Type") : "";
    const bool isXml = request.IsXml() || contentType.find("application/xml") != std::string::npos;
    return isXml ? request.GetResultAsText() : request.GetTextResultFromZip();
}

} // namespace

Ref<Model::IPlayHistoryModel> PlayHistoryLoader::Read(std::string_view xml, std::string_view name) {
    const XmlDocument document = XmlDocument::Parse(xml);
    // The legacy form keeps its steps in replays, the other in one list.
    const bool isLegacy = document.GetRoot().GetName() == TypeOf<Model::PlayHistoryModel>().GetXmlRootName();
    std::size_t steps = 0;
    const auto countStepsIn = [&steps](const XmlElement* list) {
        for (const XmlElement* step = list ? list->GetFirstElement() : nullptr; step; step = step->GetNextElement()) {
            ++steps;
        }
    };
    // Only direct children of a list count as steps, not what is nested in them. Two replays of 3
    // and 4 steps give 7, and a missing list gives 0.
    if (!isLegacy) {
        countStepsIn(document.GetRoot().FindElement("Actions"));
    } else if (const XmlElement* replays = document.GetRoot().FindElement("Replays")) {
        for (const XmlElement* replay = replays->GetFirstElement(); replay; replay = replay->GetNextElement()) {
            countStepsIn(replay);
        }
    }
    // The bound is inclusive: 100,000 steps pass and 100,001 throw.
    if (steps > MostSteps) {
        throw InvalidOperationException("The play history holds {0} steps, more than the {1} that one may hold: "
                                        "record a shorter run.",
                                        steps, MostSteps);
    }
    std::vector<std::string> ignored;
    // Collects instead of throwing, so that reading goes on to the end and the exception below
    // names all the ignored parts at once, one to a line.
    const auto note = [&](const XmlElement& element, const XmlAttribute* attribute) {
        ignored.push_back(EngineDocument::DescribeIgnored(name, element, attribute));
    };
    // A history's conditions are written as the document's are, and a message about one must name the history.
    const auto place = [source = OptionalText(name)](Object& object, const XmlElement& element) {
        // Objects that are not a BaseModel have no source fields to fill and are passed over.
        if (const Ptr<Model::BaseModel> model = Cast<Model::BaseModel>(object)) {
            model->SourceLine = element.GetLine();
            model->SourceFile = source;
        }
    };
    Ref<Model::IPlayHistoryModel> history;
    if (isLegacy) {
        history = Deserializer<Model::PlayHistoryModel>::GetObjectFromXML(document, note, place);
    } else {
        history = Deserializer<Model::ActionBasedPlayHistoryModel>::GetObjectFromXML(document, note, place);
    }
    if (!ignored.empty()) {
        throw PlatformException(Text::Join("\n", ignored));
    }
    return history;
}

bool PlayHistoryLoader::IsLegacy(const Model::IPlayHistoryModel& history) {
    return Is<Model::PlayHistoryModel>(history);
}

void PlayHistoryLoader::Init(std::string xmlName, Interfaces::ISetup& setup, Interfaces::ILoaderHelper& loaderHelper,
                             Interfaces::ILoadController& loadController) {
    _xmlName = std::move(xmlName);
    _setup = setup;
    _loaderHelper = loaderHelper;
    _loadController = loadController;
}

Task<Ref<Model::IPlayHistoryModel>> PlayHistoryLoader::LoadXml() {
    _loadController->Add(GetAddress(), false, false, {this, &PlayHistoryLoader::PreparePlayHistory});
    return _result.GetTask();
}

std::string PlayHistoryLoader::GetAddress() const {
    // An address from the server is returned as it stands; only the two local choices, the path
    // from the settings and the default under "PlayHistory/", go through GeneratePath and are
    // logged.
    if (std::string address = _setup->GetServer()->GetPlayHistory().GetDownloadPath(); !address.empty()) {
        return address;
    }
    const std::string chosen = _setup->GetPlayHistoryPath();
    std::string address = _loaderHelper->GeneratePath(
        chosen.empty() ? "PlayHistory/" + RecordingHelper::GetPlayHistoryName(_xmlName) : chosen);
    DebugHelper::LogFormat(LogCategory::PlayHistory, "Play history path is loaded from: {0}", address);
    return address;
}

void PlayHistoryLoader::PreparePlayHistory(Interfaces::ILoadRequest& request) {
    Ref<Model::IPlayHistoryModel> history;
    try {
        // Read names the history in its messages by the last part of the address: "runs/first.xml"
        // gives "first.xml". Without a slash, npos + 1 wraps to 0 and the whole address is kept.
        const std::string url = request.GetUrl();
        history = Read(TextOf(request), url.substr(url.find_last_of('/') + 1));
    } catch (const std::exception&) {
        // The failure goes into the task, since whoever waits there would otherwise never hear of
        // it. The first exception travels along as the cause.
        const InvalidOperationException failure("Failed to load play history from " + request.GetUrl(),
                                                std::current_exception());
        _result.SetException(std::make_exception_ptr(failure));
        return;
    }
    // Kept outside the try, so that an exception out of SetResult is not taken for a failed load
    // and the task is not settled a second time.
    _result.SetResult(history);
}

} // namespace Zemra::Zarar::Core::PlayHistory
