/*
 * Builds and answers questions about runtime type descriptions: names, bases, interfaces, members,
 * enumerators, default values, and the making and copying of objects. A type starts as little more
 * than its native type information; the first question about its contents runs its describer,
 * which fills the description through a TypeBuilderBase. A second step, taken when members are
 * first asked for, merges the members of bases and interfaces into one list and one lookup map.
 * Registered types gather in one process-wide list, and searches by name bring the name maps up to
 * date with that list before they look. Both steps and the maps are filled without locks, and
 * later answers reuse them.
 */
#include "kit/object/Type.h"

#include <cxxabi.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <unordered_map>

#include "kit/Exception.h"
#include "kit/object/OnDemand.h"
#include "kit/object/TypeBuilder.h"

namespace Kit {

// What a describer fills in, kept apart from Type so that a type nobody asks about holds only a
// pointer to it.
struct Type::Description {
    std::string Name;
    std::string FullName;
    std::string XmlRootName;
    std::vector<const Type*> Interfaces;
    const Type* ItemType = nullptr;
    std::vector<Enumerator> Enumerators;
    /// Made at the first member: most types describe none, and an empty deque already takes room.
    std::unique_ptr<std::deque<Member>> Storage;
    // Points into Storage. A deque that grows only at its end leaves its elements where they are,
    // so these pointers stay valid as members are added.
    std::vector<const Member*> OwnMembers;

    // Set once Indexed has begun to fill the two collections below; a member added after that
    // would appear in OwnMembers but not in them.
    bool IsIndexed = false;
    // Inherited members first, then own ones, then those that only interfaces declare.
    std::vector<const Member*> Members;
    std::unordered_map<std::string_view, const Member*> MembersByName;
};

namespace {

// The map keys are views of the names held by the descriptions, so a type's names must not change
// once it is indexed. IndexedCount says how many entries at the front of Types the maps already
// cover.
struct Registry {
    std::vector<const Type*> Types;
    std::unordered_map<std::string_view, const Type*> ByFullName;
    std::unordered_map<std::string_view, std::vector<const Type*>> ByName;
    size_t IndexedCount = 0;
};

// The registry is made on first use, so a registration made during static initialization finds it
// ready, and it is never destroyed, so lookups still work while statics are torn down.
Registry& TheRegistry() {
    static auto* registry =
        new Registry{.Types = {&Detail::BoolType(), &Detail::IntType(), &Detail::LongType(), &Detail::FloatType(),
                               &Detail::DoubleType(), &Detail::TextType(), &Detail::TypeType(), &Object::StaticType()}};
    return *registry;
}

// Reading a name describes the type, which may register more types: hence the running index.
Registry& IndexedRegistry() {
    Registry& registry = TheRegistry();
    while (registry.IndexedCount < registry.Types.size()) {
        // The count goes up before the names are read, so a nested call made while this type is
        // described carries on with the next type and doesn't index this one twice. The pointer is
        // copied out because a registration may reallocate the vector.
        const Type* type = registry.Types[registry.IndexedCount++];
        // With two types of one full name, emplace keeps the first; the map by simple name below
        // keeps both.
        registry.ByFullName.emplace(type->GetFullName(), type);
        registry.ByName[type->GetName()].push_back(type);
    }
    return registry;
}

// The search resumes behind the inserted text, so a replacement is never itself replaced.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The parts are views into the text and live no longer than it does. There is always at least one
// part, an empty one for an empty text, so callers may read the first without a check.
std::vector<std::string_view> SplitTrimmed(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t end = text.find(separator);
        std::string_view part = text.substr(0, end);
        part.remove_prefix(std::min(part.find_first_not_of(" \t\r\n"), part.size()));
        // For a part of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0,
        // which leaves an empty part.
        parts.push_back(part.substr(0, part.find_last_not_of(" \t\r\n") + 1));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + separator.size());
    }
}

// Sizes are compared first, so "Re" does not match "Red", and the bounded comparison never relies
// on a terminator, which a view need not have.
std::optional<int64_t> FindEnumerator(std::span<const Enumerator> enumerators, std::string_view name, bool ignoreCase) {
    const auto compare = ignoreCase ? &strncasecmp : &strncmp;
    for (const Enumerator& enumerator : enumerators) {
        if (enumerator.Name.size() == name.size() && compare(enumerator.Name.data(), name.data(), name.size()) == 0) {
            return enumerator.Number;
        }
    }
    return std::nullopt;
}

