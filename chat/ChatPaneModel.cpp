/*
 * Drives one chat pane: it keeps the pane's scope, finds the session for it and offers the
 * session's state, texts and actions to the view. bind follows the current session and ends in
 * refresh, which reads the names, syncs the transcript and emits changed; hub, preference and
 * session signals lead back into these steps. Actions such as send and retry test model_ and
 * session_ before they act. Drafts lie with the hub, while the pin and the open picker belong to
 * the pane and are reset with each new session.
 */
#include "chat/ChatPaneModel.h"

#include "chat/ChatAgentChoice.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatHubSubjects.h"
#include "chat/ChatSession.h"
#include "chat/ChatSuggestions.h"
#include "data/ContextSearch.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayName.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Person.h"
#include "platform/LinkOpener.h"
#include "state/Preferences.h"
#include "ui/InlineMarkdown.h"

#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx::chat {

namespace {

// The drafts of every scope, kept with the hub so that they outlive the
// panes that show them.
class ChatDrafts final : public QObject {
  public:
    using QObject::QObject;
    // References into a std::map stay valid as other scopes are added, which lets draftSlot hand
    // one out.
    std::map<ChatScope, QString> drafts;

    static ChatDrafts& of(ChatHub& hub) {
        // The hub owns the one instance as a child. The class has no Q_OBJECT, so dynamic_cast and
        // not qobject_cast finds it.
        for (QObject* child : hub.children())
            if (auto* drafts = dynamic_cast<ChatDrafts*>(child)) return *drafts;
        return *new ChatDrafts(&hub);
    }
};

} // namespace

ChatPaneNames chatPaneNames(AppModel& model) {
    // The functions may outlive the model, so they hold it weakly and give an empty name or none
    // once it is gone.
    ModelPointer weak(&model);
    ChatPaneNames names;
    names.dayTitle = [weak](Timestamp day) {
        if (!weak) return QString();
        return dayName(day, coreState(*weak).exactNow, Calendar::current());
    };
    names.person = [weak](const QString& id) -> std::optional<Person> {
        if (!weak) return std::nullopt;
        return chatPerson(*weak, id);
    };
    names.meetingTitle = [weak](const QString& id) -> std::optional<QString> {
        if (!weak) return std::nullopt;
        if (const std::optional<ChatMeetingDetails> meeting = heldChatMeeting(*weak, id))
            if (!meeting->title.trimmed().isEmpty()) return meeting->title;
        return std::nullopt;
    };
    return names;
}

// Words the scope for the middle of a sentence, as in "Start a new chat about today"; of the day
// titles only "Today" is lowered.
QString chatScopeName(const ChatScope& scope, const QString& title) {
    if (scope.kind == ChatScope::Kind::everything) return QStringLiteral("everything");
    if (scope.kind == ChatScope::Kind::day && title == QLatin1String("Today")) return QStringLiteral("today");
    return title;
}

ChatPaneModel::ChatPaneModel(AppModel& model, ChatScope scope, Presentation presentation, QObject* parent)
    : QObject(parent), model_(&model), scope_(std::move(scope)), presentation_(presentation),
      names_(chatPaneNames(model)), transcript_(new ChatTranscript(this)) {
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, [this] { transcript_->tick(now()); });
    transcript_->chips.wantTitle = [this](const QString& key) {
        if (!hub().itemTitle) return;
        QPointer<ChatPaneModel> self(this);
        // The task's state goes in as parameters, which the coroutine copies into its frame;
        // captures would die with the temporary lambda while the task is still suspended. The pane
        // may be gone when the title comes, hence the QPointer.
        handOff(
            [](QPointer<ChatPaneModel> self, QCoro::Task<std::optional<QString>> asking, QString key) -> QCoro::Task<> {
                std::optional<QString> title = co_await std::move(asking);
                if (self) self->transcript_->setChipTitle(key, std::move(title));
            }(self, hub().itemTitle(key), key),
            "chat chip title");
    };
    ChatHub& chats = hub();
    // A new generation can mean another session for the scope, so it binds; the other signals only
    // change what is shown of the present one.
    connect(&chats, &ChatHub::generationChanged, this, [this] { bind(); });
    connect(&chats, &ChatHub::agentsChanged, this, [this] { refresh(); });
    connect(&coreState(model), &CoreState::prefsChanged, this, [this] { refresh(); });
    connect(&coreState(model), &CoreState::loopsChanged, this, [this] { refresh(); });
    connect(&chats, &ChatHub::meetingDetailsChanged, this, [this] { namesSoon_.ask(); });
    bind();
}

