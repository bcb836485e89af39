/*
 * Works out what is drawn under a meeting's recap card, reading the loop afresh from the model
 * whenever the view asks. follow() ties several model signals to the single changed() signal,
 * which makes the view read its properties again. What the user does is passed to operations on
 * the model, with the loop's id. The only state of its own is the open editor, with its draft and
 * its hold on the pill, and the set of unfolded plans; an open editor has to be closed before the
 * object moves to another card or goes away.
 */
#include "card/MeetingCardParts.h"

#include "agents/AgentLaunch.h"
#include "card/CardView.h"
#include "foundation/Text.h"
#include "meetings/RecapCards.h"
#include "meetings/RenderPost.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/SimpleAction.h"
#include "sending/RecapClose.h"
#include "slack/SlackChannelChoices.h"
#include "triage/WorkingAgent.h"
#include "ui/InlineMarkdown.h"

#include <QVariantMap>
#include <optional>

namespace brx {

QString list::planAgentName(const std::optional<CodingAgent>& agent) {
    return agent ? codingAgentButtonName(*agent) : QStringLiteral("your coding agent");
}

bool list::showsRecapSlack(const Loop& recap) {
    // The text must be present but may be blank: an open card still shows the section then, so
    // that a post can be written.
    if (!recap.recap || !recap.recap->slack || !recap.recap->slack->text)
        return false;
    const RecapPost& post = *recap.recap->slack;
    // Matters only once the card is no longer open. For example, a closed recap with a text but no
    // channel shows nothing, while an open one with the same post shows the section.
    const bool ready = post.channel && hasNonBlankText(post.text);
    return recap.status == Loop::Status::open || ready;
}

// A repeat of "Every month" on a promise that can start gives "Every month · Plan ready for " and
// the agent's name. With no repeat and no work to tell of, the caption is empty.
QString list::recapStepCaption(const std::optional<QString>& repeats, bool started, bool startable,
                               const QString& agentName, const QString& workingName) {
    QStringList parts;
    if (repeats)
        parts.append(*repeats);
    // Started work wins over a plan that is ready, so the two are never shown together even if
    // both flags are set.
    if (started)
        parts.append(QStringLiteral("In ") + workingName);
    else if (startable)
        parts.append(QStringLiteral("Plan ready for ") + agentName);
    return parts.join(QStringLiteral(" · "));
}

QString list::recapWaitLine(const Loop& wait) {
    // When no first name comes out of the name and address, the whole counterpart is shown
    // instead.
    QString name = firstName(wait.counterpart, wait.counterpartEmail.value_or(QString()));
    if (name.isEmpty())
        name = wait.counterpart;
    // A title "Send the PDF" due "Friday" gives the name followed by ": send the PDF (by Friday)".
    // Only the first letter is lowered, so capitals further on stay. The due part is left out when
    // the promise has none.
    QString line = name + QStringLiteral(": ");
    if (!wait.title.isEmpty())
        line += wait.title.left(1).toLower() + wait.title.mid(1);
    if (wait.promise && wait.promise->due)
        line += QStringLiteral(" (by ") + *wait.promise->due + u')';
    return line;
}

MeetingCardPartsView::MeetingCardPartsView(QObject* parent) : QObject(parent) {}

// Works from a model and a loop id alone; card() stays null until setCard is called.
MeetingCardPartsView::MeetingCardPartsView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(&model), loopId_(std::move(loopId)) {
    follow();
}

MeetingCardPartsView::~MeetingCardPartsView() {
    // The editor leaving the screen keeps what was typed, with a save.
    if (editing_)
        stopEditing();
}

LoopCardView* MeetingCardPartsView::card() const { return card_.data(); }

void MeetingCardPartsView::setCard(LoopCardView* card) {
    if (card == card_)
        return;
    // Has to come before model_ and loopId_ change: stopEditing saves the draft to the loop they
    // name, and later it would land on the new card.
    if (editing_)
        stopEditing();
    card_ = card;
    // Without a card the model is null and the id empty, which makes the getters fall back to
    // their empty answers.
    model_ = card ? &card->model() : nullptr;
    loopId_ = card ? card->loopId() : QString();
    // The set holds promise ids of the card just left.
    plansShown_.clear();
    follow();
    emit cardChanged();
    emit changed();
}

void MeetingCardPartsView::follow() {
    // The old connections go first; otherwise a second call would emit changed() twice for one
    // change, or keep listening to a model no longer shown.
    for (const QMetaObject::Connection& c : follows_)
        disconnect(c);
    follows_.clear();
    if (!model_)
        return;
    // One signal serves all the sources because the getters compute their answers when read, so
    // there is no stored value to update.
    const auto again = [this] { emit changed(); };
    follows_.append(connect(&coreState(*model_), &CoreState::loopsChanged, this, again));
    follows_.append(connect(&dayState(*model_), &DayState::meetingCardSkipsChanged, this, again));
    follows_.append(connect(&dayState(*model_), &DayState::slackChannelChoicesChanged, this, again));
    // Which promises can start follows the agent the settings prefer and
    // what the desktop can open.
    follows_.append(connect(&coreState(*model_), &CoreState::prefsChanged, this, again));
    follows_.append(connect(&agentsState(*model_), &AgentsState::agentPresenceAnswersChanged, this, again));
}

// Looked up by id on each call rather than kept as a pointer, since the loops can change in
// between. Null without a model or a matching loop, so every caller checks.
const Loop* MeetingCardPartsView::loop() const {
    return model_ ? findLoop(*model_, loopId_) : nullptr;
}

bool MeetingCardPartsView::open() const {
    const Loop* l = loop();
    return l && l->status == Loop::Status::open;
}

bool MeetingCardPartsView::showsSlack() const {
    const Loop* l = loop();
    return l && list::showsRecapSlack(*l);
}

namespace {

// Points into the loop it was given, so the result is for use at once and not for keeping.
const RecapPost* postOf(const Loop* l) { return l && l->recap && l->recap->slack ? &*l->recap->slack : nullptr; }

} // namespace

// A channel alone is not enough: placeLine needs the place's text as well, and both test the same
// two fields.
bool MeetingCardPartsView::placed() const {
    const RecapPost* post = postOf(loop());
    return post && post->channel && post->place;
}

QString MeetingCardPartsView::placeLine() const {
    const RecapPost* post = postOf(loop());
    if (!post || !post->channel || !post->place)
        return {};
    return (hasNonBlankText(post->text) ? QStringLiteral("Also posts in ") : QStringLiteral("Nothing to post in ")) +
           *post->place;
}

QVariantList MeetingCardPartsView::channels() const {
    QVariantList out;
    // A list not yet read and a list read but empty both come out empty here; readingChannels
    // tells them apart.
    if (!model_ || !dayState(*model_).slackChannelChoices()) return out;
    for (const SlackChannel& c : *dayState(*model_).slackChannelChoices())
        out.append(QVariantMap{{QStringLiteral("id"), c.id},
                               {QStringLiteral("name"), c.name},
                               // A menu title shows "&&" as one "&".
                               {QStringLiteral("title"), QString(c.name).replace(u'&', QStringLiteral("&&"))}});
    return out;
}

bool MeetingCardPartsView::readingChannels() const {
    return !model_ || !dayState(*model_).slackChannelChoices();
}

bool MeetingCardPartsView::menuOffersOff() const {
    const RecapPost* post = postOf(loop());
    return post && post->channel;
}

// Hidden while the editor is open, and also while no channel is picked, even if the post has a
// text.
bool MeetingCardPartsView::showsPreview() const {
    const RecapPost* post = postOf(loop());
    return !editing_ && post && post->channel && post->text;
}

QString MeetingCardPartsView::preview() const {
    const RecapPost* post = postOf(loop());
    return post && post->text ? meetings::renderPost(*post->text) : QString();
}

QVariantList MeetingCardPartsView::promises() const {
    const Loop* recap = loop();
    QVariantList out;
    if (!recap)
        return out;
    // One agent is settled for the whole list, so the captions, plan labels and tick texts of all
    // the rows name the same one.
    const std::optional<CodingAgent> agent = meetings::closeLoopAgent(*model_);
    const QString agentName = list::planAgentName(agent);
    // The skips are kept per recap and list what was unticked. No record for this recap therefore
    // means that every promise is ticked.
    const auto skips = dayState(*model_).meetingCardSkips().find(recap->id);
    for (const Loop& item : meetings::recapPromises(*model_, *recap)) {
        const bool started = item.workStartedAt.has_value();
        const bool planned = item.agentPlan && item.agentPlan->steps;
        // The order matters: `agent` is tested before it is dereferenced. Work that has started
        // can't be started again from here, whatever its plan.
        const bool startable = planned && !started && agent && agents::canStart(*model_, item, *agent);
        const bool ticked =
            skips == dayState(*model_).meetingCardSkips().end() || !skips->second.contains(item.id);
        const bool shown = plansShown_.contains(item.id);
        const std::optional<PromiseRef> promise =
            item.promise ? std::optional<PromiseRef>(*item.promise) : std::nullopt;
        // planShown needs `startable` as well as the unfolded mark. If work starts while a plan is
        // unfolded, the plan disappears from the row though its id stays in plansShown_.
        out.append(QVariantMap{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("startable"), startable},
            {QStringLiteral("ticked"), ticked},
            {QStringLiteral("symbol"), started ? QStringLiteral("terminal") : QStringLiteral("circle")},
            {QStringLiteral("title"), meetings::startRowTitle(item)},
            {QStringLiteral("caption"),
             list::recapStepCaption(repeatsLabel(*model_, promise), started, startable, agentName,
                                    sourceDisplayName(triage::workingAgent(item)))},
            {QStringLiteral("planButton"), shown ? QStringLiteral("Hide the plan") : QStringLiteral("See the plan")},
            {QStringLiteral("planShown"), startable && shown},
            {QStringLiteral("plan"), planned ? styledPlainText(*item.agentPlan->steps) : QString()},
            {QStringLiteral("planLabel"), QStringLiteral("Plan for ") + agentName},
            {QStringLiteral("tickHelp"),
             QStringLiteral("Open this in ") + agentName + QStringLiteral(" with its plan when you close this loop")},
            {QStringLiteral("tickName"), QStringLiteral("Start in ") + agentName + QStringLiteral(": ") +
                                             item.displayTitle()},
        });
    }
    return out;
}

