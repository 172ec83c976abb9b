/*
 * Turns a model into the text of one save and holds that text, to be read as a string or as bytes
 * that may be a ZIP archive. Serialize must succeed once before the document is read, and a second
 * call after that throws. The subclass supplies the text through SerializeModel.
 */
#include "viewmodels/progression/engine/SavingInfo.h"

#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlSerializer.h"

namespace Zemra::Zarar::ViewModels {

std::string SavingInfo::SerializeToString(const Object& model) {
    return XmlSerializer(model.RuntimeType()).Serialize(model);
}

void SavingInfo::SetFilePath(std::string_view path) {
    _filePath = Text::Replace(path, "\\", "/");
    // GetFileFullPath joins folder and file name without a separator: "a\b" becomes "a/b/", and an
    // empty path becomes "/".
    if (!_filePath.ends_with('/')) {
        _filePath += '/';
    }
}

void SavingInfo::Serialize() {
    if (_isSerialized) {
        throw SerializationException("SavingInfo is already serialized");
    }
    _modelSerialized = std::make_shared<const std::string>(SerializeModel());
    // Only an upload reads the archive, and a save to disk writes the text, so it is packed when first read.
    _archivedName = IsCompressed ? std::optional(GetFileFullPath()) : std::nullopt;
    // Set last, so that a SerializeModel that throws leaves the save unserialized and Serialize
    // can be called again.
    _isSerialized = true;
}

const std::string& SavingInfo::GetModelSerialized() const {
    RequireSerialized();
    return *_modelSerialized;
}

std::shared_ptr<const std::string> SavingInfo::GetModelSerializedShared() const {
    RequireSerialized();
    return _modelSerialized;
}

const Bytes& SavingInfo::GetModelSerializedInBytes() const {
    RequireSerialized();
    // An empty archive marks one that is not packed yet; later calls return the stored bytes.
    if (_archivedName && _archive.empty()) {
        _archive = ZipWriter().Add(*_archivedName, *_modelSerialized).ToBytes();
    }
    return _archivedName ? _archive : *_modelSerialized;
}

void SavingInfo::RequireSerialized() const {
    if (!_isSerialized) {
        throw SerializationException("SavingInfo is not serialized");
    }
}

void ModelSavingInfo::Init(std::string_view simulationPath, Object& model) {
    Super::Init(simulationPath);
    _model = model;
}

std::string ModelSavingInfo::SerializeModel() {
    std::string document = SerializeToString(*_model);
    if (PreSaveConverter) {
        return PreSaveConverter(std::move(document));
    }
    return document;
}

} // namespace Zemra::Zarar::ViewModels
