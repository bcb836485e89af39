/*
 * Answers read-only questions about a stored loop: how it is labelled and titled, what state it is
 * in, which pull request or branch a text points to, and whether a reply would go somewhere
 * unexpected. Nothing here changes a loop; the answers are worked out from its fields at each
 * call, and only the payment test keeps recent results. The text helpers at the top feed the
 * address and link checks further down. Titles pass through prefix stripping before pronouns are
 * rewritten, and the check for a reply that goes elsewhere first rules out no-reply cards.
 */
#include "model/LoopProperties.h"

#include "foundation/IcuRegex.h"
#include "foundation/RecentResults.h"
#include "foundation/Text.h"
#include "model/CodeRefs.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/PromiseRef.h"
#include "model/records/TitleVoice.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace brx {

namespace {

// The text cut at every ",", each piece trimmed by `trim`, empty ones dropped.
template <class Trim> QStringList addressPieces(QStringView text, Trim trim) {
    // Two checks are needed for empty pieces: the split drops those with nothing between commas,
    // and the test after trimming drops those that held only space, so "a, ,b" gives two pieces.
    QStringList pieces;
    for (QStringView piece : text.split(u',', Qt::SkipEmptyParts)) {
        QString trimmed = trim(piece);
        if (!trimmed.isEmpty()) pieces.append(std::move(trimmed));
    }
    return pieces;
}

QStringList spaceTrimmedPieces(QStringView text) {
    return addressPieces(text, [](QStringView p) { return trimSpacesAndTabs(p).toString(); });
}

// The last piece of the text cut at "@", empty pieces dropped.
std::optional<QString> lastAtPiece(QStringView text) {
    // A text without "@" comes back whole, "a@b@c" gives "c", and a text of nothing but "@" signs
    // gives none.
    const auto pieces = text.split(u'@', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    return pieces.last().toString();
}

// The host and the path of a URL's text, as written.
struct UrlParts {
    std::optional<QString> host;
    QString path;
};

UrlParts splitUrl(const QString& text) {
    UrlParts parts;
    const qsizetype colon = text.indexOf(u':');
    // Without a scheme before the colon nothing is split: the host stays absent and the path
    // empty, which callers take as not a usable link.
    if (colon <= 0) return parts;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!ok) return parts;
    }
    QStringView rest = QStringView(text).mid(colon + 1);
    auto endOf = [](QStringView s, QStringView stops) {
        for (qsizetype i = 0; i < s.size(); ++i)
            if (stops.contains(s[i])) return i;
        return s.size();
    };
    if (rest.startsWith(u"//")) {
        rest = rest.mid(2);
        const qsizetype authorityEnd = endOf(rest, u"/?#");
        QStringView hostPort = rest.first(authorityEnd);
        // Everything up to the last "@" is user information, so a host name written in front of it
        // is not mistaken for the real host.
        if (const qsizetype at = hostPort.lastIndexOf(u'@'); at >= 0) hostPort = hostPort.mid(at + 1);
        // A bracketed IPv6 host holds colons of its own, so it is cut at the bracket and not at
        // the first colon.
        if (hostPort.startsWith(u'[')) {
            const qsizetype close = hostPort.indexOf(u']');
            parts.host = (close < 0 ? hostPort : hostPort.first(close + 1)).toString();
        } else {
            const qsizetype portColon = hostPort.indexOf(u':');
            parts.host = (portColon < 0 ? hostPort : hostPort.first(portColon)).toString();
        }
        rest = rest.mid(authorityEnd);
    }
    parts.path = rest.first(endOf(rest, u"?#")).toString();
    return parts;
}

