#include "slack/SlackEdits.h"

#include "foundation/Codec.h"
#include "foundation/TextCharacters.h"
#include "google/MailReads.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "slack/SlackReplyMarks.h"
#include "slack/SlackText.h"

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kDeletedInSlack = QStringLiteral("Deleted in Slack");

bool askedWith(const SlackQuestion& question, const QString& channel, const QString& ts) {
    return question.channel == channel && question.ts == ts;
}

} // namespace

void slack::slackMessageDeleted(AppModel& model, const QString& channel, const QString& ts) {
    // A card of this message still being judged is dropped when it is made.
    rememberSlackChange(model, channel, ts, std::nullopt);
    std::erase_if(sourcesState(model).slackQuestions,
                  [&](const auto& entry) { return askedWith(entry.second, channel, ts); });
    TextList closing;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.status == Loop::Status::open && loop.source == Loop::Source::slack && loop.slack &&
            loop.slack->channel == channel && loop.slack->ts == ts)
            closing.push_back(loop.id);
    }
    // No evidence time: a card the user brought back goes all the same, as
    // its message is gone.
    for (const QString& id : closing)
        google::closeOnItsOwn(model, id, kDeletedInSlack, std::nullopt, std::nullopt);
    scheduleSave(model);
}

QCoro::Task<void> slack::slackMessageEdited(AppModel& model, QString channel, QString ts, QString text) {
    const QString plain = slackPlainText(text, sourcesState(model).slackNames);
    const QString questionText = strippingInvisibles(plain);
    for (auto& [key, question] : sourcesState(model).slackQuestions) {
        if (askedWith(question, channel, ts))
            question.text = questionText;
    }
    scheduleSave(model);

    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card = std::ranges::find_if(loops, [&](const Loop& l) { return isOpenSlackReply(l, channel, ts); });
    if (card == loops.end()) {
        // The card may still be being made: it takes the edit then.
        rememberSlackChange(model, channel, ts, text);
        co_return;
    }
    if (!card->preview || slackCardPreview(plain) == *card->preview)
        co_return;
    const QString id = card->id;
    const QString previous = *card->preview;
    // A draft the user has taken in hand stays; the AI's own is written again.
    const bool redraft = card->draft && !isWorkingOn(model, *card);
    changeLoop(model, id, [&](Loop& l) { applySlackEdit(l, plain, previous, redraft); });
    if (redraft && appWiring().requestDraft)
        co_await appWiring().requestDraft(model, id);
}

} // namespace brx
