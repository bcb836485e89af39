#include "ai/WritingRulesLearning.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "ai/WritingMemoryActions.h"
#include "ai/WritingRules.h"
#include "data/DataSharing.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/TickGate.h"
#include "model/Toast.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr int kEditsToLearn = 3;

// What a run works on, taken when it starts.
struct LearningSnapshot {
    WritingChannel channel;
    std::vector<DraftEdit> edits; // the ones the model reads, newest first
    TextList rules;
    TextList removed;
    qint64 generation = 0;
};

// Stores the answer unless the edits were forgotten meanwhile, and names a
// new rule in a notice when no other notice is up.
void store(AppModel& model, const LearningSnapshot& snap, const TextList& rules) {
    if (listState(model).writingGeneration != snap.generation) return;
    TextList accounts;
    for (const DraftEdit& e : snap.edits)
        if (e.account)
            accounts.push_back(*e.account);
    listState(model).mutateWriting(
        [&](WritingMemory& m) { m.learnRules(rules, snap.channel, snap.edits.front().at, accounts); });
    ai::saveWriting(model, listState(model).writing());
    for (const QString& rule : listState(model).writing().learned(snap.channel)) {
        if (std::find(snap.rules.begin(), snap.rules.end(), rule) != snap.rules.end())
            continue;
        if (!toastVisible(model, coreState(model).exactNow))
            coreState(model).setToast(Toast::plain(ruleNotice(QStringLiteral("Learned how you write"), rule),
                                                   coreState(model).exactNow));
        return;
    }
}

QCoro::Task<> learn(ModelPointer model, LearningSnapshot snap, std::shared_ptr<const TextModel> writer,
                    HttpClient* http, TaskHandle handle) {
    const auto answer = co_await writer->generate(
        *http, writingLearningInstructions(), writingLearningMessage(snap.edits, snap.rules, snap.removed),
        AIFeature::learnRules);
    if (model) {
        // A failed request leaves the rules and learnedAt as they are; any
        // answer replaces the rules, even with none, and moves learnedAt, so
        // that the next run waits for three edits newer than these.
        if (answer)
            store(*model, snap, parseLearnedRules(*answer));
        listState(*model).learningWriting.erase(snap.channel);
    }
    handle.markFinished();
}

} // namespace

std::optional<TaskHandle> ai::learnWritingIfDue(AppModel& model, WritingChannel channel) {
    const WritingMemory& memory = listState(model).writing();
    if (memory.newEditCount(channel) < kEditsToLearn || listState(model).learningWriting.contains(channel) ||
        !data::dataSharingAgreed(model))
        return std::nullopt;
    const std::optional<Drafter> drafter = ai::drafter(model);
    if (!drafter)
        return std::nullopt;
    listState(model).learningWriting.insert(channel);
    LearningSnapshot snap{
        channel, {}, memory.learned(channel), memory.removedRules, listState(model).writingGeneration};
    for (const DraftEdit& e : memory.edits)
        if (e.channel == channel && snap.edits.size() < std::size_t(kLearnedEdits))
            snap.edits.push_back(e);
    TaskHandle handle;
    handOff(learn(ModelPointer(&model), std::move(snap), drafter->model, envOf(model).http, handle),
            "learning writing rules");
    return handle;
}

} // namespace brx
