/*
 * Produces the text that a save writes for the engine document. Initialize requests the engine
 * document and the blacklist, and IsLoaded becomes true only after both handlers have succeeded,
 * in whichever order they run. From then on the converter given to the save helper passes
 * serialized text through PrepareXmlForSaving, which rewrites it against the last kept document,
 * puts the stored header in front and keeps the result as the reference for the next save.
 * SaveCommunicationService stands in front of this, refuses to work before the service is loaded,
 * and folds a failure's chain of messages into one exception.
 */
#include "authoring/save/SaveService.h"

#include "authoring/protocol/Builder.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/save/DocumentPostprocessor.h"
#include "authoring/save/EngineCommentMover.h"
#include "content/documents/SimulationFilesHelper.h"
#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlConvert.h"
#include "model/EngineModel.h"
#include "model/progression/QuizModels.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/engine/GameState.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::Builder::DataContracts::Save {

void EngineAndQuizBlocks::Describe(TypeBuilder<EngineAndQuizBlocks>& type) {
    type.Member("engine", &EngineAndQuizBlocks::Engine)
        .Member("quizBlocks", &EngineAndQuizBlocks::QuizBlocks)
        .Member("unwritten", &EngineAndQuizBlocks::Unwritten);
}

} // namespace Zemra::Zarar::Builder::DataContracts::Save

namespace Zemra::Zarar::Builder::Services {

using Core::Exceptions::BuilderException;
using Kit::XmlDocument;
using Zarar::Core::Exceptions::PlatformException;
namespace Postprocessor = Helpers::Serialization::DocumentPostprocessor;

namespace {

constexpr std::string_view BlacklistFileName = "Blacklist.json";
constexpr std::string_view OffsetUnit = "  ";

// A missing member counts as false. Besides a JSON boolean, a string is accepted after trimming
// and lowering, so " True " gives true. Everything else throws, for example the number 1 or the
// string "yes", so a mistyped rule stops the blacklist from loading instead of being read as
// false.
bool ReadKeepWhenEmpty(const Kit::Json& entry) {
    const Kit::Json* value = Kit::FindJsonMember(entry, "keepWhenEmpty");
    if (!value) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_string()) {
        const std::string text = Kit::Text::ToLower(Kit::Text::Trim(value->get<std::string>()));
        if (text == "true" || text == "false") {
            return text == "true";
        }
    }
    throw FormatException("String '{0}' was not recognized as a valid Boolean.", Kit::WriteJson(*value));
}

// A missing list, or a value that is no array, gives an empty set, which OnBlacklistRead treats as
// having no rule to add. Names listed twice collapse into one.
std::set<std::string> ReadNames(const Kit::Json* list) {
    std::set<std::string> names;
    if (list && list->is_array()) {
        for (const Kit::Json& name : *list) {
            names.insert(name.get<std::string>());
        }
    }
    return names;
}

// Everything above the root as the file has it: the declaration, and the comments and blank lines with their
// line breaks. A processing instruction there stays too rather than be lost on the first save.
std::string ReadHeader(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark would match none of the branches below and end the scan at once, leaving the header
    // empty. The returned header therefore never contains it.
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    // The text was parsed already, so each comment and instruction before the root is closed.
    size_t end = 0;
    // Each pass moves end behind one white-space character, comment or instruction, and the first
    // other text stops it. A seven-character declaration, a line break, an eight-character comment
    // and another line break move end through 7, 8 and 16 to 17, where the root begins. The
    // searches start behind the opening characters, so those can't be taken for part of the
    // closing ones.
    while (end < text.size()) {
        if (const char c = text[end]; c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++end;
        } else if (text.substr(end).starts_with("<!--")) {
            end = text.find("-->", end + 4) + 3;
        } else if (text.substr(end).starts_with("<?")) {
            end = text.find("?>", end + 2) + 2;
        } else {
            break;
        }
    }
    return std::string(text.substr(0, end));
}

} // namespace

