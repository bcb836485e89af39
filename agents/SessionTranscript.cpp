/*
 * Sums up what an agent session did since the user's last prompt, from the end of its JSON-lines
 * transcript. readTurnWork resolves the path, reads the tail of the file inside the agent's folder
 * and hands its lines to turnWork. That finds the last prompt with isUserPrompt, then pairs each
 * tool call after it with its result by id. Edits add file names; shell results go through
 * takeBashResult, which counts them and looks for test runs, pushes and pull requests. Whether a
 * command runs tests is judged from its words alone.
 */
#include "agents/SessionTranscript.h"

#include "agents/TestOutput.h"
#include "foundation/IcuRegex.h"
#include "model/CodeRefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

namespace {

// Closes the descriptor on every path.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The added slash keeps a sibling out: /home/u/.claude-old/a is not below /home/u/.claude. Both
// paths must be canonical, as this compares text only, and the folder must not end in a slash.
bool isBelow(const QString& path, const QString& folder) { return path.startsWith(folder + u'/'); }

// The path the open descriptor names now, as the kernel sees it.
QString openPath(int fd) {
    // If the link cannot be read the target is empty, which is below no folder, so readTail then
    // gives none.
    const QString link = QStringLiteral("/proc/self/fd/") + QString::number(fd);
    return QFileInfo(link).symLinkTarget();
}

// The file's last `tailBytes` bytes (all when it is shorter) and where they
// start; none when it cannot be read.
struct Tail {
    QByteArray bytes;
    qint64 start = 0;
};
std::optional<Tail> readTail(const QString& resolved, const QString& folder, qint64 tailBytes) {
    Descriptor file;
    // Not following a link, not waiting on a pipe's writer.
    file.fd = ::open(QFile::encodeName(resolved).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (file.fd < 0)
        return std::nullopt;
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below.
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // The file opened is still inside the folder (not moved there by a link
    // swapped in meanwhile).
    if (!isBelow(openPath(file.fd), folder))
        return std::nullopt;
    const qint64 size = ::lseek(file.fd, 0, SEEK_END);
    if (size <= 0)
        return std::nullopt;
    Tail tail;
    // With a size of 1000 and tailBytes of 300, reading starts at 700 and wants 300 bytes; with a
    // size of 200 it starts at 0 and wants 200. Bytes appended after the size was taken are left
    // out.
    tail.start = size > tailBytes ? size - tailBytes : 0;
    const qint64 wanted = size - tail.start;
    tail.bytes.resize(wanted);
    qint64 got = 0;
    while (got < wanted) {
        // pread may return fewer bytes than asked for, so each round goes on at start + got until
        // all are there.
        const ssize_t n = ::pread(file.fd, tail.bytes.data() + got, size_t(wanted - got), off_t(tail.start + got));
        if (n < 0 && errno == EINTR)
            continue;
        // A file that shrank meanwhile ends early: what was read is kept, and the buffer is cut to
        // it below so that no filler bytes reach the parser.
        if (n <= 0)
            break;
        got += n;
    }
    if (got == 0)
        return std::nullopt;
    tail.bytes.truncate(got);
    return tail;
}

const JSONValue* member(const JSONValue& v, const char* key) { return v.find(QLatin1String(key)); }
// A missing member and one that is not a string both give none, so callers need not tell them
// apart.
std::optional<QString> text(const JSONValue& v, const char* key) {
    const JSONValue* m = member(v, key);
    return m ? m->asString() : std::nullopt;
}
bool isTrue(const JSONValue& v, const char* key) {
    const JSONValue* m = member(v, key);
    return m && m->asBool() == true;
}

// The "text" strings of the array's object elements, joined by `separator`.
QString joinedTexts(const std::vector<JSONValue>& items, QStringView separator) {
    QStringList texts;
    for (const JSONValue& item : items)
        if (item.asObject())
            if (std::optional<QString> t = text(item, "text"))
                texts.append(*t);
    return texts.join(separator);
}

// A tool result's output: its text, or the texts of its parts on lines.
QString outputOf(const JSONValue& result) {
    const JSONValue* content = member(result, "content");
    if (!content)
        return {};
    if (std::optional<QString> s = content->asString())
        return *s;
    if (const std::vector<JSONValue>* parts = content->asArray())
        return joinedTexts(*parts, u"\n");
    return {};
}

QString lastComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// A tool call kept until its result turns up: the result carries only the call's id, while the
// name and input stand in the call.
struct ToolUse {
    QString name;
    std::optional<JSONValue> input;
};

// Called once per Bash result, so a command still without a result is not counted. When a turn
// runs tests several times, the last run's outcome and figures replace the earlier ones.
void takeBashResult(TurnWork& work, const ToolUse& use, const JSONValue& result, bool isError) {
    work.commands += 1;
    if (isError)
        work.failed += 1;
    const JSONValue* input = use.input && use.input->asObject() ? &*use.input : nullptr;
    const QString command = input ? text(*input, "command").value_or(QString()) : QString();
    const QString output = outputOf(result);
    // `npm test | tail -5` can succeed while the tests fail, so a success there leaves the outcome
    // open. `npm test && npm run lint` is not such a case: its success means that the tests passed
    // too.
    if (agents::isTestCommand(command)) {
        work.ranTests = true;
        // A run in the background, or one piped or followed by another
        // command, does not tell how the tests came out.
        if (isError)
            work.tests = false;
        else if ((input && isTrue(*input, "run_in_background")) || command.contains(u'|') || command.contains(u';'))
            work.tests = std::nullopt;
        else
            work.tests = true;
        // All three figures are set even without a summary, so that an earlier run's numbers do
        // not stand beside this run's outcome.
        const std::optional<agents::TestSummary> summary = agents::testSummary(output);
        work.testsPassed = summary ? summary->passed : std::nullopt;
        work.testsFailed = summary ? std::optional<qint64>(summary->failed) : std::nullopt;
        work.failingTests = summary && !summary->names.empty()
                                ? std::optional<TextList>(TextList(summary->names.begin(), summary->names.end()))
                                : std::nullopt;
    }
    // A failed command may still have run tests, which is noted above, but it counts as no push
    // and no new pull request.
    if (isError)
        return;
    if (command.contains(QStringLiteral("git push")))
        if (std::optional<PushedBranch> branch = PushedBranch::fromText(output))
            work.pushedBranch = std::move(branch);
    if (command.contains(QStringLiteral("gh pr create"))) {
        // Set on success alone: the pull request counts as opened even when the output holds no
        // address to link to.
        work.openedPullRequest = true;
        // \Q and \E make the host literal, so its dots match only dots. The match ends after the
        // number's digits, leaving out text that follows.
        static const IcuRegex address(QStringLiteral("https://\\Q") + QLatin1String(kGitHubWebHost) +
                                      QStringLiteral("\\E/[\\w.-]+/[\\w.-]+/pull/\\d+"));
        if (const std::optional<IcuRegex::Match> found = address.firstMatch(output)) {
            const QString url = output.mid(found->range.start, found->range.end - found->range.start);
            if (Url::isValidText(url))
                work.pullRequest = Url(url);
        }
    }
}

// Words that only wrap the command that follows them.
bool isWrapper(const QString& word) {
    static const QStringList wrappers{"npx", "bunx", "time", "exec", "env", "uv", "run", "poetry", "pipenv", "bundle"};
    return wrappers.contains(word) || word.contains(u'=');
}
bool isTestRunner(const QString& program) {
    static const QStringList runners{"pytest", "jest", "vitest", "rspec", "phpunit", "mocha", "ava", "tap"};
    return runners.contains(program);
}
// Programs that run tests only when told to by a further word, unlike the runners above.
bool hasTestSubcommand(const QString& program) {
    static const QStringList tools{"xcodebuild", "swift", "go",   "cargo", "npm",    "pnpm",    "yarn",  "bun",
                                   "mix",        "rake",  "make", "gradle", "gradlew", "dotnet", "deno"};
    return tools.contains(program);
}

// Judges one command without its separators. `CI=1 npx jest src` loses its first two words and
// leaves the runner jest; `python3 -m pytest -q` loses `python3 -m` and leaves pytest. The loop
// repeats because wrappers can be stacked in any order.
bool pieceRunsTests(QStringView piece) {
    QStringList words = piece.toString().split(u' ', Qt::SkipEmptyParts);
    while (!words.isEmpty()) {
        if (isWrapper(words.front()))
            words.removeFirst();
        else if (words.size() >= 2 && words[0].startsWith(QStringLiteral("python")) && words[1] == u"-m")
            words.remove(0, 2);
        else
            break;
    }
    if (words.isEmpty())
        return false;
    // Only the last path component counts, so `./gradlew test` is seen as gradlew with the
    // argument test.
    const QString program = lastComponent(words.front());
    if (isTestRunner(program))
        return true;
    if (!hasTestSubcommand(program))
        return false;
    // Dropping these words brings a runner started through a package manager to the front: `pnpm
    // exec vitest` leaves vitest as the first argument.
    QStringList args = words.mid(1);
    args.removeIf([](const QString& w) { return w == u"exec" || w == u"dlx" || w == u"run" || w == u"x"; });
    if (!args.isEmpty() && isTestRunner(args.front()))
        return true;
    // Comes before the word test below, so that `npm install test` is taken as installing a
    // package, not as running tests.
    static const QStringList installing{"install", "i", "add", "remove", "uninstall"};
    if (words.size() >= 2 && installing.contains(words[1]))
        return false;
    // Takes test, tests and test:unit as whole words, but not test-utils or latest.
    static const IcuRegex testWord(QStringLiteral("^tests?(:[\\w-]+)?$"));
    return std::any_of(args.begin(), args.end(), [](const QString& w) { return testWord.matchesWhole(w); });
}

} // namespace

// Gives the folder with its links resolved, the form readTurnWork needs, since it compares this
// text with a resolved transcript path.
std::optional<QString> agents::claudeFolder(const QString& home) {
    const QFileInfo folder(QDir(home).filePath(QStringLiteral(".claude")));
    if (!folder.isDir())
        return std::nullopt;
    const QString resolved = folder.canonicalFilePath();
    if (resolved.isEmpty() || resolved == QStringLiteral("/"))
        return std::nullopt;
    return resolved;
}

std::optional<TurnWork> agents::readTurnWork(const QString& path, qint64 tailBytes,
                                             const std::optional<QString>& agentFolder) {
    if (!agentFolder || agentFolder->isEmpty() || tailBytes < 0)
        return std::nullopt;
    // The checks below look at the resolved path, so a link named a.jsonl passes only if its
    // target also has that suffix and lies in the folder.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || QFileInfo(resolved).suffix() != QStringLiteral("jsonl") ||
        !isBelow(resolved, *agentFolder))
        return std::nullopt;
    const std::optional<Tail> tail = readTail(resolved, *agentFolder, tailBytes);
    if (!tail)
        return std::nullopt;
    std::vector<QByteArray> lines;
    for (const QByteArray& line : tail->bytes.split('\n'))
        if (!line.isEmpty())
            lines.push_back(line);
    // The tail's first line may be the end of a cut one.
    if (tail->start > 0 && !lines.empty())
        lines.erase(lines.begin());
    // Nothing edited and no command finished gives none, so a caller never gets an empty summary
    // from here.
    TurnWork work = turnWork(lines);
    if (work.files.empty() && work.commands <= 0)
        return std::nullopt;
    return work;
}

