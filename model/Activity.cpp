/*
 * Turns a log entry into the texts the history shows and searches, and makes the trimmed data the
 * log keeps. The words for each kind come from one table; sentence builds the full line from them,
 * pageLine shortens it where it can, and searchText adds the title, text and place for matches.
 * For replies and sends, readsAsSent first checks the Reply-To header against the kept card. The
 * functions hold no state beyond constant tables, so they can be called in any order.
 */
#include "model/Activity.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "model/DayTextFormat.h"
#include "model/EmailAddress.h"
#include "model/LoopProperties.h"
#include "model/PromiseRef.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace brx {

BRX_RECORD_IMPL(Activity::AllowedRule, BRX_ACTIVITY_ALLOWEDRULE_FIELDS)
BRX_RECORD_IMPL(Activity, BRX_ACTIVITY_FIELDS)

namespace {

// What each kind reads, where the short line is none when the page shows the
// whole line.
struct KindWords {
    const char* prefix;
    const char* shortLine;
    const char* symbol;
};

// The rows are found by the enum's number, so they must stand in the order of Activity::Kind. The
// assertion below checks only how many there are: two swapped rows would still compile.
const KindWords& wordsOfKind(Activity::Kind kind) {
    static const KindWords table[] = {
        {"Replied to ", "Replied", "arrowshape.turn.up.left"},
        {"Nudged ", "Nudged", "bell"},
        {"Allowed ", nullptr, "checkmark.shield"},
        {"Didn't allow ", nullptr, "xmark.shield"},
        {"Answered ", "Answered", "text.bubble"},
        {"Done with ", "Done", "checkmark.circle"},
        {"Stopped waiting on ", "Stopped waiting", "hourglass"},
        {"Later: ", "Later", "moon.zzz"},
        {"Dismissed ", "Dismissed", "xmark.circle"},
        {"Sent a recap of ", nullptr, "list.bullet.rectangle"},
        {"Closed by Brenvix: ", "Closed by Brenvix", "checkmark.seal"},
        {"Moved to Linear: ", "Moved to Linear", "arrow.up.forward.square"},
        {"Sent to ", "Sent", "paperplane"},
        {"Started a fix on its own: ", nullptr, "wand.and.sparkles"},
        {"Stopped the fix for ", nullptr, "stop.circle"},
        {"Prepped for ", "Prepped", "sparkles"},
    };
    static_assert(std::size(table) == std::size_t(Activity::Kind::prepped) + 1);
    return table[std::size_t(kind)];
}

// The entries of an address-list header cut at the commas that stand outside
// quotes, comments and angle brackets; each trimmed of header space, empty
// ones dropped.
QStringList topLevelEntries(QStringView header) {
    QStringList out;
    auto take = [&](QStringView piece) {
        QString entry = trimHeaderSpace(piece);
        if (!entry.isEmpty()) out.append(std::move(entry));
    };
    bool quoted = false;
    int angle = 0, comment = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QChar c = header[i];
        if (c == u'\\' && (quoted || comment > 0)) {
            ++i;
            continue;
        }
        if (quoted) {
            if (c == u'"') quoted = false;
            continue;
        }
        if (c == u'"') quoted = true;
        else if (c == u'(') ++comment;
        else if (c == u')' && comment > 0) --comment;
        else if (comment > 0) continue;
        else if (c == u'<') ++angle;
        else if (c == u'>' && angle > 0) --angle;
        else if (c == u',' && angle == 0) {
            take(header.sliced(start, i - start));
            start = i + 1;
        }
    }
    take(header.sliced(std::min(start, header.size())));
    return out;
}

// The first `limit` user-perceived characters of `text` and "…", or the text
// itself when it has no more than `limit`.
QString cutToCharacters(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return text; // never more characters than code units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // Steps over one grapheme at a time, so an emoji or accented letter is not split. With a limit
    // of 4, three emoji of two code units each pass the size test above (6 > 4), but the third
    // boundary is the end, so the text comes back whole.
    for (qsizetype n = 0; n < limit; ++n) {
        end = finder.toNextBoundary();
        if (end < 0 || end >= text.size()) return text;
    }
    return text.first(end) + QStringLiteral("…");
}

} // namespace

QString activityBackPhrase(Timestamp until) {
    // No moment to name for a time that is not a number or lies beyond any
    // calendar (about 300,000 years either way).
    if (!std::isfinite(until.seconds) || std::abs(until.seconds) > 1e13) return {};
    return QStringLiteral(", back ") + weekdayAndTimeText(until);
}

bool Activity::readsAsSent() const {
    if (!card || card->kind != LoopKind::reply || !gmail) return false;
    const QStringList entries = topLevelEntries(gmail->replyTo);
    if (entries.size() > 1) return true;
    const std::optional<QString>& theirs = card->counterpartEmail;
    const QString theirDomain = theirs ? addressDomain(*theirs) : QString();
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
        if (!isWellFormedAddress(entry)) return true;
        return theirs && !textEquals(addressDomain(entry), theirDomain);
    });
}