// Both rule sets are built first and published together behind one pointer. A null pointer means
// that no blacklist was processed yet, which differs from a blacklist with empty rules.
struct SaveService::Blacklist {
    Helpers::Serialization::AttributesToRemove AttributesToRemove;
    Helpers::Serialization::KeepWhenEmptyElements KeepWhenEmptyElements;
};

// Write-protected, so the change goes through SetProtected in CompleteLoading.
const Property<bool> SaveService::IsLoadedProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void SaveService::Describe(TypeBuilder<SaveService>& type) {
    type.Property("IsLoaded", IsLoadedProperty);
}

void SaveService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void SaveService::Initialize() {
    Zarar::Interfaces::IEngine& engine = GetEngine();
    const Ptr<Zarar::Interfaces::ILoadController> loadController = engine.GetLoadController();
    const Ptr<Core::BuilderPathHelper> paths = GetBuilder().GetPathHelper();
    const Ptr<Zarar::Interfaces::ISetup> setup = engine.GetSetup();
    // Without one of these three no download is requested, so neither flag is set and IsLoaded
    // stays false.
    if (!loadController || !paths || !setup) {
        return;
    }
    // A download that fails is only a warning: the service stays unready and every save says so, while the
    // edited simulation goes on. A deployment without a blacklist saves with empty rules.
    loadController->Add(paths->GetPath(Core::BuilderPathType::Simulations, setup->GetEngineXML()), false, false,
                        {this, [this](Zarar::Interfaces::ILoadRequest& request) {
                             if (!request.GetError()) {
                                 OnEngineDocumentRead(request.GetResultAsText());
                             }
                         }});
    loadController->Add(paths->GetPath(Core::BuilderPathType::Settings, std::string(BlacklistFileName)), false, false,
                        {this, [this](Zarar::Interfaces::ILoadRequest& request) {
                             // An error is turned into empty text instead of skipping the call,
                             // because OnBlacklistRead must still run to set its flag. Without
                             // that, IsLoaded would never become true.
                             OnBlacklistRead(request.GetError() ? std::string() : request.GetResultAsText(),
                                             request.GetUrl());
                         }});
}

void SaveService::OnEngineDocumentRead(const std::string& text) {
    // Parsing comes first because ReadHeader relies on well-formed text. The members are assigned
    // only after the checks, so text that is rejected leaves the service as it was.
    auto document = std::make_shared<XmlDocument>(XmlDocument::Parse(text));
    if (const std::string* merged = document->GetRoot().FindAttribute("XmlMerged");
        merged && Kit::XmlConvert::ToBool(*merged)) {
        throw PlatformException("Builder does not support merged XML format!");
    }
    _documentHeader = ReadHeader(text);
    _lastSavedEngineDocument = std::move(document);
    _isEngineRead = true;
    CompleteLoading();
}

void SaveService::OnBlacklistRead(const std::string& text, const std::string& url) {
    Helpers::Serialization::AttributesToRemove attributes;
    Helpers::Serialization::KeepWhenEmptyElements keep;
    // Blank text leaves both rule sets empty and still counts as read. Text that is not a JSON
    // object throws before a member changes, so the service does not become loaded through it.
    if (!Kit::Text::Trim(text).empty()) {
        const std::optional<Kit::Json> json = Kit::TryParseJson(text);
        if (!json || !json->is_object()) {
            throw Exception("{0} is no valid JSON file", url);
        }
        if (std::set<std::string> everywhere = ReadNames(Kit::FindJsonMember(*json, "attributes"));
            !everywhere.empty()) {
            attributes.Add("", std::move(everywhere));
        }
        if (const Kit::Json* elements = Kit::FindJsonMember(*json, "elements"); elements && elements->is_array()) {
            // One entry can feed both rule sets: name "A" with keepWhenEmpty true and attributes
            // ["x"] puts A among the kept elements and x among the attributes to remove from A.
            for (const Kit::Json& entry : *elements) {
                const std::string name = Kit::ReadJsonString(entry, "name").value_or("");
                if (ReadKeepWhenEmpty(entry)) {
                    keep.insert(name);
                }
                if (std::set<std::string> names = ReadNames(Kit::FindJsonMember(entry, "attributes")); !names.empty()) {
                    attributes.Add(name, std::move(names));
                }
            }
        }
    }
    _blacklist = std::make_shared<Blacklist>(Blacklist{std::move(attributes), std::move(keep)});
    _isBlacklistRead = true;
    CompleteLoading();
}

