/*
 * Turns the sentence a problem was recorded with into notice words, a symbol and a fix, and
 * gathers the notices due now from the model's state. The text functions match fixed phrases, so
 * rewording a problem elsewhere can change its button, its line and its place in the list. Failed
 * sends are split first, and their remainder goes through the same functions again. problemFix
 * decides the rest: a text with a fix becomes a problem notice, one without becomes a passing
 * notice. fixProblem and fixUnderWay test in the same order, so a button waits only for the
 * sign-in it would start.
 */
#include "list/ListNotices.h"

#include "data/DataSharing.h"
#include "day/MoveHold.h"
#include "foundation/APIError.h"
#include "foundation/OfflineText.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "google/SourceProblemFix.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/GoogleAPIHelp.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "platform/LinkOpener.h"
#include "triage/GmailClosers.h"

#include <QLocale>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The space is part of the mark, so a full stop inside an address or a number doesn't end the
// sentence.
const QString kSentenceEnd = QStringLiteral(". ");

// The part before the first ". " (the whole text when there is none),
// without its last character when that is a full stop.
QString firstSentence(const QString& text) {
    const qsizetype end = text.indexOf(kSentenceEnd);
    QString first = end < 0 ? text : text.left(end);
    // Needed when the text is a single sentence: the cut above leaves out the stop only where a ".
    // " was found.
    if (first.endsWith(u'.')) first.chop(1);
    return first;
}

QString withoutFullStop(QString text) {
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

// Covers the singular and the plural wording. Such a text gets no fix button, and
// problemStatusLine gives it a line about today.
bool allowanceUsedUp(const QString& text) {
    return text.contains(u"is used up") || text.contains(u"are used up");
}

// A problem the user must act on to be rid of.
bool needsFix(const QString& text) {
    return offersItsOwnFix(text);
}

// The text with its first letter (a whole code point) in upper case.
QString withCapital(const QString& text) {
    if (text.isEmpty()) return text;
    // A letter outside the basic plane takes two UTF-16 units, and cutting between them would
    // break it. The size check covers a high surrogate that stands alone.
    const qsizetype n = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(n).toUpper() + text.mid(n);
}

// The held time the pending hold question is about; none while no question
// is pending or that time is no longer held.
const HeldTime* clashingHeldTime(const AppModel& model) {
    // The pointer returned below aims into the model's own held times, so use it before they
    // change and don't keep it.
    const std::optional<MovedHold>& clash = dayState(model).holdClash();
    if (!clash) return nullptr;
    const std::vector<HeldTime>& held = dayState(model).heldTimes();
    const auto it = std::ranges::find_if(held, [&](const HeldTime& h) { return h.id == clash->eventID; });
    return it == held.end() ? nullptr : &*it;
}

} // namespace

namespace list {

bool operator==(const ListNotice& a, const ListNotice& b) {
    return a.kind == b.kind && textEquals(a.text, b.text);
}

bool operator==(const SimpleToastLine& a, const SimpleToastLine& b) {
    if (a.kind != b.kind) return false;
    // Only the member that belongs to the kind counts: a sending line ignores its toast, a done
    // line its id.
    return a.kind == SimpleToastLine::Kind::sending ? a.id == b.id : a.toast == b.toast;
}

} // namespace list

std::optional<list::DidNotSend> list::splitDidNotSend(const QString& text) {
    if (!text.startsWith(u"Didn't send") && !text.startsWith(u"Didn't post") && !text.startsWith(u"Didn't comment"))
        return std::nullopt;
    const qsizetype end = text.indexOf(kSentenceEnd);
    // The first part keeps its closing stop here, as it does after a cut, so problemHeadline
    // strips it in both cases.
    if (end < 0) return DidNotSend{text, std::nullopt};
    // "Didn't send. You're offline. Try again." gives "Didn't send." and "You're offline. Try
    // again."; the steps below then shorten the rest to "You're offline.", the exact text
    // problemHeadline compares with.
    DidNotSend split{text.left(end + kSentenceEnd.size()).trimmed(), text.mid(end + kSentenceEnd.size())};
    static const QString tryAgain = QStringLiteral("Try again.");
    if (*split.rest == tryAgain)
        split.rest.reset();
    else if (split.rest->endsWith(u' ' + tryAgain))
        split.rest->chop(tryAgain.size() + 1);
    return split;
}