ChatPaneModel::~ChatPaneModel() {
    // A pane destroyed while on screen still has to match its chatShown with a chatHidden.
    if (model_ && onScreen_) chatHidden(hub(), scope_);
}

ChatHub& ChatPaneModel::hub() const {
    return agentsState(*model_).chats();
}

Timestamp ChatPaneModel::now() const {
    return session_ ? session_->environment().clock->now() : Clock::system().now();
}

void ChatPaneModel::setPlace(ChatPlace place) {
    place_ = std::move(place);
    emit changed();
}

void ChatPaneModel::setNames(ChatPaneNames names) {
    names_ = std::move(names);
    refresh();
}

void ChatPaneModel::setCompactHeight(double height) {
    if (height == compactHeight_) return;
    compactHeight_ = height;
    emit changed();
}

void ChatPaneModel::setScope(const ChatScope& scope) {
    if (scope == scope_) return;
    draftSlot().clear();
    // Hidden is told with the old scope and shown with the new, so the calls stay in pairs; the
    // assignment must stay between them.
    if (onScreen_) chatHidden(hub(), scope_);
    scope_ = scope;
    if (onScreen_) chatShown(hub(), scope_);
    emit draftChanged();
    bind();
}

void ChatPaneModel::setOnScreen(bool on) {
    // Repeated calls with the same value stop here, which keeps chatShown and chatHidden in pairs.
    if (!model_ || on == onScreen_) return;
    onScreen_ = on;
    if (on) {
        chatShown(hub(), scope_);
        checkAgents(false);
        return;
    }
    chatHidden(hub(), scope_);
    // A pane hidden while composing lets go of typingInList itself, without waiting for
    // setComposing(false).
    if (composing_ && listState(*model_).typingInList()) listState(*model_).setTypingInList(false);
}

void ChatPaneModel::bind() {
    if (!model_) return;
    std::shared_ptr<ChatSession> session = chatSession(*model_, scope_);
    // With the same session the pane keeps its pin, picker and focus state and is only refreshed.
    if (session != session_) {
        // The old session's signals must be cut before session_ is replaced: their handlers read
        // session_, which would by then be the new one.
        QObject::disconnect(threadWatch_);
        QObject::disconnect(runningWatch_);
        QObject::disconnect(noticeWatch_);
        session_ = std::move(session);
        // A new session starts the pane's own state afresh.
        pinned_ = true;
        giveBackFocus_ = false;
        choosingAgent_ = false;
        wasRunning_ = session_ && session_->isRunning();
        lastCount_ = 0;
        emit pinnedChanged();
        if (session_) {
            ChatSession* s = session_.get();
            threadWatch_ = connect(s, &ChatSession::threadChanged, this, [this] { syncTranscript(); });
            runningWatch_ = connect(s, &ChatSession::isRunningChanged, this, [this] {
                const bool running = session_->isRunning();
                // The focus is remembered when a run starts, because the field is disabled while
                // it lasts.
                if (running && !wasRunning_) giveBackFocus_ = composing_;
                const bool ended = !running && wasRunning_ && giveBackFocus_;
                wasRunning_ = running;
                // Refreshed before answerEnded goes out, so that the view has read the new state
                // by the time it gives the focus back.
                refresh();
                if (ended) emit answerEnded();
            });
            noticeWatch_ = connect(s, &ChatSession::noticeChanged, this, &ChatPaneModel::changed);
        }
    }
    refresh();
}

void ChatPaneModel::refresh() {
    if (!model_) return;
    // changed comes last so that a view reading on it finds names and transcript already up to
    // date.
    readNames();
    syncTranscript();
    emit changed();
}

bool ChatPaneModel::readNames() {
    if (!model_) return false;
    const auto person = names_.person;
    const auto meeting = names_.meetingTitle;
    QString title;
    std::optional<Person> found;
    // What the functions read inside is tracked; a change asks namesSoon_ for another reading
    // instead of reading at once. nowMinute is read only to be tracked: its value is thrown away.
    namesWatch_ = withTracking(
        [&] {
            // "Today" turns "Yesterday" at midnight.
            if (scope_.kind == ChatScope::Kind::day) (void)coreState(*model_).nowMinute();
            title = chatScopeTitle(
                scope_, names_.dayTitle,
                [person](const QString& id) -> std::optional<QString> {
                    if (!person) return std::nullopt;
                    const std::optional<Person> named = person(id);
                    return named ? std::optional(named->name) : std::nullopt;
                },
                meeting);
            found = scope_.kind == ChatScope::Kind::person && person ? person(scope_.id) : std::nullopt;
        },
        [this] { namesSoon_.ask(); });
    if (title == title_ && found == person_) return false;
    title_ = std::move(title);
    person_ = std::move(found);
    return true;
}

