/*
 * Takes a customer report card and either gives it the shape of a fix card or folds it into a fix
 * that is already open. joinReportToFix leads the second path: it marks the report as under way,
 * lets matchingFix narrow the open fixes with canJoin and put them to the AI model, then looks the
 * fix up afresh and changes it. The set joiningReports in the agents state is shared by
 * overlapping calls and must be marked before the wait begins. Reporter keys decide whether a fix
 * already holds a conversation, and the notice carries what an undo needs.
 */
#include "trackers/CustomerReportIntake.h"

#include "ai/Decisions.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Interaction.h"
#include "model/records/JoinedReport.h"
#include "trackers/FixCards.h"
#include "trackers/FixTexts.h"
#include "trackers/OthersToTell.h"
#include "trackers/Redaction.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Bounds the quoted words only; the kind line and the subject come on top of it.
constexpr qsizetype kContextWordsCharacters = 1500;

// Empty when the card has neither text; sameProblemContext goes one step further and falls back to
// the title.
QString wordsOf(const Loop& card) { return card.message.value_or(card.preview.value_or(QString())); }

// The fix among `candidates` the AI model's answers name: "fix" and a number
// from 1 to their count; none for anything else.
std::optional<std::size_t> chosenFix(const DecisionsClient::Outcome& outcome, std::size_t candidates) {
    const auto answer = outcome.answers.find(QStringLiteral("same_problem"));
    if (answer == outcome.answers.end() || !answer->second.choice)
        return std::nullopt;
    const QString& choice = *answer->second.choice;
    if (!choice.startsWith(QLatin1String("fix")))
        return std::nullopt;
    const QStringView digits = QStringView(choice).sliced(3);
    // Digits are checked by hand because toULongLong would also take a sign or surrounding spaces,
    // so "fix+2" or "fix 2" would pass.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok);
    // Numbers count from 1 and the result from 0: with 3 candidates "fix3" gives 2, while "fix0",
    // "fix4" and a number too large to hold give none.
    if (!ok || n < 1 || n > candidates)
        return std::nullopt;
    return std::size_t(n - 1);
}

// Takes the report's id off the joins under way when the join ends.
struct JoinUnderWay {
    // The join can outlive the model, so the destructor tests this pointer before it touches the
    // agents state.
    ModelPointer model;
    QString id;
    ~JoinUnderWay() {
        if (model) agentsState(*model).joiningReports.erase(id);
    }
};

} // namespace

// The conversation reference decides the branch, with Gmail ahead of Slack. The id comes from the
// conversation and not from the message, so a later report in the same thread gives the same id: a
// Slack reply in thread 5.1 of channel C1 and the message that opened it both give
// "fix:slack:C1:5.1".
std::optional<Loop> trackers::fixCard(const Loop& report) {
    if (!isCustomerReport(report) || !report.judgment->report)
        return std::nullopt;
    const CustomerReport kind = *report.judgment->report;
    Loop card;
    if (report.gmail) {
        card.id = QStringLiteral("fix:") + report.gmail->threadId;
        card.source = LoopSource::gmail;
    } else if (report.slack) {
        card.id = QStringLiteral("fix:slack:") + report.slack->channel + u':' +
                  report.slack->replyThread.value_or(report.slack->ts);
        card.source = LoopSource::slack;
    } else {
        return std::nullopt;
    }
    const QString subject = report.gmail && !report.gmail->subject.isEmpty() ? report.gmail->subject : report.title;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = fixTitle(kind, cutText(stripReplyPrefixes(subject), kFixSubjectCharacters));
    card.preview = report.preview;
    card.message = report.message;
    // A Slack card without its full message shows the preview as its words; a mail card leaves the
    // message unset.
    if (!report.gmail && !card.message)
        card.message = report.preview;
    card.counterpart = report.counterpart;
    if (report.gmail) {
        const QString address = report.counterpartEmail ? *report.counterpartEmail : report.gmail->replyTo;
        card.counterpartEmail = lowercased(address);
    } else if (report.counterpartEmail) {
        card.counterpartEmail = lowercased(*report.counterpartEmail);
    }
    card.why = kind == CustomerReport::feature ? QStringLiteral("Feature request") : QStringLiteral("Bug report");
    card.gist = report.gist;
    card.receivedAt = report.receivedAt;
    // A fix never ranks below 2: a report ranked 0.5 becomes 2, and one ranked 3.5 keeps 3.5.
    card.rank = std::max(2.0, report.rank);
    // Without Gmail the Slack reference is surely there, since a report with neither has returned
    // above.
    if (!report.gmail)
        card.slack = *report.slack;
    else
        card.senderConfirmed = report.senderConfirmed;
    PromiseRef promise;
    promise.fixes = kind;
    // For a fix, this field holds the time the report came in.
    promise.meetingEnd = report.receivedAt;
    // A Slack fix leaves these unset, and so fixReporters gives it no mail thread and
    // fixPlainTitle reads its subject back from the title.
    if (report.gmail) {
        promise.account = report.gmail->account;
        promise.threadId = report.gmail->threadId;
        promise.subject = report.gmail->subject;
        promise.inReplyTo = report.gmail->rfcMessageId;
        promise.references = report.gmail->references;
    }
    card.promise = std::move(promise);
    return card;
}

