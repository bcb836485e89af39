/*
 * Takes a coding agent's proposed message, puts it on the user's list as a draft and answers the
 * agent in a sentence. proposeDraft has makeAgentDraft resolve the recipients, thread and account,
 * then lets cardFit decide whether the draft goes on the card the agent named, on its own card
 * through placeOnOwnCard, or nowhere because the user has it in hand. The model can disappear
 * while a coroutine waits, so it is held by a ModelPointer and tested again before it is used
 * after a co_await. Hooks from appWiring() may be unset and are tested before each call.
 */
#include "agents/AgentDrafts.h"

#include "agents/AgentAsks.h"
#include "agents/AgentDraftRecipients.h"
#include "agents/AgentDraftTexts.h"
#include "agents/DraftConversation.h"
#include "agents/PrepTools.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Moment.h"
#include "model/records/RecipientLine.h"
#include "ui/Notifier.h"

#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kLeftQuote = QStringLiteral("\u201c");
const QString kRightQuote = QStringLiteral("\u201d");
const QString kNotSent = QStringLiteral(". Nothing is sent until they send it.");

bool isOpen(const Loop& card) { return card.status == LoopStatus::open; }

// The user's own Slack channels, loaded the first time an entry needs them
// and kept; none while they cannot be read.
agents::SlackChannelList channelChoices(ModelPointer model) {
    // The coroutine reads `model` from the lambda's capture, so the function object must outlive
    // the task. slackDestination ensures that by holding it as a parameter while it waits.
    return [model]() -> QCoro::Task<agents::SlackPlaces> {
        if (model)
            if (const auto& load = appWiring().loadSlackChannelChoices) co_await load(model);
        agents::SlackPlaces places;
        // The model may have gone during the load; the caller then gets an empty list, as it does
        // when no choices are there.
        if (!model) co_return places;
        if (const auto& choices = dayState(*model).slackChannelChoices())
            for (const SlackChannel& c : *choices)
                places.emplace_back(c.id, c.name);
        co_return places;
    };
}

// Letters, marks and digits: the Unicode L, M and N categories (a vowel
// sign such as U+093F is a mark).
bool isLetterMarkOrDigit(char32_t c) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); }

// The id lower-cased, each run of other characters than letters, marks and
// digits one "-" between the kept ones, and its first 64 characters.
QString slug(const QString& id) {
    QString out;
    bool dash = false;
    // Goes by whole code points, so a character outside the basic plane isn't split into halves. A
    // dash is only remembered here and written before the next kept character, so none leads or
    // trails before the cut: " Ann's  Mail!" becomes "ann-s-mail".
    for (char32_t c : lowercased(id).toUcs4()) {
        if (!isLetterMarkOrDigit(c)) {
            dash = !out.isEmpty();
            continue;
        }
        if (dash) out += u'-';
        dash = false;
        out += QString::fromUcs4(&c, 1);
    }
    return firstCharacters(out, 64);
}

// The project an agent names: its folder's last component.
QString projectName(const std::optional<QString>& project) {
    return project ? agents::hookProject(project->trimmed()) : QString();
}

// Line breaks become single spaces too, which keeps the subject on one line.
QString collapsedSubject(const QString& subject) {
    return strippingInvisibles(subject).simplified();
}

QString kindWord(const AgentDraft& d) {
    return d.via == AgentDraft::Via::slack ? QStringLiteral("a Slack message") : QStringLiteral("an email");
}

// Slack drafts have no `to` entries, as makeAgentDraft fills that list only for email; they are
// described by recipientLine.
QString summary(const AgentDraft& d) {
    if (d.to.empty()) return kindWord(d) + QStringLiteral(" to ") + recipientLine(d);
    QStringList parts;
    for (const AgentDraft::Recipient& r : d.to)
        parts << agents::recipientText(r);
    return kindWord(d) + QStringLiteral(" to ") + localeAndList(parts);
}

// Begins with a space because proposeDraft appends it directly to the sentence before; with no new
// address it adds nothing.
QString newAddressWarning(const AgentDraft& d) {
    const TextList fresh = agents::newAddresses(d);
    if (fresh.empty()) return {};
    return QStringLiteral(" Brenvix hasn't seen ") + localeAndList(fresh) +
           QStringLiteral(" before, so the card asks the user to check ") +
           (fresh.size() == 1 ? QStringLiteral("that address") : QStringLiteral("those addresses")) + u'.';
}