// Reads the initializer of an enumerator: terms joined by "|", each a single operand or one shift.
// With A = 1 declared earlier, "A | 1 << 3" gives 1 | 8 = 9. Names must come from the enumerators
// before it.
int64_t EvaluateEnumerator(std::string_view expression, std::span<const Enumerator> earlier) {
    auto operand = [&](std::string_view text) {
        std::optional<int64_t> named = FindEnumerator(earlier, text, false);
        // Base 0 lets the prefix choose the base, so "0x10" reads as 16. Text that is neither a
        // known name nor starts with a number makes stoll throw.
        return named ? *named : std::stoll(std::string(text), nullptr, 0);
    };
    int64_t number = 0;
    for (std::string_view term : SplitTrimmed(expression, "|")) {
        const auto shift = SplitTrimmed(term, "<<");
        number |= shift.size() == 1 ? operand(term) : operand(shift[0]) << operand(shift[1]);
    }
    return number;
}

// Numbers as the language does: "A, B = 4, C" gives 0, 4 and 5. Empty declarations, such as the
// one after a trailing comma, are skipped and use up no number.
std::vector<Enumerator> ReadEnumerators(std::string_view source) {
    std::vector<Enumerator> enumerators;
    int64_t next = 0;
    for (std::string_view declaration : SplitTrimmed(source, ",")) {
        if (declaration.empty()) {
            continue;
        }
        const auto sides = SplitTrimmed(declaration, "=");
        const int64_t number = sides.size() == 1 ? next : EvaluateEnumerator(sides[1], enumerators);
        enumerators.push_back({std::string(sides[0]), number});
        next = number + 1;
    }
    // Sorting by number lets FormatEnum try the larger flags first. It is stable so that, of two
    // names for one number, the one declared first is found first.
    std::ranges::stable_sort(enumerators, {}, &Enumerator::Number);
    return enumerators;
}

/// The dotted name of a class or enumeration that is named by plain identifiers alone ("N4Kelvo9TransformE",
/// "6Marker"), read from its mangled name; none for every other form (templates, the standard library's
/// abbreviations, anonymous namespaces, local classes), which the demangler reads. The demangler would join the same
/// identifiers with "::", so both give the same name; this one spares the first search by name demangling each of
/// the thousand or so registered types.
std::optional<std::string> ReadPlainName(std::string_view mangled) {
    // A nested name is a run of length-prefixed identifiers between N and E: "N3Kit4TypeE" is cut
    // to "3Kit4Type" and becomes "Kit.Type".
    const bool isNested = mangled.starts_with('N') && mangled.ends_with('E');
    if (isNested) {
        mangled = mangled.substr(1, mangled.size() - 2);
    }
    const auto isWordCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::string name;
    name.reserve(mangled.size());
    int count = 0;
    while (!mangled.empty()) {
        size_t length = 0;
        const auto [end, error] = std::from_chars(mangled.data(), mangled.data() + mangled.size(), length);
        const auto digits = static_cast<size_t>(end - mangled.data());
        // Refusing a leading zero also rules out an empty identifier, so its first character can
        // be read below. The last test keeps a length from reaching past the end of the name.
        if (error != std::errc() || digits == 0 || mangled[0] == '0' || length > mangled.size() - digits) {
            return std::nullopt;
        }
        const std::string_view identifier = mangled.substr(digits, length);
        const bool isPlain = !(identifier[0] >= '0' && identifier[0] <= '9') && !identifier.starts_with("_GLOBAL__N") &&
                             std::ranges::all_of(identifier, isWordCharacter);
        if (!isPlain) {
            return std::nullopt;
        }
        if (count++ > 0) {
            name += '.';
        }
        name += identifier;
        mangled.remove_prefix(digits + length);
    }
    // Without the N and E around it only one identifier makes a plain name, so "6Marker" passes
    // and two in a row do not.
    if (count == 0 || (!isNested && count > 1)) {
        return std::nullopt;
    }
    return name;
}

} // namespace

std::string DottedNameOf(const std::type_info& native) {
    if (std::optional<std::string> plain = ReadPlainName(native.name())) {
        return std::move(*plain);
    }
    // The demangler returns a buffer from malloc, hence std::free. Where it fails it returns null,
    // and the mangled name is used as it is.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(native.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = demangled ? demangled.get() : native.name();
    // The long spelling of std::string must go first, since the steps below would rewrite the
    // colons, commas and spaces it is matched by. "Kit::Pair<int, Kit::Type>" ends as
    // "Kit.Pair[int,Kit.Type]".
    ReplaceAll(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
               "System.String");
    ReplaceAll(name, "(anonymous namespace)::", "");
    ReplaceAll(name, "::", ".");
    ReplaceAll(name, " >", ">");
    ReplaceAll(name, ", ", ",");
    std::ranges::replace(name, '<', '[');
    std::ranges::replace(name, '>', ']');
    return name;
}

