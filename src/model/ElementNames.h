#pragma once

#include "kit/Kit.h"

/// The longer tables of element names, and the class that each name stands for.
namespace Zemra::Zarar::Model {

XmlItems ActionElements();
/// The actions that a play history can record as the learner's own.
XmlItems UserActionElements();
XmlItems ConditionElements();
XmlItems TriggerElements();
/// Pages belong to screens, and screens and tooltips to the top level, so a panel holds none of them.
XmlItems PanelChildElements();
XmlItems TemplateGUIElements();

} // namespace Zemra::Zarar::Model