std::optional<QString> list::problemFix(const QString& text) {
    if (const std::optional<DidNotSend> split = splitDidNotSend(text)) {
        // The rest is always shorter than the text, so the recursion ends.
        if (split->rest && needsFix(*split->rest)) return problemFix(*split->rest);
        return std::nullopt;
    }
    // Comes before the tests for a source and for "Reconnect": a problem that passes without the
    // user gets no button even when it names an account.
    if (promisesRetry(text) || isOfflineProblem(text) || allowanceUsedUp(text)) return std::nullopt;
    if (const auto help = googleAPIDisabledHelp(text)) return help->first;
    if (problemSource(text)) return QStringLiteral("Reconnect");
    // "Settings" is also the answer for a text that no phrase matches, so an unknown problem
    // counts as fixable.
    return text.contains(u"Reconnect") ? QStringLiteral("Reconnect") : QStringLiteral("Settings");
}

QString list::problemHeadline(const QString& text) {
    if (const std::optional<DidNotSend> split = splitDidNotSend(text)) {
        const QString first = withoutFullStop(split->first);
        // Compared with the full stop in place, as splitDidNotSend leaves it.
        if (split->rest == u"You're offline.") return first + QStringLiteral(". You're offline");
        if (split->rest && needsFix(*split->rest)) return first + kSentenceEnd + problemHeadline(*split->rest);
        // Any other rest is dropped: the user can only send again, so the line says that.
        return first + QStringLiteral(". Try again");
    }
    if (text.contains(u"sign-in needs renewing")) {
        // The leading space keeps the name clean: "Google sign-in needs renewing." leaves
        // "Google", which becomes "Gmail needs you to sign in again".
        const qsizetype at = text.indexOf(u" sign-in needs renewing");
        QString name = at < 0 ? text : text.left(at);
        if (name == u"Google") name = QStringLiteral("Gmail");
        return name + QStringLiteral(" needs you to sign in again");
    }
    if (text.contains(u"Lost connection to Slack")) return QStringLiteral("Slack needs you to connect again");
    if (isOfflineProblem(text)) return QStringLiteral("You're offline");
    if (text.contains(u"is turned off in your Google Cloud project"))
        return firstSentence(text).replace(QStringLiteral(" is turned off in your Google Cloud project"),
                                           QStringLiteral(" is turned off"));
    return firstSentence(text);
}

QString list::problemStatusLine(const QString& text, std::optional<Timestamp> listTime) {
    // A failed send is tested first because its text can hold the offline words too, and the line
    // must still say that something wasn't sent.
    if (splitDidNotSend(text)) return problemHeadline(text);
    if (isOfflineProblem(text)) {
        if (!listTime) return QStringLiteral("You're offline");
        return QStringLiteral("You're offline \u00b7 list as of ") +
               timeOfDayText(*listTime, QLocale(), systemZone());
    }
    if (allowanceUsedUp(text)) {
        QString what = firstSentence(text);
        static const QString today = QStringLiteral("Today's ");
        // Without this the line would name the day twice. "Today's sorting is used up. More
        // later." becomes "Sorting is used up for today · more tomorrow".
        if (what.startsWith(today)) what.remove(0, today.size());
        return withCapital(what) + QStringLiteral(" for today \u00b7 ") +
               (text.contains(u"simple rules") ? QStringLiteral("simple sorting until tomorrow")
                                               : QStringLiteral("more tomorrow"));
    }
    // Stands before the general retry case, so this wording wins even when the text also promises
    // a retry.
    if (text.startsWith(u"Brenvix's server is having trouble"))
        return QStringLiteral("Can't reach Brenvix right now \u00b7 trying again");
    if (promisesRetry(text)) return firstSentence(text) + QStringLiteral(" \u00b7 trying again");
    return problemHeadline(text);
}

