#pragma once

#include "kit/Kit.h"
#include "kit/io/Bytes.h"
#include "model/Enums.h"

#include <memory>

namespace Zemra::Zarar::ViewModels {

class SerializationException : public Exception {
public:
    using Exception::Exception;
};

/// One save: what is written, where it goes, and in which form. It is serialized once, as UTF-8 without a
/// byte-order mark.
class SavingInfo : public Object {
    PLAIN_OBJECT(SavingInfo, Object)

public:
    static constexpr std::string_view AutosaveFileName = "autosave.xml";

    void Init(std::string_view simulationPath) { SetFilePath(simulationPath); }

    /// The XML document of a model.
    static std::string SerializeToString(const Object& model);

    /// The folder, with forward slashes and one at its end.
    const std::string& GetFilePath() const { return _filePath; }
    void SetFilePath(std::string_view path);
    std::string GetFileFullPath() const { return _filePath + FileName; }

    bool IsSerialized() const { return _isSerialized; }
    void Serialize();
    const std::string& GetModelSerialized() const;
    /// The document, for one who reads it after this save is gone, such as the thread that writes it to disk.
    std::shared_ptr<const std::string> GetModelSerializedShared() const;
    /// The document, or a ZIP archive that holds it under the name `GetFileFullPath()`.
    const Bytes& GetModelSerializedInBytes() const;

    std::string FileName{AutosaveFileName};
    Model::Enums::Api ServerApi = Model::Enums::Api::Unknown;
    bool IsCompressed = false;
    /// Further form fields of a save on the server.
    OrderedMap<std::string, std::string> AdditionalInfos;

protected:
    virtual std::string SerializeModel() = 0;

private:
    void RequireSerialized() const;

    std::string _filePath;
    std::shared_ptr<const std::string> _modelSerialized;
    /// The name of the document in the archive, as the save stood when it was serialized.
    std::optional<std::string> _archivedName;
    mutable Bytes _archive;
    bool _isSerialized = false;
};

/// The save of a model, as the XML document of its class.
class ModelSavingInfo : public SavingInfo {
    PLAIN_OBJECT(ModelSavingInfo, SavingInfo)

public:
    void Init(std::string_view simulationPath, Object& model);

    /// Rewrites the document before it is stored.
    std::function<std::string(std::string)> PreSaveConverter;

protected:
    std::string SerializeModel() override;

private:
    Ref<Object> _model;
};

} // namespace Zemra::Zarar::ViewModels