// Drops the qualifiers of the name and of each argument in brackets: "Kit.Pair[int,Kit.Type]"
// gives "Pair[int,Type]". A dot cuts the result back to where the current word began, and a
// bracket or comma starts a new word.
std::string SimpleNameOf(std::string_view dottedName) {
    if (dottedName.find_first_of("[,") == std::string_view::npos) {
        return std::string(dottedName.substr(dottedName.rfind('.') + 1));
    }
    std::string name;
    size_t wordStart = 0;
    for (char character : dottedName) {
        if (character == '.') {
            name.resize(wordStart);
            continue;
        }
        name += character;
        if (character == '[' || character == ',') {
            wordStart = name.size();
        }
    }
    return name;
}

Type::Type(TypeKind kind, const std::type_info& native, const Type* base, Describer describer)
    : _kind(kind), _depth(base ? base->_depth + 1 : 0), _native(&native), _base(base), _describer(describer) {}

// A primitive gets its description here and counts as registered from the start, because
// TheRegistry lists the primitives itself; Register would otherwise add it again.
Type::Type(const std::type_info& native, const char* name, const char* fullName)
    : _kind(TypeKind::Primitive),
      _native(&native),
      _isRegistered(true),
      _description(new Description{.Name = name, .FullName = fullName}) {}

Type::Type(const std::type_info& native, EnumText text) : _kind(TypeKind::Enum), _native(&native), _enumText(text) {}

Type::Type(const std::type_info& native, StructOperations operations, Describer describer)
    : _kind(TypeKind::Struct), _native(&native), _describer(describer), _structOperations(operations) {}

Type::Description& Type::Described() const {
    if (_description) {
        return *_description;
    }
    // The description is assigned before the describer runs, so a builder finds it to fill, and a
    // question asked of this type meanwhile gets the part that is ready instead of starting over.
    _description = new Description{.FullName = DottedNameOf(*_native)};
    _description->Name = SimpleNameOf(_description->FullName);
    if (*_enumText.Enumerators != '\0') {
        _description->Enumerators = ReadEnumerators(_enumText.Enumerators);
    }
    if (_base) {
        // The item type is inherited before the describer runs, so that a describer can replace it
        // through SetItemType.
        _description->ItemType = _base->Described().ItemType;
    }
    if (_describer) {
        _describer(const_cast<Type&>(*this));
    }
    return *_description;
}

Type::Description& Type::Indexed() const {
    Description& description = Described();
    if (std::exchange(description.IsIndexed, true)) {
        return description;
    }
    if (_base) {
        description.Members = _base->Indexed().Members;
        description.MembersByName = _base->Indexed().MembersByName;
    }
    for (const Member* member : description.OwnMembers) {
        description.Members.push_back(member);
        // An own member takes over the name of an inherited one in the map, yet both stay in the
        // list: a base with Name and a derived type with Name and Size list three members, and a
        // search for Name finds the derived one.
        description.MembersByName.insert_or_assign(member->Name, member);
    }
    for (const Type* implemented : description.Interfaces) {
        for (const Member* member : implemented->GetMembers()) {
            // An interface member counts only where no class member or earlier interface has taken
            // its name.
            if (description.MembersByName.emplace(member->Name, member).second) {
                description.Members.push_back(member);
            }
        }
    }
    return description;
}

Ptr<const Type> Type::Find(std::string_view fullName) {
    const auto& types = IndexedRegistry().ByFullName;
    const auto found = types.find(fullName);
    return found == types.end() ? nullptr : found->second;
}

Ptr<const Type> Type::FindByName(std::string_view name, const Type& base) {
    const auto& types = IndexedRegistry().ByName;
    if (const auto found = types.find(name); found != types.end()) {
        for (const Type* type : found->second) {
            if (type->IsA(base)) {
                return type;
            }
        }
    }
    return nullptr;
}

// The span views the registry's own vector, so a later registration may invalidate it.
std::span<const Type* const> Type::GetRegistered() {
    return IndexedRegistry().Types;
}

// A repeated call replaces the factory but does not list the type twice.
void Type::Register(Factory factory) const {
    _factory = factory;
    if (!std::exchange(_isRegistered, true)) {
        TheRegistry().Types.push_back(this);
    }
}

bool Type::IsNullable() const {
    return IsObjectType() || *this == Detail::TextType() || *this == Detail::TypeType();
}

const std::string& Type::GetName() const {
    return Described().Name;
}

