/*
 * Puts a left-out item back in play and follows it until it has arrived or failed. The broughtIn
 * map is the shared state: an entry is set first, blocks a second attempt for the same id, and is
 * removed when the attempt ends. In between, the sender's preferences are loosened and saved, then
 * the item goes one of two ways. Slack items run through a coroutine that checks the outcome
 * itself, while mail waits for a sync pass, with a separate exit for mail that Gmail no longer
 * has.
 */
#include "triage/BringIn.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/MailReading.h"
#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/LeftOut.h"
#include "model/records/Person.h"
#include "slack/SlackReplyMarks.h"
#include "state/Preferences.h"
#include "triage/Learn.h"
#include "triage/NeverFrom.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

bool isDirect(const QString& channelType) {
    return channelType == QLatin1String("im") || channelType == QLatin1String("mpim");
}

// How the notices name the item: its subject, else its sender.
QString itemTitle(const LeftOut& item) { return item.subject.isEmpty() ? item.from : item.subject; }

// Stores the entry under the id, or removes it when given none. The map is copied, changed and set
// back whole; removing an id that is not there writes nothing.
void setBroughtIn(AppModel& model, const QString& id, const std::optional<LeftOut>& entry) {
    TextMap<LeftOut> all = sourcesState(model).broughtIn();
    if (entry)
        all[id] = *entry;
    else if (!all.erase(id))
        return;
    sourcesState(model).setBroughtIn(std::move(all));
}

// Looks before it changes anything, so the list is not touched when the id is absent; otherwise
// every entry with that id goes.
void dropLeftOut(AppModel& model, const QString& id) {
    const std::vector<LeftOut>& all = sourcesState(model).leftOut();
    if (std::none_of(all.begin(), all.end(), [&](const LeftOut& e) { return e.id == id; }))
        return;
    sourcesState(model).mutateLeftOut([&](std::vector<LeftOut>& list) {
        std::erase_if(list, [&](const LeftOut& e) { return e.id == id; });
    });
}

} // namespace

// The item must carry its Slack reference, which is read here without a check; bringInSlack tests
// for it first.
SlackMessageEvent triage::broughtInEvent(const LeftOut& item) {
    SlackMessageEvent event;
    const SlackRef& ref = *item.slack;
    event.channel = ref.channel;
    event.channelType = item.slackChannelType.value_or(QStringLiteral("channel"));
    event.user = ref.sender;
    event.text = item.text.value_or(item.subject);
    event.ts = ref.ts;
    // A channel message starts its own thread; the event says so by having
    // none.
    if (ref.replyThread && (isDirect(event.channelType) || *ref.replyThread != ref.ts))
        event.threadTs = ref.replyThread;
    return event;
}