// A decimal integer of 64 bits: an optional sign, then digits only.
std::optional<qint64> readDecimal(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign is no number.
    if (i >= text.size()) return std::nullopt;
    // Accumulated as a negative number, whose range holds the least value.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. Division rounds toward
        // zero, which for these negative values gives exactly the smallest one that still fits:
        // after 922337203685477580 a digit 8 is accepted and a 9 refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The least value has no positive counterpart, so 9223372036854775808 is read only with a
        // minus sign.
        if (value == std::numeric_limits<qint64>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace

// ----- Source names and symbols

QString sourceDisplayName(LoopSource source) {
    switch (source) {
    case LoopSource::gmail:
        return QStringLiteral("Gmail");
    case LoopSource::slack:
        return QStringLiteral("Slack");
    case LoopSource::github:
        return QStringLiteral("GitHub");
    case LoopSource::claudeCode:
        return QStringLiteral("Claude Code");
    case LoopSource::codex:
        return QStringLiteral("Codex");
    case LoopSource::granola:
        return QStringLiteral("Granola");
    case LoopSource::linear:
        return QStringLiteral("Linear");
    case LoopSource::calendar:
        return QStringLiteral("Calendar");
    case LoopSource::added:
        return QStringLiteral("Brenvix");
    case LoopSource::cursor:
        return QStringLiteral("Cursor");
    }
    return {};
}

bool isCodingAgent(LoopSource source) {
    return source == LoopSource::claudeCode || source == LoopSource::codex || source == LoopSource::cursor;
}

bool hasAgentWork(const Loop& loop) {
    // Work counts from either place: a run recorded on the card itself, or a session or agent
    // recorded on its promise.
    return loop.agentRun || (loop.promise && (loop.promise->agentSession || loop.promise->workAgent));
}

QString Loop::sourceLabel() const {
    if (connector) return connector->name;
    // Must come before the general name, which for an added loop is the app's own.
    if (source == LoopSource::added) return QStringLiteral("You added");
    return sourceDisplayName(source);
}

QString Loop::sourceSymbol() const {
    if (connector) return connector->symbol;
    switch (source) {
    case LoopSource::gmail:
        return QStringLiteral("envelope");
    case LoopSource::slack:
        return QStringLiteral("number");
    case LoopSource::github:
        return QStringLiteral("arrow.triangle.pull");
    case LoopSource::claudeCode:
    case LoopSource::codex:
        return QStringLiteral("terminal");
    case LoopSource::granola:
        return QStringLiteral("text.badge.checkmark");
    case LoopSource::linear:
        return QStringLiteral("checklist");
    case LoopSource::calendar:
        return QStringLiteral("calendar");
    case LoopSource::added:
        return QStringLiteral("plus.circle");
    case LoopSource::cursor:
        return QStringLiteral("cursorarrow.rays");
    }
    return {};
}

QString Loop::kindSymbol() const {
    // Unlike sourceSymbol, this does not look at the connector. The kind matters only for added
    // loops and those of coding agents.
    switch (source) {
    case LoopSource::gmail:
        return QStringLiteral("envelope");
    case LoopSource::slack:
        return QStringLiteral("number");
    case LoopSource::github:
        return QStringLiteral("arrow.triangle.pull");
    case LoopSource::granola:
        return QStringLiteral("text.badge.checkmark");
    case LoopSource::linear:
        return QStringLiteral("checklist");
    case LoopSource::calendar:
        return QStringLiteral("calendar.badge.clock");
    case LoopSource::added:
        return kind == LoopKind::reminder ? QStringLiteral("bubble.left")
                                          : QStringLiteral("checkmark.circle");
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor:
        if (kind == LoopKind::approval) return QStringLiteral("lock.shield");
        if (kind == LoopKind::question) return QStringLiteral("questionmark.bubble");
        return QStringLiteral("terminal");
    }
    return {};
}

QString Loop::counterpartLabel() const {
    if (promiseForMe()) return QStringLiteral("For you");
    return counterpart;
}

// ----- Predicates

bool Loop::isFromCodingAgent() const {
    return isCodingAgent(source);
}

bool Loop::isCodingAgentTurn() const {
    // A hand-off from a coding agent is a list of steps and does not count as the agent's turn.
    return isFromCodingAgent() && kind != LoopKind::handoff;
}

bool hasNonBlankText(const std::optional<QString>& text) {
    // Text made only of white space counts as absent, so a blanked draft is no draft.
    return text && !trimmedText(*text).isEmpty();
}

bool Loop::hasDraft() const {
    return hasNonBlankText(draft);
}

bool Loop::promiseForMe() const {
    // An absent `forMe` counts as false, so the label falls back to the counterpart.
    return kind == LoopKind::promise && promise && promise->forMe.value_or(false);
}

bool Loop::reminderPending() const {
    // A reminder without its record counts as pending. isDueMeetingReminder needs both the record
    // and `cameAt`, so the two are never true together.
    return kind == LoopKind::reminder && (!reminder || !reminder->cameAt);
}

bool Loop::isDueMeetingReminder() const {
    return kind == LoopKind::reminder && reminder && reminder->moment == ReminderRef::Moment::meeting &&
           reminder->cameAt.has_value();
}

bool Loop::isBareFollowUp() const {
    // A follow-up that comes from a promise and has neither a mail nor a Slack message behind it.
    return kind == LoopKind::followUp && promise && !gmail && !slack;
}

bool Loop::isUpdate() const {
    // This and the next three tests read the id's prefix alone, so ids must be built with the same
    // LoopIdPrefix values.
    return hasIdPrefix(id, LoopIdPrefix::update);
}
bool Loop::isCircleBack() const {
    return hasIdPrefix(id, LoopIdPrefix::circleBack);
}
bool Loop::isQuiet() const {
    return hasIdPrefix(id, LoopIdPrefix::quiet);
}
bool Loop::isNoNotes() const {
    return hasIdPrefix(id, LoopIdPrefix::noNotes);
}

// ----- Title and snippet

namespace {

// White space as a pattern's \s reads it: tab, line feed, form feed,
// carriage return and the Unicode separators.
bool isPatternSpace(QChar c) {
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
    }
}

qsizetype skipPatternSpaces(QStringView text, qsizetype i) {
    while (i < text.size() && isPatternSpace(text[i]))
        ++i;
    return i;
}

// `word` (lower-case ASCII) at `i`, in any case: a long s reads as an s, as
// case folding has it.
bool foldedWordAt(QStringView text, qsizetype i, std::u16string_view word) {
    // The length test keeps the indexing below inside the text when the word would run past its
    // end.
    if (text.size() - i < qsizetype(word.size()))
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char16_t c = text[i + qsizetype(k)].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        else if (c == u'\u017F')
            c = u's';
        if (c != word[k])
            return false;
    }
    return true;
}

// The end of one reply prefix at `i` ("[tag]" or "Re:", "Fwd:", "FW:",
// "AW:", "SV:", "WG:", with the spaces after it), or none.
std::optional<qsizetype> replyPrefixAt(QStringView text, qsizetype i) {
    if (i >= text.size())
        return std::nullopt;
    if (text[i] == u'[') {
        // The tag may hold any text, but without a closing bracket it is no prefix and the title
        // is left alone from here on.
        const qsizetype close = text.indexOf(u']', i + 1);
        if (close < 0)
            return std::nullopt;
        return skipPatternSpaces(text, close + 1);
    }
    // The order of the words does not matter, because a colon must follow: "Fwd:" fails as "fw" at
    // its "d" and matches as "fwd", and "Report:" fails as "re". Space before the colon is
    // allowed.
    for (const std::u16string_view word : {u"re", u"fwd", u"fw", u"aw", u"sv", u"wg"}) {
        if (!foldedWordAt(text, i, word))
            continue;
        const qsizetype colon = skipPatternSpaces(text, i + qsizetype(word.size()));
        if (colon < text.size() && text[colon] == u':')
            return skipPatternSpaces(text, colon + 1);
    }
    return std::nullopt;
}

} // namespace

