#pragma once

#include "kit/text/Regex.h"
#include "platform/scene/Transform.h"

/// Finding objects in the scene tree by name, wildcard or path.
namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using TransformPredicate = std::function<bool(Kelvo::Transform&)>;

/// By name or relative path. An absent object, or for a sibling one without a parent, gives none.
Ptr<Kelvo::GameObject> FindSibling(Ptr<Kelvo::GameObject> object, std::string_view name);
Ptr<Kelvo::GameObject> FindChild(Ptr<Kelvo::GameObject> object, std::string_view name);
Ptr<Kelvo::Transform> FindChild(Kelvo::Transform& transform, std::string_view name);
/// By exact name at any depth: depth first, or breadth first below the objects for which `queueChildren` holds.
Ptr<Kelvo::Transform> FindDescendant(const Kelvo::Transform& transform, std::string_view name);
Ptr<Kelvo::GameObject> FindDescendantBreadthFirst(const Kelvo::GameObject& object, std::string_view name,
                                                  const TransformPredicate& queueChildren = nullptr);
/// By a path whose first object is active; those below it need not be. Throws when there is none.
Kelvo::GameObject& FindRelative(std::string_view path);

/// By name, wildcard or path. When a path leads nowhere, an object with its last name is taken, with a warning.
Ptr<Kelvo::Transform> FindChildRecursively(const Kelvo::Transform& transform, std::string_view name,
                                           bool includeInactive = true, bool returnLastMatch = false,
                                           bool isCaseSensitive = true);
Ptr<Kelvo::GameObject> FindChildRecursively(const Kelvo::GameObject& object, std::string_view name,
                                            bool includeInactive = true, bool returnLastMatch = false,
                                            bool isCaseSensitive = true);
/// Depth first. With `returnLastMatch`, a match below a matching object is preferred to it.
Ptr<Kelvo::Transform> FindChildRecursivelyByName(const Kelvo::Transform& transform, std::string_view name,
                                                 bool includeInactive, bool returnLastMatch, bool isCaseSensitive);
/// Each piece of the path may lie at any depth below the one before it.
Ptr<Kelvo::Transform> FindChildRecursivelyByPath(const Kelvo::Transform& transform, std::string_view path,
                                                 bool includeInactive, bool isCaseSensitive);
Ptr<Kelvo::Transform> FindChildRecursively(const Kelvo::Transform& transform, const TransformPredicate& predicate);
Ptr<Kelvo::GameObject> FindChildRecursively(const Kelvo::GameObject& object, const TransformPredicate& predicate);

/// Each piece of the path is a wildcard when it holds "*", and else a regular expression.
Ptr<Kelvo::Transform> FindChildRecursivelyBreadthFirst(const Kelvo::Transform& transform, std::string_view path,
                                                       bool includeInactive = true);
Ptr<Kelvo::GameObject> FindChildRecursivelyBreadthFirst(const Kelvo::GameObject& object, std::string_view path,
                                                        bool includeInactive = true);
/// The search goes below an object only when `queueChildren` is absent or holds for it.
Ptr<Kelvo::Transform> FindChildRecursivelyBreadthFirst(const Kelvo::Transform& transform,
                                                       const TransformPredicate& predicate,
                                                       const TransformPredicate& queueChildren = nullptr);
Ptr<Kelvo::GameObject> FindChildRecursivelyBreadthFirst(const Kelvo::GameObject& object,
                                                        const TransformPredicate& predicate,
                                                        const TransformPredicate& queueChildren = nullptr);

/// How far a search by name looked: among an object's children, or through all that lies below it.
enum class NameReach { Children, Descendants };
/// Every search by a plain name calls this with what it found. Where it passed over the name with an exporter's
/// suffix ("Mesh.001"), or over a second object of the name beside the one found, it warns once for each object and
/// name, naming both. Without a find, the suffixed name is looked for as far as the search reached (`enters`).
void WarnOfNameClashes(const Kelvo::Transform& owner, std::string_view name, Ptr<const Kelvo::Transform> found,
                       NameReach reach, const TransformPredicate& enters = nullptr);

/// A pattern with "*" is a wildcard over the whole name; any other must equal the trimmed name.
bool ComparePattern(std::string_view pattern, std::string_view name, bool isCaseSensitive);
bool IsNameCorrect(std::string_view actualName, std::string_view expectedName, bool isCaseSensitive);
std::string WildcardToRegex(std::string_view pattern);
Regex ExtractRegex(std::string_view pattern);

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
