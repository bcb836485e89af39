/*
 * Builds an entry for a mail or Slack message kept off the list, stores it in the sources state,
 * and filters and orders the entries for display. Both recorders first look for the message's id,
 * then fill an entry and hand it to recordLeftOut, which caps the list and schedules the save. The
 * duplicate test lives in the recorders: recordLeftOut itself doesn't look for one. Display
 * filters are worked out on each call, so an entry hidden by its age or a disconnected source
 * isn't removed by that.
 */
#include "triage/LeftOutStore.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"
#include "model/records/Moment.h"
#include "model/records/SlackMessageEvent.h"
#include "slack/SlackReplyMarks.h"
#include "triage/DayWindow.h"
#include "triage/SlackJudging.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr size_t kLeftOutHeld = 300;

bool isLeftOut(const AppModel& model, const QString& id) {
    const std::vector<LeftOut>& all = sourcesState(model).leftOut();
    return std::any_of(all.begin(), all.end(), [&](const LeftOut& e) { return e.id == id; });
}

// Gmail's own filing of the message, as a phrase.
std::optional<QString> categoryPhrase(const TextList& labels) {
    // The first match wins, so a message carrying both labels is told as Updates.
    if (std::find(labels.begin(), labels.end(), QStringLiteral("CATEGORY_UPDATES")) != labels.end())
        return QStringLiteral("Gmail filed it under Updates");
    if (std::find(labels.begin(), labels.end(), QStringLiteral("CATEGORY_FORUMS")) != labels.end())
        return QStringLiteral("Gmail filed it under Forums");
    return std::nullopt;
}

} // namespace

void triage::leaveOut(AppModel& model, const EmailMessage& message, const QString& account, LeftOut::Reason reason,
                      const std::optional<QString>& keyword) {
    if (isLeftOut(model, message.id))
        return;
    QStringList phrases;
    if (std::optional<QString> category = categoryPhrase(message.labelIds))
        phrases << *category;
    if (keyword)
        phrases << LeftOut::detailPhrase(*keyword);
    LeftOut entry;
    entry.id = message.id;
    entry.threadId = message.threadId;
    entry.account = account;
    // A sender without a display name is shown by address.
    entry.from = message.from.name.isEmpty() ? message.from.email : message.from.name;
    entry.email = lowercased(message.from.email);
    entry.subject = message.subject;
    entry.at = message.date;
    entry.reason = reason;
    if (!phrases.isEmpty())
        entry.detail = phrases.join(QStringLiteral(" · "));
    triage::recordLeftOut(model, std::move(entry));
}

void triage::leaveOutSlack(AppModel& model, const SlackMessageEvent& event, const QString& text,
                           const QString& fromName, const std::optional<QString>& fromEmail, const QString& place,
                           bool outside) {
    // Channel and time stamp together name the message: channel C1 and ts 17.5 give
    // "slack:C1:17.5". The same text serves as the thread id.
    const QString id = QStringLiteral("slack:") + event.channel + u':' + event.ts;
    if (isLeftOut(model, id))
        return;
    LeftOut entry;
    entry.id = id;
    entry.threadId = id;
    entry.account = QStringLiteral("slack");
    entry.from = fromName;
    entry.email = fromEmail ? lowercased(*fromEmail) : QString();
    entry.subject = slack::slackCardTitle(text);
    entry.at = Timestamp::fromUnixSeconds(slackTimeValue(event.ts));
    entry.reason = LeftOut::Reason::noReply;
    entry.detail = place;
    entry.slack = slack::slackMessageRef(event, place, outside);
    entry.text = slack::slackCardPreview(text);
    entry.slackChannelType = event.channelType;
    triage::recordLeftOut(model, std::move(entry));
}

void triage::recordLeftOut(AppModel& model, LeftOut entry) {
    sourcesState(model).mutateLeftOut([&](std::vector<LeftOut>& all) {
        all.push_back(std::move(entry));
        if (all.size() <= kLeftOutHeld)
            return;
        // With 301 entries the sort puts the oldest first and one goes. A newly added entry with
        // the oldest date can be the one dropped, and among equal dates the one stored earlier
        // goes first.
        std::stable_sort(all.begin(), all.end(), [](const LeftOut& a, const LeftOut& b) { return a.at < b.at; });
        all.erase(all.begin(), all.end() - qsizetype(kLeftOutHeld));
    });
    scheduleSave(model);
}

bool triage::leftOutSourceConnected(const AppModel& model, const LeftOut& entry) {
    // Either sign is enough for Slack, and the entry isn't matched to a particular workspace.
    if (entry.isSlack())
        return list::slackUserToken(model).has_value() || coreState(model).prefs().slackWorkspace.has_value();
    const QString account = lowercased(entry.account);
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    // An account whose address isn't known matches no entry.
    return std::any_of(accounts.begin(), accounts.end(),
                       [&](const GoogleAccount& a) { return a.email && lowercased(*a.email) == account; });
}

bool triage::leftOutShows(const AppModel& model, const LeftOut& entry, Timestamp start) {
    (void)coreState(model).shownNow(); // a read of now
    // A brought-in id hides the entry without removing it, so it can show again if the id leaves
    // broughtIn while the date still fits.
    return entry.at >= start && entry.at <= coreState(model).exactNow &&
           !sourcesState(model).broughtIn().contains(entry.id) &&
           triage::leftOutSourceConnected(model, entry);
}

std::vector<LeftOut> triage::shownLeftOut(const AppModel& model) {
    const Timestamp since = triage::dayWindowStart(model);
    std::vector<LeftOut> out;
    for (const LeftOut& entry : sourcesState(model).leftOut())
        if (triage::leftOutShows(model, entry, since))
            out.push_back(entry);
    std::stable_sort(out.begin(), out.end(), [](const LeftOut& a, const LeftOut& b) {
        const int ra = leftOutReasonRank(a.reason), rb = leftOutReasonRank(b.reason);
        return ra != rb ? ra < rb : a.at > b.at;
    });
    return out;
}

void triage::forgetLeftOut(AppModel& model, const QString& source, bool isSlack) {
    const QString account = lowercased(source);
    // For Slack `source` plays no part; for mail, Slack entries are passed over before the
    // accounts are compared.
    const auto goes = [&](const LeftOut& e) {
        return isSlack ? e.isSlack() : !e.isSlack() && lowercased(e.account) == account;
    };
    const std::vector<LeftOut>& all = sourcesState(model).leftOut();
    // Leaves the stored list untouched when nothing matches, so no change is made for nothing.
    // Unlike recordLeftOut, this function schedules no save itself.
    if (std::none_of(all.begin(), all.end(), goes))
        return;
    sourcesState(model).mutateLeftOut([&](std::vector<LeftOut>& list) { std::erase_if(list, goes); });
}

} // namespace brx
