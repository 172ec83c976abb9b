#pragma once

#include "authoring/protocol/RemoteServiceTable.h"
#include "authoring/protocol/Service.h"
#include "authoring/save/SaveCollaborators.h"
#include "kit/async/Task.h"
#include "save/SaveHelper.h"

#include <memory>

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::ViewModels {
class SavingInfo;
}

namespace Zemra::Zarar::Builder::DataContracts::Save {

/// What a save gives the tool: the engine document and the quiz-block document, as written, and the names of
/// those that the save controller declined to write.
struct EngineAndQuizBlocks {
    VALUE_TYPE(EngineAndQuizBlocks)

    std::string Engine;
    std::string QuizBlocks;
    std::vector<std::string> Unwritten;

    static EngineAndQuizBlocks Create(std::pair<std::string, std::string> engineAndQuizBlocks,
                                      std::vector<std::string> unwritten = {}) {
        return {std::move(engineAndQuizBlocks.first), std::move(engineAndQuizBlocks.second), std::move(unwritten)};
    }

    static void Describe(TypeBuilder<EngineAndQuizBlocks>& type);
};

} // namespace Zemra::Zarar::Builder::DataContracts::Save

namespace Zemra::Zarar::Builder::Services {

/// Turns the live engine model back into the document the author wrote: the deployment's blacklist strips what
/// the serializer adds, the rewrite rules put back what the builder changed for editing, and the comments,
/// attribute order and the header above the root come back. The quiz blocks are written beside it.
class SaveService : public Service {
    OBJECT(SaveService, Service)

public:
    using Documents = std::pair<std::string, std::string>;

    static const Property<bool> IsLoadedProperty;

    void Init(Interfaces::IBuilder& builder);

    /// Reads its own copy of the engine document and the blacklist, in either order.
    void Initialize() override;

    bool IsLoaded() const { return Get(IsLoadedProperty); }

    /// Writes both documents through the engine's game state, naming those that the save controller declined.
    Task<Zarar::Helpers::SaveHelper::SavedEngineAndQuizBlocks> Save();
    /// Serializes both documents without writing them.
    Documents SaveToString();
    /// The serializer's engine document, rewritten.
    std::string PrepareXmlForSaving(const std::string& xmlString);

    /// The completion steps of the two downloads.
    void OnEngineDocumentRead(const std::string& text);
    void OnBlacklistRead(const std::string& text, const std::string& url);

    const std::string& GetDocumentHeader() const { return _documentHeader; }
    const Kit::XmlDocument* GetLastSavedEngineDocument() const { return _lastSavedEngineDocument.get(); }

    /// Where the cleanup directives of placeholders and the visibility backups of GUI pages come from; the
    /// services that keep them install these.
    PlaceholderDirectivesSource PlaceholderDirectives;
    std::function<Services::GUIPageVisibilityBackups()> GUIPageVisibilityBackups;

private:
    std::function<std::string(std::string)> GetPreSaveConverter();
    void SetIsSaving(bool isSaving);
    void CompleteLoading();

    /// The rules of the blacklist, once it is read.
    struct Blacklist;

    std::shared_ptr<Kit::XmlDocument> _lastSavedEngineDocument;
    std::shared_ptr<const Blacklist> _blacklist;
    std::string _documentHeader;
    bool _isEngineRead = false;
    bool _isBlacklistRead = false;
};

} // namespace Zemra::Zarar::Builder::Services

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "Save": the tool's save, with or without writing.
class SaveCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(SaveCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder);

    Task<DataContracts::Save::EngineAndQuizBlocks> Save();
    DataContracts::Save::EngineAndQuizBlocks SaveToString();

    /// Collects the messages of the chain, a download failure giving its details in place of its message.
    static std::exception_ptr EnhanceException(const std::exception_ptr& exception);

private:
    Services::SaveService& GetReadyService() const;

    Weak<Interfaces::IBuilder> _builder;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
