/*
 * Finds the last e-mail exchanged with each outside attendee and the Drive files shared with them,
 * and words the results for the brief. lastEmail picks the people who need a look and awaits
 * lookUp for one after another; lookUp asks each account through lastEmailIn and writes to the day
 * state. sharedFiles and lastEmailLine only read that state, so they can be called at any time and
 * show what has arrived so far. Every key is the lower-cased address, on the writing and the
 * reading side alike. The model may go away during a wait, so it is tested again after each one
 * before use.
 */
#include "meetings/BriefLookups.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/DriveClient.h"
#include "google/DriveSearch.h"
#include "google/GmailClient.h"
#include "meetings/MeetingReads.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The calendar day in the system's time zone; the seconds become milliseconds because Qt counts in
// those.
QDate localDate(Timestamp at) {
    return QDateTime::fromMSecsSinceEpoch(qint64(at.unixSeconds() * 1000), QTimeZone::systemTimeZone()).date();
}

// The last e-mail with `address` in one account: none when the account
// answered without a message (or its header read failed), the failure of
// the listing otherwise.
struct AccountAnswer {
    // Keeps "no message" apart from "could not ask": only an account that answered lets lookUp
    // record a result.
    bool answered = false;
    std::optional<LastEmail> found;
};

// The client and the address are taken by value because the coroutine still uses them after it has
// been suspended.
QCoro::Task<AccountAnswer> lastEmailIn(GmailClient gmail, QString address) {
    // Braces mean "either" in a Gmail search, so mail in both directions matches. Drafts are left
    // out, and so are messages with an .ics file, which are usually invitations rather than
    // letters.
    const QString query =
        QStringLiteral("{from:%1 to:%1} -in:drafts -filename:ics").arg(address);
    // One result is enough, since Gmail lists the newest message first.
    const auto listed = co_await gmail.listMessages(query, 1);
    if (!listed)
        co_return AccountAnswer{};
    AccountAnswer answer{true, std::nullopt};
    if (listed->empty())
        co_return answer;
    TextList wanted;
    wanted.push_back(QString::fromLatin1("Subject"));
    wanted.push_back(QString::fromLatin1("Date"));
    const auto headers = co_await gmail.messageHeaders(listed->front().id, wanted);
    if (headers)
        answer.found = LastEmail{headers->subject, headers->date};
    co_return answer;
}

// Looks up one person in every account, then their shared files.
QCoro::Task<> lookUp(ModelPointer model, QString key) {
    std::optional<LastEmail> found;
    bool answered = false;
    // A copy, because the loop waits inside its body and the model's own list could change
    // meanwhile.
    const std::vector<GoogleAccount> accounts = sourcesState(*model).googleAccounts();
    const QUrl gmailBase = envOf(*model).endpoints.gmail;
    for (const GoogleAccount& account : accounts) {
        // An account without sign-in is passed over and does not count as having answered.
        if (!account.auth)
            continue;
        const AccountAnswer answer = co_await lastEmailIn(GmailClient(account.auth, gmailBase), key);
        if (!model)
            co_return;
        if (!answer.answered)
            continue;
        answered = true;
        // The later message wins; on equal dates the earlier account's stays.
        if (answer.found && (!found || answer.found->date > found->date))
            found = answer.found;
    }
    // When no account answered, nothing is written: an earlier look stays as it is, and the next
    // call to lastEmail tries this person again.
    if (answered) {
        const Timestamp now = coreState(*model).exactNow;
        dayState(*model).mutateLastEmails([&](TextMap<LastEmailLook>& looks) {
            looks[key] = LastEmailLook{found, now};
        });
        if (!sourcesState(*model).driveAccounts().empty()) {
            std::vector<DriveFile> files = co_await google::findDriveFiles(*model, DriveClient::sharedWithQuery(key), 5);
            if (!model)
                co_return;
            dayState(*model).mutateSharedForMeeting([&](TextMap<std::vector<DriveFile>>& shared) {
                // An empty result removes the entry, so files from an earlier look do not linger.
                if (files.empty())
                    shared.erase(key);
                else
                    shared[key] = std::move(files);
            });
        }
    }
    // Reached whether or not an account answered; without it lastEmail would skip this person from
    // then on.
    dayState(*model).lastEmailsReading.erase(key);
}

} // namespace

