#pragma once

// A usage event as the features build it (a name and its properties), the
// builders of the events and property sets that several features share, and
// their vocabularies. The builders record nothing: the caller passes the
// event to data::trackUsage.

#include "foundation/APIError.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/records/TrackedUsage.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct Loop;

struct UsageEvent {
    QString name;
    UsageProperties properties;

    // Where the list was opened: the floating panel or the main window.
    enum class Surface { panel, window };

    // "source", "kind" and "has_draft" of a card.
    static UsageProperties cardProperties(const Loop& loop);
    // The card's age from its addedAt (else receivedAt) to `now`:
    // "under_5m", "under_1h", "under_4h", "under_1d", "under_3d", "3d_plus".
    static QString ageBucket(const Loop& loop, Timestamp now);
    // A reply, nudge, recap or message sent from a card: its properties with
    // "action" (the activity kind's text), "edit" ("none", "rewritten" or
    // "edited") and "age" when `now` is given.
    static UsageEvent draftSent(const QString& action, const Loop& loop, std::optional<Timestamp> now);
    // "draft_failed": "reason" "daily_limit" for the service's own 429 with
    // "daily_limit" in its body, else "error"; "error" the error's reason.
    static UsageEvent draftFailed(const RequestError& error);
    // The short code of an error's kind sent with failure events: "http_"
    // and the status, "no_key", "refused", "not_connected", "timed_out"
    // (a time-out on the way too), "declined", "bad_response", or "network"
    // for another failure on the way.
    static QString errorReason(const RequestError& error);
    // The "after" of an undone action, from its age in seconds: "under_10s",
    // "under_1m", "under_10m", else "10m_plus".
    static QString undoneAfter(double seconds);
    // The "reason" of a dismissal from its code 0 to 4: "not_for_me",
    // "not_mine", "fewer_from", "never_from", "sweep"; another code is
    // "not_for_me".
    static QString dismissReason(qint64 code);

    // The fixed texts of the properties whose free text could name someone
    // or something of the user's (a connector the user added by its address,
    // the window dictated into): "service" (the connection events'
    // services), "app" (a built-in connector's id, or "custom" for one the
    // user added) and "place" (the kind of app: "email", "chat", "agent",
    // "other"). Empty for a key whose text is not fixed here.
    static const std::vector<QString>& vocabularyOf(const QString& key);
    // The first property whose value is text outside its key's fixed texts
    // (a number or a flag under such a key is refused too), or none.
    static std::optional<QString> offVocabulary(const UsageProperties& properties);
};
BRX_ENUM(UsageEvent::Surface, "panel", "window")

} // namespace brx
