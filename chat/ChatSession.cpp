/*
 * Runs a chat turn as a coroutine and folds the agent's output into the last message of the
 * thread. send() sets up the turn and starts runTurn(), which finds the executable, starts the
 * process and passes each output line through the parser to apply(). Text events only change
 * blocks_ and mark the answer stale, and refreshAnswer() later rebuilds the message from them. A
 * turn ends through finish(), which clears isRunning_ and so makes isCurrent() false for the
 * reading loop. Code that resumes after a wait has to check that the session still exists and then
 * that its generation is current, in that order.
 */
#include "chat/ChatSession.h"

#include "chat/AgentStream.h"
#include "chat/ChatCommandLines.h"
#include "chat/ChatLaunch.h"
#include "chat/ChatTurn.h"
#include "chat/Citations.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/UuidText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace brx::chat {

namespace {

// The longest title, in user-perceived characters.
constexpr qsizetype kLongestTitle = 80;
// The longest the turn reads lines before the event loop gets its turn.
constexpr qint64 kLongestSliceMs = 8;

QString endedWithoutAnswer() { return QStringLiteral("it ended without an answer"); }

// A CR LF pair counts as two breaks with an empty line between them, which exitFailure() passes
// over like other blank lines.
bool isStderrBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// What the agents say when the session the thread names is gone on their
// side: the next question starts a new one.
bool saysSessionIsGone(const QString& detail) {
    // The match is case-sensitive and may sit anywhere in the detail. A hit makes finish() drop
    // the thread's session id.
    for (const char* words : {"No conversation found", "no rollout found", "thread not found"})
        if (detail.contains(QLatin1String(words))) return true;
    return false;
}

// Cancels a turn's process a grace after the session stopped reading it,
// also when the session is gone by then.
void cancelAfterGrace(Clock& clock, double grace, const std::shared_ptr<ChatProcess>& process) {
    // The application is the context object because the session may be gone when the time comes.
    // The lambda's shared pointer keeps the process alive until the call.
    clock.callAfter(grace, QCoreApplication::instance(), [process] { process->cancel(); });
}

// Goes on at the next turn of the event loop, as a task started now would.
struct Later {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        // The queued call resumes the coroutine from the event loop, not from inside
        // await_suspend, so the caller's stack unwinds first.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

} // namespace

// A run of white space is only remembered in inSpace and written as one blank before the next
// visible character, so "  a \n b " becomes "a b". The cut comes last, so the limit counts the
// collapsed text.
QString chatTitle(QStringView question) {
    const QString visible = strippingInvisibles(question);
    QString collapsed;
    collapsed.reserve(visible.size());
    bool inSpace = false;
    for (QChar c : visible) {
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        if (inSpace && !collapsed.isEmpty()) collapsed += u' ';
        inSpace = false;
        collapsed += c;
    }
    return cutText(trimmedText(collapsed), kLongestTitle);
}

// The most specific cause wins: the exit reason, then a failure that classify() knows from stderr,
// then the last stderr line with text, then a nonzero status. Only a silent exit with status 0
// falls through to the general message.
ChatFailure exitFailure(const ChatProcessExit& exit, ChatAgent agent) {
    if (exit.reason == ChatProcessExit::Reason::cancelled) return ChatFailure::cancelled();
    if (exit.reason == ChatProcessExit::Reason::timedOut) return ChatFailure::timedOut();
    if (std::optional<ChatFailure> known = ChatFailure::classify(exit.stderrTail, agent)) return *known;
    QString last;
    qsizetype end = exit.stderrTail.size();
    // Walks backwards from break to break, with -1 standing for a break before the first
    // character. For "a\nbc\n", i = 4 gives an empty line and sets end to 4, then i = 1 slices two
    // characters from 2, "bc". An empty tail gives one empty line and leaves last empty.
    for (qsizetype i = exit.stderrTail.size() - 1; i >= -1; --i) {
        if (i >= 0 && !isStderrBreak(exit.stderrTail[i])) continue;
        const QString line = trimmedText(QStringView(exit.stderrTail).sliced(i + 1, end - i - 1));
        end = i;
        if (!line.isEmpty()) {
            last = line;
            break;
        }
    }
    if (!last.isEmpty()) return ChatFailure::agentError(agent, last);
    if (exit.status != 0) return ChatFailure::agentError(agent, QStringLiteral("it quit with status ") + QString::number(exit.status));
    return ChatFailure::agentError(agent, endedWithoutAnswer());
}

ChatSession::ChatSession(ChatThread thread, QString systemPrompt, ChatEnvironment environment, Save onSave,
                         QObject* parent)
    : QObject(parent), thread_(std::move(thread)), systemPrompt_(std::move(systemPrompt)),
      environment_(std::move(environment)), onSave_(std::move(onSave)) {}

ChatSession::~ChatSession() = default;

void ChatSession::setSystemPrompt(const QString& prompt) {
    if (prompt == systemPrompt_) return;
    systemPrompt_ = prompt;
    emit systemPromptChanged();
}

void ChatSession::setNotice(const std::optional<QString>& notice) {
    if (notice == notice_) return;
    notice_ = notice;
    emit noticeChanged();
}

void ChatSession::setSharesHistory(bool shares) {
    if (shares == sharesHistory_) return;
    sharesHistory_ = shares;
    emit sharesHistoryChanged();
}

void ChatSession::setRunning(bool running) {
    if (running == isRunning_) return;
    isRunning_ = running;
    emit isRunningChanged();
}

// Points into the messages vector, so it holds only until that vector changes. During a turn the
// last message is the answer send() added; null means there is none to write to.
ChatMessage* ChatSession::answer() {
    if (thread_.messages.empty() || thread_.messages.back().role != ChatMessage::Role::assistant) return nullptr;
    return &thread_.messages.back();
}

bool ChatSession::send(const QString& question) {
    const QString trimmed = trimmedText(question);
    if (isRunning_ || trimmed.isEmpty()) return false;
    setNotice(std::nullopt);
    std::vector<ChatMessage> history;
    // Copied before the new question is added, so it holds earlier messages only. Agents that
    // don't answer from a snapshot get the stored session id in runTurn() instead.
    if (answersFromSnapshot(thread_.agent) && sharesHistory_) history = thread_.messages;
    const Timestamp now = environment_.clock->now();
    if (thread_.title.isEmpty()) thread_.title = chatTitle(trimmed);
    ChatMessage asked;
    asked.id = newUuidText();
    asked.role = ChatMessage::Role::user;
    asked.text = trimmed;
    asked.date = now;
    ChatMessage answering;
    answering.id = newUuidText();
    answering.role = ChatMessage::Role::assistant;
    answering.date = now;
    thread_.messages.push_back(std::move(asked));
    thread_.messages.push_back(std::move(answering));
    thread_.updatedAt = now;
    emit threadChanged();
    setRunning(true);
    // From here on, work still suspended for an earlier turn fails isCurrent(), even though
    // isRunning_ is true again. The block state below belongs to one turn and must start empty.
    ++generation_;
    blocks_.clear();
    blockOpen_ = false;
    answerStale_ = false;
    startedSession_.reset();
    turnTask_.emplace(runTurn(trimmed, std::move(history), generation_));
    return true;
}

// Ends the turn at once without waiting for the process to exit; the reading loop sees isCurrent()
// fail and leaves. A turn still looking for its executable is ended the same way.
void ChatSession::stop() {
    if (!isRunning_) return;
    if (process_) process_->cancel();
    finish(generation_, ChatFailure::cancelled());
}

void ChatSession::finish(qint64 g, const std::optional<ChatFailure>& failure) {
    if (!isCurrent(g)) return;
    // Text that arrived since the last rebuild must reach the message before the thread is saved.
    if (answerStale_) refreshAnswer();
    if (ChatMessage* message = answer()) {
        message->error = failure;
        for (ChatToolActivity& tool : message->tools)
            if (tool.state == ChatToolActivity::State::running)
                tool.state = failure ? ChatToolActivity::State::failed : ChatToolActivity::State::done;
    }
    // Without the id the next question starts a new session instead of trying to resume the lost
    // one. The failed question isn't sent again here.
    if (failure && failure->kind == ChatFailure::Case::agentError && saysSessionIsGone(failure->detail))
        thread_.sessionID.reset();
    thread_.updatedAt = environment_.clock->now();
    emit threadChanged();
    // Clearing the flag before the save callback makes a further finish() for this generation
    // return at its first check.
    setRunning(false);
    if (onSave_) onSave_(thread_);
}

std::optional<QString> ChatSession::activity() const {
    if (!isRunning_ || thread_.messages.empty() || thread_.messages.back().role != ChatMessage::Role::assistant)
        return std::nullopt;
    const std::vector<ChatToolActivity>& tools = thread_.messages.back().tools;
    // Tools are appended in the order they start, so the first running one from the back is the
    // newest.
    for (auto it = tools.rbegin(); it != tools.rend(); ++it)
        if (it->state == ChatToolActivity::State::running) return it->label();
    return std::nullopt;
}

// The question and history are taken by value because the coroutine goes on after send() has
// returned and its locals are gone.
QCoro::Task<> ChatSession::runTurn(QString question, std::vector<ChatMessage> history, qint64 g) {
    QPointer<ChatSession> self(this);
    Later later;
    // Lets send() return before any work starts. A stop() or a deletion in between is caught by
    // the check that follows.
    co_await later;
    if (!self || !isCurrent(g)) co_return;
    const ChatAgent agent = thread_.agent;
    // Fetched before the later waits, since cancelAfterGrace() needs both even when the session
    // has gone by the end.
    Clock& clock = *environment_.clock;
    const double grace = environment_.exitGrace;
    QCoro::Task<std::optional<QString>> finding = environment_.findBinary(agent);
    const std::optional<QString> executable = co_await std::move(finding);
    if (!self) co_return;
    if (!executable) {
        finish(g, ChatFailure::notInstalled(agent));
        co_return;
    }
    if (!isCurrent(g)) co_return;

    ChatTurn turn;
    turn.agent = agent;
    turn.executable = *executable;
    turn.prompt = question;
    // Snapshot agents get no session to resume; what they know of earlier turns comes from the
    // history.
    if (!answersFromSnapshot(agent)) turn.resume = thread_.sessionID;
    turn.history = std::move(history);
    turn.turnID = environment_.newID();
    turn.systemPrompt = systemPrompt_;
    turn.tools = environment_.tools;
    turn.port = environment_.port;
    turn.token = environment_.token;
    turn.folder = environment_.folder;
    turn.parentEnvironment = environment_.parentEnvironment;
    turn.timeoutSeconds = environment_.timeoutSeconds;
    const ChatLaunch launch = ChatLaunch::make(turn);
    // A new Claude Code session gets its id from our own command line, so it is known before the
    // agent reports one. It stays in startedSession_ until the turn succeeds. The bounds check
    // covers an option without a value.
    if (!thread_.sessionID && agent == ChatAgent::claudeCode) {
        const qsizetype at = launch.arguments.indexOf(QStringLiteral("--session-id"));
        if (at >= 0 && at + 1 < launch.arguments.size()) startedSession_ = launch.arguments[at + 1];
    }

    std::shared_ptr<ChatProcess> process = environment_.makeProcess();
    std::expected<ChatOutput, ChatStartError> started = process->start(launch);
    if (!started) {
        finish(g, ChatFailure::fromLaunchError(started.error(), agent));
        co_return;
    }
    // Set only after a successful start, so process_ doesn't point at a process that failed to
    // launch.
    process_ = process;
    const std::unique_ptr<ChatStreamParser> parser = makeStreamParser(agent);
    const ChatOutput output = *started;
    QElapsedTimer working;
    working.start();
    while (isCurrent(g)) {
        // Lines that came together are read together and the answer rebuilt
        // once for them; a long burst gives the event loop its turn.
        if (output->waiting() == 0 || working.elapsed() >= kLongestSliceMs) {
            if (answerStale_) refreshAnswer();
            if (output->waiting() > 0) {
                Later later;
                co_await later;
                if (!self) break;
                if (!isCurrent(g)) break;
            }
        }
        ChatOutputQueue::Next next = output->next();
        // Asked before the await, as afterwards it can't be told whether the read had to wait.
        // Time spent waiting for output then doesn't count as work in the slice.
        const bool waits = !next.await_ready();
        std::optional<ChatProcessOutput> out = co_await next;
        if (waits) working.restart();
        if (!self || !out || !isCurrent(g)) break;
        if (out->kind == ChatProcessOutput::Kind::line) {
            // One line can hold several events. Once one of them ends the turn, the rest are
            // dropped.
            for (const ChatEvent& event : parser->parse(out->line)) {
                if (!isCurrent(g)) break;
                apply(event, g);
                // apply() emits signals and can run the save callback, and either may delete the
                // session.
                if (!self) break;
            }
        } else if (out->kind == ChatProcessOutput::Kind::exited) {
            // An exit seen here came before the agent reported its turn finished, so it counts as
            // a failure even with status 0.
            finish(g, exitFailure(out->exit, agent));
        } else {
            process->cancel();
            finish(g, ChatFailure::agentError(agent, tooLongDetail()));
        }
        // The loop condition calls a member, so a deleted session must leave before it is tested
        // again.
        if (!self) break;
    }
    // The turn is still current here only when the queue gave nothing more, without an exit having
    // been read.
    if (self && isCurrent(g)) finish(g, ChatFailure::agentError(agent, endedWithoutAnswer()));
    // Reached on every way out of the loop, success included, so a process that lingers after its
    // answer is cancelled too.
    cancelAfterGrace(clock, grace, process);
}

void ChatSession::apply(const ChatEvent& event, qint64 g) {
    using Kind = ChatEvent::Kind;
    switch (event.kind) {
    case Kind::sessionStarted:
        // Handed back to the agent later: only an id it may be given.
        if (isReusableSessionID(event.id)) startedSession_ = event.id;
        break;
    case Kind::textDelta:
        if (!blockOpen_) {
            blocks_.append(QString());
            blockOpen_ = true;
        }
        blocks_.last() += event.text;
        answerStale_ = true;
        break;
    case Kind::assistantText:
        // The full text replaces the block its deltas built. "Hel" and "lo" followed by a full
        // "Hello" leave one block, "Hello", not two. Without an open block the text becomes a
        // block of its own.
        if (blockOpen_) blocks_.last() = event.text;
        else blocks_.append(event.text);
        blockOpen_ = false;
        answerStale_ = true;
        break;
    case Kind::toolStarted:
        // Text that comes after the tool starts a new block and so a new paragraph.
        blockOpen_ = false;
        if (ChatMessage* message = answer()) {
            // A start reported again for a known id is ignored, which keeps one entry per tool and
            // its present state.
            for (const ChatToolActivity& tool : message->tools)
                if (tool.id == event.id) return;
            ChatToolActivity tool;
            tool.id = event.id;
            tool.name = event.name;
            tool.summary = event.summary;
            tool.state = ChatToolActivity::State::running;
            message->tools.push_back(std::move(tool));
            emit threadChanged();
        }
        break;
    case Kind::toolFinished:
        if (ChatMessage* message = answer())
            for (ChatToolActivity& tool : message->tools)
                if (tool.id == event.id) {
                    const auto state = event.ok ? ChatToolActivity::State::done : ChatToolActivity::State::failed;
                    if (tool.state != state) {
                        tool.state = state;
                        emit threadChanged();
                    }
                    break;
                }
        break;
    case Kind::turnFinished:
        // Must come before finish(), which hands the thread to the save callback. A turn that
        // fails doesn't store the id it was given.
        if (startedSession_) thread_.sessionID = startedSession_;
        finish(g, std::nullopt);
        break;
    case Kind::failed:
        if (process_) process_->cancel();
        finish(g, event.failure);
        break;
    }
}

// Works from the raw blocks each time, not from the message, so a citation split over two deltas
// is seen whole once both have come. Blank blocks are dropped: "A ", " " and "B" join as "A", an
// empty line, "B".
void ChatSession::refreshAnswer() {
    answerStale_ = false;
    QStringList kept;
    for (const QString& block : std::as_const(blocks_)) {
        const QString trimmed = trimmedText(block);
        if (!trimmed.isEmpty()) kept << trimmed;
    }
    const CitedAnswer cited = stripCitations(kept.join(QStringLiteral("\n\n")));
    const TextList keys(cited.keys.begin(), cited.keys.end());
    ChatMessage* message = answer();
    // No signal is sent when the rebuilt text and keys are the same, as after a delta of trailing
    // blanks.
    if (!message || (message->text == cited.text && message->citedItemKeys == keys)) return;
    message->text = cited.text;
    message->citedItemKeys = keys;
    emit threadChanged();
}

} // namespace brx::chat
