// What a Gmail read asks for, and closing a card that something outside the
// app settled.

#include "data/MailAndClosing.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/MailScan.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace brx {

namespace {

constexpr double kHour = 3600;
constexpr double kWeek = 7 * Timestamp::kDaySeconds;
constexpr double kTwoWeeks = 14 * Timestamp::kDaySeconds;

// Whole seconds since 1970 for Gmail's "after:"; a fraction is dropped,
// never rounded up.
qint64 gmailSeconds(Timestamp t) {
    const double s = std::floor(t.unixSeconds());
    if (!(s > double(std::numeric_limits<qint64>::min())))
        return 0;
    if (s >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(s);
}

} // namespace

Timestamp google::inboxReadStart(std::optional<Timestamp> last, Timestamp now) {
    if (!last)
        return now - kWeek;
    // A last read up to an hour ahead of now is clock difference; one
    // further ahead came from a clock that ran fast and is not trusted.
    if (*last - now <= kHour)
        return std::max(*last - kHour, now - kTwoWeeks);
    return now - kTwoWeeks;
}

MailScan google::mailScan(std::optional<Timestamp> last, Timestamp now) {
    const qint64 start = gmailSeconds(google::inboxReadStart(last, now));
    QString query = QStringLiteral("in:inbox -from:me -category:promotions -category:social after:");
    if (last) {
        query += QString::number(start);
    } else {
        // A first read: the last week's inbox, and what Gmail marks
        // important from the week before.
        query += QString::number(gmailSeconds(now - kTwoWeeks)) + QStringLiteral(" {after:") +
                 QString::number(start) + QStringLiteral(" is:important}");
    }
    MailScan scan;
    scan.inboxQuery = query;
    scan.inboxMax = 300;
    scan.sentMax = 20;
    scan.draftWithin = Timestamp::kDaySeconds;
    scan.isLookBack = false;
    return scan;
}

bool google::mayCloseOnItsOwn(const AppModel& model, const QString& id, std::optional<Timestamp> evidence) {
    const Loop* loop = findLoop(model, id);
    if (!loop || loop->status == Loop::Status::done)
        return false;
    if (!loop->broughtBackAt || !evidence)
        return true;
    return *evidence > *loop->broughtBackAt;
}

void google::closeOnItsOwn(AppModel& model, const QString& id, const QString& text,
                           std::optional<Timestamp> evidence, std::optional<Interaction::Outcome> outcome) {
    if (!google::mayCloseOnItsOwn(model, id, evidence))
        return;
    // A parked incoming copy must not bring the card back once it is closed.
    takeHeldCopy(model, id);
    if (!google::mayCloseOnItsOwn(model, id, evidence))
        return;
    const Loop* found = findLoop(model, id);
    if (!found)
        return;
    const Loop card = *found;
    closeLoop(model, id, text, /*undoable=*/false, /*toast=*/false, outcome, /*byJudgment=*/false,
              /*quiet=*/true, std::nullopt);
    if (!card.isFromCodingAgent())
        data::recordActivity(model, Activity::Kind::closedOnItsOwn, card, text);
}

} // namespace brx