// Both handlers end here. The first to finish finds the other flag still false and changes
// nothing; the second raises IsLoaded.
void SaveService::CompleteLoading() {
    if (_isEngineRead && _isBlacklistRead) {
        SetProtected(IsLoadedProperty, true);
    }
}

// Rewrites a freshly parsed copy, so a step that throws leaves the previous reference document in
// place. Both documents from Initialize must have arrived, which the two checks enforce for
// callers that did not ask IsLoaded.
std::string SaveService::PrepareXmlForSaving(const std::string& xmlString) {
    if (!_lastSavedEngineDocument) {
        throw Exception("Can not convert EngineModel to string. Engine xml needs to be loaded first.");
    }
    if (!_blacklist) {
        throw Exception("Blacklist is not loaded.");
    }
    // The serializer's line breaks and indentation carry nothing: the re-indentation writes them anew.
    auto document = std::make_shared<XmlDocument>(XmlDocument::Parse(xmlString, XmlDocument::WhiteSpace::Drop));

    // The new document is edited in place, while the last kept one serves these two steps as the
    // source for what the live model no longer shows as the author had it.
    Postprocessor::UpdateHands(*document, *_lastSavedEngineDocument);
    Postprocessor::RestoreAudioCenterSwitches(*document, *_lastSavedEngineDocument);
    Postprocessor::UpdatePlaceholders(*document, PlaceholderDirectives);
    Postprocessor::RemoveClonedGUIScreens(*document);
    Postprocessor::RemoveAttributes(*document, _blacklist->AttributesToRemove);
    Postprocessor::RemoveEmptyElements(*document, _blacklist->KeepWhenEmptyElements);
    Postprocessor::ConvertEmptyElementsToSelfClosing(*document, _blacklist->KeepWhenEmptyElements);
    Postprocessor::RestoreExternalXmlReferences(*document, GetEngine());
    // Without an installed source the step gets an empty set of backups. The type needs its
    // namespace here because the member of the same name hides it inside the class.
    Postprocessor::RestoreGUIPageIsVisibleAndIsDefault(
        *document, GUIPageVisibilityBackups ? GUIPageVisibilityBackups() : Services::GUIPageVisibilityBackups());
    Postprocessor::RestoreScenesInitialIsFocusable(*document, GetEngine());
    Postprocessor::RemoveAutogeneratedIds(*document);
    Postprocessor::RemoveStateGroupCurrentStateIds(*document);
    Postprocessor::RemoveWikiSection(*document);
    Postprocessor::SyncStartupSceneAndCurrentScene(*document);

    // The packed comments and white space have to be nodes again before the indentation runs,
    // since it works on the nodes that it finds in the document.
    Helpers::EngineCommentMover::MoveCommentsFromAttributes(*document);
    Helpers::OffsetStandartizer(*document, std::string(OffsetUnit)).Offset(document->GetRoot(), 0);

    // The next conversion compares with this result and no longer with the downloaded document.
    // Save and SaveToString share the converter, so this holds for a save without writing too.
    _lastSavedEngineDocument = document;
    // Only the root is serialized, so what stood above it has to come from the header text read at
    // load time.
    return _documentHeader + document->GetRoot().ToString();
}

void SaveService::SetIsSaving(bool isSaving) {
    GetEngine().SetIsSaving(isSaving);
}

