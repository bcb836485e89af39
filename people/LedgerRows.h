#pragma once

// The rows that say what stands open with one person: the row of an item
// with the words that say where it stands, the next meeting with its "Join"
// button, and one entry of the recent history. The words are computed here;
// the views only draw them.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// The words under an item's title at the model's now, the first rule that
// applies: set aside into the future, "Back " and when it comes back; a
// follow-up without a promise, "No reply in <n> days" (whole days, at least
// 1); a follow-up with one, its repetition and "Said in <meeting>" (or its
// why); a reminder, when it comes up or what it came up for; a promise, its
// repetition and the meeting it came from; anything else, its reason chips
// (at most two), else its source's name.
QString secondLine(const AppModel& model, const Loop& loop);

// What a ledger row shows of one item.
struct LedgerRowModel {
    QString id;
    QString symbol;
    QString title;
    // The second line, led by the counterpart when the row names who.
    QString secondLine;
    QString age;
    QString help;
    // "seaglass", "dusk", "sea", or empty for the secondary colour.
    QString tint;
    bool selected = false;

    static LedgerRowModel of(const AppModel& model, const Loop& loop, bool showsWho);
    QVariantMap values() const;
};

// A web link fit to open from outside data: https with a host. Join links
// come from anyone's invitation and file links from Drive's answers, so no
// other scheme is handed to the desktop.
std::optional<QUrl> secureWebLink(const std::optional<Url>& link);
// Opens the link when secureWebLink allows it; false (and logged) otherwise.
bool openSecureLink(const std::optional<Url>& link);
// The tooltip of such a link: the help, then the link's host on a line of
// its own, so the user sees where it leads.
QString linkHelp(const QString& help, const QUrl& link);

// Whether the meeting's "Join" shows at `now`: it has a secure join link and
// starts less than an hour after now (one under way counts).
bool joinVisible(const Meeting& meeting, Timestamp now);

// The next meeting's row of the person view.
struct NextMeetingRow {
    QString title;
    // "Next meeting · " and the day and time of its start.
    QString when;
    bool joins = false;
    QString joinHelp;

    static NextMeetingRow of(const Meeting& meeting, Timestamp now, const Calendar& calendar);
    QVariantMap values() const;
};

// One entry of the recent history on a person's view: a company's view
// (`domain` set) reads the entry's full sentence, a person's a short verb.
struct ActivityLine {
    QString id;
    QString symbol;
    QString line;
    QString title;
    QString age;

    static ActivityLine of(const Activity& entry, const std::optional<QString>& domain, Timestamp now);
    QVariantMap values() const;
};

} // namespace brx::people
