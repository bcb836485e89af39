/*
 * Answers questions about fix cards: who reported the problem, who is still to be told, whether
 * the fix can be filed, and what its title and the customer's company are. A fix's first reporter
 * lives in the card's own fields and the later ones in its promise's list; fixReporters joins
 * both, while the draft and telling functions work on the list alone. A reporter with toldAt set
 * is settled, and its draft is left as it is. Only setReporterDraft changes the model, through
 * changeLoop.
 */
#include "trackers/FixCards.h"

#include "foundation/APIError.h"
#include "foundation/IcuRegex.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/PromiseRef.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The words must be given in lower case, as the lookups lowercase their side first.
QSet<QString> wordSet(std::initializer_list<const char*> words) {
    QSet<QString> set;
    for (const char* w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// Personal mail providers: their domains name no company.
const QSet<QString>& freeMailDomains() {
    // Holds the label before the ending, so "yahoo" covers both yahoo.com and yahoo.co.uk once
    // companyFromAddress has dropped the endings.
    static const QSet<QString> set =
        wordSet({"gmail", "googlemail", "outlook", "hotmail", "live", "msn", "yahoo", "icloud", "me", "mac", "aol",
                 "proton", "protonmail", "pm", "hey", "fastmail", "gmx", "yandex", "zoho"});
    return set;
}

// Words of a sign-off line, never a company.
const QSet<QString>& signOffWords() {
    static const QSet<QString> set = wordSet({"thanks", "thank", "you", "best", "cheers", "regards", "kind", "warm",
                                              "sent", "from", "my", "iphone", "sincerely"});
    return set;
}

// Copies each part, so the result does not depend on the viewed text staying alive.
QStringList splitDropEmpty(QStringView text, QChar at) {
    QStringList parts;
    for (const QStringView part : text.split(at, Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts;
}


} // namespace

// Wider than isOpenFix: closed cards and samples pass as well.
bool trackers::isUnmergedFix(const Loop& loop) {
    return loop.kind == Loop::Kind::promise && loop.promise && loop.promise->fixes && !loop.promise->mergedAt;
}

// Needs a fix without an issue, a chosen tracker and that tracker's key among the secrets:
// Linear's API key for Linear, the GitHub token otherwise.
bool trackers::offersFiling(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open || loop.isDemo || loop.kind != Loop::Kind::promise)
        return false;
    if (!loop.promise || !loop.promise->fixes || loop.promise->issue)
        return false;
    const std::optional<FixTracker>& tracker = coreState(model).prefs().fixTracker;
    if (!tracker)
        return false;
    return hasSecret(model, QString(tracker->tracker == FiledIssue::Tracker::linear ? Keychain::linearApiKey
                                                                                    : Keychain::githubToken));
}

// The source must agree with the reference it needs. Callers rely on a true answer to read the
// judgment's report without testing it again.
bool trackers::isCustomerReport(const Loop& loop) {
    if (loop.status != Loop::Status::open || loop.kind != Loop::Kind::reply || !loop.judgment ||
        !loop.judgment->report)
        return false;
    return (loop.source == LoopSource::slack && loop.slack) || (loop.source == LoopSource::gmail && loop.gmail);
}

// The card's own reporter always comes first, followed by the stored ones in their order; a card
// that is no fix gives an empty list.
std::vector<FixReporter> trackers::fixReporters(const Loop& card) {
    std::vector<FixReporter> reporters;
    if (!card.promise || !card.promise->fixes)
        return reporters;
    const PromiseRef& promise = *card.promise;
    FixReporter own;
    own.name = card.counterpart;
    own.email = card.counterpartEmail;
    own.words = card.message.value_or(card.preview.value_or(QString()));
    own.subject = promise.subject;
    own.reportedAt = card.receivedAt;
    // A Slack reference outranks a mail thread, so the card's own reporter never gets both places
    // to answer in.
    if (!card.slack && promise.threadId) {
        own.gmail = FixThread{promise.account, *promise.threadId, promise.subject.value_or(card.title),
                              promise.inReplyTo, promise.references};
        own.senderConfirmed = card.senderConfirmed;
    }
    if (card.slack)
        own.slack = *card.slack;
    // The first reporter's draft is the card's draft, not an entry in the promise's list.
    own.draft = card.draft;
    reporters.push_back(std::move(own));
    if (promise.reporters)
        reporters.insert(reporters.end(), promise.reporters->begin(), promise.reporters->end());
    return reporters;
}

std::optional<QString> trackers::personKey(const FixReporter& reporter) {
    if (reporter.email && !reporter.email->isEmpty())
        return lowercased(*reporter.email);
    if (reporter.slack && reporter.slack->sender)
        return QStringLiteral("slack:") + *reporter.slack->sender;
    return std::nullopt;
}

// Works on a copy and leaves storing it to the caller. Clearing leftOut also brings a left-out
// reporter back into reportersToTell; those already told keep all they have.
std::optional<FixReporterList> trackers::clearingUntoldDrafts(const std::optional<FixReporterList>& reporters) {
    if (!reporters)
        return std::nullopt;
    FixReporterList out = *reporters;
    for (FixReporter& reporter : out)
        if (!reporter.toldAt) {
            reporter.draft.reset();
            reporter.modelDraft.reset();
            reporter.leftOut.reset();
        }
    return out;
}

// The tests run inside the change, on the card as it is at that moment. An unknown key, a told
// reporter or a merged fix leaves the drafts alone, and the card's own reporter is not reached
// from here.
void trackers::setReporterDraft(AppModel& model, const QString& id, const QString& key, const QString& text) {
    changeLoop(model, id, [&](Loop& loop) {
        if (!isUnmergedFix(loop) || !loop.promise->reporters)
            return;
        FixReporterList& reporters = *loop.promise->reporters;
        const auto it = std::find_if(reporters.begin(), reporters.end(),
                                     [&](const FixReporter& r) { return textEquals(reporterKey(r), key); });
        if (it != reporters.end() && !it->toldAt)
            it->draft = text;
    });
}

// The pointers lead into the card's own list, so they hold only while the card lives and that list
// is unchanged. An unset leftOut counts as not left out.
std::vector<const FixReporter*> trackers::reportersToTell(const Loop& loop) {
    std::vector<const FixReporter*> out;
    if (!loop.promise || !loop.promise->reporters)
        return out;
    for (const FixReporter& reporter : *loop.promise->reporters)
        if (!reporter.toldAt && !reporter.leftOut.value_or(false))
            out.push_back(&reporter);
    return out;
}

// fixPlainTitle takes this exact wording apart again, so the verbs and the curly quotes must
// change in both places.
QString trackers::fixTitle(CustomerReport kind, const QString& subject) {
    return (kind == CustomerReport::feature ? QStringLiteral("Build") : QStringLiteral("Fix")) +
           QStringLiteral(" \u201C") + (subject.isEmpty() ? QStringLiteral("what they asked for") : subject) +
           QStringLiteral("\u201D");
}

QString trackers::fixPlainTitle(const Loop& card) {
    QString subject;
    if (card.promise && card.promise->subject && !card.promise->subject->isEmpty()) {
        subject = *card.promise->subject;
    } else {
        // Reads the subject out of a title made by fixTitle: "Fix “Login fails”" gives "Login
        // fails". The match runs to the last closing quote, so quotes inside the subject stay.
        static const IcuRegex made(QStringLiteral("^(?:Fix|Build) \u201C(.*)\u201D$"));
        if (const std::optional<IcuRegex::Match> m = made.firstMatch(card.title); m && m->groups.at(0))
            return card.title.sliced(m->groups[0]->start, m->groups[0]->end - m->groups[0]->start);
        subject = card.title;
    }
    return cutText(stripReplyPrefixes(subject), kFixSubjectCharacters);
}

std::optional<QString> trackers::companyFromAddress(QStringView address) {
    if (!address.contains(u'@'))
        return std::nullopt;
    const QStringList pieces = splitDropEmpty(address, u'@');
    if (pieces.isEmpty())
        return std::nullopt;
    QStringList labels = splitDropEmpty(lowercased(pieces.last()), u'.');
    // A host without a dot, as in "ana@localhost", names no company.
    if (labels.size() < 2)
        return std::nullopt;
    labels.removeLast();
    static const QStringList secondLevels = {QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("org"),
                                             QStringLiteral("net"), QStringLiteral("ac"), QStringLiteral("gov")};
    // The size test keeps at least one label for the lines below.
    if (labels.size() > 1 && secondLevels.contains(labels.last()))
        labels.removeLast();
    const QString candidate = labels.last();
    if (characterCount(candidate) < 3 || freeMailDomains().contains(candidate))
        return std::nullopt;
    return candidate;
}

// Takes a signature line and gives the part that could be a company: "Acme Labs | Berlin" gives
// "Acme Labs". The tests below would rather miss a name than accept a phone number, an address or
// a greeting.
std::optional<QString> trackers::companyPhrase(QStringView line, const QSet<QString>& excluded) {
    // The first piece between the separators, the empty ones dropped.
    const auto isSeparator = [](QChar c) { return c == u'·' || c == u'|' || c == u'•' || c == u'/'; };
    // A line of nothing but separators stays whole and then fails the capital letter test.
    QStringView piece = line;
    qsizetype begin = 0;
    while (begin < line.size() && isSeparator(line[begin]))
        ++begin;
    if (begin < line.size()) {
        qsizetype end = begin;
        while (end < line.size() && !isSeparator(line[end]))
            ++end;
        piece = line.sliced(begin, end - begin);
    }
    const QStringView trimmed = trimmedWhere(piece, [](char32_t c) {
        return QStringView(u" ,()-–—:.").contains(QChar(c)) || c == u'\t' || QChar::isSpace(c);
    });
    const QStringList words = splitDropEmpty(trimmed, u' ');
    if (words.isEmpty() || words.size() > 5)
        return std::nullopt;
    // Read as a full code point, so a capital outside the 16-bit range counts too.
    if (!QChar::isUpper(words.front().toUcs4().value(0)))
        return std::nullopt;
    for (const char32_t c : trimmed.toUcs4())
        if (QChar::isNumber(c) || c == u'@')
            return std::nullopt;
    // One such word rejects the whole phrase. Entries in `excluded` must be in lower case to
    // match.
    for (const QString& word : words) {
        const QString lower = lowercased(word);
        if (signOffWords().contains(lower) || excluded.contains(lower))
            return std::nullopt;
    }
    return trimmed.toString();
}

} // namespace brx
