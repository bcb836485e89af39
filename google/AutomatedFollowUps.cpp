// Follow-up cards about mail that an automation sent.

#include "google/AutomatedFollowUps.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "google/AutomatedMail.h"
#include "google/FollowUps.h"
#include "google/MailReads.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "service/AccountKey.h"
#include "service/CrossMacSync.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

const QString kSentByAutomation = QStringLiteral("Sent by an automation");
constexpr double kRecentFollowUps = 14 * Timestamp::kDaySeconds;
// Where a footer sits: the end of the message.
constexpr qsizetype kFooterCharacters = 600;

// Whether this computer reads the card's source: a Gmail card follows the
// lease of its account; other cards are read everywhere.
bool readsCardHere(const AppModel& model, const Loop& card) {
    if (card.source != Loop::Source::gmail)
        return true;
    const std::optional<QString> account = service::accountKey(card);
    return !account || service::mayReadSource(model, QStringLiteral("google:") + account->toLower());
}

// The mail came through a mailing list (its headers said so), is no reply or
// forward, and ends in a bulk-mail footer.
bool hasListFooter(const Loop& card) {
    if (!card.gmail || !card.gmail->mailingLists || card.gmail->mailingLists->empty())
        return false;
    const QString subject = card.gmail->subject.isEmpty() ? card.title : card.gmail->subject;
    if (stripReplyPrefixes(subject) != subject.trimmed())
        return false;
    QString tail = lastCharacters(card.message.value_or(QString()), kFooterCharacters).toLower();
    tail.replace(QChar(0x2019), u'\'');
    for (const QString& phrase : unsubscribePhrases())
        if (tail.contains(phrase))
            return true;
    return false;
}

// The title opens with one of the names, as a whole word.
bool titleOpensWith(const Loop& card, const TextList& names) {
    const QString title = card.title.trimmed().toLower();
    for (const QString& name : names) {
        const QString entry = name.toLower();
        if (entry.isEmpty() || !title.startsWith(entry))
            continue;
        if (title.size() == entry.size() || !title.at(entry.size()).isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

void google::closeAutomatedFollowUps(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    std::vector<Loop> recent;
    for (const Loop& card : coreState(model).loops())
        if (card.kind == Loop::Kind::followUp && !card.isDemo && now - card.receivedAt <= kRecentFollowUps)
            recent.push_back(card);
    const TextSet sameWording = FollowUps::sameWordingIDs(recent);
    const TextList notWaitingOn = coreState(model).prefs().notWaitingOn;

    std::vector<Loop> found;
    for (const Loop& card : list::followUpsNeedingYou(model)) {
        if (card.isDemo || card.waitAnyway.value_or(false) || !readsCardHere(model, card))
            continue;
        if (hasListFooter(card) || titleOpensWith(card, notWaitingOn) || sameWording.contains(card.id))
            found.push_back(card);
    }
    for (const Loop& card : found) {
        // The card's own message is the evidence: a card the user brought
        // back stays until a newer message comes.
        if (!google::mayCloseOnItsOwn(model, card.id, card.receivedAt))
            continue;
        closeLoop(model, card.id, kSentByAutomation, /*undoable=*/true, /*toast=*/false, std::nullopt,
                  /*byJudgment=*/true);
        if (!card.isFromCodingAgent())
            data::recordActivity(model, Activity::Kind::closedOnItsOwn, card, kSentByAutomation);
    }
}

} // namespace brx
