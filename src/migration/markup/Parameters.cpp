/*
 * Answers questions about an extension's parameters and edits its "Path" as a list of nodes. Path
 * edits read the nodes, change that copy and join it back with dots, so nothing reaches the
 * extension until AssignPathNodes runs. A missing "Path" counts as an empty list, except in the
 * PathNodes overload that takes an extension.
 */
#include "migration/markup/Parameters.h"

#include "kit/Kit.h"
#include "kit/text/Text.h"

#include <algorithm>

namespace Zemra::Zarar::Converter::Extensions {
namespace {

std::vector<std::string> PathNodesOrNone(const Extension& extension) {
    const std::string* path = extension.Parameters.Find("Path");
    return path ? ParameterQueries::PathNodes(*path) : std::vector<std::string>();
}

} // namespace

namespace ParameterQueries {

std::vector<std::string> PathNodes(std::string_view path) {
    std::vector<std::string> nodes = Text::Split(path, '.');
    // Trimming makes "A . B" and "A.B" give the same nodes, so later comparisons can be exact.
    for (std::string& node : nodes) {
        node = Text::Trim(node);
    }
    return nodes;
}

std::vector<std::string> PathNodes(const Extension& extension) {
    return PathNodes(extension.Parameters.At("Path"));
}

bool PathContains(const Extension& extension, std::string_view propertyName) {
    const std::vector<std::string> nodes = PathNodesOrNone(extension);
    return std::ranges::find(nodes, propertyName) != nodes.end();
}

bool PathContainsAdjacentInOrder(const Extension& extension, std::string_view first, std::string_view second) {
    const std::vector<std::string> nodes = PathNodesOrNone(extension);
    const auto node = std::ranges::find(nodes, first);
    // The distance test comes first because it guards std::next: it is 0 when the first name is
    // absent and 1 when it is the last node.
    return nodes.end() - node >= 2 && *std::next(node) == second;
}

bool HasParameter(const Extension& extension, std::string_view name) {
    return extension.Parameters.ContainsKey(name);
}

bool HasParameterWithValue(const Extension& extension, std::string_view name, std::string_view value) {
    const std::string* actual = extension.Parameters.Find(name);
    return actual && *actual == value;
}

bool HasParameterWithValueStarting(const Extension& extension, std::string_view name, std::string_view value) {
    const std::string* actual = extension.Parameters.Find(name);
    return actual && actual->starts_with(value);
}

bool HasParameterWithValueEnding(const Extension& extension, std::string_view name, std::string_view value) {
    const std::string* actual = extension.Parameters.Find(name);
    return actual && actual->ends_with(value);
}

bool ParameterAbsentOrEmpty(const Extension& extension, std::string_view name) {
    const std::string* actual = extension.Parameters.Find(name);
    return !actual || actual->empty();
}

bool IsBindingToPropertyOrElement(const Extension& extension, std::string_view propertyName,
                                  std::string_view elementId) {
    if (extension.Name != "Binding") {
        return false;
    }
    // An empty name switches its half of the test off, so an element without an id cannot match an
    // empty parameter. With both empty the answer is false.
    return (!propertyName.empty() && PathContains(extension, propertyName)) ||
           (!elementId.empty() && HasParameterWithValue(extension, "ElementId", elementId));
}

bool IsBindingToEngine(const Extension& extension) {
    return IsBindingToPropertyOrElement(extension, "EngineRoot", "Engine");
}

} // namespace ParameterQueries

namespace ParameterOperations {

void AssignPathNodes(Extension& extension, const std::vector<std::string>& nodes) {
    extension.Parameters.Set("Path", Text::Join(".", nodes));
}

void EnsurePathEndsWith(Extension& extension, std::string_view propertyName) {
    std::vector<std::string> nodes = PathNodesOrNone(extension);
    // The path is written only when it changes, so a matching one keeps its original spacing.
    // "A.B" with "C" becomes "A.B.C"; without nodes the property becomes the whole path.
    if (nodes.empty() || nodes.back() != propertyName) {
        nodes.emplace_back(propertyName);
        AssignPathNodes(extension, nodes);
    }
}

void EnsurePropertyPreceededBy(Extension& extension, std::string_view propertyName,
                               std::string_view preceededByPropertyName) {
    std::vector<std::string> nodes = PathNodesOrNone(extension);
    const auto node = std::ranges::find(nodes, propertyName);
    // The test against begin guards std::prev. Only the first occurrence of the property is
    // considered.
    if (node == nodes.end() || (node != nodes.begin() && *std::prev(node) == preceededByPropertyName)) {
        return;
    }
    // Inserting before the found node turns "A.B" into "A.X.B" for the property "B" and the
    // predecessor "X". The iterator is invalid afterwards.
    nodes.emplace(node, preceededByPropertyName);
    AssignPathNodes(extension, nodes);
}

} // namespace ParameterOperations
} // namespace Zemra::Zarar::Converter::Extensions