// The closure holds a Ref instead of a bare pointer, as the save helper receives it for a task
// that can outlast this call.
std::function<std::string(std::string)> SaveService::GetPreSaveConverter() {
    return [service = Ref<SaveService>(this)](std::string text) { return service->PrepareXmlForSaving(text); };
}

Task<Zarar::Helpers::SaveHelper::SavedEngineAndQuizBlocks> SaveService::Save() {
    return Zarar::Helpers::SaveHelper::SaveEngineAndQuizBlocks(&GetEngine(), "", GetPreSaveConverter(),
                                                               {this, &SaveService::SetIsSaving});
}

// Uses the same converter and saving callback as Save, so the engine text goes through the same
// rewriting.
SaveService::Documents SaveService::SaveToString() {
    return Zarar::Helpers::SaveHelper::SaveEngineAndQuizBlocksToString(GetEngine(), "", GetPreSaveConverter(),
                                                                       {this, &SaveService::SetIsSaving});
}

} // namespace Zemra::Zarar::Builder::Services

namespace Zemra::Zarar::Builder::CommunicationServices {

using DataContracts::Save::EngineAndQuizBlocks;

namespace {

// The failure has to be caught inside the coroutine: an exception thrown while the save runs
// surfaces at the co_await, when the try block in SaveCommunicationService::Save may long have
// been left. The last line is reached only after a failure, as success leaves through co_return.
Task<EngineAndQuizBlocks> SaveAndConvertFailure(Ref<Services::SaveService> service) {
    std::exception_ptr failure;
    try {
        Zarar::Helpers::SaveHelper::SavedEngineAndQuizBlocks saved = co_await service->Save();
        co_return EngineAndQuizBlocks::Create(std::move(saved.Texts), std::move(saved.Unwritten));
    } catch (...) {
        failure = SaveCommunicationService::EnhanceException(std::current_exception());
    }
    std::rethrow_exception(failure);
}

} // namespace

void SaveCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
}

// The builder is held weakly, so it may be gone. A missing builder, a missing service and an
// unfinished load all end in the same exception.
Services::SaveService& SaveCommunicationService::GetReadyService() const {
    const Ptr<Interfaces::IBuilder> builder = _builder;
    const Ptr<Services::SaveService> service = builder ? builder->GetSaveService() : nullptr;
    if (!service || !service->IsLoaded()) {
        throw Core::Exceptions::BuilderException("SaveCommunicationService isn't ready");
    }
    return *service;
}

Task<EngineAndQuizBlocks> SaveCommunicationService::Save() {
    try {
        // This try block covers the readiness check and the creation of the task. What fails
        // during the save itself is converted by SaveAndConvertFailure.
        return SaveAndConvertFailure(&GetReadyService());
    } catch (...) {
        std::rethrow_exception(EnhanceException(std::current_exception()));
    }
}

EngineAndQuizBlocks SaveCommunicationService::SaveToString() {
    try {
        // Everything runs before the return, so one try block is enough. Nothing is written, and
        // the list of unwritten documents stays empty.
        return EngineAndQuizBlocks::Create(GetReadyService().SaveToString());
    } catch (...) {
        std::rethrow_exception(EnhanceException(std::current_exception()));
    }
}

// Walks the chain in the order of ChainOf, one line per link. A download failure adds its details
// only when an earlier link has already given text: "Save failed" followed by a download with the
// details "no route" gives those two lines. The original exception is passed along with the joined
// text, and null gives null.
std::exception_ptr SaveCommunicationService::EnhanceException(const std::exception_ptr& exception) {
    if (!exception) {
        return nullptr;
    }
    std::string text;
    for (const std::exception* link : ChainOf(Kit::ExceptionOf(exception))) {
        if (const auto* download = dynamic_cast<const Components::LoadRequestExtendedException*>(link)) {
            if (!text.empty()) {
                text += download->Details.value_or("");
                text += "\n";
            }
        } else {
            text += link->what();
            text += "\n";
        }
    }
    return std::make_exception_ptr(Zarar::Core::Exceptions::PlatformException(std::move(text), exception));
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