void ChatPaneModel::syncTranscript() {
    if (!session_) return;
    const bool running = session_->isRunning();
    transcript_->sync(session_->thread(), running, running ? session_->activity() : std::nullopt, otherReady(), now());
    // Starting an active QTimer restarts its interval, so a stream of changes less than a second
    // apart would keep it from ever firing.
    if (running && !tick_.isActive()) tick_.start();
    if (!running) tick_.stop();
    const std::size_t count = session_->thread().messages.size();
    // Going from 0 to 2 messages pins the view and emits changed, as hasMessages flips; from 2 to
    // 4 it only pins. An answer that grows within its message keeps the count and so leaves the
    // pin as it is.
    if (count != lastCount_) {
        const bool hadMessages = lastCount_ > 0;
        lastCount_ = count;
        setPinned(true);
        if (hadMessages != (count > 0)) emit changed();
    }
    emit followNewest();
}

void ChatPaneModel::setPinned(bool pinned) {
    if (pinned == pinned_) return;
    pinned_ = pinned;
    emit pinnedChanged();
}

ChatAgent ChatPaneModel::agent() const { return session_ ? session_->thread().agent : ChatAgent::claudeCode; }

std::optional<ChatAgent> ChatPaneModel::otherReady() const {
    return model_ ? otherReadyChatAgent(hub(), agent()) : std::nullopt;
}

bool ChatPaneModel::shown() const { return model_ && data::contextSearchAllowed(*model_) && session_; }

QString ChatPaneModel::headerTitle() const {
    const QString title = session_ ? session_->thread().title : QString();
    return title.isEmpty() ? newChatTitle() : title;
}

QString ChatPaneModel::headerTitleHelp() const { return session_ ? session_->thread().title : QString(); }

bool ChatPaneModel::hasMessages() const { return session_ && !session_->thread().messages.empty(); }

bool ChatPaneModel::running() const { return session_ && session_->isRunning(); }

QString ChatPaneModel::newChatHelp() const {
    return QStringLiteral("Start a new chat about ") + chatScopeName(scope_, title_) +
           QStringLiteral(". This one stays in Zozazo.");
}

bool ChatPaneModel::compactNewChatShown() const { return chat::compactNewChatShown(hasMessages(), running()); }

QString ChatPaneModel::shortName() const { return chatShortName(scope_, title_, person_); }

QString ChatPaneModel::intro() const { return introLine(scope_, title_); }

QStringList ChatPaneModel::suggestions() const { return chatSuggestions(scope_, shortName()); }

QString ChatPaneModel::suggestionHelp() { return chat::suggestionHelp(); }

QString ChatPaneModel::prompt() const { return promptText(scope_, shortName()); }

QString ChatPaneModel::agentLine() const {
    const ChatAgent a = agent();
    if (!model_ || !answersFromSnapshot(a) || consentShown()) return {};
    if (agentsReadList(*model_))
        return chatAgentName(a) + QStringLiteral(" answers from your list and today's schedule, sent to ") +
               chatAgentMaker(a) + QStringLiteral(". It can't search your mail or notes.");
    return chatAgentName(a) + QStringLiteral(" gets only your question: not your list, calendar or this chat so far, "
                                             "while Settings → Agents → Let agents read your list is off.");
}

bool ChatPaneModel::consentShown() const {
    const ChatAgent a = agent();
    return model_ && answersFromSnapshot(a) && !hasSnapshotConsent(coreState(*model_).prefs(), a);
}

ChatAgent ChatPaneModel::insteadAgent() const {
    if (!model_) return ChatAgent::claudeCode;
    const ChatAgent next = chatAgent(hub(), coreState(*model_).prefs());
    // The agent offered in place of one awaiting consent: a choice that would itself answer from a
    // snapshot gives way to preferredChatAgent.
    return answersFromSnapshot(next) ? preferredChatAgent(coreState(*model_).prefs()) : next;
}

SnapshotConsentTexts ChatPaneModel::consent() const {
    if (!consentShown()) return {};
    return snapshotConsentTexts(agent(), agentsReadList(*model_), insteadAgent());
}

