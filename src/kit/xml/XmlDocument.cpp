#include "kit/xml/XmlDocument.h"

#include "kit/xml/XmlException.h"
#include "kit/xml/XmlWriter.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace Kit {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view View(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string_view View(const xmlChar* text, std::ptrdiff_t length) {
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(length)};
}

std::string QualifiedName(std::string_view prefix, std::string_view localName) {
    if (prefix.empty() || localName.empty()) {
        return std::string(prefix.empty() ? localName : prefix);
    }
    return std::string(prefix).append(":").append(localName);
}

void IgnoreMessage(void* /*context*/, const char* /*message*/, ...) {}

std::string_view DeclarationOf(std::string_view text) {
    constexpr std::string_view Opening = "<?xml";
    const bool isDeclared = text.starts_with(Opening) && text.find_first_of(" \t\r\n") == Opening.size();
    return isDeclared ? text.substr(0, text.find("?>") + 2) : "";
}

/// Room for the nodes of one parsed tree. A parse makes its nodes one after the other and most trees are let go of
/// whole, so the nodes are placed side by side in large blocks, and the blocks are given back together once the
/// last node placed in them is gone. Each node counts itself in, so the room lives as long as any of its nodes,
/// wherever that node has moved; a node that goes before the others leaves its place unused until then.
class NodeRoom {
public:
    NodeRoom() = default;
    NodeRoom(const NodeRoom&) = delete;
    NodeRoom& operator=(const NodeRoom&) = delete;

    /// Only the parse that made the room places nodes in it, on its own thread.
    void* Place(std::size_t size, std::size_t alignment) {
        std::size_t start = (_used + alignment - 1) & ~(alignment - 1);
        if (_blocks.empty() || start + size > BlockSize) {
            _blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(std::max(size, BlockSize)));
            start = 0;
        }
        _used = start + size;
        Retain();
        return _blocks.back().get() + start;
    }

    void Retain() { _holders.fetch_add(1, std::memory_order_relaxed); }

    /// Nodes of one tree may be let go of on different threads, each after it was handed over.
    void Release() {
        if (_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

private:
    // Large enough that a block holds some hundreds of nodes; small enough to stay within the heap's own pages.
    static constexpr std::size_t BlockSize = std::size_t{32} << 10;

    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    std::size_t _used = 0;
    std::atomic<std::size_t> _holders{0};
};

/// Places a node and its count of owners in a room; what it places keeps the room alive until it is given back.
template <class T>
class NodeRoomAllocator {
public:
    using value_type = T;

    explicit NodeRoomAllocator(NodeRoom& room) : _room(&room) {}
    template <class U>
    NodeRoomAllocator(const NodeRoomAllocator<U>& other) : _room(other._room) {} // NOLINT: rebinding converts

    T* allocate(std::size_t count) { return static_cast<T*>(_room->Place(count * sizeof(T), alignof(T))); }
    void deallocate(T* /*place*/, std::size_t /*count*/) noexcept { _room->Release(); }

    template <class U>
    bool operator==(const NodeRoomAllocator<U>& other) const {
        return _room == other._room;
    }

private:
    template <class U>
    friend class NodeRoomAllocator;

    NodeRoom* _room;
};

} // namespace

/// Turns the events of libxml2's SAX parser into a tree.
class XmlTreeBuilder {
public:
    explicit XmlTreeBuilder(XmlDocument::WhiteSpace whiteSpace)
        : _dropsWhiteSpace(whiteSpace == XmlDocument::WhiteSpace::Drop), _room(new NodeRoom) {
        // Held while the tree is built, so that nodes let go of before the end do not end the room.
        _room->Retain();
    }

    ~XmlTreeBuilder() {
        // The tree and whatever failed are let go of before the room, which may end with them.
        _root = nullptr;
        _prolog.clear();
        _epilog.clear();
        _room->Release();
    }

    XmlTreeBuilder(const XmlTreeBuilder&) = delete;
    XmlTreeBuilder& operator=(const XmlTreeBuilder&) = delete;