const std::string& Type::GetFullName() const {
    return Described().FullName;
}

const std::string& Type::GetXmlRootName() const {
    return Described().XmlRootName.empty() ? GetName() : Described().XmlRootName;
}

std::span<const Type* const> Type::GetInterfaces() const {
    return Described().Interfaces;
}

// Climbs to the depth of the other type and compares addresses once, so each type must have a
// single Type object. From depth 3 to depth 1 takes two steps; a deeper `other` takes none and
// gives false. The climb can't run past the root, whose depth is 0.
bool Type::DerivesFrom(const Type& other) const {
    const Type* type = this;
    while (type->_depth > other._depth) {
        type = type->_base;
    }
    return type == &other;
}

bool Detail::IsInstanceOf(const Object& object, const Type& type) {
    return object.RuntimeType().DerivesFrom(type);
}

// Every type counts as an Object here, primitives and interfaces included. Interfaces are searched
// through those the type lists, what these extend in turn, and then the base class.
bool Type::IsA(const Type& other) const {
    if (DerivesFrom(other) || other == Object::StaticType()) {
        return true;
    }
    if (other._kind != TypeKind::Interface) {
        return false;
    }
    return std::ranges::any_of(GetInterfaces(), [&](const Type* type) { return type->IsA(other); }) ||
           (_base && _base->IsA(other));
}

bool Type::IsInstance(const Value& value) const {
    return !value.IsNull() && value.GetType()->IsA(*this);
}

Ptr<const Type> Type::GetItemType() const {
    return Described().ItemType;
}

std::span<const Member* const> Type::GetMembers() const {
    return Indexed().Members;
}

std::span<const Member* const> Type::GetOwnMembers() const {
    return Described().OwnMembers;
}

Ptr<const Member> Type::FindMember(std::string_view name) const {
    const auto& members = Indexed().MembersByName;
    const auto found = members.find(name);
    return found == members.end() ? nullptr : found->second;
}

Value Type::GetDefaultValue() const {
    if (_kind == TypeKind::Enum) {
        return Value::FromEnum(*this, 0);
    }
    if (_kind == TypeKind::Struct) {
        return _structOperations.MakeDefault();
    }
    // The value is chosen by its exact type; text, Type and object types match none of these and
    // get an empty Value. An enum gets 0 above, whether or not an enumerator has that number.
    for (const Value& zero : {Value(false), Value(0), Value(int64_t{0}), Value(0.0f), Value(0.0)}) {
        if (zero.GetType() == this) {
            return zero;
        }
    }
    return {};
}

bool Type::CanCreate() const {
    // Describing comes first so that a factory which the describer registers is in place when it
    // is read.
    Described();
    return _factory.Allocate != nullptr;
}

// Gives the object before Init has run on it; Create does both steps.
Ref<Object> Type::Allocate() const {
    if (!CanCreate()) {
        throw InvalidOperationException(GetFullName() + " is not registered, is abstract or needs arguments.");
    }
    return _factory.Allocate();
}

Ref<Object> Type::Create() const {
    Ref<Object> object = Allocate();
    _factory.Init(*object);
    return object;
}

Ref<Object> Type::Copy(const Object& original) const {
    Described();
    // The runtime type must be exactly this one: an object of a derived class is refused.
    if (!_factory.Copy || original.RuntimeType() != *this) {
        throw InvalidOperationException(GetFullName() + " is not registered or cannot be copied.");
    }
    // A copy shares the lists and parts of its original. One that the original makes when first needed is made
    // here, by reading it, for two handles left to make their own would each miss what the other is given. A
    // copier inside an OnDemandPeek gives the copy parts of its own and leaves them unmade in both.
    if (!Detail::OnDemandPeeking.IsPeeking) {
        for (const Member* member : GetMembers()) {
            if (member->Kind == MemberKind::Field && member->ValueType->IsObjectType()) {
                member->GetUnchecked(original);
            }
        }
    }
    return _factory.Copy(original);
}

std::span<const Enumerator> Type::GetEnumerators() const {
    return Described().Enumerators;
}

// An exact match wins. Otherwise a flags type is taken apart from the largest number down, and
// names are put in front so they read in ascending order: with A = 1, B = 2 and C = 4, 5 gives "A,
// C". If bits are left over, as with 9, the plain number is returned.
std::string Type::FormatEnum(int64_t number) const {
    const auto enumerators = GetEnumerators();
    if (auto exact = std::ranges::find(enumerators, number, &Enumerator::Number); exact != enumerators.end()) {
        return exact->Name;
    }
    std::string names;
    int64_t rest = number;
    for (auto flag = enumerators.rbegin(); IsFlags() && flag != enumerators.rend(); ++flag) {
        // An enumerator of zero would match any rest, so it is passed over.
        if (flag->Number != 0 && (rest & flag->Number) == flag->Number) {
            rest &= ~flag->Number;
            names = flag->Name + (names.empty() ? "" : ", ") + names;
        }
    }
    return rest == 0 && !names.empty() ? names : std::to_string(number);
}

