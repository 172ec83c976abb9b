#include "core/markup/MarkupExtension.h"

#include "core/IEngineContext.h"
#include "core/debugging/DebugFormatHelper.h"
#include "core/filters/IFilter.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/collections/SlotTable.h"
#include "kit/text/Culture.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <span>
#include <unordered_map>

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace {

constexpr int DebugTextLength = 30;

/// Nested expressions are made recursively, so a text must not choose the depth of the stack.
constexpr int MaxNestingDepth = 100;

void CheckNestingDepth(std::string_view text) {
    int depth = 0;
    for (const char character : text) {
        if (character == '}') {
            --depth;
        } else if (character == '{' && ++depth > MaxNestingDepth) {
            throw PlatformException("The markup extension expression is nested too deeply.");
        }
    }
}

struct WrittenTextsShared {
    bool AreShared = true;
};

/// Whether a parameter's value is its written text itself, which every expression of the text can read where the
/// parsed text keeps it: a path or an id, neither empty, quoted with '$' nor an expression of its own.
bool TakesTextAsItStands(const ParameterDeclaration& declaration, const Value& written) {
    const std::string& text = written.GetText();
    return Global<WrittenTextsShared>().AreShared &&
           (declaration.Kind == ParameterType::Any || declaration.Kind == ParameterType::Text) && !text.empty() &&
           !text.starts_with('$') && !MarkupExtensionParser::IsExtension(text);
}

const ParameterDeclaration* FindDeclaration(const ExtensionType& type, std::string_view name) {
    const auto declaration = std::ranges::find(type.Parameters, name, &ParameterDeclaration::Name);
    return declaration == type.Parameters.end() ? nullptr : &*declaration;
}

} // namespace

/// Shared by all expressions with the same text, in one block: the parameters lie after it in the order of the text,
/// and their names after those. An expression reads them only in that order, and a text such as
/// `{Binding ElementId=E7}` that one element alone gives keeps its block for as long as the process runs, so that
/// the block, its entry in the table of texts and the text's own characters are all that it costs. Each parameter's
/// text is a text value, whose block the values of every expression of the text share where the parameter takes the
/// text as it is (a path, an id): the elements of a document that bind alike then keep one copy of the texts of
/// their bindings.
struct MarkupExtension::ParsedText {
    struct Parameter {
        std::string_view Name;
        Value Written;
    };

    const ExtensionType* Kind;
    std::size_t Hash;
    std::string Text;
    std::uint32_t Shares = 0;
    std::uint32_t ParameterCount = 0;

    std::span<const Parameter> GetParameters() const {
        return {reinterpret_cast<const Parameter*>(this + 1), ParameterCount};
    }

    static ParsedText* Make(const ExtensionType& type, std::size_t hash, std::string_view text,
                            const RawParameters& raw) {
        std::size_t nameBytes = 0;
        for (const auto& [name, value] : raw) {
            nameBytes += name.size();
        }
        static_assert(sizeof(ParsedText) % alignof(Parameter) == 0, "The parameters lie just after the text.");
        const auto count = static_cast<std::size_t>(raw.GetCount());
        void* const block = ::operator new(sizeof(ParsedText) + count * sizeof(Parameter) + nameBytes);
        auto* const made = new (block) ParsedText{&type, hash, std::string(text)};
        auto* const parameters = reinterpret_cast<Parameter*>(made + 1);
        char* names = reinterpret_cast<char*>(parameters + count);
        try {
            for (const auto& [name, value] : raw) {
                std::ranges::copy(name, names);
                new (parameters + made->ParameterCount) Parameter{{names, name.size()}, Value(value)};
                ++made->ParameterCount;
                names += name.size();
            }
        } catch (...) {
            made->Free();
            throw;
        }
        return made;
    }

    void Free() {
        for (const Parameter& parameter : GetParameters()) {
            parameter.~Parameter();
        }
        this->~ParsedText();
        ::operator delete(this);
    }
};

void MarkupExtension::SetWrittenTextsShared(bool areShared) {
    Global<WrittenTextsShared>().AreShared = areShared;
}

MarkupExtension::ParsedTextShare::ParsedTextShare(ParsedText* text) : _text(text) {
    if (_text) {
        ++_text->Shares;
    }
}

