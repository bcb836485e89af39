/*
 * Turns the stored health of the connected sources into short sentences for the user.
 * watchedSources lists what is connected, failingSources matches that list with the health map and
 * sorts it by start, and both the separate lines and the one-text summary word the result through
 * failureLine and FailureStarts. The model is only read. Two thread-local caches outlive the
 * calls: the words of failure starts, and the answer for the renewal record last read.
 */
#include "model/SourceFreshness.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/RelativeTime.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

namespace {

// The first consent version under which the list may be shared.
constexpr qint64 kSharedListConsentVersion = 4;
// Gmail counts as stale once it has not been read for longer than this.
constexpr double kGmailStaleAfter = 1200;

// failureLine recognises the phone sync by comparing titles with this text, so sourceTitle must
// return this same one; a separate spelling would get the ordinary wording.
const QString& phoneSyncTitle() {
    static const QString title = QStringLiteral("Sync with your iPhone");
    return title;
}

// A failure without a recorded start is worded as if it began at `now`.
Timestamp failureStart(const SourceHealth& health, Timestamp now) {
    return health.failingSince.value_or(now);
}

// When failures began, in words: the time for a start on `now`'s day, else
// the short weekday and the time. The same failures are worded again on every
// refresh, so each start's words are kept while the locale, the time zone and
// the day stay the same; only a new start asks ICU.
class FailureStarts {
  public:
    // A change of day, locale or time zone drops all kept words, since each can alter the text of
    // a start already worded: a start shown as a bare time today needs its weekday tomorrow.
    explicit FailureStarts(Timestamp now) : calendar_(Calendar::current()) {
        Kept& kept = this->kept();
        const QLocale locale;
        const qint64 today = calendar_.dayNumber(now);
        if (kept.today != today || kept.locale != locale || kept.zone != calendar_.timeZone) {
            kept.today = today;
            kept.locale = locale;
            kept.zone = calendar_.timeZone;
            kept.words.clear();
        }
    }

    // Looks for the exact start among the kept words and words it only when absent. A start that
    // is not a number equals nothing, itself included, so it is added again on each call; the
    // bound stops that growth. With 64 entries kept, the next new start empties the list and
    // becomes its only entry.
    QString words(Timestamp since) const {
        Kept& kept = this->kept();
        for (const auto& [start, words] : kept.words)
            if (start == since.seconds)
                return words;
        // A bound for starts that never repeat (or are no number at all).
        if (kept.words.size() >= 64)
            kept.words.clear();
        const bool today = calendar_.dayNumber(since) == kept.today;
        kept.words.emplace_back(since.seconds, today ? shortTimeText(since) : weekdayAndTimeText(since));
        return kept.words.back().second;
    }

  private:
    struct Kept {
        // A value no real day has, so the first object built on a thread finds a difference and
        // fills in the day, locale and zone.
        qint64 today = std::numeric_limits<qint64>::min();
        QLocale locale;
        QTimeZone zone;
        std::vector<std::pair<double, QString>> words;
    };
    // One cache per thread needs no lock, but all objects of the thread share it. words() takes
    // the current day from here, so an object must not be used once another has been built for a
    // different day.
    static Kept& kept() {
        thread_local Kept kept;
        return kept;
    }

    Calendar calendar_;
};

// The phone sync's title is a request rather than a name, so it gets a sentence of its own; other
// titles lead the line, as in "GitHub not reading since " and the time. Reserving the full length
// first lets the appends run without growing the text again.
QString failureLine(const QString& title, const QString& when) {
    QString line;
    if (title == phoneSyncTitle()) {
        const QLatin1StringView opening("Not syncing with your iPhone since ");
        line.reserve(opening.size() + when.size());
        line.append(opening);
    } else {
        const QLatin1StringView middle(" not reading since ");
        line.reserve(title.size() + middle.size() + when.size());
        line.append(title).append(middle);
    }
    return line.append(when);
}

// A failing watched source and its health entry, in the model.
struct Failing {
    // `health` points into the model's health map and holds only while that entry stays in place;
    // `source` is a copy of its own and may be moved out.
    ErrorSource source;
    const SourceHealth* health = nullptr;
};

// The failing watched sources, the failure that began first first (equal
// starts keep the watched order).
std::vector<Failing> failingSources(const AppModel& model) {
    const auto& health = listState(model).health();
    std::vector<Failing> failing;
    if (health.empty())
        return failing;
    // The loop runs over a list made for this call, so moving a source out of it is harmless. The
    // pointer kept beside it refers to the health map, not to that list.
    for (ErrorSource& source : watchedSources(model)) {
        const auto it = health.find(source);
        if (it != health.end() && it->second.isFailing())
            failing.push_back({std::move(source), &it->second});
    }
    // Reads `failingSince` without a test, so it relies on isFailing() holding only for entries
    // that have a start.
    std::stable_sort(failing.begin(), failing.end(), [](const Failing& a, const Failing& b) {
        return a.health->failingSince->seconds < b.health->failingSince->seconds;
    });
    return failing;
}

} // namespace