// Builds the same kind of record that fixReporters derives from a fix card, so that holdsReporter
// can compare the two by key. A report has one place to answer in: the mail thread when there is
// one, else the Slack message.
FixReporter trackers::reporterFromReport(const Loop& report) {
    FixReporter reporter;
    reporter.name = report.counterpart;
    if (report.counterpartEmail)
        reporter.email = lowercased(*report.counterpartEmail);
    reporter.words = wordsOf(report);
    reporter.reportedAt = report.receivedAt;
    if (report.gmail) {
        const GmailRef& mail = *report.gmail;
        reporter.subject = mail.subject;
        reporter.gmail = FixThread{mail.account, mail.threadId, mail.subject, mail.rfcMessageId, mail.references};
        reporter.senderConfirmed = report.senderConfirmed;
    } else if (report.slack) {
        reporter.slack = *report.slack;
    }
    return reporter;
}

bool trackers::isOpenFix(const Loop& card) {
    return card.kind == Loop::Kind::promise && card.status == Loop::Status::open && !card.isDemo && card.promise &&
           card.promise->fixes && !card.promise->mergedAt;
}

// Returns copies, which matchingFix can keep across its wait while the model's list changes.
std::vector<Loop> trackers::openFixes(const AppModel& model) {
    std::vector<Loop> fixes;
    for (const Loop& card : coreState(model).loops())
        if (isOpenFix(card))
            fixes.push_back(card);
    return fixes;
}

// fixReporters puts the fix's own first reporter in the list too, so the report that the fix was
// made from also counts as held.
bool trackers::holdsReporter(const Loop& fix, const Loop& report) {
    const QString key = reporterKey(reporterFromReport(report));
    const std::vector<FixReporter> reporters = fixReporters(fix);
    return std::any_of(reporters.begin(), reporters.end(),
                       [&](const FixReporter& r) { return textEquals(reporterKey(r), key); });
}

// Does not test that the fix is open or unmerged; matchingFix passes only cards from openFixes,
// and joinReportToFix tests that again after the wait.
bool trackers::canJoin(const Loop& fix, const Loop& report) {
    return !holdsReporter(fix, report) && fix.promise && report.judgment &&
           fix.promise->fixes == report.judgment->report;
}

QString trackers::sameProblemContext(const Loop& report) {
    const bool feature = report.judgment && report.judgment->report == CustomerReport::feature;
    QStringList lines;
    lines << QStringLiteral("A new ") + (feature ? QStringLiteral("feature request") : QStringLiteral("bug report")) +
                 QStringLiteral(" from a customer, ") +
                 (report.source == LoopSource::slack ? QStringLiteral("on Slack") : QStringLiteral("by email")) + u'.';
    if (report.gmail && !report.gmail->subject.isEmpty())
        lines << QStringLiteral("Subject: ") + cutText(stripReplyPrefixes(report.gmail->subject), kFixSubjectCharacters);
    lines << QStringLiteral("Their words, quoted:");
    const QString words = report.message ? *report.message : report.preview ? *report.preview : report.title;
    // Redaction runs on the full text before the cut, because a term split at the limit would no
    // longer be recognised.
    const QString redacted =
        redactCustomerText(words, redactionTerms({reporterFromReport(report)}));
    lines << QStringLiteral("\u201C") + cutText(onOneLine(redacted), kContextWordsCharacters) + QStringLiteral("\u201D");
    return lines.join(u'\n');
}

QCoro::Task<std::optional<QString>> trackers::matchingFix(AppModel& model, Loop report) {
    std::vector<Loop> candidates;
    for (Loop& fix : openFixes(model))
        if (canJoin(fix, report))
            candidates.push_back(std::move(fix));
    // Newest first, so the cut below drops the oldest: of 12 candidates the 2 oldest go. Equal
    // times keep their list order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Loop& a, const Loop& b) { return a.receivedAt > b.receivedAt; });
    if (candidates.size() > kMostFixesOffered)
        candidates.resize(kMostFixesOffered);
    if (candidates.empty())
        co_return std::nullopt;

    std::vector<DecisionsClient::Question> questions;
    // The question is built from the candidates in this order, and chosenFix gives back a position
    // in it; reordering them after this would pick the wrong fix.
    questions.push_back(sameProblemQuestion(candidates));
    const std::optional<DecisionsClient::Outcome> outcome =
        co_await ai::askDecisions(model, sameProblemContext(report), std::move(questions));
    // An answer that names no fix is final. The comparison of subjects below is only for when no
    // outcome came back.
    if (outcome) {
        const std::optional<std::size_t> n = chosenFix(*outcome, candidates.size());
        if (!n)
            co_return std::nullopt;
        QString id = candidates[*n].id;
        co_return id;
    }
    // No answer at all: a mail subject equal to a fix's, unless it is vague.
    const std::optional<QString> subject = reportSubject(report);
    if (!subject || isVagueSubject(*subject))
        co_return std::nullopt;
    // The candidates are still sorted, so of several fixes with this subject the newest wins.
    const auto same = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const Loop& fix) { return equalsIgnoringCase(fixPlainTitle(fix), *subject); });
    if (same == candidates.end())
        co_return std::nullopt;
    QString id = same->id;
    co_return id;
}