QString Activity::sentence() const {
    // Asked before any name is put in the line, so the entry does not claim that only the
    // counterpart was written to.
    if ((kind == Kind::replied || kind == Kind::sent) && readsAsSent()) return QStringLiteral("Sent");
    const QString who = counterpart.isEmpty() ? QStringLiteral("“") + title + QStringLiteral("”") : counterpart;
    QString line = QLatin1String(wordsOfKind(kind).prefix) + who;
    if (kind == Kind::allowed || kind == Kind::denied) {
        static const QString wantsToRun = QStringLiteral("Wants to run ");
        static const QString wantsTo = QStringLiteral("Wants to ");
        // The longer opening is tested first because it also begins with the shorter one. "Wants
        // to edit a file" adds " to edit a file", while a title that opens with "Wants to run "
        // adds a fixed phrase that leaves the command itself out.
        if (title.startsWith(wantsToRun))
            line += QStringLiteral(" to run a command");
        else if (title.startsWith(wantsTo))
            line += QStringLiteral(" to ") + title.sliced(wantsTo.size());
    } else if (kind == Kind::snoozed && until) {
        line += activityBackPhrase(*until);
    }
    return line;
}

QString Activity::pageLine(const std::optional<QString>& domain) const {
    const char* shortLine = wordsOfKind(kind).shortLine;
    // The short line drops the name, so it serves only a page without a domain and an entry with a
    // counterpart; kinds without a short line keep the whole sentence.
    if (domain || counterpart.isEmpty() || !shortLine) return sentence();
    QString line = QLatin1String(shortLine);
    if (kind == Kind::snoozed && until) line += activityBackPhrase(*until);
    return line;
}

QString Activity::symbol() const { return QLatin1String(wordsOfKind(kind).symbol); }

bool Activity::namesPerson() const { return !count && !isCodingAgent(source) && !counterpart.isEmpty(); }

QString Activity::searchText() const {
    return lowercased(sentence() + QLatin1Char(' ') + title + QLatin1Char(' ') + text.value_or(QString()) +
                      QLatin1Char(' ') + place.value_or(QString()));
}

bool Activity::matches(const TextList& words) const {
    if (words.empty()) return true;
    // The haystack is lower-cased but the words are not, so the caller must pass them in lower
    // case: a word with a capital letter finds nothing.
    const QString haystack = searchText();
    return std::all_of(words.begin(), words.end(), [&](const QString& word) { return haystack.contains(word); });
}

Loop Activity::keptCard(const Loop& item) {
    // Works on a copy, so the live item keeps its draft and send state. The kind and the
    // counterpart's address must stay in the copy, because readsAsSent reads them from the entry's
    // card. A field added to Loop is kept unless it is reset here.
    Loop kept = item;
    if (kept.message) kept.message = cutToCharacters(*kept.message, kKeptMessageLength);
    kept.draft.reset();
    kept.originalDraft.reset();
    kept.modelDraft.reset();
    kept.draftEditedAt.reset();
    kept.droppedRecipients.reset();
    kept.bccSender.reset();
    kept.sendInterrupted.reset();
    kept.sendStartedAt.reset();
    kept.sendAt.reset();
    kept.hold.reset();
    kept.judgment.reset();
    kept.agentDraft.reset();
    kept.agentRun.reset();
    return kept;
}

QString Activity::groupLine(const Loop& item) {
    const bool forYou = item.kind == Loop::Kind::promise && item.promise && item.promise->forMe.value_or(false);
    const QString who = forYou ? QStringLiteral("For you") : item.counterpart;
    if (who.isEmpty()) return item.title;
    return who + QStringLiteral(": ") + item.title;
}

std::optional<QString> Activity::olderGroupLine(const Loop& item) {
    if (item.counterpart.isEmpty()) return std::nullopt;
    QString older = item.counterpart + QStringLiteral(": ") + item.title;
    // The two differ for a promise to the user: "For you: Send the deck" now, the counterpart's
    // name before the same title earlier. Equal lines give none, so a caller has no second line to
    // look for.
    if (older == groupLine(item)) return std::nullopt;
    return older;
}

std::vector<Activity> Activity::keepRecent(std::vector<Activity> entries, Timestamp now) {
    // An entry exactly at the cutoff goes too. With now at 10,000,000 seconds the cutoff is
    // 2,224,000, and only later entries stay, in their old order.
    const Timestamp cutoff = now - kKeptSeconds;
    std::vector<Activity> kept = std::move(entries);
    // The window alone bounds the log: whatever happened in it is kept.
    std::erase_if(kept, [&](const Activity& entry) { return !(entry.at > cutoff); });
    return kept;
}

} // namespace brx
