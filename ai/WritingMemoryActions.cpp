// The writing memory in the app model: every change saved at once.

#include "ai/WritingMemoryActions.h"

#include "ai/WritingRules.h"
#include "ai/WritingRulesLearning.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CardAccount.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "model/records/WritingMemoryFile.h"
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Saves what the list state holds after the change, so the file and the model agree.
void changeWriting(AppModel& model, const std::function<void(WritingMemory&)>& change) {
    listState(model).mutateWriting(change);
    ai::saveWriting(model, listState(model).writing());
}

// Adds the rule; unless `quietly`, shows the notice whose undo takes the
// rule out when it was not taught before.
void teach(AppModel& model, const QString& rule, bool quietly) {
    const std::optional<TextList>& taught = listState(model).writing().taught;
    // Must be worked out before the change, after which the rule is in the list either way.
    const bool wasTaught = taught && std::find(taught->begin(), taught->end(), rule) != taught->end();
    changeWriting(model, [&](WritingMemory& m) { m.teach(rule); });
    if (quietly)
        return;
    Toast notice = Toast::plain(ruleNotice(QStringLiteral("Your drafts will follow it"), rule),
                                coreState(model).exactNow);
    // Undoing a repeat would take out a rule the user had taught earlier, so a repeat gets no
    // undo.
    if (!wasTaught)
        notice.undoTaught = rule;
    coreState(model).setToast(std::move(notice));
}

} // namespace

std::optional<WritingChannel> ai::writingChannel(LoopSource source) {
    switch (source) {
    case LoopSource::gmail:
        return WritingChannel::email;
    case LoopSource::slack:
        return WritingChannel::slack;
    // A new source gives none until it has a case here, and rememberDraftEdit then skips its
    // cards.
    default:
        return std::nullopt;
    }
}

void ai::saveWriting(const AppModel& model, const WritingMemory& memory) {
    if (envOf(model).folder) WritingMemoryFile::save(memory, *envOf(model).folder);
}

std::optional<TaskHandle> ai::rememberDraftEdit(AppModel& model, const Loop& card) {
    const std::optional<WritingChannel> channel = writingChannel(card.source);
    // Only the comparison is trimmed: a draft that gained just a line break at its end is no edit,
    // but a real edit is stored with its texts as they are.
    if (card.isDemo || !channel || !card.originalDraft || !card.draft ||
        trimmedText(*card.originalDraft) == trimmedText(*card.draft))
        return std::nullopt;
    const std::optional<Person> person = card.person();
    if (!person)
        return std::nullopt;
    DraftEdit edit{
        person->key(),         *channel, *card.originalDraft, *card.draft, coreState(model).exactNow,
        accountOf(model, card)};
    // The lambda moves `edit` out, so it may run only once. The edit goes in before the learning
    // call, so that a run started there can count it.
    changeWriting(model, [&](WritingMemory& m) { m.insertEdit(std::move(edit)); });
    return learnWritingIfDue(model, *channel);
}

bool ai::teachWritingRule(AppModel& model, const QString& rule) {
    // A single "@" is enough to refuse a rule, even in "Never use @ in greetings".
    if (!isAllowedRule(rule)) {
        coreState(model).setToast(
            Toast::plain(QStringLiteral("Drafts can't follow a rule with a link or an address in it."),
                         coreState(model).exactNow));
        return false;
    }
    teach(model, rule, false);
    return true;
}

std::optional<QString> ai::teachRuleFromOwnNote(AppModel& model, QStringView note, const OwnMailProof& proof) {
    // The proof comes before the note is read, so an unproven mail can't shape later drafts.
    if (!proof.proves())
        return std::nullopt;
    // No isAllowedRule check is needed here, as ruleFromInstruction gives none for such a rule.
    // "Drafts: keep it short" becomes "Keep it short."
    std::optional<QString> rule = ruleFromInstruction(note);
    if (rule)
        teach(model, *rule, true);
    return rule;
}

void ai::forgetTaughtRule(AppModel& model, const QString& rule) {
    changeWriting(model, [&](WritingMemory& m) { m.forgetTaught(rule); });
}

// Needs the channel because learned rules are kept in separate lists for e-mail and Slack, while
// taught rules share one.
void ai::removeLearnedRule(AppModel& model, const QString& rule, WritingChannel channel) {
    changeWriting(model, [&](WritingMemory& m) { m.removeRule(rule, channel); });
}

void ai::forgetWritingEdits(AppModel& model, const QString& account) {
    // Works on a copy, so when nothing came through the account the state, the file and a learning
    // run under way are all left alone.
    WritingMemory memory = listState(model).writing();
    if (!memory.forgetAccount(account))
        return;
    // A learning run under way read what is forgotten: its answer is dropped.
    ++listState(model).writingGeneration;
    listState(model).setWriting(std::move(memory));
    saveWriting(model, listState(model).writing());
}

void ai::forgetAllWriting(AppModel& model) {
    // Raised even when the memory is already empty, since a run under way could still bring rules
    // back.
    ++listState(model).writingGeneration;
    // The list of removed rules goes too, so a rule the user once removed can be learned again.
    listState(model).setWriting(WritingMemory{});
    saveWriting(model, listState(model).writing());
}

} // namespace brx
