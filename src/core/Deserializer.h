#pragma once

#include "kit/Kit.h"
#include "kit/io/File.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlSerializer.h"

#include <variant>

namespace Zemra::Zarar::Core {

/// The one way in which a described class is read from XML: engine documents, templates, settings, play histories.
/// A read gives null for a root marked `xsi:nil`, and throws XmlException for a document that does not fit T.
template <class T>
class Deserializer {
public:
    using Source = std::variant<std::string, XmlDocument>;
    using Receiver = Delegate<void(Ptr<T>)>;

    /// Also for writing a T.
    static const XmlSerializer& GetSerializer() { return GetSerializerWithRootName(""); }

    static const XmlSerializer& GetSerializerWithRootName(std::string_view rootName) {
        auto& serializers = Global<Cache>().SerializersWithRootName;
        if (!serializers.Contains(rootName)) {
            serializers.Add(rootName, XmlSerializer::For<T>(std::string(rootName)));
        }
        return serializers.At(rootName);
    }

    static Ref<T> GetObject(std::string_view xmlPath) { return GetObjectFromXML(File::ReadAllText(xmlPath)); }

    /// Without a root name, that of T is expected.
    static Ref<T> GetObjectFromXML(const XmlElement& root, std::string_view rootName = {}) {
        return Value(GetSerializerWithRootName(rootName).Deserialize(root)).template As<Ref<T>>();
    }

    static Ref<T> GetObjectFromXML(const XmlDocument& document, std::string_view rootName = {}) {
        return GetObjectFromXML(document.GetRoot(), rootName);
    }

    /// Tells `ignored` of what the document holds that no member names, and `made` of each object read.
    static Ref<T> GetObjectFromXML(const XmlDocument& document, const XmlSerializer::IgnoredListener& ignored,
                                   const XmlSerializer::MadeListener& made = {}) {
        return Value(GetSerializer().Deserialize(document.GetRoot(), ignored, made)).template As<Ref<T>>();
    }

    static Ref<T> GetObjectFromXML(std::string_view xml, std::string_view rootName = {}) {
        return GetObjectFromXML(XmlDocument::Parse(xml), rootName);
    }

    /// Reads in a routine of `host`, a scene component.
    template <class Host>
    static void GetObjectFromXMLAsync(Host& host, Source xml, Receiver receive = {}) {
        host.StartRoutine(GetObjectFromXMLAsyncCoroutine(std::move(xml), std::move(receive)));
    }

    /// Does all its work in its first step, so that a guard around the routine sees a failure.
    static Routine GetObjectFromXMLAsyncCoroutine(Source xml, Receiver receive = {}) {
        const Ref<T> object = std::visit([](const auto& source) { return GetObjectFromXML(source); }, xml);
        if (receive) {
            receive(object);
        }
        co_return;
    }

private:
    struct Cache {
        OrderedMap<std::string, XmlSerializer> SerializersWithRootName;
    };
};

} // namespace Zemra::Zarar::Core
