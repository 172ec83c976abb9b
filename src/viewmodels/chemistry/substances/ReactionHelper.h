#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

/// Tells one handler of every change in a container's layers: one added or removed, or the mass, volume,
/// colour or density of any. Subscriptions are kept by collection and category, and ended by the same pair.
namespace Zemra::Zarar::Helpers::ReactionHelper {

using Layers = BaseCollection<ViewModels::Substances::Mixture>;

void ReactOnCollectionChange(Layers& collection, const std::string& category, const Callback& changeHandler);
void ReactOnCollectionChangeAndInvoke(Layers& collection, const std::string& category, const Callback& changeHandler);
void StopTrackingObject(const Layers& collection, const std::string& category);

/// A watch of the layers that its owner keeps, where the owner of the collection follows its own layers: it tells
/// what a tracker tells, and takes no entry among the tracked collections. It ends at `StopWatching`, or with its
/// owner.
Ref<Object> WatchLayers(Layers& collection, const Callback& changeHandler);
void StopWatching(Object& watch);

/// Tells the trackers that heard of a layer's total while the layer was publishing its totals, once it is done.
void ReportTotalsPublished();

/// For the end of an engine.
void ForceDisposeTrackers();
void ValidateNoTrackedObjects();

} // namespace Zemra::Zarar::Helpers::ReactionHelper