// Works in two passes: the first parses the lines and drops the unusable ones, the second walks on
// from the last prompt. A line that is not valid JSON, such as one still being written, is skipped
// without ending the read.
TurnWork agents::turnWork(const std::vector<QByteArray>& lines) {
    std::vector<JSONValue> entries;
    entries.reserve(lines.size());
    for (const QByteArray& line : lines) {
        std::expected<JSONValue, DecodeError> entry = JSONValue::parse(line);
        if (!entry)
            continue;
        // Dropped before the search for the prompt, so that a prompt in a side conversation cannot
        // move the start of the turn.
        if (entry->asObject() && isTrue(*entry, "isSidechain"))
            continue;
        entries.push_back(std::move(*entry));
    }
    // The search runs backwards and `start` is the entry after the prompt: a prompt at index 4
    // gives 5. Without a prompt in the lines it stays 0 and all the entries count.
    std::size_t start = 0;
    for (std::size_t i = entries.size(); i > 0; --i)
        if (isUserPrompt(entries[i - 1])) {
            start = i;
            break;
        }

    TurnWork work;
    work.commands = 0;
    work.failed = 0;
    work.ranTests = false;
    work.openedPullRequest = false;
    std::map<QString, ToolUse> uses;
    for (std::size_t i = start; i < entries.size(); ++i) {
        const JSONValue* message = member(entries[i], "message");
        const JSONValue* content = message && message->asObject() ? member(*message, "content") : nullptr;
        const std::vector<JSONValue>* items = content ? content->asArray() : nullptr;
        if (!items)
            continue;
        for (const JSONValue& item : *items) {
            if (!item.asObject())
                continue;
            const std::optional<QString> type = text(item, "type");
            if (type == QStringLiteral("tool_use")) {
                const std::optional<QString> id = text(item, "id");
                const std::optional<QString> name = text(item, "name");
                if (id && name) {
                    const JSONValue* input = member(item, "input");
                    uses[*id] = ToolUse{*name, input ? std::optional<JSONValue>(*input) : std::nullopt};
                }
                continue;
            }
            if (type != QStringLiteral("tool_result"))
                continue;
            const std::optional<QString> useId = text(item, "tool_use_id");
            const auto use = useId ? uses.find(*useId) : uses.end();
            // The call lies before the prompt or before the tail's start, so there is no name or
            // input to judge the result by.
            if (use == uses.end())
                continue;
            const bool isError = isTrue(item, "is_error");
            const QString& name = use->second.name;
            if (name == u"Edit" || name == u"Write" || name == u"MultiEdit" || name == u"NotebookEdit") {
                const std::optional<JSONValue>& input = use->second.input;
                if (isError || !input || !input->asObject())
                    continue;
                std::optional<QString> file = text(*input, "file_path");
                if (!file)
                    file = text(*input, "notebook_path");
                if (!file)
                    continue;
                // Files are told apart by name alone and kept in the order first edited:
                // src/main.cpp and test/main.cpp give one main.cpp.
                const QString fileName = lastComponent(*file);
                if (std::find(work.files.begin(), work.files.end(), fileName) == work.files.end())
                    work.files.push_back(fileName);
            } else if (name == u"Bash") {
                takeBashResult(work, use->second, item, isError);
            }
        }
    }
    return work;
}