namespace {

// Whether the stored renewal record reads as a whole record. Asked for
// every card a view reads, so the text last read is kept with its answer and
// read again only once the stored text differs (a new sign-in, a renewal,
// another computer's record). The answer follows from the text alone, so
// one kept answer serves every model of the thread.
bool storedRenewalDecodes(const AppModel& model) {
    const std::optional<QString> text = secret(model, Keychain::brenvixRenewal);
    if (!text)
        return false;
    struct Kept {
        QString text;
        bool decodes = false;
    };
    thread_local Kept kept;
    // A null kept text means nothing has been read on this thread yet. Qt treats null and empty
    // strings as equal, so without that test an empty stored text would be answered with the
    // initial false without being read. Text and answer are replaced together, so they always
    // belong to each other.
    if (kept.text.isNull() || *text != kept.text)
        kept = {*text, BrenvixSession::Renewal::fromStoredText(text->toUtf8()).has_value()};
    return kept.decodes;
}

} // namespace

bool sharesListWithService(const AppModel& model) {
    // A missing consent version counts as no agreement, and it is tested before it is read.
    // Version 3 fails, 4 and later pass.
    const Preferences& p = coreState(model).prefs();
    // The record's reading last: it is the dearest part.
    return hasSecret(model, Keychain::brenvixSession) && !p.demoMode && p.dataSharingAgreedAt.has_value() &&
           p.dataSharingVersion && *p.dataSharingVersion >= kSharedListConsentVersion &&
           storedRenewalDecodes(model);
}

// The order of the pushes is the order in which failingSources leaves equal starts. An account
// without an address is left out, because the address is what identifies its source.
std::vector<ErrorSource> watchedSources(const AppModel& model) {
    std::vector<ErrorSource> watched;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email)
            watched.push_back(ErrorSource::google(*account.email));
    if (hasSecret(model, Keychain::slackUserToken)) watched.push_back({ErrorSource::Kind::slack, {}});
    if (hasSecret(model, Keychain::githubToken)) watched.push_back({ErrorSource::Kind::github, {}});
    if (hasSecret(model, Keychain::linearApiKey)) watched.push_back({ErrorSource::Kind::linear, {}});
    if (dayState(model).granolaConnected()) watched.push_back({ErrorSource::Kind::granola, {}});
    // A known sync problem is enough by itself, so the phone sync stays watched even when the
    // conditions for sharing no longer hold. Testing it first also spares reading the secrets.
    if (syncState(model).syncProblem() || sharesListWithService(model))
        watched.push_back({ErrorSource::Kind::cloudSync, {}});
    return watched;
}

std::vector<SourceFailure> sourceFailures(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return {};
    std::vector<SourceFailure> failures;
    // Sources are moved and health entries copied, so the result no longer depends on the model's
    // map.
    for (Failing& f : failingSources(model))
        failures.emplace_back(std::move(f.source), *f.health);
    return failures;
}

QString sourceTitle(const AppModel& model, const ErrorSource& source) {
    switch (source.kind) {
    case ErrorSource::Kind::google:
        // A single account needs only the service's name; from two on, the address tells them
        // apart.
        return sourcesState(model).googleAccounts().size() >= 2 ? source.detail : QStringLiteral("Gmail");
    case ErrorSource::Kind::connector:
        // Only the first letter is raised: "calendar" becomes "Calendar". An empty detail stays
        // empty.
        return source.detail.isEmpty() ? source.detail : source.detail.left(1).toUpper() + source.detail.mid(1);
    case ErrorSource::Kind::googleSignIn:
        return QStringLiteral("Google");
    case ErrorSource::Kind::slack:
        return QStringLiteral("Slack");
    case ErrorSource::Kind::github:
        return QStringLiteral("GitHub");
    case ErrorSource::Kind::granola:
        return QStringLiteral("Granola");
    case ErrorSource::Kind::linear:
        return QStringLiteral("Linear");
    case ErrorSource::Kind::ai:
        return QStringLiteral("Brenvix's AI");
    case ErrorSource::Kind::sending:
        return QStringLiteral("Sending");
    case ErrorSource::Kind::app:
        return QStringLiteral("Brenvix");
    case ErrorSource::Kind::cloudSync:
        return phoneSyncTitle();
    }
    // Reached only by a kind that no case above handles, which gets an empty title.
    return {};
}