// New addresses come before the whole-channel check, and the first reason found is the only one
// named.
QString statusPhrase(const AgentDraft& d) {
    const std::size_t fresh = agents::newAddresses(d).size();
    if (fresh == 1) return QStringLiteral("check the address before sending");
    if (fresh > 1) return QStringLiteral("check the addresses before sending");
    if (d.via == AgentDraft::Via::slack && agents::mentionsWholeChannel(d.text)) return QStringLiteral("check it before sending");
    return QStringLiteral("ready to send");
}

QString upperFirst(const QString& text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

// Does nothing without a notifier. The simple window without the classic look leads with the card
// and puts the draft in the body; otherwise the title says who wrote what, and the body names the
// card.
void notify(AppModel& model, const Loop& card, const AgentDraft& draft, bool onOwnCard) {
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier) return;
    const Preferences& prefs = coreState(model).prefs();
    const QString agentName = sourceDisplayName(draft.agent);
    QString title, body;
    if (prefs.simpleWindow && !prefs.classicLook) {
        title = Notifier::loopText(card);
        body = (onOwnCard ? upperFirst(kindWord(draft))
                          : agentName + QStringLiteral(" wrote ") + kindWord(draft)) +
               QStringLiteral(" to ") + recipientLine(draft) + QStringLiteral(", ") + statusPhrase(draft);
    } else {
        title = agentName + QStringLiteral(" wrote ") + kindWord(draft) + QStringLiteral(" to ") +
                recipientLine(draft);
        body = onOwnCard ? card.title : QStringLiteral("For ") + kLeftQuote + card.title + kRightQuote;
    }
    notifier->post(card.id, {}, title, body, Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

// A reply has no subject of its own, since makeAgentDraft leaves it out, so the thread's is used:
// "Lunch" becomes "Re: Lunch", while "RE: Lunch" stays. Slack messages are titled from their text.
QString draftCardTitle(const AgentDraft& d) {
    if (d.subject) return *d.subject;
    if (d.thread) {
        const QString s = d.thread->subject;
        return lowercased(s).startsWith(QStringLiteral("re:")) ? s : QStringLiteral("Re: ") + s;
    }
    return agents::titleFromText(d.text);
}

// The pointer leads into the model's list, so take what you need from it before the list changes,
// as placeOnOwnCard does with the meeting prep.
const Loop* firstWithID(const AppModel& model, const QString& id) {
    for (const Loop& l : coreState(model).loops())
        if (l.id == id) return &l;
    return nullptr;
}

// The same agent and request id give the same card id, so a second proposal replaces the first as
// long as the user hasn't touched it. Closed, edited or currently being edited all count as
// touched, and then the agent is refused.
ToolReply placeOnOwnCard(AppModel& model, const AgentDraft& draft, LoopSource agent, const QString& words,
                         const std::optional<QString>& cardTag) {
    const QString id = agents::draftCardID(agent, draft.requestID);
    std::optional<PrepRef> storedPrep;
    if (const Loop* stored = firstWithID(model, id)) {
        const bool touched = !isOpen(*stored) || (stored->agentDraft && stored->agentDraft->editedAt) ||
                             coreState(model).editingLoopID() == id;
        if (touched)
            return {QStringLiteral("The user has already changed, sent or put away the draft with that id. Use "
                                   "another id for a new message."),
                    true};
        storedPrep = stored->prepFor;
    }
    // Built afresh even when a card with this id exists; only the meeting prep is carried over
    // here.
    Loop card;
    card.id = id;
    card.source = agent;
    card.kind = LoopKind::handoff;
    card.status = LoopStatus::open;
    card.title = draftCardTitle(draft);
    card.counterpart = sourceDisplayName(agent);
    card.why = draft.project;
    card.rank = 2.0;
    card.receivedAt = coreState(model).exactNow;
    AgentRef ref;
    ref.cwd = draft.project;
    card.agent = ref;
    card.agentDraft = draft;
    // The meeting prep the card value names (this also records the agent as
    // preparing it), else the one the card had.
    const std::optional<PrepRef> prep = agents::prepRefForCard(model, cardTag, agent);
    card.prepFor = prep ? prep : storedPrep;
    takeIncomingLoop(model, card);
    notify(model, card, draft, true);
    return {QStringLiteral("On the user's Brenvix list as a draft: ") + words, false};
}

} // namespace

// The order of the tests carries the rules. A card that already holds a written draft of its own,
// and wasn't started by an agent run, is left alone. A card without an agent's draft takes this
// one if it is open. Only a draft with the same request id may be replaced, and only while the
// user hasn't edited, closed or opened it for editing.
agents::CardFit agents::cardFit(const AppModel& model, const AgentDraft& draft, const Loop& card) {
    if (!card.agentRun && card.draft && !card.draft->trimmed().isEmpty()) return CardFit::ownCard;
    if (!card.agentDraft) return isOpen(card) ? CardFit::onCard : CardFit::ownCard;
    // Two absent ids compare equal, so a second request without an id replaces the first one's
    // draft on the same card.
    if (card.agentDraft->requestID != draft.requestID) return CardFit::ownCard;
    if (!isOpen(card)) return CardFit::userHasIt;
    if (card.agentDraft->editedAt) return CardFit::userHasIt;
    if (coreState(model).editingLoopID() == card.id) return CardFit::userHasIt;
    return CardFit::onCard;
}

// Ids that differ only in case or punctuation meet on one card: "Mail 1" and "mail-1!" both end in
// "mail-1". A missing id, or one with no letter, mark or digit, gets a random one, so it makes a
// new card each time.
QString agents::draftCardID(LoopSource agent, const std::optional<QString>& requestID) {
    QString s = requestID ? slug(*requestID) : QString();
    if (s.isEmpty()) s = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    return QStringLiteral("agent-draft:") + enumText(agent) + u':' + s;
}

// The cards are searched before the activity log, and the first reference with this thread id
// wins.
std::optional<GmailRef> agents::gmailRefForThread(const AppModel& model, const QString& threadID) {
    for (const Loop& l : coreState(model).loops())
        if (l.gmail && l.gmail->threadId == threadID) return *l.gmail;
    for (const Activity& a : listState(model).activity())
        if (a.gmail && a.gmail->threadId == threadID) return a.gmail;
    return std::nullopt;
}

// Repeats the checks proposeDraft makes, so it also holds when called by itself. Nothing on the
// user's list is changed here: the result is only the draft or the sentence for the agent.
QCoro::Task<std::expected<AgentDraft, QString>>
agents::makeAgentDraft(ModelPointer model, AgentDraftRequest request, LoopSource agent) {
    if (const std::optional<QString> problem = request.problem()) co_return std::unexpected(*problem);
    if (!model) co_return std::unexpected(QStringLiteral("Brenvix is quitting."));
    AgentDraft d;
    d.via = request.isSlack() ? AgentDraft::Via::slack : AgentDraft::Via::email;
    d.agent = agent;
    d.project = projectName(request.project);
    d.text = strippingInvisibles(request.text).trimmed();
    d.writtenAt = coreState(*model).exactNow;
    d.requestID = request.requestID();
    const TextList entries = request.recipients();
    if (d.via == AgentDraft::Via::email) {
        // This reference points into the model's state. The email branch has no co_await, so it
        // isn't held across a wait; copy the accounts if one is added.
        const std::vector<GoogleAccount>& accounts = sourcesState(*model).googleAccounts();
        if (accounts.empty())
            co_return std::unexpected(QStringLiteral("Gmail isn't connected to Brenvix, so it can't send email. "
                                                     "Give the user the message in your reply instead."));
        if (const std::optional<QString> threadID = request.threadID()) {
            const std::optional<GmailRef> thread = gmailRefForThread(*model, *threadID);
            if (!thread)
                co_return std::unexpected(QStringLiteral("Brenvix doesn't have that Gmail thread. Leave thread out "
                                                         "to propose a new email."));
            // A reply goes out from the account the thread belongs to, or from the first connected
            // account when the thread names none.
            d.thread = *thread;
            d.account = thread->account ? thread->account : accounts.front().email;
        }
        RecipientBook book;
        if (const auto& known = appWiring().knownPeople) book.people = known(*model);
        book.ownAddresses = allOwnAddresses(*model);
        // Must follow the filling of `people`, as the lower-cased lists are made from it.
        book.index();
        // One entry that can't be resolved fails the whole draft, so no message is proposed to
        // only some of its recipients.
        for (const QString& entry : entries) {
            std::expected<AgentDraft::Recipient, QString> r = emailRecipient(entry, book);
            if (!r) co_return std::unexpected(r.error());
            const bool taken = std::any_of(d.to.begin(), d.to.end(),
                                           [&](const AgentDraft::Recipient& t) { return t.email == r->email; });
            if (!taken) d.to.push_back(std::move(*r));
        }
        // A subject sent along with a thread is ignored.
        if (!d.thread && request.subject) d.subject = collapsedSubject(*request.subject);
        // Runs only for a new email, because a reply got its account above.
        if (!d.account) d.account = draftAccount(d.to, coreState(*model).loops(), accounts);
        co_return d;
    }
    if (!list::slackUserToken(*model))
        co_return std::unexpected(QStringLiteral("Slack isn't connected to Brenvix. Give the user the message in "
                                                 "your reply instead."));
    // Taking the first entry is enough, as problem() refuses Slack requests with two or more. The
    // lookup is a separate value, so the wait doesn't depend on the model's lists, and the model
    // isn't read afterwards.
    std::expected<SlackDestination, QString> where = co_await slackDestination(
        entries.front(), slackLookup(coreState(*model).loops(), listState(*model).activity()),
        channelChoices(model));
    if (!where) co_return std::unexpected(where.error());
    d.slack = where->ref;
    d.slackPerson = where->person;
    co_return d;
}

// Every way out is a ToolReply whose flag is true for a refusal and false once the draft is
// placed.
QCoro::Task<ToolReply> agents::proposeDraft(ModelPointer model, AgentDraftRequest request, LoopSource agent) {
    // Checked before anything else so that a faulty request doesn't switch demo mode off.
    if (const std::optional<QString> problem = request.problem()) co_return ToolReply{*problem, true};
    if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
    if (coreState(*model).prefs().demoMode)
        if (const auto& setDemoMode = appWiring().setDemoMode) setDemoMode(*model, false);
    std::expected<AgentDraft, QString> built = co_await makeAgentDraft(model, request, agent);
    // Tested before the result is looked at, so quitting is reported even when building the draft
    // failed as well.
    if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
    if (!built) co_return ToolReply{built.error(), true};
    AgentDraft draft = std::move(*built);
    const QString words = summary(draft) + kNotSent + newAddressWarning(draft) + QStringLiteral(" Tell them it's there.");

    std::optional<Loop> card;
    if (const auto& forTag = appWiring().loopForCardTag) card = forTag(*model, request.card);
    // Applies to email only; the hook also gets the card's person, when there is a card, and its
    // result replaces the draft.
    if (draft.via == AgentDraft::Via::email)
        if (const auto& prefer = appWiring().preferKnownAddresses)
            draft = prefer(*model, std::move(draft), card ? card->person() : std::nullopt);
    if (!card) co_return placeOnOwnCard(*model, draft, agent, words, request.card);
    // A draft for a card an agent was started from answers in that card's
    // own conversation.
    if (card->agentRun) agents::adoptThread(draft, *card);
    const QString cardWord = card->kind == LoopKind::promise ? QStringLiteral("promise") : QStringLiteral("item");
    // Decided after the last wait, so the card can't change between this answer and the placing
    // below.
    switch (cardFit(*model, draft, *card)) {
    case CardFit::ownCard: co_return placeOnOwnCard(*model, draft, agent, words, request.card);
    case CardFit::userHasIt:
        co_return ToolReply{QStringLiteral("The user is changing or sending the draft on that ") + cardWord +
                                QStringLiteral(", so Brenvix kept theirs. Send this one with a new id if it's "
                                               "another message."),
                            true};
    case CardFit::onCard: break;
    }
    // `card` is a copy, so the draft has to be stored by id through changeLoop; setting it on the
    // copy would leave the list as it was.
    changeLoop(*model, card->id, [&](Loop& l) { l.agentDraft = draft; });
    notify(*model, *card, draft, false);
    co_return ToolReply{QStringLiteral("On the user's ") + cardWord + u' ' + kLeftQuote + card->title + kRightQuote +
                            QStringLiteral(" in Brenvix, as a draft: ") + words,
                        false};
}

} // namespace brx
