/*
 * Evaluates an expression with libxml2 on a tiny document built for each call; the owners release
 * result, context and document in that order.
 */
#include "kit/xml/XPath.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>

#include "kit/Exception.h"

namespace Kit {
namespace {

template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* pointer, void (*release)(T*)) {
    return {pointer, release};
}

} // namespace

double EvaluateXPathNumber(std::string_view expression) {
    const auto document = Own(xmlNewDoc(nullptr), xmlFreeDoc);
    xmlDocSetRootElement(document.get(), xmlNewNode(nullptr, BAD_CAST "r"));
    const auto context = Own(xmlXPathNewContext(document.get()), xmlXPathFreeContext);
    // Relative paths start at the document node, so "r" finds the root element.
    context->node = reinterpret_cast<xmlNode*>(document.get());
    // Without a handler the library prints its complaints.
    context->error = [](void*, auto) {};

    // The view need not end in a null character, so a temporary string supplies one for the call.
    const auto result = Own(xmlXPathEval(BAD_CAST std::string(expression).c_str(), context.get()), xmlXPathFreeObject);
    if (!result) {
        throw FormatException("'{0}' is not a valid XPath expression.", expression);
    }
    return xmlXPathCastToNumber(result.get());
}

} // namespace Kit