QString MeetingCardPartsView::promisesNote() const {
    const Loop* recap = loop();
    return recap ? meetings::closeLoopAgentNote(*model_, *recap).value_or(QString()) : QString();
}

QStringList MeetingCardPartsView::waits() const {
    const Loop* recap = loop();
    QStringList out;
    if (recap)
        for (const Loop& wait : meetings::recapFollowUps(*model_, *recap))
            out.append(list::recapWaitLine(wait));
    return out;
}

void MeetingCardPartsView::toggleEditing() {
    if (!model_)
        return;
    // The same call opens and closes. Closing saves through stopEditing, which emits nothing
    // itself, so changed() follows here.
    if (editing_) {
        stopEditing();
        emit changed();
        return;
    }
    // The draft is filled before the editor opens, with an empty text when there is no post yet.
    // From then on postText_, not the loop, is what the editor shows.
    const RecapPost* post = postOf(loop());
    postText_ = post && post->text ? *post->text : QString();
    editing_ = true;
    hold_.emplace(*model_);
    emit postTextChanged();
    emit changed();
}

// Saves the draft once more, this time with the last argument true, where editPost passes false
// for each keystroke. The hold is released only after that, so what refreshes then finds the final
// text. Callers tell the view themselves.
void MeetingCardPartsView::stopEditing() {
    editing_ = false;
    if (model_)
        meetings::updateRecapPostText(*model_, loopId_, postText_, true);
    // Letting go refreshes the pill and the widget once.
    hold_.reset();
}