QString ChatPaneModel::notice() const { return session_ ? session_->noticeText() : QString(); }

// Reading through operator[] makes an empty draft for a scope that has none, so there is always a
// slot to refer to, even from the const draft().
QString& ChatPaneModel::draftSlot() const { return ChatDrafts::of(hub()).drafts[scope_]; }

QString ChatPaneModel::draft() const { return model_ ? draftSlot() : QString(); }

void ChatPaneModel::setDraft(const QString& draft) {
    if (!model_ || draftSlot() == draft) return;
    draftSlot() = draft;
    emit draftChanged();
}

bool ChatPaneModel::canSend() const { return canSendDraft(draft(), running()); }

bool ChatPaneModel::fieldEnabled() const {
    return session_ && !session_->isRunning() && model_ &&
           hasSnapshotConsent(coreState(*model_).prefs(), agent());
}

QString ChatPaneModel::agentLabel() const { return model_ ? chatAgentLabel(hub(), agent()) : QString(); }

void ChatPaneModel::setChoosingAgent(bool open) {
    if (open == choosingAgent_) return;
    // The picker can't be opened during a run, but it can be closed.
    if (open && running()) return;
    choosingAgent_ = open;
    emit changed();
    // A picker opened looks again once the last look is a minute old.
    if (open && model_) handOff(checkChatAgents(*model_, ChatAgentCheck::ifStale), "chat agents check");
}

std::vector<ChatPickerRow> ChatPaneModel::pickerRowValues() const {
    std::vector<ChatPickerRow> rows;
    if (!model_) return rows;
    // pickAgent takes an index into this order, so pickerRows must keep it.
    for (const ChatAgent offered : offeredChatAgents(hub(), coreState(*model_).prefs()))
        rows.push_back(pickerRow(offered, chatAgentReadiness(hub(), offered), agent()));
    return rows;
}

QVariantList ChatPaneModel::pickerRows() const {
    QVariantList rows;
    for (const ChatPickerRow& row : pickerRowValues()) {
        const LogoAsset logo = chatAgentLogo(row.agent);
        rows.push_back(QVariantMap{{QStringLiteral("name"), row.name},
                                   {QStringLiteral("detail"), row.detail},
                                   {QStringLiteral("current"), row.current},
                                   {QStringLiteral("selectable"), row.selectable},
                                   {QStringLiteral("opacity"), row.opacity},
                                   {QStringLiteral("spoken"), row.spoken},
                                   {QStringLiteral("logo"), logo.asset},
                                   {QStringLiteral("ink"), logo.ink}});
    }
    return rows;
}

bool ChatPaneModel::send() {
    if (!model_ || !session_ || running()) return false;
    const QString question = draft();
    // Trimmed only for the test; the question goes out as typed.
    if (question.trimmed().isEmpty()) return false;
    // A refused question leaves the draft in the field.
    if (!askChat(*model_, question, *session_)) return false;
    setDraft({});
    setPinned(true);
    emit followNewest();
    return true;
}

void ChatPaneModel::stop() {
    if (session_) session_->stop();
}

void ChatPaneModel::startNew() {
    // While the saved files wait for their key the chat and its draft stay.
    if (!model_ || refuseWhileDataClosed(*model_)) return;
    setDraft({});
    // A place that brings its own startNew replaces the usual one; startNewChat isn't called in
    // addition.
    if (place_.startNew) place_.startNew();
    else startNewChat(*model_, scope_);
}

void ChatPaneModel::closePane() {
    if (place_.close) place_.close();
}

void ChatPaneModel::chooseSuggestion(int index) {
    const QStringList offered = suggestions();
    if (index < 0 || index >= offered.size()) return;
    // A suggestion replaces the draft and waits there to be edited or sent.
    setDraft(offered[index]);
    emit focusComposer();
}

void ChatPaneModel::agree() {
    if (!model_ || !session_) return;
    agreeToSnapshot(*model_, agent());
    session_->setNotice(std::nullopt);
    refresh();
}

void ChatPaneModel::useInstead() {
    if (!model_) return;
    chooseChatAgent(*model_, insteadAgent(), scope_);
    // The choice may have given the scope another session, so the pane binds again at once.
    bind();
}

