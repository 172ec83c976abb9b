#pragma once

#include "kit/Kit.h"
#include "kit/json/Json.h"

namespace Kelvo {

class Material;

/// Turns authored JSON into values of the types that `Describe` declares, and fills objects with them.
/// A wrong value throws `FormatException`; a component or field that the class lacks is only warned of, so that
/// content made for a later player still loads, unless unknown names are refused, as the packer refuses them in
/// content made for this one.
class FieldReader {
public:
    /// Gives the object of that type which a reference names, or throws.
    using Resolver = std::function<Object&(std::string_view reference, const Type& type)>;

    /// `place` says in warnings where the JSON stands.
    FieldReader(std::string place, Resolver resolve) : _place(std::move(place)), _resolve(std::move(resolve)) {}

    /// The registered class with that full or simple name, if it is a `base`.
    static Ptr<const Type> FindClass(std::string_view name, const Type& base);

    /// While it lives, a name that no class here knows throws `FormatException` with the text of the warning.
    class UnknownNamesRefused {
    public:
        UnknownNamesRefused();
        ~UnknownNamesRefused();
        UnknownNamesRefused(const UnknownNamesRefused&) = delete;
        UnknownNamesRefused& operator=(const UnknownNamesRefused&) = delete;

    private:
        bool _wasRefused;
    };

    /// Warns of a component or field that the class lacks, or refuses it.
    static void NoteUnknownName(const std::string& message);

    Value Read(const Json& json, const Type& type) const;

    template <class T>
    T Read(const Json& json) const {
        return Read(json, TypeOf<T>()).template As<T>();
    }

    /// A member of a JSON object, or `fallback` when it is absent.
    template <class T>
    T Read(const Json& object, const char* name, T fallback) const {
        return object.contains(name) ? Read<T>(object[name]) : fallback;
    }

    /// A new object of the class that "type" names, else of `base`.
    Ref<Object> ReadObject(const Json& json, const Type& base) const;

    /// Sets each member but "type" on an object or a struct, and gives that back.
    Value Fill(Value target, const Json& fields) const;
    void FillMaterial(Material& material, const Json& settings) const;

private:
    Value ReadUntyped(const Json& json) const;
    Value ReadStruct(const Json& json, const Type& type) const;
    Value ReadList(const Json& json, const Type& type) const;

    std::string _place;
    Resolver _resolve;
};

} // namespace Kelvo
