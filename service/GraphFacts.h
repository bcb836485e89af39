#pragma once

// This computer's state as the facts of the graph it offers the service.

#include "foundation/Timestamp.h"
#include "model/records/GraphFact.h"
#include "model/records/GraphPreferences.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// One fact offered to the service and the digest of its body.
struct OfferedFact {
    GraphFact fact;
    QString digest;
    friend bool operator==(const OfferedFact&, const OfferedFact&) = default;
};

// The facts of this computer's state, stamped `now`, in this order: its
// cards (samples, coding agents' cards and cards being sent left out; while
// the list is not shared only those of accounts read here, or of none), one
// ending per ending id, the writing rules, the prep steps, the about-me
// note, the settings, the settings the organisation turns off here, and the
// fix settings.
// Cards and endings reuse the bodies of the previous call while unchanged;
// `graphBodies` keeps exactly the entries of this call.
std::vector<OfferedFact> graphFacts(AppModel& model, Timestamp now);

// Fact key to digest for the facts of graphFacts under `keys` alone (a key
// this computer would not push is missing), a repeated key keeping its first
// digest; made without building the other facts, and without changing the
// body memo.
TextMap<QString> graphDigests(AppModel& model, Timestamp now, const TextSet& keys);

// The settings to push: the synced part of the settings, without
// "keepsConnections" while the organisation manages it, with the terms
// version agreed to (1 when none was recorded) while the user shares data.
SyncedPreferences syncedPreferences(const AppModel& model);

} // namespace brx::service