    XmlDocument Build(std::string_view text) {
        static std::once_flag initialized;
        std::call_once(initialized, [] {
            xmlInitParser();
            // Every fault reaches OnError; the library would also print some, such as a bad encoding, itself.
            xmlThrDefSetGenericErrorFunc(nullptr, IgnoreMessage);
            xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
        });

        const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(
            xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())), xmlFreeParserCtxt);
        if (!context) {
            throw std::bad_alloc();
        }
        _context = context.get();
        // Substituting entities is safe: without a DTD there are only the five built-in ones.
        xmlCtxtUseOptions(_context, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC);
        *_context->sax = Handlers();
        _context->userData = this;
        xmlParseDocument(_context);

        if (_failure) {
            std::rethrow_exception(_failure);
        }
        if (!_context->wellFormed || !_root) {
            throw XmlException("The text is not well-formed XML.", Line());
        }
        XmlDocument document(std::move(_root));
        document.Prolog = std::move(_prolog);
        document.Epilog = std::move(_epilog);
        return document;
    }

private:
    /// Calls a member from C code, which no exception may unwind.
    template <auto Member, class... Arguments>
    static void Forward(void* self, Arguments... arguments) {
        auto& builder = *static_cast<XmlTreeBuilder*>(self);
        if (builder._failure) {
            return;
        }
        try {
            (builder.*Member)(arguments...);
        } catch (...) {
            builder._failure = std::current_exception();
            // Unlike xmlStopParser this frees no input, so it is safe from within an error report.
            builder._context->wellFormed = 0;
            builder._context->disableSAX = 1;
            builder._context->instate = XML_PARSER_EOF;
        }
    }

    static xmlSAXHandler Handlers() {
        xmlSAXHandler handlers{};
        handlers.initialized = XML_SAX2_MAGIC;
        handlers.startElementNs = Forward<&XmlTreeBuilder::OnStartElement>;
        handlers.endElementNs = Forward<&XmlTreeBuilder::OnEndElement>;
        handlers.characters = Forward<&XmlTreeBuilder::OnText>;
        handlers.ignorableWhitespace = handlers.characters;
        handlers.cdataBlock = Forward<&XmlTreeBuilder::OnCData>;
        handlers.comment = Forward<&XmlTreeBuilder::OnComment>;
        handlers.processingInstruction = Forward<&XmlTreeBuilder::OnProcessingInstruction>;
        handlers.internalSubset = Forward<&XmlTreeBuilder::OnDocumentType>;
        handlers.serror = Forward<&XmlTreeBuilder::OnError>;
        return handlers;
    }

    void OnStartElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* /*uri*/, int namespaceCount,
                        const xmlChar** namespaces, int attributeCount, int /*defaultedCount*/,
                        const xmlChar** attributeFields) {
        EndText();
        if (++_depth > XmlDocument::MaxDepth) {
            throw XmlException("Elements are nested too deeply.", Line());
        }
        if (++_elementCount > XmlDocument::MaxElements) {
            throw XmlSizeException(Format("The document holds more than the {0} elements that a document may hold: "
                                          "split it into documents of their own.",
                                          XmlDocument::MaxElements),
                                   Line());
        }
        std::vector<XmlAttribute> attributes;
        attributes.reserve(static_cast<size_t>(namespaceCount + attributeCount));
        for (int i = 0; i < namespaceCount; ++i, namespaces += 2) {
            attributes.push_back({QualifiedName("xmlns", View(namespaces[0])), std::string(View(namespaces[1]))});
        }
        // The five fields are the local name, the prefix, the namespace and both ends of the value.
        for (const xmlChar** field = attributeFields; attributeCount-- > 0; field += 5) {
            if (static_cast<std::size_t>(field[4] - field[3]) > XmlDocument::MaxValueSize) {
                throw XmlSizeException(Format("The value of the attribute '{0}' is longer than the {1} bytes that a "
                                              "value may hold.",
                                              QualifiedName(View(field[1]), View(field[0])), XmlDocument::MaxValueSize),
                                       Line());
            }
            attributes.push_back(
                {QualifiedName(View(field[1]), View(field[0])), std::string(View(field[3], field[4] - field[3]))});
        }
        auto element = std::allocate_shared<XmlElement>(NodeRoomAllocator<XmlElement>(*_room), XmlElement::Unchecked{},
                                                        QualifiedName(View(prefix), View(localName)),
                                                        std::move(attributes), Line());
        // The parser stands on the tag's closing "/>" or ">".
        element->SetKeepsEndTag(*_context->input->cur != '/');
        if (XmlElement* parent = std::exchange(_current, element.get())) {
            parent->Link(std::move(element), nullptr);
        } else {
            _root = std::move(element);
        }
    }

    void OnEndElement(const xmlChar* /*localName*/, const xmlChar* /*prefix*/, const xmlChar* /*uri*/) {
        if (EndText() || _current->GetFirstNode()) {
            _current->SetKeepsEndTag(false);
        }
        _current = _current->GetParent();
        --_depth;
    }

    void OnText(const xmlChar* text, int length) {
        // One run of text arrives in pieces, split at references and line ends.
        if (_dropsWhiteSpace && _current) {
            // Held back until the run ends, when it is known whether it holds more than white space.
            RequireValueSize(_text.size() + static_cast<std::size_t>(length));
            _text += View(text, length);
            _isInText = true;
            return;
        }
        XmlNode* last = _current ? _current->GetLastNode() : nullptr;
        if (last && last->GetKind() == XmlNodeKind::Text) {
            RequireValueSize(last->AsText()->Value.size() + static_cast<std::size_t>(length));
            last->AsText()->Value += View(text, length);
        } else {
            Add(std::string(View(text, length)), XmlNodeKind::Text);
        }
    }

    void OnCData(const xmlChar* text, int length) {
        EndText();
        Add(std::string(View(text, length)), XmlNodeKind::CData);
    }

    void OnComment(const xmlChar* text) {
        EndText();
        Add(std::string(View(text)), XmlNodeKind::Comment);
    }

    void OnProcessingInstruction(const xmlChar* target, const xmlChar* data) {
        EndText();
        Add(std::string(View(target)).append(data ? " " : "").append(View(data)), XmlNodeKind::ProcessingInstruction);
    }

    void OnDocumentType(const xmlChar* /*name*/, const xmlChar* /*publicId*/, const xmlChar* /*systemId*/) {
        throw XmlException("Document type declarations are not supported.", Line());
    }

    void OnError(xmlErrorPtr error) {
        if (error->level < XML_ERR_ERROR) {
            return;
        }
        std::string message = error->message ? error->message : "The text is not well-formed XML";
        message.erase(message.find_last_not_of(". \n") + 1);
        throw XmlException(message + ".", error->line);
    }

    void RequireValueSize(std::size_t size) const {
        if (size > XmlDocument::MaxValueSize) {
            throw XmlSizeException(
                Format("A text is longer than the {0} bytes that a value may hold.", XmlDocument::MaxValueSize),
                Line());
        }
    }

    /// Ends a run of text held back, which becomes a node unless it is white space alone. True if there was one.
    bool EndText() {
        if (!_isInText) {
            return false;
        }
        _isInText = false;
        if (!std::ranges::all_of(_text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; })) {
            Add(_text, XmlNodeKind::Text);
        }
        _text.clear();
        return true;
    }

    void Add(std::string value, XmlNodeKind kind) {
        RequireValueSize(value.size());
        XmlNodePtr node = std::allocate_shared<XmlText>(NodeRoomAllocator<XmlText>(*_room), std::move(value), kind);
        if (_current) {
            _current->Link(std::move(node), nullptr);
        } else {
            (_root ? _epilog : _prolog).push_back(std::move(node));
        }
    }

    int Line() const { return _context->input ? _context->input->line : 0; }

    xmlParserCtxt* _context = nullptr;
    XmlElementPtr _root;
    XmlElement* _current = nullptr;
    int _depth = 0;
    std::size_t _elementCount = 0;
    std::vector<XmlNodePtr> _prolog;
    std::vector<XmlNodePtr> _epilog;
    std::exception_ptr _failure;
    bool _dropsWhiteSpace;
    /// A run of text held back, when white space is dropped.
    std::string _text;
    bool _isInText = false;
    NodeRoom* _room;
};

XmlDocument XmlDocument::Parse(std::string_view text, WhiteSpace whiteSpace) {
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    if (text.empty()) {
        throw XmlException("The root element is missing.", 1);
    }
    if (text.size() > MaxDocumentSize) {
        throw XmlSizeException(Format("The document is {0} bytes long, more than the {1} that a document may hold.",
                                      text.size(), MaxDocumentSize));
    }
    XmlDocument document = XmlTreeBuilder(whiteSpace).Build(text);
    document.Declaration = DeclarationOf(text);
    return document;
}

XmlDocument::XmlDocument(XmlElementPtr root) : _root(std::move(root)) {
    if (!_root) {
        throw ArgumentException("An XML document needs a root element.");
    }
}

std::string XmlDocument::ToString() const {
    return WriteXml(*this);
}

} // namespace Kit
