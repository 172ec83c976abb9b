/*
 * Finds scene objects by name, wildcard, path or predicate, depth first or breadth first, and
 * warns when a name is ambiguous. The depth-first searches by name prepare their patterns once and
 * then walk the children recursively; the breadth-first ones use a growing queue, with a regular
 * expression for each path step. Several name searches hand their result, even a null one, to the
 * clash check, which looks for a namesake or a suffixed copy and logs each owner and name once.
 * The overloads on game objects mostly wrap those on transforms, and pass null through.
 */
#include "foundation/scene/SearchExtensions.h"

#include "foundation/scene/HierarchyExtensions.h"
#include "kit/text/Text.h"
#include "platform/scene/ObjectOrigin.h"
#include "platform/system/Debug.h"

#include <algorithm>
#include <vector>

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using Kelvo::GameObject;
using Kelvo::Transform;

namespace {

/// A name or wildcard, prepared once for a whole search.
class NamePattern {
public:
    NamePattern(std::string_view pattern, bool isCaseSensitive) : _pattern(pattern), _isCaseSensitive(isCaseSensitive) {
        // Only a `*` makes a wildcard. A `?` stands for one character when a `*` is there too, as
        // in "Arm?_*"; in "Arm?" alone it is compared literally.
        if (Text::Contains(pattern, '*')) {
            _wildcard.emplace(WildcardToRegex(pattern),
                              isCaseSensitive ? RegexOptions::None : RegexOptions::IgnoreCase);
        }
    }

    bool Matches(std::string_view name) const {
        return _wildcard ? _wildcard->IsMatch(name) : IsNameCorrect(name, _pattern, _isCaseSensitive);
    }