MarkupExtension::ParsedTextShare::~ParsedTextShare() {
    if (_text && --_text->Shares == 0) {
        _text->Free();
    }
}

void MarkupExtension::Init(const MarkupExtensionContext& context, std::string_view text, Ptr<DebugNode> parentDebugNode,
                           const ReadyParameters& parameters) {
    _context = context;
    _parsed = ParseOnce(GetExtensionType(), text);
    // Room for the parameters that the expression keeps a value of its own for.
    std::size_t kept = parameters.size();
    for (const auto& [name, written] : _parsed->GetParameters()) {
        const ParameterDeclaration* declaration = FindDeclaration(GetExtensionType(), name);
        kept += !declaration || !TakesTextAsItStands(*declaration, written);
    }
    _parameters.reserve(kept);
    for (const auto& [name, value] : parameters) {
        GetOrAddParameter(GetExtensionType().GetParameter(name)).Current = value;
    }
    if (parentDebugNode) {
        _debugNode = parentDebugNode->RegisterChildNode(*this);
    }
    try {
        Setup();
    } catch (...) {
        Abandon();
        throw;
    }
}

void MarkupExtension::Abandon() {
    // An expression that could not be made is handed to no one: what it made of its nested texts must stop
    // following their sources, or a later change would call back into the half-made expression.
    TearDown();
    for (Parameter& parameter : _parameters) {
        if (const Ref<MarkupExtension> nested = std::exchange(parameter.Nested, nullptr)) {
            nested->Changed.RemoveAllOf(*this);
            nested->Abandon();
        }
    }
}

MarkupExtension::ParsedTextShare MarkupExtension::ParseOnce(const ExtensionType& type, std::string_view text) {
    // The table holds a share of each text, and finds it by its text and its kind.
    struct Entry {
        ParsedTextShare Share;

        bool IsFree() const { return !Share; }
        std::size_t Hash() const { return Share->Hash; }
    };
    struct Cache {
        SlotTable<Entry> ByText;
    };
    auto& cache = Global<Cache>().ByText;
    const std::size_t hash = std::hash<std::string_view>()(text);
    const auto matches = [&](const Entry& entry) { return entry.Share->Kind == &type && entry.Share->Text == text; };
    if (const Entry* cached = cache.Find(hash, matches)) {
        return cached->Share;
    }
    CheckNestingDepth(text);
    const RawParameters raw = MarkupExtensionParser::ExtractRawParameters(text, type.DefaultParameter);
    ParsedTextShare parsed(ParsedText::Make(type, hash, text, raw));
    cache.Claim(hash).Share = parsed;
    return parsed;
}

const std::string& MarkupExtension::GetText() const {
    return _parsed->Text;
}

Value MarkupExtension::GetValue() const {
    return _hasValue ? _value.Get() : Value();
}

void MarkupExtension::SetResult(const Value& value) {
    _value = value;
    _hasValue = true;
}

DebugData MarkupExtension::GetDebugData() const {
    return {ExpressionDebugging::DebugFormatHelper::GetDisplayValue(GetValue()),
            Text::Utf16Truncate(GetText(), DebugTextLength)};
}

IMarkupExtensionFactory& MarkupExtension::GetFactory() const {
    return *GetEngine()->GetMarkupExtensionFactory();
}

const Culture& MarkupExtension::GetEngineCulture() const {
    return GetEngine() ? GetEngine()->GetCulture() : Culture::Invariant();
}

bool MarkupExtension::HasParameter(std::string_view name) const {
    return FindParameter(name) != nullptr || FindTextAsItStands(name) != nullptr;
}

Value MarkupExtension::GetParameter(std::string_view name) const {
    if (const Parameter* parameter = FindParameter(name)) {
        return parameter->Current.Get();
    }
    const Value* written = FindTextAsItStands(name);
    return written ? *written : Value();
}