QString stripReplyPrefixes(QStringView text) {
    // The leading run of tags and reply prefixes goes; a title with none
    // keeps its text.
    qsizetype end = skipPatternSpaces(text, 0);
    bool any = false;
    // Each prefix found is at least two characters long, so `end` moves forward and the loop ends.
    // "Re: [ext] Fwd: Budget" loses three prefixes and gives "Budget".
    while (const std::optional<qsizetype> next = replyPrefixAt(text, end)) {
        end = *next;
        any = true;
    }
    return trimmedText(any ? text.mid(end) : text);
}

QString trimReplyPrefixes(QStringView text) {
    // Narrower than stripReplyPrefixes: bracketed tags and "WG:" stay. "Re: Fwd: Plan" gives
    // "Plan", while "[ext] Re: Plan" is kept whole. The pattern is compiled once, at the first
    // call.
    static const IcuRegex prefixes(QStringLiteral("^((re|fwd?|aw|sv)\\s*:\\s*)+"), IcuRegex::CaseInsensitive);
    if (const auto match = prefixes.firstMatch(text); match && match->range.start == 0)
        text = text.mid(match->range.end);
    return trimmedText(text);
}

QString Loop::displayTitle() const {
    QString text = stripReplyPrefixes(title);
    // A title made only of prefixes, such as "Re:", strips to nothing; it is then shown as stored
    // so that the card keeps a title.
    if (text.isEmpty()) text = title;
    if (const auto voice = titleVoice(*this)) return rewritePronouns(text, *voice);
    return text;
}

