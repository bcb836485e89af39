/*
 * Keeps one latest problem for the user and a health record per source. recordProblem writes both,
 * recordFailure only the health record, and recordProblemWithoutSource only the latest problem.
 * recordHealth takes back what a working source has outlived, and currentProblem decides by age
 * and dismissal whether the latest text still shows. The functions at the end look at the wording
 * of a sentence to tell whether it already says what to do.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include "foundation/Text.h"
#include "model/GoogleAPIHelp.h"
#include "model/ProblemTexts.h"

#include <QThread>

namespace brx {

namespace {

// A problem is shown for 15 minutes after its last report; a dismissal hides
// the same problem for a day.
constexpr double kProblemShownFor = 900;
constexpr double kDismissalLasts = 86400;

// Null means nothing was ever recorded for the source; callers then start from an empty record.
const SourceHealth* healthOf(const std::map<ErrorSource, SourceHealth>& table, const ErrorSource& source) {
    const auto it = table.find(source);
    return it == table.end() ? nullptr : &it->second;
}

// Two absent sources match, so a dismissal without a source covers only problems without one.
bool sameSource(const std::optional<ErrorSource>& a, const std::optional<ErrorSource>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// Whether a connection problem can only be fixed by the user: account
// trouble of Slack, GitHub or Linear, a Google sign-in to renew, a Google API
// turned off, or words that ask for a new sign-in unless a retry is on its way.
bool connectionTroubleNeedsUser(const QString& sentence) {
    if (problemSource(sentence) || isGoogleSignInProblem(sentence) || googleAPIDisabledHelp(sentence)) return true;
    // A promised retry outweighs only the wording checked below; the account troubles above need
    // the user even when a retry is promised.
    if (promisesRetry(sentence)) return false;
    return sentence.contains(QLatin1String("needs renewing")) ||
           sentence.contains(QLatin1String("didn't accept")) || sentence.contains(QLatin1String("Reconnect"));
}

} // namespace

void AppModel::recordProblem(const QString& text, const ErrorSource& source) {
    const std::optional<DismissedProblem>& dismissed = list().dismissedProblem();
    // A different text from the same source ends the dismissal, so the dismissed text shows again
    // if it returns later.
    if (dismissed && dismissed->source && *dismissed->source == source && !textEquals(dismissed->text, text))
        list().setDismissedProblem(std::nullopt);
    list().setLastError(text);
    list().lastErrorSource = source;
    recordFailure(source, text);
}

void AppModel::recordProblemWithoutSource(const QString& text) {
    const std::optional<DismissedProblem>& dismissed = list().dismissedProblem();
    if (dismissed && !dismissed->source && !textEquals(dismissed->text, text))
        list().setDismissedProblem(std::nullopt);
    list().setLastError(text);
    // afterLastErrorChange clears the source only when the text goes away, so without this the new
    // text would keep the source of the problem before it.
    list().lastErrorSource.reset();
}

void AppModel::recordFailure(const ErrorSource& source, const QString& reason) {
    const SourceHealth* stored = healthOf(list().health(), source);
    SourceHealth record = stored ? *stored : SourceHealth{};
    // Repeated failures keep the start of the run; only the reason and the report time are
    // renewed.
    if (!record.failingSince) record.failingSince = core().exactNow;
    record.reason = reason;
    record.reportedAt = core().exactNow;
    list().mutateHealth(
        [&](std::map<ErrorSource, SourceHealth>& table) { table.insert_or_assign(source, record); });
}

void AppModel::recordHealth(const ErrorSource& source, Timestamp at) {
    const SourceHealth* stored = healthOf(list().health(), source);
    SourceHealth record = stored ? *stored : SourceHealth{};
    // Only a failure reported before `at` is cleared. With a failure at 100, success as of 90
    // leaves it standing and success as of 120 clears it. forgetSlack passes kDistantFuture to
    // clear whatever is there.
    if (record.reportedAt && *record.reportedAt < at) {
        record.failingSince.reset();
        record.reason.reset();
        record.reportedAt.reset();
    }
    // Takes the current time, not `at`, which may lie in the far future.
    if (!record.isFailing()) record.lastGood = core().exactNow;
    if (!stored || !(*stored == record))
        list().mutateHealth(
            [&](std::map<ErrorSource, SourceHealth>& table) { table.insert_or_assign(source, record); });

    if (!record.isFailing()) {
        const std::optional<DismissedProblem>& dismissed = list().dismissedProblem();
        if (dismissed && dismissed->source && *dismissed->source == source)
            list().setDismissedProblem(std::nullopt);
    }
    // A newer problem, or one from another source or none, stays up.
    if (list().lastErrorSource && *list().lastErrorSource == source && list().lastErrorAt &&
        *list().lastErrorAt < at)
        list().setLastError(std::nullopt);
}

bool AppModel::anySourceFailedSince(const std::vector<ErrorSource>& sources, Timestamp since) const {
    const auto& table = list().health();
    for (const ErrorSource& source : sources) {
        Q_ASSERT(QThread::currentThread() == thread());
        const SourceHealth* record = healthOf(table, source);
        if (record && record->reportedAt && *record->reportedAt >= since) return true;
    }
    return false;
}

std::optional<QString> AppModel::currentProblem() const {
    const std::optional<QString>& text = list().lastError();
    if (!text || !list().lastErrorAt) return std::nullopt;
    // Shown at 899 seconds, gone at 900.
    if (core().exactNow - *list().lastErrorAt >= kProblemShownFor) return std::nullopt;
    if (problemDismissedRecently()) return std::nullopt;
    return text;
}

bool AppModel::problemDismissedRecently() const {
    // The order matters: problemIsDismissed has to find a dismissal before its time is read.
    return problemIsDismissed() && core().exactNow - list().dismissedProblem()->at < kDismissalLasts;
}

bool AppModel::problemIsDismissed() const {
    const std::optional<DismissedProblem>& dismissed = list().dismissedProblem();
    const std::optional<QString>& text = list().lastError();
    if (!dismissed || !text) return false;
    return textEquals(dismissed->text, *text) && sameSource(dismissed->source, list().lastErrorSource);
}

void AppModel::dismissProblem() {
    // The dismissal is stored first, because clearing the error also clears the source it needs.
    if (const std::optional<QString>& text = list().lastError())
        list().setDismissedProblem(DismissedProblem{*text, list().lastErrorSource, core().exactNow});
    list().setLastError(std::nullopt);
}

bool offersItsOwnFix(const QString& sentence) {
    // The space after "Connect" keeps out sentences that start with "Connected"; the note from
    // sendAccountNote does match.
    return connectionTroubleNeedsUser(sentence) || sentence.contains(QLatin1String("Settings")) ||
           sentence.startsWith(QLatin1String("Sign in")) || sentence.startsWith(QLatin1String("Connect ")) ||
           sentence.contains(QLatin1String("isn't connected"));
}

QString tryAgainMessage(const QString& headline, const std::optional<QString>& detail) {
    static const QString tryAgain = QStringLiteral(" Try again.");
    // Nothing tries again what the user is told to try again.
    QString text = detail ? withoutRetryPromise(trimmedText(*detail)) : QString();
    if (text.isEmpty()) return headline + tryAgain;
    // Closes the sentence so that more can follow: "Couldn't save." with "The disk is full" gives
    // "Couldn't save. The disk is full. Try again."
    if (!text.endsWith(u'.') && !text.endsWith(u'?') && !text.endsWith(u'!')) text += u'.';
    if (offersItsOwnFix(text) || text.contains(QLatin1String("Try again"))) return headline + u' ' + text;
    return headline + u' ' + text + tryAgain;
}

} // namespace brx