list::ProblemNoticeLook list::problemNoticeLook(const QString& text, std::optional<Timestamp> lastSync) {
    // With a button the line is the headline, so the list's time is never shown beside a fix.
    if (std::optional<QString> fix = problemFix(text))
        return {problemHeadline(text), QStringLiteral("exclamationmark.circle.fill"), std::move(fix)};
    return {problemStatusLine(text, lastSync),
            isOfflineProblem(text) ? QStringLiteral("wifi.slash") : QStringLiteral("exclamationmark.circle"),
            std::nullopt};
}

QString list::settingsProblemLine(const QString& text) {
    const QString full = QString(text).remove(QStringLiteral(" in Settings \u2192 Accounts"));
    const QString headline = problemHeadline(text);
    // An unchanged headline means nothing was reworded, so the whole text can stand.
    if (headline == firstSentence(text)) return full;
    const qsizetype end = full.indexOf(kSentenceEnd);
    // Starts at the full stop itself; the two loops below trim stops and spaces from both ends.
    // "Google sign-in needs renewing. Reconnect in Settings → Accounts." leaves "Reconnect" here,
    // so the row shows the headline alone. Anything more would be lost with the headline, so the
    // full text is kept.
    QString after = end < 0 ? QString() : full.mid(end);
    qsizetype from = 0, to = after.size();
    const auto trimmable = [](QChar c) { return c == u' ' || c == u'.'; };
    while (from < to && trimmable(after[from])) ++from;
    while (to > from && trimmable(after[to - 1])) --to;
    after = after.mid(from, to - from);
    return after.isEmpty() || after == u"Reconnect" ? headline : full;
}

std::vector<list::ListNotice> list::listNotices(const AppModel& model, const std::optional<QString>& update) {
    std::vector<ListNotice> notices;
    // Nothing is saved while the keyring gives no key: said first, for as
    // long as it lasts (or until hidden).
    if (dataAccess(model) == DataAccess::unsaved && !listState(model).keyringNoticeHidden())
        notices.push_back(ListNotice{ListNotice::Kind::keyring, keyringUnsavedNotice()});
    const std::optional<QString> problem = currentProblem(model);
    // Fixable and passing exclude each other, so the current problem is added once at most.
    const bool fixable = problem && problemFix(*problem);
    const bool dismissed = problemIsDismissed(model);
    if (fixable && !dismissed) notices.push_back(ListNotice::problem(*problem));
    if (clashingHeldTime(model)) notices.push_back(ListNotice::of(ListNotice::Kind::holdClash));
    if (data::policyNoticeDue(model)) notices.push_back(ListNotice::of(ListNotice::Kind::policy));
    // Dismissing a fixable problem moves it below the hold and the policy; it doesn't remove it.
    if (fixable && dismissed) notices.push_back(ListNotice::problem(*problem));
    if (triage::archivedAskText(model)) notices.push_back(ListNotice::of(ListNotice::Kind::archived));
    const std::optional<QString>& hidden = listState(model).updateNoticeHidden();
    // The hidden value is a version, not a flag, so a later version shows its notice again.
    if (update && (!hidden || !textEquals(*hidden, *update))) notices.push_back(ListNotice::update(*update));
    // A passing problem ignores the dismissal and goes last.
    if (problem && !fixable) notices.push_back(ListNotice::passing(*problem));
    return notices;
}

std::vector<list::ListNotice> list::panelNotices(const AppModel& model) {
    // No update is passed in, and the policy kind isn't in the loop below, so neither can reach
    // the panel's stack.
    std::vector<ListNotice> all = listNotices(model, std::nullopt);
    std::vector<ListNotice> notices;
    // The order of these kinds is the order on screen. Each notice has one kind, so it is moved
    // out once at most.
    for (const ListNotice::Kind kind : {ListNotice::Kind::keyring, ListNotice::Kind::holdClash,
                                        ListNotice::Kind::archived, ListNotice::Kind::problem,
                                        ListNotice::Kind::passing})
        for (ListNotice& notice : all)
            if (notice.kind == kind) notices.push_back(std::move(notice));
    return notices;
}

