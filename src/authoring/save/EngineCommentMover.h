#pragma once

#include "engine/services/ServiceFactories.h"
#include "kit/Kit.h"
#include "kit/xml/XmlDocument.h"

namespace Zemra::Zarar::Builder::Helpers {

/// Carries the comments, the white space and the attribute order of an engine document through the model:
/// at load time each model element packs the runs around it into one extra attribute, which the model keeps
/// as ordinary text, and the save unpacks them again.
class EngineCommentMover : public Object, public virtual Zarar::Interfaces::ICommentMover {
    PLAIN_OBJECT(EngineCommentMover, Object)

public:
    static constexpr std::string_view XmlCommentsAttributeName = "XmlComments";

    /// The document must keep its white space.
    void MoveCommentsIntoAttributes(Kit::XmlDocument& document) override;
    static void MoveCommentsFromAttributes(Kit::XmlDocument& document);

    /// "CurrentElement", or a name whose class with "Model" added derives from the model base.
    static bool IsModelElement(std::string_view name);

    /// What one element packs: its attribute names, and the runs of comments and text before it, inside it
    /// and after it. The last two lists stand in reverse document order.
    struct PackedData {
        std::vector<std::string> AttributeOrder;
        std::vector<Kit::XmlNodePtr> PreElementNodes;
        std::vector<Kit::XmlNodePtr> InternalElementNodes;
        std::vector<Kit::XmlNodePtr> AfterElementNodes;

        bool IsEmpty() const {
            return AttributeOrder.empty() && PreElementNodes.empty() && InternalElementNodes.empty() &&
                   AfterElementNodes.empty();
        }
    };

    static std::string Encode(const PackedData& data);
    /// Throws for text that is no packed data.
    static PackedData Decode(std::string_view text);

private:
    static void MergeCommentsIntoAttributes(Kit::XmlElement& element);
    static void ExtractCommentsFromAttributes(Kit::XmlElement& element);
};

/// Gives a document one indentation step per level while keeping the author's line breaks.
class OffsetStandartizer {
public:
    /// Without a unit, takes the one that stands before the root's first child element.
    OffsetStandartizer(Kit::XmlDocument& document, std::optional<std::string> offsetUnit);

    void Offset(Kit::XmlNode& targetNode, int level);
    /// At the element's depth.
    void Offset(Kit::XmlElement& element);

    const std::string& GetOffsetUnit() const { return _offsetUnit; }

private:
    /// The unit repeated `level` times, made once per level.
    const std::string& IndentationOf(int level);

    std::string _offsetUnit;
    std::vector<std::string> _indentations;
};

} // namespace Zemra::Zarar::Builder::Helpers
