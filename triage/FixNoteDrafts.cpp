/*
 * Drafts the notes that tell reporters of a bug or feature how the work on it stands, and stores
 * them on the card without sending. The card-level tasks copy the card, ask draftFixNote for one
 * text per reporter and write it back by card id and reporter key, since the model may change
 * during a wait. A ModelPointer taken before the first wait is tested after it, because the model
 * itself may be gone. A reporter's note fills an empty place only, so words that arrived meanwhile
 * stay. The drafting mark in listState stops a second ask in draftFixNotes and draftFixSlackReply.
 */
#include "triage/FixNoteDrafts.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/PromiseAccount.h"
#include "google/WritingSamples.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/EmailPromise.h"
#include "state/Preferences.h"
#include "trackers/FixCards.h"
#include "trackers/FixChanges.h"
#include "trackers/FixNotes.h"
#include "trackers/OthersToTell.h"
#include "trackers/Redaction.h"
#include "triage/PromiseDrafts.h"
#include "ai/AIPause.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// An empty first name gives "The user is the sender.", so the prompt still holds a whole sentence.
QString userLine(const QString& firstName) {
    return QStringLiteral("The user is ") + (firstName.isEmpty() ? QStringLiteral("the sender") : firstName) +
           QLatin1Char('.');
}

QString kindWords(bool feature) {
    return feature ? QStringLiteral("a feature request") : QStringLiteral("a bug report");
}

// The work counts as done once it merged with its pull request.
bool fixDone(const Loop& card) { return card.promise && card.promise->mergedAt && card.promise->pullRequest; }

// The account a note by mail is written for: the thread's own, else the first.
std::optional<GoogleAccount> noteAccount(const AppModel& model, const FixReporter& reporter) {
    // The match is on the exact address. A thread whose account is not in the list falls through
    // to the front account, just like a reporter without a thread; none comes back only when there
    // are no accounts.
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    if (reporter.gmail && reporter.gmail->account)
        for (const GoogleAccount& account : accounts)
            if (account.email && *account.email == *reporter.gmail->account)
                return account;
    if (accounts.empty())
        return std::nullopt;
    return accounts.front();
}

// Puts `text` as the draft of the reporter whose key is `key`, looked up anew in the live card
// because its list may have changed while the text was written. `unsentOnly` adds two conditions:
// the fix is still unmerged and the reporter has not been told. A draft already there wins either
// way.
void fillReporterDraft(AppModel& model, const QString& id, const QString& key, const QString& text, bool unsentOnly) {
    changeLoop(model, id, [&](Loop& loop) {
        // Such a text says the work is still in hand, so a merge during the wait makes it stale
        // and it is dropped.
        if (unsentOnly && !trackers::isUnmergedFix(loop))
            return;
        if (!loop.promise || !loop.promise->reporters)
            return;
        for (FixReporter& reporter : *loop.promise->reporters) {
            if (LoopChanges::reporterKey(reporter) != key)
                continue;
            if (!reporter.draft && !(unsentOnly && reporter.toldAt)) {
                reporter.draft = text;
                reporter.modelDraft = text;
            }
            // Ends at the first reporter with this key, filled or not, so a second entry with the
            // same key gets nothing.
            return;
        }
    });
}

void sampleOnly(AppModel& model) {
    showToast(model,
              Toast::plain(QStringLiteral("Sample only. Nothing is written."), coreState(model).exactNow));
}

// The card `id` is being drafted: its card shows so until endDrafting.
void startDrafting(AppModel& model, const QString& id) {
    if (!listState(model).draftingLoopIDs().contains(id))
        listState(model).mutateDraftingLoopIDs([&](TextSet& ids) { ids.insert(id); });
}

} // namespace