std::optional<QString> Loop::snippet() const {
    // The message goes before the preview whenever it is not empty. This is decided before
    // trimming.
    const std::optional<QString>& taken = (message && !message->isEmpty()) ? message : preview;
    if (!taken) return std::nullopt;
    QString text = trimmedText(*taken);
    // A snippet that only repeats the title tells the reader nothing new, so there is none. The
    // stored title is compared, not the one displayTitle makes.
    if (text.isEmpty() || textEquals(text, trimmedText(title))) return std::nullopt;
    return text;
}

std::optional<qsizetype> Loop::nextStepIndex() const {
    if (!steps) return std::nullopt;
    // The first step without `doneAt`, even if later ones are done. None means either no list or
    // every step done; a caller that must tell them apart has to look at `steps`.
    for (std::size_t i = 0; i < steps->size(); ++i)
        if (!(*steps)[i].doneAt) return qsizetype(i);
    return std::nullopt;
}

// ----- Code links

std::optional<PullRequestRef> PullRequestRef::fromURL(const Url& url) {
    const UrlParts parts = splitUrl(url.text);
    if (!parts.host || *parts.host != QLatin1String(kGitHubWebHost)) return std::nullopt;
    QStringList components;
    // The path is split before decoding, so an encoded slash stays inside its component and cannot
    // shift the positions tested below.
    for (QStringView piece : QStringView(parts.path).split(u'/', Qt::SkipEmptyParts))
        components.append(QUrl::fromPercentEncoding(piece.toUtf8()));
    // Owner, repository, "pull" and the number must lead the path; what follows is ignored, so
    // "/acme/site/pull/12/files" still gives 12. A "/pull/new/..." link is refused when "new"
    // fails to read as a number.
    if (components.size() < 4 || components[2] != u"pull") return std::nullopt;
    const std::optional<qint64> number = readDecimal(components[3]);
    if (!number) return std::nullopt;

    PullRequestRef ref;
    ref.repo = components[0] + u'/' + components[1];
    ref.number = *number;
    // Rebuilding the link drops the query, the fragment and any deeper page, so links to different
    // tabs of one pull request get the same address. If the decoded parts do not form a valid
    // link, the given one is kept.
    const QString canonical = QStringLiteral("https://") + QLatin1String(kGitHubWebHost) + u'/' + ref.repo +
                              QStringLiteral("/pull/") + QString::number(*number);
    ref.url = Url::isValidText(canonical) ? Url(canonical) : url;
    return ref;
}

std::optional<PushedBranch> PushedBranch::fromText(QStringView text) {
    // Quoting with \Q and \E makes the dots of the host match only dots. The pattern is not
    // anchored, so the link is found inside longer text, and the first one counts.
    static const IcuRegex pattern(QStringLiteral("\\Q") + QLatin1String(kGitHubWebHost) +
                                  QStringLiteral("\\E/([\\w.-]+/[\\w.-]+)/pull/new/(\\S+)"));
    const auto match = pattern.firstMatch(text);
    if (!match || match->groups.size() < 2 || !match->groups[0] || !match->groups[1]) return std::nullopt;
    auto capture = [&](const TextRange& r) { return text.mid(r.start, r.end - r.start).toString(); };
    PushedBranch branch;
    // `groups` starts at the first capture, not at the whole match. The branch runs to the next
    // white space and may hold slashes: "acme/site/pull/new/fix/login" gives the repository
    // "acme/site" and the branch "fix/login".
    branch.repo = capture(*match->groups[0]);
    branch.branch = capture(*match->groups[1]);
    return branch;
}

// ----- Where a reply goes