// Accepts one number within 32 bits, whether or not an enumerator has it, or names joined by
// commas, whose numbers are combined: "A, C" with 1 and 4 gives 5. One unknown name fails the
// whole text, and so does a number among names.
std::optional<int64_t> Type::ParseEnum(std::string_view text, bool ignoreCase) const {
    const auto parts = SplitTrimmed(text, ",");
    if (parts.size() == 1) {
        // from_chars does not accept a plus sign, so it is cut off first.
        const std::string_view digits = parts[0].substr(parts[0].starts_with('+') ? 1 : 0);
        int32_t number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size()) {
            return number;
        }
    }
    int64_t combined = 0;
    for (std::string_view name : parts) {
        const std::optional<int64_t> number = FindEnumerator(GetEnumerators(), name, ignoreCase);
        if (!number) {
            return std::nullopt;
        }
        combined |= *number;
    }
    return combined;
}

#define PRIMITIVE(Function, Native, Name)                             \
    const Type& Detail::Function() {                                  \
        static const Type type(typeid(Native), Name, "System." Name); \
        return type;                                                  \
    }

// These names travel in documents and to the authoring tool.
PRIMITIVE(BoolType, bool, "Boolean")
PRIMITIVE(IntType, int32_t, "Int32")
PRIMITIVE(LongType, int64_t, "Int64")
PRIMITIVE(FloatType, float, "Single")
PRIMITIVE(DoubleType, double, "Double")
PRIMITIVE(TextType, std::string, "String")
PRIMITIVE(TypeType, Type, "Type")

Member& TypeBuilderBase::Last() const {
    // Needs a member added before it, as do the calls that adjust the last one.
    return _type._description->Storage->back();
}

// Relies on Described having assigned the description before it ran the describer. The reference
// returned stays valid when further members are added.
Member& TypeBuilderBase::Add(std::string_view name, MemberKind kind, const Type* valueType) {
    std::unique_ptr<std::deque<Member>>& storage = _type._description->Storage;
    if (!storage) {
        storage = std::make_unique<std::deque<Member>>();
    }
    Member& member = storage->emplace_back();
    member.Name = name;
    member.Kind = kind;
    member.DeclaringType = &_type;
    member.ValueType = valueType;
    _type._description->OwnMembers.push_back(&member);
    return member;
}

void TypeBuilderBase::AddProperty(std::string_view name, const PropertyDescriptor& property) {
    property.Bind(name, _type);
    // The member keeps the address of the descriptor, which must therefore live as long as the
    // type.
    Add(name, MemberKind::Property, &property.GetValueType()).Property = &property;
}

void TypeBuilderBase::AddInterface(const Type& type) {
    _type._description->Interfaces.push_back(&type);
}

void TypeBuilderBase::SetNames(std::string_view fullName, std::string_view name) {
    _type._description->FullName = fullName;
    // Without a name of its own the type takes the last part of the full one: "Kit.Type" gives
    // "Type".
    _type._description->Name = name.empty() ? SimpleNameOf(fullName) : name;
}

void TypeBuilderBase::SetItemType(const Type& type) {
    _type._description->ItemType = &type;
}

void TypeBuilderBase::SetXmlRootName(std::string_view name) {
    _type._description->XmlRootName = name;
}

void TypeBuilderBase::MapLast(XmlKind kind) {
    Last().Xml.Kind = kind;
    // The XML name starts out as the member's own name.
    Last().Xml.Name = Last().Name;
}

// A number is converted to the member's own numeric type before it is kept, so 1 given for a
// Single member is stored as 1.0f. Values for members of other types are kept as given.
void TypeBuilderBase::OmitLastAt(Value value) {
    const Type& type = *Last().ValueType;
    if (value.IsNumber() && type == Detail::FloatType()) {
        value = static_cast<float>(value.GetNumber());
    } else if (value.IsNumber() && type == Detail::DoubleType()) {
        value = value.GetNumber();
    } else if (value.IsNumber() && type == Detail::LongType()) {
        value = value.GetInteger();
    }
    Last().Xml.OmittedAt = std::move(value);
}

} // namespace Kit
