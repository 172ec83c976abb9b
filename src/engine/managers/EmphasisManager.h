#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

class IEmphasisManager {
public:
    virtual ~IEmphasisManager() = default;

    /// An element calls this when its `EmphasisDuration` changes, and when it is activated or deactivated.
    virtual void UpdateEmphasis(ViewModels::Element& element) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// Lights the next step towards an element that asks for emphasis: its outermost focusable ancestor below the
/// present focus, and the element itself once the learner is close enough. Full-screen popups put all lights out.
class EmphasisManager : public Object, public Interfaces::IEmphasisManager {
    PLAIN_OBJECT(EmphasisManager, Object)

public:
    /// The engine must have its focusables, its focus manager and its popup manager by now.
    void Init(IEngine& engine);

    void UpdateEmphasis(ViewModels::Element& element) override;
    bool IsEmphasizingAllowed() const;

    void ReleaseReferences() override { _emphasizedByTarget.Clear(); }

private:
    using Element = ViewModels::Element;

    Element& FindElementToEmphasize(Element& target) const;
    void Emphasize(Element& target);
    void Release(Element& target);
    void RelightBelow(const Element& darkened);
    Routine CountDown(Weak<Element> target);
    void Refresh();
    void RefreshEmphasis();

    Weak<IEngine> _engine;
    OrderedMap<Ref<Element>, Ref<Element>> _emphasizedByTarget;
};

} // namespace Zemra::Zarar::Core