// Runs inside changeLoop on the model's own card; the time is passed in so that the card and the
// notice carry the same one.
void trackers::joinReporter(Loop& fix, const FixReporter& reporter, Timestamp now) {
    if (fix.promise)
        fix.promise->reporters = reportersAdding(fix, reporter);
    fix.addedAt = now;
}

// True tells the caller to make no card of the report. The wait for the AI model splits the work
// in two: whatever was read from the model before it must be read again after it.
QCoro::Task<bool> trackers::joinReportToFix(AppModel& model, Loop card) {
    if (!isCustomerReport(card) || card.isDemo)
        co_return false;
    // The same report handed in again while its join waits for the AI model:
    // the first call decides, and the second must make no card of it.
    TextSet& underWay = agentsState(model).joiningReports;
    if (underWay.contains(card.id))
        co_return true;
    // A report whose card already stands open in the list is not joined.
    if (const Loop* same = findLoop(model, card.id); same && same->status == Loop::Status::open)
        co_return false;
    underWay.insert(card.id);
    // Made only after the insert: were it made earlier, the return for a repeated report would
    // erase the first call's mark. From here on, each way out removes the id.
    const JoinUnderWay done{&model, card.id};
    ModelPointer self(&model);

    const std::optional<QString> fixID = co_await matchingFix(model, card);
    // The model may be gone after the wait, so this test comes before any other use of it.
    if (!self || !fixID)
        co_return false;
    // During the wait the fix may have been closed, merged or removed, or another join may have
    // brought in the same conversation.
    const Loop* found = findLoop(model, *fixID);
    if (!found || found->status != Loop::Status::open || !found->promise || found->promise->mergedAt ||
        holdsReporter(*found, card))
        co_return false;

    const FixReporter joining = reporterFromReport(card);
    // Both lists are taken before the change, since the undo record below is worked out from the
    // difference between them.
    const FixReporterList before = found->promise->reporters.value_or(FixReporterList{});
    const FixReporterList after = reportersAdding(*found, joining).value_or(FixReporterList{});
    const Timestamp now = coreState(model).exactNow;
    changeLoop(model, *fixID, [&](Loop& fix) { joinReporter(fix, joining, now); });
    // Looked up once more, as the earlier pointer may not survive the change. If the card is gone
    // the answer is still true, only without a notice.
    const Loop* fix = findLoop(model, *fixID);
    if (!fix)
        co_return true;

    JoinedReport join;
    join.fixID = *fixID;
    // A longer list means a new person: from 2 reporters to 3, the undo has a key to take out.
    // From 2 to 2, the report was merged into someone already there, and the loop below finds
    // whose words it changed.
    if (after.size() > before.size())
        join.added = reporterKey(joining);
    for (const FixReporter& old : before) {
        const QString key = reporterKey(old);
        const auto changed = std::find_if(after.begin(), after.end(), [&](const FixReporter& r) {
            return textEquals(reporterKey(r), key) && r.words != old.words;
        });
        if (changed != after.end()) {
            // Keeps the words from before the merge under that reporter's key, so that an undo can
            // put them back.
            join.earlierWords = TextToText{{key, old.words}};
            break;
        }
    }
    // The whole report card goes along, because the joined report has no card of its own in the
    // list.
    join.report = card;
    const QString name = firstName(card.counterpart, QString());
    const bool feature = card.judgment->report == CustomerReport::feature;
    // With the name Ana and a bug this reads "Ana’s report joined “Login fails”, to tell when it's
    // fixed"; without a name it starts "A report joined".
    Toast toast = Toast::plain((name.isEmpty() ? QStringLiteral("A") : name + QStringLiteral("\u2019s")) +
                                   (feature ? QStringLiteral(" request") : QStringLiteral(" report")) +
                                   QStringLiteral(" joined \u201C") + fixPlainTitle(*fix) +
                                   QStringLiteral("\u201D, to tell when it's fixed"),
                               now);
    toast.undoJoin = std::move(join);
    showToast(model, std::move(toast));
    co_return true;
}

std::optional<QString> trackers::githubToken(const AppModel& model) {
    return secret(model, QString(Keychain::githubToken));
}

} // namespace brx
