#pragma once

#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/platform/PropertyList.h"

namespace DormiscopeTest {

/// The most inhibitor locks logind hands out; any local user may take them all.
constexpr int mostLocks = 8192;

/// The assertions of `count` locks that block sleep, each held by a process of its own (PIDs from
/// 10 000 up) under a name of 200 characters that no holder name knows, as the lock's holder named
/// itself: `count` live holders of one hold each, in the order of their numbers. `variant` is part
/// of every name, so two variants differ in every holder.
DormiscopeCore::AssertionsByProcess manyAssertions(int count, int variant = 0);

/// The live status of those assertions, without the preferences.
DormiscopeCore::LiveStatus manyHolders(int count, int variant = 0);

}  // namespace DormiscopeTest