void triage::bringIn(AppModel& model, const LeftOut& item, SlackTakeIn takeIn) {
    // One bring-in per item at a time.
    if (sourcesState(model).broughtIn().contains(item.id)) return;
    // Set before any other change, so that a repeated request stops at the test above.
    setBroughtIn(model, item.id, item);
    CoreState& core = coreState(model);

    // The sender's own never-from rule goes. A company rule stays: the
    // sender passes it once brought in, as a known sender.
    std::optional<QString> senderName;
    if (const std::optional<QString> rule = triage::neverFromMatch(model, item.email)) {
        // Only a rule that stands word for word in the user's list is erased.
        if (std::any_of(core.prefs().neverFrom.begin(), core.prefs().neverFrom.end(),
                        [&](const QString& e) { return e == *rule; }))
            core.mutatePrefs([&](Preferences& p) { std::erase(p.neverFrom, *rule); });
        // Set whichever kind of rule matched, as it only words the notice: a rule equal to the
        // lowercased address names the address, another rule names the sender, or the address when
        // there is no name.
        senderName = *rule == lowercased(item.email) ? item.email : item.from.isEmpty() ? item.email : item.from;
    }

    // The sender's person key: their address, else their name.
    const QString key =
        Person{item.from, item.email.isEmpty() ? std::nullopt : std::optional<QString>(item.email), std::nullopt}
            .key();

    // A closer look at the sender, except for automated mail.
    if (item.reason != LeftOut::Reason::automated) {
        const TextList& brought = core.prefs().broughtInFrom;
        // The key in broughtInFrom also records that the closer look was learned, so a second item
        // from the same sender does not teach it again.
        if (std::find(brought.begin(), brought.end(), key) == brought.end()) {
            core.mutatePrefs([&](Preferences& p) { p.broughtInFrom.push_back(key); });
            triage::learn(model, key, firstName(item.from, item.email), Learned::Kind::closer);
        }
    }

    // No longer fewer from them.
    const TextList& fewer = core.prefs().fewerFromPeople;
    if (std::find(fewer.begin(), fewer.end(), key) != fewer.end())
        core.mutatePrefs([&](Preferences& p) { std::erase(p.fewerFromPeople, key); });
    // One save covers all the preference changes above.
    savePrefs(model);

    QString text = QStringLiteral("Bringing in “") + itemTitle(item);
    text += senderName ? QStringLiteral("”. Mail from ") + *senderName + QStringLiteral(" shows again.")
                       : QStringLiteral("”");
    core.setToast(Toast::plain(text, core.exactNow));

    // The Slack task runs on after this function returns and clears broughtIn itself. A mail's
    // entry stays there when this function ends, since the pass has only been started.
    if (item.isSlack())
        handOff(triage::bringInSlack(model, item, std::move(takeIn)), "bringing in a Slack message");
    else
        runStep(appWiring().startSyncPass, model);
}

// The item and the handler are taken by value because the coroutine outlives the call that started
// it.
QCoro::Task<void> triage::bringInSlack(AppModel& model, LeftOut item, SlackTakeIn takeIn) {
    // Without a reference there is nothing to hand over, so the entry is released at once and no
    // notice is shown.
    if (!item.slack) {
        setBroughtIn(model, item.id, std::nullopt);
        co_return;
    }
    const SlackMessageEvent event = triage::broughtInEvent(item);
    slack::SlackJudging message;
    message.event = event;
    message.text = event.text;
    message.name = item.from;
    if (!item.email.isEmpty())
        message.email = item.email;
    message.place = item.slack->place;
    message.outside = item.slack->outside.value_or(false);
    message.broughtIn = true;

    ModelPointer self(&model);
    QCoro::Task<SlackHandling> handling =
        takeIn ? takeIn(model, std::move(message)) : slack::judgeSlackMessage(model, std::move(message));
    const SlackHandling handled = co_await std::move(handling);
    // The model may be gone after the wait, so nothing below may touch it before this test.
    if (!self)
        co_return;

    // Looked up only after the handling has finished, because that is what may have opened the
    // card. The result says less than the card does: a message handled as done, but with neither
    // an open card nor a later reply, counts as not brought in.
    const Loop* card = findLoop(model, slackConversationKey(event));
    const bool cameIn = (card && card->status == Loop::Status::open) ||
                        (handled.kind == SlackHandling::Case::done && slack::slackRepliedSince(model, event));
    if (cameIn) {
        dropLeftOut(model, item.id);
        scheduleSave(model);
    } else {
        coreState(model).setToast(Toast::plain(QStringLiteral("Couldn't bring in “") + item.subject +
                                                   QStringLiteral("” just now. Try again in a moment."),
                                               coreState(model).exactNow));
    }
    // Runs on success and failure alike; an entry left behind would block any further attempt for
    // this item.
    setBroughtIn(model, item.id, std::nullopt);
}

bool triage::broughtInMailGone(AppModel& model, const QString& id, const QString& account) {
    const auto it = sourcesState(model).broughtIn().find(id);
    if (it == sourcesState(model).broughtIn().end()) return false;
    // Copied now, because the iterator no longer holds once the entry is removed below.
    const QString title = itemTitle(it->second);
    google::markMessageHandled(model, id, account, true);
    setBroughtIn(model, id, std::nullopt);
    dropLeftOut(model, id);
    coreState(model).setToast(Toast::plain(QStringLiteral("Couldn't bring in “") + title +
                                               QStringLiteral("”: it's no longer in Gmail."),
                                           coreState(model).exactNow));
    return true;
}

} // namespace brx
