/*
 * Stands in for an agent's tool by answering from samples. From the launch it reads the program,
 * which decides the output format, the session id and the question, then builds the lines and
 * hands them to a ReplayChatProcess that plays them on the clock. The arguments must therefore
 * have the shape a real launch has, with the question last.
 */
#include "chat/SampleChatProcess.h"

#include "foundation/UuidText.h"

#include <QUuid>

namespace brx::chat {

namespace {

// The pause between lines: Codex writes whole events, the others type.
constexpr double kCodexPause = 1.3;
constexpr double kTypingPause = 0.22;

enum class Format { claude, codex, grok, antigravity };

// A program name not listed here gets the Claude format.
Format formatOf(const QString& program) {
    if (program == u"codex") return Format::codex;
    if (program == u"grok") return Format::grok;
    if (program == u"agy") return Format::antigravity;
    return Format::claude;
}

// None when the name is missing or is the last argument, with no value behind it.
std::optional<QString> after(const QStringList& arguments, const QString& name) {
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size()) return std::nullopt;
    return arguments[at + 1];
}

// A resumed session keeps its id, then one given with "--session-id" is used, and otherwise a new
// one is made.
QString sessionOf(const QStringList& arguments, Format format) {
    if (format == Format::codex) {
        if (arguments.size() >= 2 && arguments[1] == u"resume") {
            // Codex takes the resumed id by position, not by a flag: with "--" at index 2 of five
            // arguments, the id is at 3 and the question at 4. With only one argument after "--"
            // that is taken to be the question, and the id is sought further down.
            const qsizetype dashes = arguments.indexOf(QStringLiteral("--"));
            // The id, with at least the question after it.
            if (dashes >= 0 && dashes + 2 < arguments.size()) return arguments[dashes + 1];
        }
    } else if (const std::optional<QString> resumed = after(arguments, QStringLiteral("--resume"))) {
        return *resumed;
    }
    if (const std::optional<QString> given = after(arguments, QStringLiteral("--session-id"))) return *given;
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace

SampleChatProcess::SampleChatProcess(std::optional<QString> preface, ChatSampleAnswers listAnswers, Clock& clock)
    : preface_(std::move(preface)), listAnswers_(std::move(listAnswers)), clock_(clock) {}

std::expected<ChatOutput, ChatStartError> SampleChatProcess::start(const ChatLaunch& launch) {
    const QString question = launch.arguments.isEmpty() ? QString() : launch.arguments.last();
    const Format format = formatOf(launch.programName());
    const QString session = sessionOf(launch.arguments, format);
    ReplayChatProcess::Script script;
    if (format == Format::grok || format == Format::antigravity) {
        // The snapshot formats get the same sample whatever the question; the list answers are not
        // consulted.
        script.lines = snapshotSampleLines(format == Format::antigravity, session, preface_);
    } else {
        // The question is normalised before the lookup, so the keys of listAnswers_ must be in
        // that same form to be found.
        const auto known = listAnswers_.constFind(normalisedSampleQuestion(question));
        const std::optional<ChatSampleAnswer> answer =
            known != listAnswers_.cend() ? std::optional(*known) : std::nullopt;
        script.lines = format == Format::codex ? codexSampleLines(question, session, preface_, answer)
                                               : claudeSampleLines(question, session, preface_, answer);
    }
    script.exit = ChatProcessExit{0, ChatProcessExit::Reason::exited, {}};
    script.pause = format == Format::codex ? kCodexPause : kTypingPause;
    // Kept as a member so that cancel can reach it and its pauses stay live: the replay plays
    // nothing more once it is destroyed, so this object must be held until the stream ends.
    replay_ = std::make_shared<ReplayChatProcess>(std::move(script), clock_);
    return replay_->start(launch);
}

void SampleChatProcess::cancel() {
    // The local share keeps the replay alive through the call even if replay_ is replaced
    // meanwhile. Before a start there is nothing to cancel.
    if (const std::shared_ptr<ReplayChatProcess> replay = replay_) replay->cancel();
}

QString demoPreface() { return QStringLiteral("From the samples, not your own mail:"); }

// Builds the path from the command name without looking at the disk, so the demo does not need the
// agent installed.
QCoro::Task<std::optional<QString>> demoChatBinary(ChatAgent agent) {
    co_return QStringLiteral("/usr/local/bin/") + chatCommandName(agent);
}

// With no list answers given, each question gets the general samples under the demo's preface.
std::shared_ptr<ChatProcess> makeDemoChatProcess(Clock& clock) {
    return std::make_shared<SampleChatProcess>(demoPreface(), ChatSampleAnswers{}, clock);
}

} // namespace brx::chat
