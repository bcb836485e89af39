/*
 * Collects the cards that belong to a recap card and keeps its Slack post in step with the
 * settings. A new post is built from the next steps and the channel remembered for the series. The
 * editor's changes go the other way: the open card is changed first, then its series key is read
 * to store the choice for later recaps. The card and the settings are saved separately, so
 * dropping a post or choosing a channel needs both the card's scheduled save and the settings'
 * own.
 */
#include "meetings/RecapCards.h"

#include "foundation/StandardOrder.h"
#include "foundation/Text.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "slack/SlackText.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

bool isOpenPromise(const Loop& l) {
    return l.kind == LoopKind::promise && l.status == LoopStatus::open && !l.promiseForMe();
}

// Takes the cards by value so that callers can move their list in. Numbers compare by value, so
// "x2" comes before "x10", and the stable sort keeps the model's order for ids that compare equal.
std::vector<Loop> sortedByID(std::vector<Loop> cards) {
    std::ranges::stable_sort(cards, [](const Loop& a, const Loop& b) { return standardCompare(a.id, b.id) < 0; });
    return cards;
}

template <class Pick> std::vector<Loop> recapCards(const AppModel& model, const Loop& recap, Pick pick) {
    std::vector<Loop> out;
    for (const Loop& l : coreState(model).loops())
        if (pick(l) && list::belongsToRecap(l, recap))
            out.push_back(l);
    return sortedByID(std::move(out));
}

// Guards the changes that also rewrite the series' setting: an id whose card is gone, finished or
// of another kind must not alter where later recaps go.
bool isOpenRecap(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    return card && card->kind == LoopKind::recap && card->status == LoopStatus::open;
}

// The channel (or none) for the series, in the settings, saved at once.
void rememberSeriesChannel(AppModel& model, const QString& id, const MeetingSlackChannel& channel) {
    const Loop* card = findLoop(model, id);
    if (!card || !card->recap || !card->recap->series)
        return;
    // The key is copied out of the card, so the settings change below doesn't depend on the card's
    // storage. A recap without a series has nothing to remember and returned above.
    const QString series = *card->recap->series;
    coreState(model).mutatePrefs([&](Preferences& p) { p.meetingSlackChannels[series] = channel; });
    savePrefs(model);
}

} // namespace

// Without a uid the title is the identity: " Weekly Sync " gives "name:weekly sync", so meetings
// with that title share one remembered channel, and a renamed one starts without it.
QString meetings::seriesKey(const Meeting& meeting) {
    if (meeting.uid)
        return *meeting.uid;
    return QStringLiteral("name:") + trimmedText(lowercased(meeting.title));
}

std::vector<Loop> meetings::recapPromises(const AppModel& model, const Loop& recap) {
    return recapCards(model, recap, isOpenPromise);
}

std::vector<Loop> meetings::recapFollowUps(const AppModel& model, const Loop& recap) {
    return recapCards(model, recap, [](const Loop& l) { return l.isBareFollowUp() && l.status == LoopStatus::open; });
}

QString meetings::recapSlackText(const QString& title, const std::vector<MeetingRecapStep>& steps,
                                 const QString& firstName) {
    QStringList lines{QStringLiteral("Next steps from *") + title + QStringLiteral("*:")};
    for (const MeetingRecapStep& step : steps) {
        const QString owner = step.owner == u"Me" && !firstName.isEmpty() ? firstName : step.owner;
        QString line = QStringLiteral("\u2022 ") + owner + QStringLiteral(": ") + step.what;
        if (step.due)
            line += QStringLiteral(" (by ") + *step.due + u')';
        lines << line;
    }
    // Escaping runs once over the joined text, so titles, owners and steps are covered together.
    // Escaping a part earlier as well would escape its "&" twice.
    return slack::slackEscaped(lines.join(u'\n'));
}

std::optional<RecapPost> meetings::recapSlackPost(const AppModel& model, const QString& series, const QString& title,
                                                  const std::vector<MeetingRecapStep>& steps) {
    if (!list::slackUserToken(model))
        return std::nullopt;
    const Preferences& prefs = coreState(model).prefs();
    RecapPost post;
    post.text = recapSlackText(title, steps, prefs.firstName);
    // Three cases: no entry means the series was not decided yet, so the post is made without a
    // channel; an entry without a channel means it posts nowhere, so there is no post; an entry
    // with a channel fills in channel and place.
    if (const auto found = prefs.meetingSlackChannels.find(series); found != prefs.meetingSlackChannels.end()) {
        if (!found->second.channel)
            return std::nullopt;
        post.channel = found->second.channel;
        post.place = found->second.place;
    }
    return post;
}

void meetings::updateRecapPostText(AppModel& model, const QString& id, const QString& text, bool save) {
    const Loop* card = findLoop(model, id);
    const bool same = card && card->recap && card->recap->slack && card->recap->slack->text == text;
    if (!same)
        changeLoop(model, id, [&](Loop& l) {
            if (l.recap && l.recap->slack)
                l.recap->slack->text = text;
        });
    if (save && !same) scheduleSave(model);
}

void meetings::stopRecapPost(AppModel& model, const QString& id) {
    if (!isOpenRecap(model, id))
        return;
    changeLoop(model, id, [](Loop& l) {
        if (l.recap)
            l.recap->slack.reset();
    });
    // The empty value is stored, not erased: an erased entry would read as undecided in
    // recapSlackPost, and the next recap would offer a post again. Clearing the card's post first
    // loses nothing, as the series key lives on the recap itself.
    rememberSeriesChannel(model, id, MeetingSlackChannel{});
    scheduleSave(model);
}

void meetings::chooseRecapPostChannel(AppModel& model, const QString& id, const std::optional<QString>& channel,
                                      const std::optional<QString>& place) {
    if (!isOpenRecap(model, id))
        return;
    changeLoop(model, id, [&](Loop& l) {
        if (l.recap && l.recap->slack) {
            l.recap->slack->channel = channel;
            l.recap->slack->place = place;
        }
    });
    rememberSeriesChannel(model, id, MeetingSlackChannel{channel, place});
    scheduleSave(model);
}

} // namespace brx