// The last of the text's parameters of that name is the one loaded last, whose value counts.
const Value* MarkupExtension::FindTextAsItStands(std::string_view name) const {
    if (_context.DoNotResolve()) {
        return nullptr;
    }
    const auto parameters = _parsed->GetParameters();
    const auto last = std::ranges::find(parameters.rbegin(), parameters.rend(), name, &ParsedText::Parameter::Name);
    if (last == parameters.rend()) {
        return nullptr;
    }
    const ParameterDeclaration* declaration = FindDeclaration(GetExtensionType(), name);
    return declaration && TakesTextAsItStands(*declaration, last->Written) ? &last->Written : nullptr;
}

Ptr<MarkupExtension> MarkupExtension::GetMarkupExtensionForParameter(std::string_view name) const {
    const Parameter* parameter = FindParameter(name);
    return parameter ? Ptr<MarkupExtension>(parameter->Nested) : nullptr;
}

const MarkupExtension::Parameter* MarkupExtension::FindParameter(std::string_view name) const {
    const auto parameter = std::ranges::find(_parameters, name, &Parameter::Name);
    return parameter == _parameters.end() ? nullptr : &*parameter;
}

MarkupExtension::Parameter& MarkupExtension::GetOrAddParameter(const ParameterDeclaration& declaration) {
    const auto parameter = std::ranges::find(_parameters, declaration.Name, &Parameter::Name);
    return parameter != _parameters.end() ? *parameter : _parameters.emplace_back(Parameter{declaration.Name, {}, {}});
}

void MarkupExtension::Setup() {
    if (_context.DoNotResolve()) {
        return;
    }
    for (const auto& [name, text] : _parsed->GetParameters()) {
        LoadParameter(GetExtensionType().GetParameter(name), text);
    }
    const auto isWaiting = [](const Parameter& parameter) { return parameter.Nested && !parameter.Nested->HasValue(); };
    if (std::ranges::none_of(_parameters, isWaiting)) {
        LoadParameters();
        CalculateValue();
    }
}

void MarkupExtension::Reset() {
    _hasValue = false;
    TearDown();
    Setup();
}

void MarkupExtension::LoadParameter(const ParameterDeclaration& declaration, const Value& written) {
    const std::string& text = written.GetText();
    if (text.empty()) {
        GetOrAddParameter(declaration).Current = declaration.GetEmptyValue();
    } else if (text.starts_with('$')) {
        GetOrAddParameter(declaration).Current = Value(text.substr(1));
    } else if (MarkupExtensionParser::IsExtension(text)) {
        LoadNestedParameter(declaration, text);
    } else if (!TakesTextAsItStands(declaration, written) || FindParameter(declaration.Name)) {
        GetOrAddParameter(declaration).Current = declaration.Parse(written, _debugNode);
    }
    // Otherwise the value is the written text, which the parsed text keeps for every expression of it.
}

void MarkupExtension::LoadNestedParameter(const ParameterDeclaration& declaration, const std::string& text) {
    const Ptr<MarkupExtension> nested = GetMarkupExtensionForParameter(declaration.Name);
    if (!nested) {
        const Ref<MarkupExtension> created = GetFactory().Create(_context, text, _debugNode);
        created->Changed += {this, &MarkupExtension::ParameterMarkupExtensionChangedHandler};
        GetOrAddParameter(declaration).Nested = created;
    } else if (Cast<Bindings::Filters::IFilter>(GetParameter(declaration.Name))) {
        // A filter serves a single input, so every computation needs fresh ones.
        nested->Reset();
    }
    ReloadParameter(declaration.Name);
}

Value MarkupExtension::ReloadParameter(std::string_view name) {
    const ParameterDeclaration& declaration = GetExtensionType().GetParameter(name);
    Value value = declaration.ConvertValue(GetMarkupExtensionForParameter(name)->GetValue());
    GetOrAddParameter(declaration).Current = value;
    return value;
}

void MarkupExtension::ParameterMarkupExtensionChangedHandler(MarkupExtension& nested) {
    const auto parameter = std::ranges::find_if(
        _parameters, [&](const Parameter& candidate) { return candidate.Nested.Get() == &nested; });
    if (TryUpdateParameter(parameter->Name)) {
        return;
    }
    try {
        Reset();
        OnChanged();
    } catch (const Exception&) {
        throw DebugHelper::LogAndWrap(
            LogCategory::ContentOrArt,
            Format("ParameterMarkupExtensionChangedHandler error for markup extension [{0}].", GetText()),
            std::current_exception());
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
