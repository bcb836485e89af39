#pragma once

// One entry of the activity log: what was done to one of the user's items (or
// to several at once), by the user or by the app on its own. The model keeps
// the entries of the last 90 days, in the order they were added (the file is
// model/ActivityFile.h).

#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"

#include <optional>
#include <vector>

namespace brx {

struct Activity {
    enum class Kind {
        replied,
        nudged,
        allowed,
        denied,
        answered,
        markedDone,
        stoppedWaiting,
        snoozed,
        dismissed,
        recapped,
        closedOnItsOwn,
        movedToLinear,
        sent,
        fixStarted,
        fixStopped,
        prepped,
    };

    // The rule written to a coding agent's settings when the user allowed
    // it, and the project folder it went to; `removed` once the user took it
    // back from the history.
    struct AllowedRule {
#define BRX_ACTIVITY_ALLOWEDRULE_FIELDS(F) F(QString, rule) F(QString, folder) F(std::optional<bool>, removed)
        BRX_FIELDS(BRX_ACTIVITY_ALLOWEDRULE_FIELDS)
    };

#define BRX_ACTIVITY_FIELDS(F)                                                                               \
    F(QString, id)                                                                                           \
    F(Timestamp, at)                                                                                         \
    F(Activity::Kind, kind)                                                                                  \
    F(LoopSource, source)                                                                                    \
    F(QString, counterpart)                                                                                  \
    F(QString, title)                                                                                        \
    F(std::optional<QString>, text)                                                                          \
    F(std::optional<QString>, place)                                                                         \
    F(std::optional<qint64>, count)                                                                          \
    F(std::optional<Timestamp>, until)                                                                       \
    F(std::optional<GmailRef>, gmail)                                                                        \
    F(std::optional<SlackRef>, slack)                                                                        \
    F(Box<Loop>, card)                                                                                       \
    F(std::optional<bool>, judged)                                                                           \
    F(std::optional<Activity::AllowedRule>, allowedRule)                                                     \
    F(std::optional<QString>, prepFor)                                                                       \
    F(std::optional<bool>, cardForgotten)
    BRX_FIELDS(BRX_ACTIVITY_FIELDS)

    // `cardForgotten`: true once the user forgot the account the entry's item
    // came from (a disconnect or a removal took its copy). The closed card
    // may still be in the list, and no pass at start gives the entry a copy
    // again.

    // How long entries are kept: 90 days.
    static constexpr double kKeptSeconds = 7776000;
    // Messages of kept cards are cut to this many characters.
    static constexpr qsizetype kKeptMessageLength = 2000;

    // The entry's line in the history.
    QString sentence() const;
    // The line on a person's page; `domain` is the page's domain, if any.
    QString pageLine(const std::optional<QString>& domain) const;
    // The system symbol name of the kind.
    QString symbol() const;
    // True for a single item with a person (not a coding agent) behind it.
    bool namesPerson() const;
    // True when every word occurs in the entry's lowercased search text
    // (line, title, text and place); the words are used as given.
    bool matches(const TextList& words) const;
    // That search text: the line, title, text and place, lower-cased.
    QString searchText() const;
    // True when a reply or send went to more people, or other people, than
    // the card's counterpart: the line then reads just "Sent".
    bool readsAsSent() const;

    // The copy of an item an entry keeps: message and preview cut to 2,000
    // characters and "…", and its draft, send, hold, judgment and agent
    // work emptied.
    static Loop keptCard(const Loop& item);
    // The line of one item in the text of an entry for several: its
    // counterpart ("For you" for a promise to the user), ": " and its title;
    // the title alone when it has no counterpart.
    static QString groupLine(const Loop& item);
    // The line older versions wrote for the item in an entry for several,
    // before a promise to the user was listed "For you" (its counterpart,
    // ": " and its title); none when it is groupLine or the item has no
    // counterpart.
    static std::optional<QString> olderGroupLine(const Loop& item);
    // The entries after `now` minus 90 days, in order; there is no count limit.
    static std::vector<Activity> keepRecent(std::vector<Activity> entries, Timestamp now);
};

// What a recorder may add to the entry of one card beside its kind and text.
struct ActivityDetails {
    // When the item comes back (a snooze).
    std::optional<Timestamp> until;
    // References other than the card's own; none keeps the card's.
    std::optional<GmailRef> gmail;
    std::optional<SlackRef> slack;
    // The item had been judged by the AI.
    bool judged = false;
    // Why a card was dismissed (0 to 4), for the usage report.
    std::optional<qint64> reason;
};

// ", back " and `until` as a short weekday with hour and minute in the user's
// locale and time zone.
QString activityBackPhrase(Timestamp until);

BRX_ENUM(Activity::Kind, "replied", "nudged", "allowed", "denied", "answered", "markedDone", "stoppedWaiting",
         "snoozed", "dismissed", "recapped", "closedOnItsOwn", "movedToLinear", "sent", "fixStarted",
         "fixStopped", "prepped")
BRX_RECORD(Activity::AllowedRule)
BRX_RECORD(Activity)

} // namespace brx
