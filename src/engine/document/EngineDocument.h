#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlSerializer.h"

/// The way from the text of a migrated engine document to its model.
namespace Zemra::Zarar::Core::EngineDocument {

using ModelReceiver = Delegate<void(Ptr<Model::EngineModel>)>;

/// Checks the links, parses the text, and resolves "BasedOn". What stands outside the root element is dropped.
XmlDocument PrepareEngineXmlDocument(std::string_view modelXml, bool moveCommentsIntoAttributes);
/// The same as text, without a declaration.
std::string PrepareEngineXml(std::string_view modelXml, bool moveCommentsIntoAttributes);
/// Replaces each element that has a "BasedOn" by a copy of the element with that id, overlaid with its own values.
void PrepareEngineXml(XmlDocument& document);

/// Warns of each attribute or element that no member names, naming `documentName`, the line and the text: it is most
/// often a typo, which would else do nothing.
Kit::XmlSerializer::IgnoredListener WarnOfIgnored(std::string documentName);
/// Names the document, the line and the element or attribute that a read of it passed over, and what follows.
std::string DescribeIgnored(std::string_view documentName, const XmlElement& element, const XmlAttribute* attribute);

/// The engine document that a run began with, where a save of the run is read in its place: its name, and its text
/// once migrated, or none where it could not be had.
struct AuthoredDocument {
    std::string Name;
    std::optional<std::string> Xml;
};

/// In builder mode the comments are kept in attributes. Each attribute or element that no member names is a
/// warning that names `documentName`, the line and the text: it is most often a typo, which would else do nothing.
/// A save is read against the document that its run began with: each model takes the line on which the author wrote
/// its element, and none where the run made the element itself or that document could not be had, so that a message
/// never points the author at a line of the save.
Ref<Model::EngineModel> DeserializeEngineModel(std::string_view modelXml, bool builderMode,
                                               std::string_view documentName = "the engine document",
                                               const AuthoredDocument* authored = nullptr);
/// The same in the first step of a routine.
void DeserializeEngineModelAsync(std::string modelXml, bool builderMode,
                                 const std::function<void(Routine)>& startCoroutine, ModelReceiver callback,
                                 std::string documentName = "the engine document",
                                 std::optional<AuthoredDocument> authored = std::nullopt);

} // namespace Zemra::Zarar::Core::EngineDocument
