#pragma once

// Reading pulled facts: a body as a record, whether this computer holds a
// change the service has not taken yet, whether a pulled card is worth
// restoring, the settings of a fact, and what a restored card's id says of
// a meeting's promises.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/GraphFact.h"
#include "model/records/GraphPreferences.h"
#include "service/GraphFactBodies.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The fact's body as the record `T`, read from its canonical encoding; none
// when it does not read as one.
template <class T> std::optional<T> decodeFactBody(const GraphFact& fact) {
    std::expected<QByteArray, EncodeError> bytes = canonicalJson(fact.body);
    if (!bytes)
        return std::nullopt;
    std::expected<T, DecodeError> record = decodeJson<T>(*bytes);
    if (!record)
        return std::nullopt;
    return std::move(*record);
}

// Whether this computer holds a change of the fact under `key` that the
// service has not taken: something of it was taken once, and what this
// computer would push now (`local`, fact key to digest) differs. A card
// counts as unchanged when either its shared or its trimmed form, made for
// the distant past, has the digest taken; a card no longer held counts as
// changed.
bool hasUnpushedChange(const AppModel& model, const QString& key, const TextMap<QString>& local);

// Whether a pulled card is worth restoring: never a Slack card while the
// list is not shared; an open card, one closed less than two days before
// `now`, or a closed promise still open in Linear.
bool keepsPulledCard(const Loop& card, Timestamp now, bool shared);

// The settings of the fact "preference"/"settings"; none for any other fact
// or a body that does not read.
std::optional<SyncedPreferences> preferencesFromFact(const GraphFact& fact);

// A restored meeting promise: its meeting counts as checked for promises
// (unless a check is there already) and its recap as read.
void notePulledMeetingPromise(AppModel& model, const Loop& card);

} // namespace brx::service