std::optional<list::HoldClashAsk> list::holdClashAsk(const AppModel& model) {
    const HeldTime* held = clashingHeldTime(model);
    if (!held) return std::nullopt;
    // The clash can be read without a check: a held time was found, which happens only while a
    // clash is set.
    return HoldClashAsk{held->title, day::moveTimeWords(dayState(model).holdClash()->to,
                                                        coreState(model).exactNow, Calendar::current())};
}

QString list::holdClashQuestion(const HoldClashAsk& ask) {
    return QStringLiteral("A meeting landed on \u201c") + ask.title + QStringLiteral("\u201d. Move it to ") + ask.to +
           u'?';
}

QString list::plainProblemText(const QString& text, const std::optional<QString>& fix) {
    // No fix at all also differs from "Reconnect" and leaves the text whole.
    if (fix != u"Reconnect") return text;
    return QString(text).remove(QStringLiteral(" in Settings \u2192 Accounts"));
}

QString list::problemFixHelp(const QString& fix) {
    if (fix == u"Settings") return QStringLiteral("Open Settings to fix this");
    if (fix == u"Reconnect") return QStringLiteral("Connect the account again to fix this");
    return QStringLiteral("Fix this in Google Cloud, in your browser");
}

bool list::openFixLink(const QUrl& link) {
    // Checked from left to right, so openLink gets only a valid https address.
    return link.isValid() && link.scheme() == u"https" && openLink(Url(link.toString()));
}

namespace {

// The failing Google account's address, when the last problem came from one.
std::optional<QString> failingGoogleAccount(const AppModel& model) {
    const std::optional<ErrorSource>& source = listState(model).lastErrorSource;
    // An empty detail counts as no account, so no caller asks for a sign-in with an empty address.
    if (source && source->kind == ErrorSource::Kind::google && !source->detail.isEmpty()) return source->detail;
    return std::nullopt;
}

} // namespace

void list::fixProblem(AppModel& model, const QString& text, const std::function<void()>& openSettings) {
    if (const auto help = googleAPIDisabledHelp(text)) {
        openFixLink(help->second);
        // Returns even when the link was refused; the settings don't open in its place.
        return;
    }
    // A false answer means no sign-in was taken up, and the settings are the way left.
    if (ui::signInToGoogleAgain(text, failingGoogleAccount(model), model)) return;
    ui::openSettingsForProblem(text, model, openSettings);
}

QString list::fixUnderWayHelp() { return QStringLiteral("Signing in to Google: finish in your browser"); }

bool list::fixUnderWay(const AppModel& model, const QString& text) {
    // The turned-off API is ruled out first, as in fixProblem, where it wins over the sign-in.
    return !googleAPIDisabledHelp(text) && isGoogleSignInProblem(text) &&
           ui::signingInAgain(model, failingGoogleAccount(model));
}

std::optional<list::SimpleToastLine> list::simpleToastLine(const AppModel& model) {
    // A sending item hides a visible toast. An item without a send time is passed over.
    for (const Loop& loop : coreState(model).loops())
        if (loop.status == Loop::Status::sending && loop.sendAt) return SimpleToastLine::sending(loop.id);
    const std::optional<Toast>& toast = coreState(model).toast();
    if (toast && toastVisible(*toast, coreState(model).exactNow)) return SimpleToastLine::done(*toast);
    return std::nullopt;
}

void list::restartToastIfAlive(AppModel& model, Timestamp at, bool allowNegativeAge) {
    const std::optional<Toast>& toast = coreState(model).toast();
    // Visibility is judged at the given moment, not now: the toast may have run out while the
    // pointer rested on it.
    if (!toast || !toastVisible(*toast, at)) return;
    // With a toast shown from second 100 and a moment of 97, the age is -3: it is left alone here
    // unless negative ages are allowed.
    if (!allowNegativeAge && at < toast->shownFrom.value_or(toast->at)) return;
    // Works on a copy, since setToast replaces the value the reference points to. Only the start
    // of its showing changes; its own time stays.
    Toast held = *toast;
    held.shownFrom = coreState(model).exactNow;
    coreState(model).setToast(std::move(held));
}

} // namespace brx