// Collects the prompt as lines joined by newlines at the end, where an empty QString gives a blank
// line. Who the user is comes first and the task last. Empty samples, a missing rules block and an
// empty report each drop out together with their heading.
QString triage::fixEmailNoteInput(const FixReporter& r, bool feature, bool done, const QString& userFirstName,
                                  const TextList& samples, const TextList& rules) {
    QStringList lines{userLine(userFirstName)};
    if (!samples.empty()) {
        lines << QStringLiteral("How the user writes (a few of their recent sent emails, for tone and length only):");
        // At most three samples go in, each cut at 600, which bounds the prompt however long the
        // mails are. Each opens with a "---" line and the one after the loop closes the last, so
        // two samples give three such lines.
        for (std::size_t i = 0; i < samples.size() && i < 3; ++i)
            lines << QString() << QStringLiteral("---") << cutText(samples[i], 600);
        lines << QStringLiteral("---");
    }
    if (const std::optional<QString> block = Drafter::rulesBlock(rules))
        lines << QString() << *block;
    lines << r.name + QStringLiteral(" emailed the user ") + kindWords(feature) +
                 QStringLiteral(" about what the user's team makes.");
    if (!r.words.isEmpty())
        lines << QStringLiteral("Their email:") << QStringLiteral("---") << cutText(r.words, 2000) << QStringLiteral("---");
    // `done` alone picks the state of the work, and both states forbid promising a date. `feature`
    // changes only the finished wording here, "built" against "fixed".
    if (!done) {
        lines << QStringLiteral("It isn't done yet: the user's team is working on it. Thank ") + r.name +
                     QStringLiteral(" for writing and say it's being looked into. Don't say it's fixed, and promise no "
                                    "date.");
    } else {
        lines << QStringLiteral("It's done now: the work merged into the user's code. Tell ") + r.name +
                     QStringLiteral(" it's done, in their terms, not the code's. Don't mention the pull request or "
                                    "give its link: it's internal to the user's team.");
        lines << (feature ? QStringLiteral("Say it's built and that it reaches them in a coming update. Promise no "
                                           "date and don't ask them to try it yet.")
                          : QStringLiteral("Say it's fixed and that it reaches them in a coming update. Promise no "
                                           "date and don't ask them to try it yet."));
    }
    lines << QStringLiteral("Write the user's email to ") + r.name + QLatin1Char('.');
    return lines.join(u'\n');
}

// Writes one note and returns it; storing is the caller's part. `reporter` and `card` come by
// value, so the coroutine owns them through its waits whatever happens to the card in the model.
QCoro::Task<std::optional<QString>> triage::draftFixNote(AppModel& model, FixReporter reporter, Loop card) {
    const std::optional<Drafter> drafter = ai::drafter(model);
    if (!drafter || !card.promise || !card.promise->fixes)
        co_return std::nullopt;
    const ModelPointer self(&model);
    const bool feature = card.promise->fixes == CustomerReport::feature;
    const bool done = fixDone(card);
    const QString firstName = coreState(model).prefs().firstName;
    // Mail wins when both references are there, and a reporter with neither takes the mail path
    // too.
    const bool bySlack = !reporter.gmail && reporter.slack;
    QString instructions, input;
    AIFeature feature_ = AIFeature::promiseEmail;
    if (bySlack) {
        instructions = Drafter::slackReplyRules();
        input = Drafter::fixOnSlackPrompt(reporter.name, feature, reporter.words, done, firstName, drafter->slackRules);
        feature_ = AIFeature::fixOnSlack;
    } else {
        TextList samples;
        const std::optional<GoogleAccount> account = noteAccount(model, reporter);
        // Samples are a help, not a condition: without a reporter address, an account address or a
        // Gmail client for it, the list stays empty and the note is written all the same.
        if (reporter.email && account && account->email && !account->email->isEmpty())
            if (const std::optional<GmailClient> gmail = triage::gmailClient(model, *account->email)) {
                samples = co_await google::loadVoiceSamples(model, *reporter.email, *gmail, *account->email);
                if (!self)
                    co_return std::nullopt;
            }
        instructions = triage::promiseDraftInstructions();
        input = fixEmailNoteInput(reporter, feature, done, firstName, samples, drafter->emailRules);
    }
    const Drafter::TextResult written =
        co_await drafter->generate(*envOf(model).http, instructions, input, feature_);
    if (!self)
        co_return std::nullopt;
    // A failure gives none instead of throwing, so a caller looping over reporters goes on to the
    // next one.
    if (!written) {
        recordProblem(model, ai::draftFailureText(written.error()),
                      ErrorSource{ErrorSource::Kind::ai, {}});
        co_return std::nullopt;
    }
    co_return *written;
}