bool meetings::isPlainAddress(const QString& address) {
    static const QString refused = QStringLiteral("{}()\"'\\:,;<>");
    if (address.count(u'@') != 1)
        return false;
    for (const QChar c : address)
        if (c.isSpace() || refused.contains(c) || c.category() == QChar::Other_Control)
            return false;
    const qsizetype at = address.indexOf(u'@');
    const QStringView local = QStringView(address).left(at);
    const QStringView domain = QStringView(address).mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    // Only the first dot of the domain is tested: in "x.org" it is at 1 of 5 characters and
    // passes, while ".org" (at 0) and "org." (at the end) are refused.
    return !local.isEmpty() && dot > 0 && dot < domain.size() - 1;
}

std::vector<Meeting::Attendee> meetings::outsideAttendees(const AppModel& model, const Meeting& meeting) {
    return list::outsideAttendees(model, meeting);
}

QCoro::Task<> meetings::lastEmail(AppModel& model, Meeting meeting) {
    if (coreState(model).prefs().demoMode || meeting.id.startsWith(QLatin1StringView("demo-"))) co_return;
    ModelPointer self(&model);
    for (const Meeting::Attendee& attendee : outsideAttendees(model, meeting)) {
        const QString key = lowercased(attendee.email);
        // An address that would change what the search asks is never sent.
        if (!isPlainAddress(key))
            continue;
        // Fetched anew for each attendee, because lookUp changes this state while the loop waits.
        const TextMap<LastEmailLook>& looks = dayState(model).lastEmails();
        // A look from two hours ago (7200 seconds) is still fresh and skipped; at exactly 10800
        // seconds it is made again.
        if (const auto it = looks.find(key);
            it != looks.end() && coreState(model).exactNow - it->second.at < kLastEmailFreshFor)
            continue;
        if (dayState(model).lastEmailsReading.contains(key)) continue;
        // Marked before the wait, so that a second call running meanwhile, perhaps for another
        // meeting with the same person, does not start the same look-up.
        dayState(model).lastEmailsReading.insert(key);
        co_await lookUp(self, key);
        if (!self)
            co_return;
    }
}

std::vector<DriveFile> meetings::sharedFiles(const AppModel& model, const Meeting& meeting) {
    const TextMap<std::vector<DriveFile>>& shared = dayState(model).sharedForMeeting();
    std::vector<DriveFile> files;
    for (const Meeting::Attendee& attendee : outsideAttendees(model, meeting))
        if (const auto it = shared.find(lowercased(attendee.email)); it != shared.end())
            files.insert(files.end(), it->second.begin(), it->second.end());
    // Sorting comes before the removal of duplicates, so the copy kept is the first in this order
    // and the limit of three cuts off the oldest files.
    std::stable_sort(files.begin(), files.end(), DriveFile::newestFirst);
    std::vector<DriveFile> kept;
    TextSet seen;
    for (DriveFile& file : files) {
        if (!seen.insert(file.id).second)
            continue;
        kept.push_back(std::move(file));
        if (qsizetype(kept.size()) == kSharedFilesShown)
            break;
    }
    return kept;
}

std::optional<QString> meetings::lastEmailLine(const AppModel& model, const Meeting::Attendee& attendee) {
    const TextMap<LastEmailLook>& looks = dayState(model).lastEmails();
    const auto it = looks.find(lowercased(attendee.email));
    // No entry means no look has finished, so nothing is claimed; an entry without a message means
    // the look found none, which is worth saying.
    if (it == looks.end())
        return std::nullopt;
    const QString who = attendee.name.isEmpty() ? attendee.email : firstName(attendee.name, attendee.email);
    const std::optional<LastEmail>& found = it->second.found;
    if (!found)
        return QStringLiteral("No email with %1 yet").arg(who);
    const Timestamp now = coreState(model).exactNow;
    QString day;
    // Compares calendar days, not hours: a message from 23:50 read at 00:10 shows its date, not
    // "today". The year is added only when it differs from the current one.
    if (localDate(found->date) == localDate(now))
        day = QStringLiteral("today");
    else
        day = zonedSkeletonText(found->date,
                                localDate(found->date).year() == localDate(now).year() ? QStringLiteral("MMMd")
                                                                                       : QStringLiteral("yMMMd"),
                                QLocale(), QTimeZone::systemTimeZone());
    return QStringLiteral("Last email with %1, %2: \u201c%3\u201d").arg(who, day, cutText(found->subject, kSubjectShownWhole));
}

} // namespace brx