    bool Matches(const Transform& node, bool includeInactive) const {
        return (includeInactive || node.GetGameObject().IsActiveInHierarchy()) && Matches(node.GetName());
    }

private:
    // An owned copy, since callers pass pieces of a split path that may be gone before the search
    // is.
    std::string _pattern;
    std::optional<Regex> _wildcard;
    bool _isCaseSensitive;
};

Ptr<GameObject> ObjectOf(Ptr<Transform> transform) {
    return transform ? &transform->GetGameObject() : nullptr;
}

// Tests a child only after everything below it, so of nested matches the deepest wins: with A
// holding another A, the inner one is returned. Between branches, the earlier sibling's still
// comes first.
Ptr<Transform> FindInPostOrder(const Transform& parent, const TransformPredicate& predicate) {
    for (const Ptr<Transform> child : parent.GetChildren()) {
        if (const Ptr<Transform> found = FindInPostOrder(*child, predicate)) {
            return found;
        }
        if (predicate(*child)) {
            return child;
        }
    }
    return nullptr;
}

// `pieces` must not be empty. Matches may lie several levels apart: for "A/C" in the tree A/B/C, A
// takes the first piece, B takes none and is passed through, and C takes the last. A branch that
// fails yields null, and the next sibling is tried with the same pieces.
Ptr<Transform> FindPieces(const Transform& parent, std::span<const NamePattern> pieces, bool includeInactive) {
    for (const Ptr<Transform> child : parent.GetChildren()) {
        Ptr<Transform> found;
        if (pieces.front().Matches(*child, includeInactive)) {
            found = pieces.size() == 1 ? child : FindPieces(*child, pieces.subspan(1), includeInactive);
        }
        if (!found) {
            found = FindPieces(*child, pieces, includeInactive);
        }
        if (found) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Ptr<GameObject> FindSibling(Ptr<GameObject> object, std::string_view name) {
    // A root has no parent, so `ObjectOf` gives null and the search for a sibling ends there.
    return object ? FindChild(ObjectOf(object->GetTransform().GetParent()), name) : nullptr;
}

Ptr<GameObject> FindChild(Ptr<GameObject> object, std::string_view name) {
    return object ? ObjectOf(FindChild(object->GetTransform(), name)) : nullptr;
}

Ptr<Transform> FindChild(Transform& transform, std::string_view name) {
    const Ptr<Transform> found = transform.Find(name);
    WarnOfNameClashes(transform, name, found, NameReach::Children);
    return found;
}

Ptr<Transform> FindDescendant(const Transform& transform, std::string_view name) {
    const Ptr<Transform> found = transform.FindDescendant(name);
    WarnOfNameClashes(transform, name, found, NameReach::Descendants);
    return found;
}

Ptr<GameObject> FindDescendantBreadthFirst(const GameObject& object, std::string_view name,
                                           const TransformPredicate& queueChildren) {
    const Transform& transform = object.GetTransform();
    // Compares exactly, with regard to case and outer blanks, unlike `IsNameCorrect`.
    const Ptr<Transform> found = FindChildRecursivelyBreadthFirst(
        transform, [name](const Transform& node) { return node.GetName() == name; }, queueChildren);
    // Gets the same `queueChildren`, so that no suffixed name is reported from a branch that the
    // search itself did not enter.
    WarnOfNameClashes(transform, name, found, NameReach::Descendants, queueChildren);
    return ObjectOf(found);
}

// Tries the path as a whole first, then step by step: the first piece anywhere in the scene, each
// further one among the children of the last hit. It throws at the first piece that is missing, so
// callers need no null check.
GameObject& FindRelative(std::string_view path) {
    Ptr<GameObject> found = GameObject::Find(path);
    if (found) {
        return *found;
    }
    for (const std::string& piece : Text::Split(path, '/')) {
        found = found ? FindChild(found, piece) : GameObject::Find(piece);
        if (!found) {
            throw Exception("Failed to find GameObject: {0} from path: {1}", piece, path);
        }
    }
    return *found;
}

namespace {

/// The objects and names that have been warned of, each pair once. Two objects of one name are told apart, as a
/// template placed twice gives them.
struct NameClashWarnings {
    std::vector<std::pair<Weak<const Transform>, std::string>> Given;

    /// False when the pair was warned of already.
    bool Add(const Transform& owner, std::string_view name) {
        // Entries whose owner is gone are dropped first, so the list does not fill up with dead
        // objects.
        std::erase_if(Given, [](const auto& given) { return !given.first; });
        const bool isGiven = std::ranges::any_of(
            Given, [&](const auto& given) { return given.first == &owner && given.second == name; });
        if (!isGiven) {
            Given.emplace_back(&owner, std::string(name));
        }
        return !isGiven;
    }
};

/// "Mesh.001" for "Mesh": what an exporter writes when a name is taken, which no search by name finds.
bool IsSuffixed(std::string_view candidate, std::string_view name) {
    // The two extra characters are the dot and at least one digit. Without that, "Mesh." would
    // pass for "Mesh", since `all_of` is true for an empty rest. "Mesh.001" passes, "Mesh.old"
    // does not.
    if (name.empty() || candidate.size() < name.size() + 2 || !candidate.starts_with(name) ||
        candidate[name.size()] != '.') {
        return false;
    }
    return std::ranges::all_of(candidate.substr(name.size() + 1), [](char c) { return c >= '0' && c <= '9'; });
}

/// The first object in the search's reach, depth first, whose name is `name` with a suffix.
Ptr<Transform> FindSuffixed(const Transform& owner, std::string_view name, NameReach reach,
                            const TransformPredicate& enters) {
    for (const Ptr<Transform> child : owner.GetChildren()) {
        // The child is tested before `enters` is asked about it, just as the breadth-first search
        // tests a node before deciding on its children.
        if (IsSuffixed(child->GetName(), name)) {
            return child;
        }
        if (reach == NameReach::Descendants && (!enters || enters(*child))) {
            if (const Ptr<Transform> found = FindSuffixed(*child, name, reach, enters)) {
                return found;
            }
        }
    }
    return nullptr;
}

/// Beside the object found: one of the same name, or of that name with a suffix.
Ptr<Transform> FindTwin(const Transform& owner, std::string_view name, const Transform& found) {
    // Only siblings of the hit are compared, so the same name in another branch is no clash. The
    // owner stands in where the hit has no parent.
    const Transform& parent = found.GetParent() ? *found.GetParent() : owner;
    for (const Ptr<Transform> sibling : parent.GetChildren()) {
        // Equality is tested against the real name of the hit, which may differ from the sought
        // one in case or outer blanks.
        if (sibling != &found && (sibling->GetName() == found.GetName() || IsSuffixed(sibling->GetName(), name))) {
            return sibling;
        }
    }
    return nullptr;
}

} // namespace

// Where a search by name meets the same name twice, or with an exporter's suffix, the author learns of both: one of
// them is surely meant for the other, and the click or the pose would otherwise go to the wrong object in silence.
void WarnOfNameClashes(const Transform& owner, std::string_view name, Ptr<const Transform> found, NameReach reach,
                       const TransformPredicate& enters) {
    // A path names several objects and a wildcard may mean several, so neither can be checked as
    // one name.
    if (name.empty() || Text::Contains(name, '/') || Text::Contains(name, '*')) {
        return;
    }
    // After a hit, a rival is sought beside it; after a miss, a suffixed name anywhere within the
    // search's reach.
    const Ptr<Transform> other = found ? FindTwin(owner, name, *found) : FindSuffixed(owner, name, reach, enters);
    // `Add` records the pair as it checks it, so it must run only once there is something to
    // report. Otherwise a first search without a clash would silence a later one that has one.
    if (!other || !Global<NameClashWarnings>().Add(owner, name)) {
        return;
    }
    const std::string otherPath = GetPathFromChild(owner, *other);
    // The lab names a copy of a model by its element, where the author knows the model by its file.
    const std::string origin = Kelvo::ObjectOrigin::Find(owner);
    const std::string subject =
        origin.empty() ? Format("'{0}'", owner.GetName()) : Format("'{0}', made from {1},", owner.GetName(), origin);
    if (!found) {
        Kelvo::Debug::LogWarning(Format("{0} has no '{1}', but has '{2}'. An exporter adds such a suffix when a "
                                        "name is taken: rename it '{1}'.",
                                        subject, name, otherPath));
        return;
    }
    const std::string foundPath = GetPathFromChild(owner, *found);
    if (other->GetName() == found->GetName()) {
        // The twin may stand before or after the hit, hence the smaller index first. Indices count
        // from zero, the message from one: 0 and 2 are shown as children 1 and 3.
        Kelvo::Debug::LogWarning(Format("{0} has '{1}' twice, as children {2} and {3} of '{4}'; the first is used. "
                                        "Give the other a name of its own.",
                                        subject, foundPath,
                                        std::min(found->GetSiblingIndex(), other->GetSiblingIndex()) + 1,
                                        std::max(found->GetSiblingIndex(), other->GetSiblingIndex()) + 1,
                                        found->GetParent() ? found->GetParent()->GetName() : owner.GetName()));
        return;
    }
    Kelvo::Debug::LogWarning(Format("{0} has both '{1}' and '{2}'; '{1}' is used. An exporter adds such a suffix "
                                    "when a name is taken: rename one of them.",
                                    subject, foundPath, otherPath));
}

Ptr<Transform> FindChildRecursively(const Transform& transform, std::string_view name, bool includeInactive,
                                    bool returnLastMatch, bool isCaseSensitive) {
    // Only a whole first step names the object itself: "Obj/A" is searched as "A", "ObjA/B" as it stands.
    if (const std::string ownPrefix = transform.GetName() + '/'; name.starts_with(ownPrefix)) {
        name.remove_prefix(ownPrefix.size());
    }
    const bool isPath = Text::Contains(name, '/');
    // A path is first tried in full, and a hit returns here without a warning; `returnLastMatch`
    // plays no part in it.
    if (isPath) {
        if (const Ptr<Transform> found =
                FindChildRecursivelyByPath(transform, name, includeInactive, isCaseSensitive)) {
            return found;
        }
    }
    // For a path that failed, this looks for its last piece alone. If "Arm/Hand" is sought but
    // Hand now lies under Leg, Hand is still found, and the warning below gives "Leg/Hand" as the
    // correct path.
    const Ptr<Transform> found =
        FindChildRecursivelyByName(transform, name, includeInactive, returnLastMatch, isCaseSensitive);
    if (found && isPath) {
        Kelvo::Debug::LogWarning(Format("The path '{0}' is incorrect! \nThe correct path to parent '{1}' is '{2}'",
                                        name, transform.GetName(), GetPathFromChild(transform, *found)));
    }
    // Failed paths have had their own warning, or found nothing under the last name either.
    if (!isPath) {
        WarnOfNameClashes(transform, name, found, NameReach::Descendants);
    }
    return found;
}

Ptr<GameObject> FindChildRecursively(const GameObject& object, std::string_view name, bool includeInactive,
                                     bool returnLastMatch, bool isCaseSensitive) {
    return ObjectOf(
        FindChildRecursively(object.GetTransform(), name, includeInactive, returnLastMatch, isCaseSensitive));
}

Ptr<Transform> FindChildRecursivelyByName(const Transform& transform, std::string_view name, bool includeInactive,
                                          bool returnLastMatch, bool isCaseSensitive) {
    // `back` refers into a temporary list, which lives until the end of this statement; the
    // pattern has copied the text by then.
    const NamePattern pattern(Text::Split(name, '/').back(), isCaseSensitive);
    const auto matches = [&](const Transform& node) { return pattern.Matches(node, includeInactive); };
    return returnLastMatch ? FindInPostOrder(transform, matches) : FindChildRecursively(transform, matches);
}

Ptr<Transform> FindChildRecursivelyByPath(const Transform& transform, std::string_view path, bool includeInactive,
                                          bool isCaseSensitive) {
    std::vector<NamePattern> pieces;
    // Empty pieces are dropped, so "A//B/" is read as A and B. A path of slashes alone leaves
    // nothing, which the check below turns into null before `FindPieces` reads the first piece.
    for (const std::string& piece : Text::Split(path, '/', Text::SplitOptions::RemoveEmpty)) {
        pieces.emplace_back(piece, isCaseSensitive);
    }
    return pieces.empty() ? nullptr : FindPieces(transform, pieces, includeInactive);
}

Ptr<Transform> FindChildRecursively(const Transform& transform, const TransformPredicate& predicate) {
    for (const Ptr<Transform> child : transform.GetChildren()) {
        // A child is tested before its subtree, so the outermost of nested matches wins. The
        // starting transform itself is not tested.
        if (const Ptr<Transform> found = predicate(*child) ? child : FindChildRecursively(*child, predicate)) {
            return found;
        }
    }
    return nullptr;
}

Ptr<GameObject> FindChildRecursively(const GameObject& object, const TransformPredicate& predicate) {
    return ObjectOf(FindChildRecursively(object.GetTransform(), predicate));
}

Ptr<Transform> FindChildRecursivelyBreadthFirst(const Transform& transform, std::string_view path,
                                                bool includeInactive) {
    Ptr<Transform> found;
    for (const std::string& piece : Text::Split(path, '/')) {
        const Regex pattern = ExtractRegex(piece);
        // Each piece is searched below the hit for the previous one, and that hit is final. If the
        // nearest A has no B below it, "A/B" gives null even where a farther A has one;
        // `FindPieces` would go on to that one.
        found = FindChildRecursivelyBreadthFirst(found ? *found : transform, [&](const Transform& node) {
            return (includeInactive || node.GetGameObject().IsActiveInHierarchy()) && pattern.IsMatch(node.GetName());
        });
        if (!found) {
            break;
        }
    }
    return found;
}

Ptr<GameObject> FindChildRecursivelyBreadthFirst(const GameObject& object, std::string_view path,
                                                 bool includeInactive) {
    return ObjectOf(FindChildRecursivelyBreadthFirst(object.GetTransform(), path, includeInactive));
}

Ptr<Transform> FindChildRecursivelyBreadthFirst(const Transform& transform, const TransformPredicate& predicate,
                                                const TransformPredicate& queueChildren) {
    std::vector<Ptr<Transform>> queue = transform.GetChildren();
    // Walks by index because appending may reallocate the queue, which would invalidate iterators.
    // `node` refers to the transform itself, not to its slot, and so stays valid.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        Transform& node = *queue[next];
        if (predicate(node)) {
            return &node;
        }
        // A refused node has already been tested; only what lies below it is skipped. Without the
        // predicate every node is entered.
        if (!queueChildren || queueChildren(node)) {
            std::ranges::copy(node.GetChildren(), std::back_inserter(queue));
        }
    }
    return nullptr;
}

Ptr<GameObject> FindChildRecursivelyBreadthFirst(const GameObject& object, const TransformPredicate& predicate,
                                                 const TransformPredicate& queueChildren) {
    return ObjectOf(FindChildRecursivelyBreadthFirst(object.GetTransform(), predicate, queueChildren));
}

bool ComparePattern(std::string_view pattern, std::string_view name, bool isCaseSensitive) {
    // Prepares the pattern anew on each call; the recursive searches build theirs once and reuse
    // it for all nodes.
    return NamePattern(pattern, isCaseSensitive).Matches(name);
}

bool IsNameCorrect(std::string_view actualName, std::string_view expectedName, bool isCaseSensitive) {
    // Only the scene's name is trimmed: "Hand " matches "Hand", but an expected name with outer
    // blanks matches nothing when case counts.
    const std::string_view trimmed = Text::TrimView(actualName);
    return isCaseSensitive ? trimmed == expectedName : Text::ToLower(trimmed) == Text::ToLower(expectedName);
}

std::string WildcardToRegex(std::string_view pattern) {
    // Escaping comes first, so that other special characters stay literal; then the escaped
    // wildcards are turned into expressions. "Arm*.L" becomes `Arm\*\.L` and then `^Arm.*\.L$`.
    return '^' + Text::Replace(Text::Replace(Regex::Escape(pattern), R"(\*)", ".*"), R"(\?)", ".") + '$';
}

Regex ExtractRegex(std::string_view pattern) {
    // Without a `*` the text is taken as a regular expression as it stands, so "Arm[12]" matches
    // Arm1 and Arm2. With one, the anchors appear twice, which changes nothing.
    return Regex('^' + (Text::Contains(pattern, '*') ? WildcardToRegex(pattern) : std::string(pattern)) + '$');
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
