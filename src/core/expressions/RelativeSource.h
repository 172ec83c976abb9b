#pragma once

#include "core/markup/MarkupExtension.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

ENUM(RelativeSourceMode, FindAncestor, Self);

/// The owner itself or one of its ancestors; it follows the owner when that moves in the tree.
class RelativeSource : public MarkupExtension {
    PLAIN_OBJECT(RelativeSource, MarkupExtension)

public:
    static const ExtensionType& Declaration();

    const ExtensionType& GetExtensionType() const override { return Declaration(); }
    void TearDown() override;

protected:
    void LoadParameters() override;
    void CalculateValue() override;

private:
    Ptr<DependencyObject> FindAncestor();
    bool CountsAsLevel(const DependencyObject& ancestor) const;
    void Watch(DependencyObject& viewModel);
    void OnParentChanged();

    std::vector<Weak<DependencyObject>> _handlerTargets;
    RelativeSourceMode _relativeSourceMode = RelativeSourceMode::FindAncestor;
    std::string _ancestorType;
    int _ancestorLevel = 1;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