bool Loop::repliesToNoReply() const {
    if (!gmail) return false;
    // The two kinds differ on mixed recipients: a follow-up asks the mail record whether only
    // no-reply addresses are left, while for a reply a single one among several is enough.
    switch (kind) {
    case LoopKind::followUp:
        return gmail->repliesOnlyToNoReply();
    case LoopKind::reply: {
        // Nobody to answer counts as a no-reply.
        if (trimSpacesAndTabs(gmail->replyTo).isEmpty()) return true;
        const QStringList pieces = spaceTrimmedPieces(gmail->replyTo);
        return std::any_of(pieces.begin(), pieces.end(),
                           [](const QString& p) { return isNoReplyAddress(p); });
    }
    default:
        return false;
    }
}

bool Loop::replyGoesElsewhere() const {
    // No-reply cards are ruled out first, so a card never gets both answers.
    if ((kind != LoopKind::reply && kind != LoopKind::followUp) || !gmail || repliesToNoReply()) return false;
    if (kind == LoopKind::followUp) return recipientLeavesDomain(gmail->replyTo, counterpartEmail);
    return replyToLeavesDomain(gmail->replyTo, counterpartEmail);
}

bool replyToLeavesDomain(QStringView replyTo, const std::optional<QString>& counterpart) {
    // An entry that is not a well-formed address counts as leaving, even when no counterpart is
    // known to compare with. After that, one entry on another domain is enough, however many
    // match.
    const QStringList entries = addressPieces(replyTo, [](QStringView p) { return trimHeaderSpace(p); });
    for (const QString& entry : entries)
        if (!isWellFormedAddress(entry)) return true;
    if (!counterpart || entries.isEmpty()) return false;
    const QString theirs = addressDomain(*counterpart);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& e) { return !textEquals(addressDomain(e), theirs); });
}

bool recipientLeavesDomain(QStringView recipients, const std::optional<QString>& counterpart) {
    for (const QString& piece : spaceTrimmedPieces(recipients))
        if (!isWellFormedAddress(piece)) return true;
    if (!counterpart) return false;
    // A follow-up to several people is not tested further.
    if (recipients.contains(u',')) return false;
    const auto ours = lastAtPiece(recipients);
    const auto theirs = lastAtPiece(*counterpart);
    if (!ours || !theirs) return false;
    return !textEquals(lowercased(*ours), lowercased(*theirs));
}

// ----- Payment details

bool mentionsPaymentChange(QStringView text) {
    // The first pattern wants a word of change, then a bank word, then a word such as "account",
    // as in "our new bank account". The second takes the reverse order, "bank details have
    // changed", and the third "new account number", which names no bank. The gaps are short and
    // stop at a period or line feed, so words from separate sentences do not add up to a match.
    static const IcuRegex patterns[] = {
        IcuRegex(QStringLiteral(
            "(?i)\\b(change[sd]?|changing|updated?|updating|new|switch(ed)?|different)\\b[^.\\n]{0,40}"
            "\\b(bank|banking|routing|iban|swift|wire|ach|remittance|payment|payee|beneficiary)\\b[^.\\n]{0,"
            "25}"
            "\\b(details|information|info|instructions|account|address)\\b")),
        IcuRegex(QStringLiteral("(?i)\\b(bank|banking|payment|wire|remittance)\\s+(details|information|info|"
                                "instructions)\\s+(have|has)\\s+(been\\s+)?(changed|updated)")),
        IcuRegex(
            QStringLiteral("(?i)\\b(new|updated|changed|different)\\b[^.\\n]{0,20}\\baccount\\s+number")),
    };
    for (const IcuRegex& pattern : patterns)
        if (pattern.search(text)) return true;
    return false;
}

bool Loop::asksAboutPayment() const {
    // The line feed also stops those gaps, so "new" at the end of the title and "bank account" at
    // the start of the message do not match together.
    const QString text = title + u'\n' + message.value_or(QString());
    // A card's details, its look before sending and the send's own checks
    // each ask of the same card: the answers for the last texts of a
    // card's size are kept.
    constexpr qsizetype kKeptTextSize = 4096;
    // Longer texts are tested afresh each time, which bounds the memory the kept texts can take.
    if (text.size() > kKeptTextSize)
        return mentionsPaymentChange(text);
    // Each thread has its own store, so no lock is needed. The whole text is the key, so an edited
    // title or message is tested again and needs no clearing.
    thread_local RecentResults<QString, bool, 16> recent;
    return recent.get(text, [&] { return mentionsPaymentChange(text); });
}

} // namespace brx