QString sourceFailureLine(const QString& title, Timestamp since, Timestamp now) {
    return failureLine(title, FailureStarts(now).words(since));
}

TextList sourceFreshnessLines(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return {};
    const Timestamp now = coreState(model).exactNow;
    TextList lines;
    // The limit is exclusive: at exactly 1200 seconds there is no line yet. There is none either
    // before a first sync time exists or while the first inbox is being read.
    const auto& sources = sourcesState(model);
    if (!sources.googleAccounts().empty() && !sources.readingFirstInbox() && sources.googleSyncedAt() &&
        now.seconds - sources.googleSyncedAt()->seconds > kGmailStaleAfter)
        lines.push_back(QStringLiteral("Gmail last read ") +
                        relativePhrase(*sources.googleSyncedAt(), now, RelativeStyle::numeric));
    // Slack's state is judged by the opening words of its status text, so rewording that text
    // where it is set would silence this line.
    const QString& slack = sources.slackStatus();
    if (slack.startsWith(u"Couldn't connect") || slack.startsWith(u"Reconnecting"))
        lines.push_back(QStringLiteral("Slack isn't connected"));
    const std::vector<Failing> failing = failingSources(model);
    if (failing.empty())
        return lines;
    const FailureStarts starts(now);
    for (const Failing& f : failing) {
        const QString title = sourceTitle(model, f.source);
        // Keeps one source from being reported twice. With a single account the title is "Gmail",
        // so "Gmail last read …" suppresses "Gmail not reading since …". With two or more the
        // title is the address, so those failures are still listed after the stale line.
        if (std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(title); }))
            continue;
        lines.push_back(failureLine(title, starts.words(failureStart(*f.health, now))));
    }
    return lines;
}

std::optional<SourceProblemSummary> sourceProblemSummary(const AppModel& model, const ProblemFixLabel& fixLabel) {
    const std::vector<SourceFailure> failures = sourceFailures(model);
    if (failures.empty())
        return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    const auto& accounts = sourcesState(model).googleAccounts();
    const auto& health = listState(model).health();
    QStringList parts;
    for (const GoogleAccount& account : accounts) {
        if (!account.email)
            continue;
        const ErrorSource source = ErrorSource::google(*account.email);
        // A failing account gets its own part further down, so it must not also be shown as
        // checked.
        if (std::any_of(failures.begin(), failures.end(), [&](const SourceFailure& f) { return f.first == source; }))
            continue;
        // The account's own sync time wins; the last good reading in its health entry stands in
        // only when that is missing, and with neither the account is passed over.
        std::optional<Timestamp> checked = account.syncedAt;
        if (!checked)
            if (const auto it = health.find(source); it != health.end())
                checked = it->second.lastGood;
        if (!checked)
            continue;
        parts << QStringLiteral("Checked ") + (accounts.size() >= 2 ? *account.email : QStringLiteral("Gmail")) +
                     u' ' + shortTimeText(*checked);
    }
    const FailureStarts starts(now);
    for (const auto& [source, entry] : failures)
        parts << failureLine(sourceTitle(model, source), starts.words(failureStart(entry, now)));

    SourceProblemSummary summary;
    summary.text = parts.join(QStringLiteral(" · "));
    // The failures are sorted by start and not empty here, so the front one began first. It alone
    // decides the source and the button, though the text names them all.
    const auto& [first, entry] = failures.front();
    summary.source = first;
    if (first.kind == ErrorSource::Kind::cloudSync)
        summary.action = QStringLiteral("Retry");
    else if (entry.reason && fixLabel)
        summary.action = fixLabel(*entry.reason);
    return summary;
}

} // namespace brx