// Tool results are also written as entries of type user, so the type alone does not make a prompt.
// The meta test comes first and decides by wording; the later tests rule out summaries, other
// origins and tool results.
bool agents::isUserPrompt(const JSONValue& entry) {
    if (!entry.asObject() || text(entry, "type") != QStringLiteral("user"))
        return false;
    const JSONValue* message = member(entry, "message");
    const JSONValue* content = message && message->asObject() ? member(*message, "content") : nullptr;
    QString words;
    if (content) {
        if (std::optional<QString> s = content->asString())
            words = *s;
        else if (const std::vector<JSONValue>* items = content->asArray())
            words = joinedTexts(*items, u" ");
    }
    // The wording of the next prompt handed to a held stop.
    if (isTrue(entry, "isMeta"))
        return words.contains(QStringLiteral("The user's next prompt, sent from Brenvix:"));
    if (isTrue(entry, "isCompactSummary"))
        return false;
    // Only a stated kind other than human rules the entry out; an entry without an origin goes on
    // to the content tests.
    if (const JSONValue* origin = member(entry, "origin"); origin && origin->asObject())
        if (const std::optional<QString> kind = text(*origin, "kind"); kind && *kind != QStringLiteral("human"))
            return false;
    if (!content)
        return false;
    if (content->asString())
        return true;
    const std::vector<JSONValue>* items = content->asArray();
    if (!items || items->empty())
        return false;
    // One tool result among the parts is enough to make the whole entry a tool's answer.
    return std::none_of(items->begin(), items->end(), [](const JSONValue& item) {
        return item.asObject() && text(item, "type") == QStringLiteral("tool_result");
    });
}

// Splits at &, |, ; and line feeds without regard to quotes, and is true when one piece runs
// tests. `cd app && npm test` gives "cd app ", an empty piece between the two &, which is skipped,
// and " npm test". The loop runs one step past the last character to close the final piece.
bool agents::isTestCommand(QStringView command) {
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= command.size(); ++i) {
        if (i < command.size() && command[i] != u'&' && command[i] != u'|' && command[i] != u';' &&
            command[i] != u'\n')
            continue;
        if (i > begin && pieceRunsTests(command.mid(begin, i - begin)))
            return true;
        begin = i + 1;
    }
    return false;
}

} // namespace brx