void MeetingCardPartsView::editPost(const QString& text) {
    // An unchanged text is dropped, which also ends the round trip when the editor answers
    // postTextChanged() by handing the same text back. Changes that arrive after the editor closed
    // are ignored.
    if (!model_ || !editing_ || text == postText_)
        return;
    postText_ = text;
    meetings::updateRecapPostText(*model_, loopId_, text, false);
    emit postTextChanged();
}

// Nothing is emitted here or in keepOffSlack: the view is refreshed only by the model signals that
// follow() listens to.
void MeetingCardPartsView::pickChannel(const QString& id, const QString& name) {
    if (model_)
        meetings::chooseRecapPostChannel(*model_, loopId_, id, name);
}

void MeetingCardPartsView::keepOffSlack() {
    if (model_)
        meetings::stopRecapPost(*model_, loopId_);
}

// changed() is emitted even when the card is not open and nothing was set, so that a tick box the
// user flipped reads its real state again.
void MeetingCardPartsView::setTicked(const QString& promiseId, bool ticked) {
    if (model_ && open())
        meetings::setCloseLoopSkip(*model_, promiseId, ticked, loopId_);
    emit changed();
}

void MeetingCardPartsView::togglePlan(const QString& promiseId) {
    // erase tells whether the id was there: if it was, the plan is now folded, and if not, it is
    // added and unfolds.
    if (!plansShown_.erase(promiseId))
        plansShown_.insert(promiseId);
    emit changed();
}

void MeetingCardPartsView::readChannels() {
    // A list already read is not asked for again, even if it turned out empty.
    if (model_ && open() && !dayState(*model_).slackChannelChoices())
        handOff(slack::loadSlackChannelChoices(model_.data()), "the recap's Slack channels");
}

} // namespace brx