void ChatPaneModel::pickAgent(int row) {
    const std::vector<ChatPickerRow> rows = pickerRowValues();
    // The rows are built anew for the pick, so an agent that is no longer selectable is turned
    // away here even if the view still offers it.
    if (!model_ || row < 0 || row >= int(rows.size()) || !rows[std::size_t(row)].selectable) return;
    setChoosingAgent(false);
    chooseChatAgent(*model_, rows[std::size_t(row)].agent, scope_);
    bind();
}

void ChatPaneModel::checkAgents(bool again) {
    if (!model_) return;
    handOff(checkChatAgents(*model_, again ? ChatAgentCheck::again : ChatAgentCheck::ifUnsettled), "chat agents check");
}

bool ChatPaneModel::keyPressed(int key, int modifiers) {
    // True tells the view that the key was used. send and newline count as used even when nothing
    // comes of them, such as a newline during a run or a send that is refused.
    switch (composerKey(key, Qt::KeyboardModifiers(modifiers), draft(), running())) {
    case ComposerKey::send: send(); return true;
    case ComposerKey::newline:
        if (!running()) setDraft(draft() + u'\n');
        return true;
    case ComposerKey::leave:
        emit releaseComposer();
        if (place_.leave) place_.leave();
        return true;
    case ComposerKey::pass: break;
    }
    return false;
}

void ChatPaneModel::scrolled(double offset, double container, double content) {
    setPinned(pinnedAfterScroll(offset, container, content));
}

void ChatPaneModel::setComposing(bool composing) {
    composing_ = composing;
    // The field has the focus now, so a request kept for the next showing is spent.
    if (composing) focusOnShow_ = false;
    if (model_ && listState(*model_).typingInList() != composing)
        listState(*model_).setTypingInList(composing);
}

bool ChatPaneModel::takeFocusBack(bool otherControlFocused) {
    const bool back = giveBackFocus(giveBackFocus_, otherControlFocused);
    // Good for one use: cleared whatever the answer, so a later call can't take the focus again
    // for the same run.
    giveBackFocus_ = false;
    return back;
}

void ChatPaneModel::askFocus() {
    // A view already up can answer the signal; one made later finds the request through
    // takeFocusOnShow.
    focusOnShow_ = true;
    emit focusComposer();
}

bool ChatPaneModel::takeFocusOnShow() { return std::exchange(focusOnShow_, false); }

void ChatPaneModel::retry() {
    const std::optional<QString>& question = transcript_->offers().retry;
    if (!model_ || !session_ || !question) return;
    if (askChat(*model_, *question, *session_)) setPinned(true);
}

void ChatPaneModel::askOther() {
    // Copied, since choosing and binding sync the transcript, which may replace its offers before
    // retry is used.
    const AnswerOffers offers = transcript_->offers();
    if (!model_ || !offers.retry || !offers.askOther) return;
    chooseChatAgent(*model_, *offers.askOther, scope_);
    // Must come before askChat, so that the question goes to the session the scope has after the
    // choice.
    bind();
    if (session_ && askChat(*model_, *offers.retry, *session_)) setPinned(true);
}

void ChatPaneModel::openSettings() {
    if (!model_) return;
    // The tab is set before the settings open, so that they can come up on it.
    listState(*model_).setSettingsTab(QStringLiteral("agents"));
    if (place_.openSettings) place_.openSettings();
}

void ChatPaneModel::openChip(const QString& key) {
    if (!model_ || !hub().openItem) return;
    QPointer<ChatPaneModel> self(this);
    handOff(
        [](QPointer<ChatPaneModel> self, QCoro::Task<bool> opening, QString key) -> QCoro::Task<> {
            const bool opened = co_await std::move(opening);
            // Pane and model may both be gone after the wait. A key still marked as copied returns
            // too, so another press doesn't start a second timer to clear the mark.
            if (!self || !self->model_ || opened || self->transcript_->chipCopied(key)) co_return;
            self->transcript_->setChipCopied(key, true);
            envOf(*self->model_).clock->callAfter(2, self, [self, key] {
                if (self) self->transcript_->setChipCopied(key, false);
            });
        }(self, hub().openItem(key), key),
        "chat chip open");
}

void ChatPaneModel::openLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    // Schemes other than http and https, such as mailto:, are dropped without a word, even if
    // isClickableOutsideLink accepts them.
    if (!isClickableOutsideLink(url) || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return;
    // The hub's openLink, when set, takes the place of openOutsideLink.
    if (model_ && hub().openLink) hub().openLink(link);
    else openOutsideLink(Url{link});
}

} // namespace brx::chat
