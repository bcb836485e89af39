/*
 * Gives open Slack cards that were pulled without their message text a title and a preview.
 * fillSharedSlackText copies out what it needs of these cards, looks the messages up one at a time
 * and writes each answer back by card id. The list can change during a look-up, so no reference
 * into it is held across one. `read` is held by reference and must outlive the task.
 */
#include "service/GraphMergeSlackText.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Slack's conversation ids: letters and digits.
bool isSlackChannel(const QString& channel) {
    if (channel.isEmpty() || channel.size() > 64)
        return false;
    for (QChar c : channel)
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

// Slack's message times: digits, a point, digits.
bool isSlackTs(const QString& ts) {
    const qsizetype point = ts.indexOf(u'.');
    // A point that is absent, first or last is refused here; a second point fails the digit check
    // below.
    if (point <= 0 || point == ts.size() - 1 || ts.size() > 32)
        return false;
    for (qsizetype i = 0; i < ts.size(); ++i)
        if (i != point && !ts.at(i).isDigit())
            return false;
    return true;
}

struct Wanted {
    QString id;
    QString key;
    SlackRef ref;
};

void giveUntitledPlaceholder(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (card && card->title.isEmpty())
        changeLoop(model, id, [](Loop& l) { service::placeholderSlackTitle(l); });
}

} // namespace

void service::placeholderSlackTitle(Loop& card) {
    card.title = QStringLiteral("A message in ") + (card.slack ? card.slack->place : QStringLiteral("Slack"));
}

void service::fillSlackText(Loop& card, const QString& ts, const QString& text) {
    // The card may have moved on to another message during the look-up, and this text would then
    // be the wrong one.
    if (!card.slack || card.slack->ts != ts)
        return;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Empty lines are skipped for the title: a blank line, "Hi" and "there" give the title "Hi".
    // Empty text gives an empty title.
    card.title = cutText(lines.isEmpty() ? QStringView(text) : QStringView(lines.front()), kSlackTitleLimit);
    card.preview = cutText(text, kSlackPreviewLimit);
}

QCoro::Task<void> service::fillSharedSlackText(ModelPointer model, RecentIDs& read,
                                               std::optional<SlackTextLookup> lookup) {
    if (!model)
        co_return;
    std::vector<Wanted> wanted;
    for (const Loop& card : coreState(*model).loops()) {
        if (card.source != LoopSource::slack || card.status != LoopStatus::open || card.preview || !card.slack)
            continue;
        QString key = card.slack->channel + QLatin1Char(':') + card.slack->ts;
        if (!read.contains(key))
            wanted.push_back({card.id, std::move(key), *card.slack});
    }
    if (wanted.empty())
        co_return;
    // Nothing goes into `read` here, so a later pass that has a lookup can still fetch the texts.
    if (!lookup) {
        for (const Wanted& w : wanted)
            giveUntitledPlaceholder(*model, w.id);
        co_return;
    }
    if (qsizetype(wanted.size()) > kSlackTextsPerPass)
        wanted.resize(kSlackTextsPerPass);
    for (const Wanted& w : wanted) {
        if (!isSlackChannel(w.ref.channel) || !isSlackTs(w.ref.ts) ||
            (w.ref.replyThread && !isSlackTs(*w.ref.replyThread))) {
            // Never asked of Slack; remembered so it takes no place in later
            // passes.
            read.insert(w.key);
            giveUntitledPlaceholder(*model, w.id);
            continue;
        }
        const SharedSlackText answer = co_await (*lookup)(w.ref.channel, w.ref.ts, w.ref.replyThread);
        // The model can be gone by the time the look-up answers, so it is checked again before
        // each use.
        if (!model)
            co_return;
        if (answer.failed)
            continue;
        // An answer without text is remembered too, so that message takes no place in later
        // passes.
        read.insert(w.key);
        if (answer.text) {
            const QString text = strippingInvisibles(*answer.text);
            changeLoop(*model, w.id, [&](Loop& l) { service::fillSlackText(l, w.ref.ts, text); });
        } else {
            giveUntitledPlaceholder(*model, w.id);
        }
    }
}

} // namespace brx
