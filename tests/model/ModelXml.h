/*
 * Turns XML text into models and models back into one line of XML that tests can compare as
 * strings. Reading takes the root's name from the document itself, so any root name will do;
 * writing sets the static saving flag for one serialization and puts it back to false before the
 * text is tidied.
 */
#pragma once

#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlException.h"
#include "kit/xml/XmlSerializer.h"
#include "model/Models.h"

#include <gtest/gtest.h>

namespace Zemra::Zarar::Model {

enum class Writing { Plain, Saving };

template <class T>
Ref<T> Read(std::string_view xml) {
    const XmlDocument document = XmlDocument::Parse(xml);
    return Cast<T>(XmlSerializer::For<T>(document.GetRoot().GetName()).Deserialize(document.GetRoot()));
}

/// The object as one line of XML, without the declarations that every document starts with.
inline std::string Write(const Object& model, Writing writing = Writing::Saving, std::string rootName = "M") {
    BaseModel::SetIsSaving(writing == Writing::Saving);
    const std::string text = XmlSerializer(model.RuntimeType(), std::move(rootName)).Serialize(model);
    BaseModel::SetIsSaving(false);

    const XmlDocument document = XmlDocument::Parse(text);
    document.GetRoot().RemoveAttribute("xmlns:xsi");
    document.GetRoot().RemoveAttribute("xmlns:xsd");
    // An element that has child elements loses its text nodes, such as line breaks and
    // indentation; a text that stands alone in its element is kept.
    document.GetRoot().ForEachElement([](XmlElement& element) {
        for (const XmlNodePtr& node : element.GetNodes()) {
            if (node->IsText() && element.HasElements()) {
                node->Remove();
            }
        }
    });
    return document.GetRoot().ToString();
}

} // namespace Zemra::Zarar::Model