// The model calls run one after another and each result is stored as it comes, so a failure for
// one reporter leaves the notes already written in place and the rest are still tried.
QCoro::Task<> triage::draftFixNotes(AppModel& model, QString id) {
    const Loop* found = findLoop(model, id);
    // No wait lies between this check and startDrafting, so a second ask for the same card finds
    // the mark and stops here.
    if (!found || !trackers::needsNoteDrafts(*found) || listState(model).draftingLoopIDs().contains(id))
        co_return;
    // A copy, because `found` points into the model's loops and may dangle once a wait lets them
    // change.
    const Loop card = *found;
    if (card.isDemo) {
        sampleOnly(model);
        co_return;
    }
    // draftFixNote would return none without a word here, so the check is made up front to tell
    // the user why, before the card is marked as drafting.
    if (!ai::drafter(model)) {
        Toast toast =
            Toast::plain(QStringLiteral("Connect an AI model to draft these, or write to each of them "
                                        "yourself."),
                         coreState(model).exactNow);
        toast.needsAttention = true;
        showToast(model, std::move(toast));
        co_return;
    }
    const ModelPointer self(&model);
    startDrafting(model, id);
    const std::vector<FixReporter> reporters = trackers::fixReporters(card);
    // None of them has a note yet (the card needs its notes drafted).
    std::vector<FixReporter> toTell;
    for (const FixReporter* reporter : trackers::reportersToTell(card))
        toTell.push_back(*reporter);
    // The first reporter stands for the card itself: this text becomes the card's own note, not a
    // reporter's draft.
    if (!reporters.empty()) {
        const std::optional<QString> own = co_await draftFixNote(model, reporters.front(), card);
        if (!self)
            co_return;
        if (own)
            trackers::putFixNoteDraft(model, id, *own);
    }
    for (std::size_t i = 0; i < toTell.size(); ++i) {
        const std::optional<QString> note = co_await draftFixNote(model, toTell[i], card);
        if (!self)
            co_return;
        if (note)
            fillReporterDraft(model, id, LoopChanges::reporterKey(toTell[i]), *note, true);
    }
    // Reached even when every draft failed, so the mark is taken off and the card can be asked
    // again. The returns above may skip it because the model holding the mark is gone.
    coreState(model).setFocusedLoopID(id);
    endDrafting(model, id);
}

// The card's own note takes one of two routes, both skipped when it has a draft: draftFixNote for
// a Slack fix, draftPromiseFollowUp for an e-mail promise with a Google account. Who lacks a note
// is judged on the copy taken at the start, and fillReporterDraft checks again on the live card.
QCoro::Task<> triage::redraftFixNotes(AppModel& model, QString id) {
    const Loop* found = findLoop(model, id);
    if (!found || found->status != Loop::Status::open || !found->promise || !found->promise->fixes)
        co_return;
    const Loop card = *found;
    const ModelPointer self(&model);
    if (!card.draft && trackers::isFixFromSlack(card)) {
        const std::vector<FixReporter> reporters = trackers::fixReporters(card);
        if (!reporters.empty()) {
            const std::optional<QString> own = co_await draftFixNote(model, reporters.front(), card);
            if (!self)
                co_return;
            if (own)
                list::putDraftIfNone(model, id, *own);
        }
    } else if (!card.draft && isEmailPromise(card) && triage::googleAccountForPromise(model, card)) {
        (void)co_await triage::draftPromiseFollowUp(model, id);
        if (!self)
            co_return;
    }
    std::vector<FixReporter> toTell;
    for (const FixReporter* reporter : trackers::reportersToTell(card))
        if (!reporter->draft)
            toTell.push_back(*reporter);
    for (std::size_t i = 0; i < toTell.size(); ++i) {
        const std::optional<QString> note = co_await draftFixNote(model, toTell[i], card);
        if (!self)
            co_return;
        // `false` lifts the unmerged and not-yet-told conditions, so someone told earlier that the
        // work was in hand can still get the note that it is done.
        if (note)
            fillReporterDraft(model, id, LoopChanges::reporterKey(toTell[i]), *note, false);
    }
}

QCoro::Task<> triage::draftFixSlackReply(AppModel& model, QString id) {
    const Loop* found = findLoop(model, id);
    if (!found || !trackers::isFixFromSlack(*found) || found->status != Loop::Status::open ||
        listState(model).draftingLoopIDs().contains(id))
        co_return;
    const Loop card = *found;
    if (card.isDemo) {
        sampleOnly(model);
        co_return;
    }
    const std::vector<FixReporter> reporters = trackers::fixReporters(card);
    // Nothing to write, but the card is still focused, so the user lands on it as after a fresh
    // draft.
    if (card.draft || reporters.empty()) {
        coreState(model).setFocusedLoopID(id);
        co_return;
    }
    const ModelPointer self(&model);
    startDrafting(model, id);
    const std::optional<QString> own = co_await draftFixNote(model, reporters.front(), card);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so a failed draft releases the card as well.
    endDrafting(model, id);
    if (own)
        list::putDraftIfNone(model, id, *own);
    coreState(model).setFocusedLoopID(id);
}

} // namespace brx
