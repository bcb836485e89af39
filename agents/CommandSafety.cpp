#include "agents/CommandSafety.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>

namespace brx::ClaudeHooks {

namespace {

// Words that run the command after them, each with its options that take a
// separate value (the next word). Names are compared lower-cased, options as
// written: "-P" and "-p" differ.
const std::map<QString, std::set<QString>>& wrapperOptions() {
    static const std::map<QString, std::set<QString>> table = [] {
        const auto set = [](std::initializer_list<const char*> options) {
            std::set<QString> out;
            for (const char* o : options)
                out.insert(QString::fromLatin1(o));
            return out;
        };
        std::map<QString, std::set<QString>> t{
            {QStringLiteral("env"), set({"-u", "-P", "-C"})},
            {QStringLiteral("xargs"), set({"-I", "-J", "-L", "-n", "-P", "-s", "-E", "-d", "-a", "-R", "-S"})},
            {QStringLiteral("exec"), set({"-a"})},
            {QStringLiteral("timeout"), set({"-s", "-k"})},
            {QStringLiteral("nice"), set({"-n"})},
            {QStringLiteral("stdbuf"), set({"-i", "-o", "-e"})},
            {QStringLiteral("caffeinate"), set({"-t", "-w"})},
        };
        for (const char* bare : {"time", "nohup", "command", "builtin", "if", "then", "else", "elif", "do", "while",
                                 "until", "!"})
            t.emplace(QString::fromLatin1(bare), std::set<QString>());
        return t;
    }();
    return table;
}

// Git's own options that take a separate value.
bool isGitValueOption(QStringView word) {
    return word == u"-C" || word == u"--git-dir" || word == u"--work-tree" || word == u"--namespace";
}

const QString kEval = QStringLiteral("eval");
const QString kGitConfig = QStringLiteral("git -c");

// Flags anywhere in the whole lower-cased line.
const IcuRegex& flagsPattern() {
    static const IcuRegex re(
        QStringLiteral(R"(--force|\s-f\b|\s\+\S|--recursive|--hard|\bdrop\s+(table|database|schema)|\btruncate\b)"));
    return re;
}

// The patterns tried on each piece, in order: dangerous programs; a shell or
// interpreter given code on its command line; one reading its program from
// standard input or sourcing it; find deleting.
const std::vector<IcuRegex>& piecePatterns() {
    static const std::vector<IcuRegex> patterns = [] {
        std::vector<IcuRegex> out;
        out.emplace_back(QStringLiteral(
            R"(^(sudo|doas|su|rm|unlink|shred|rmdir|dd|mkfs\S*|chmod|chown|mv|kill|killall|pkill|shutdown|reboot)"
            R"(|curl|wget|ssh|scp|rsync|terraform|docker|kubectl|helm|aws|gcloud|az|psql|mysql|mongo\S*|redis-cli)"
            R"(|eval|git\s+(-c|push|reset|clean|checkout|branch|rebase|restore|filter-branch|gc|reflog)"
            R"(|stash\s+(drop|clear))|gh\s+\S+\s+(delete|archive))\b)"));
        out.emplace_back(QStringLiteral(
            R"(^((sh|bash|zsh|dash|ksh|fish|csh|tcsh)\s(.*\s)?-[a-z]*c[a-z]*)"
            R"(|(python[\d.]*|node|ruby|perl|lua|bun)\s(.*\s)?(-[a-z]*[ce][a-z]*|-p|--eval|--print))"
            R"(|php\s(.*\s)?-r|deno\s+eval)(\s|$))"));
        out.emplace_back(QStringLiteral(
            R"(^(sh|bash|zsh|dash|ksh|fish|csh|tcsh|python[\d.]*|node|ruby|perl|php|lua)(\s+-s?)?(\s+<.*)?$)"
            R"(|^(source|\.)\s+(<|\/dev\/(stdin|fd)))"));
        out.emplace_back(QStringLiteral(R"(^find\s.*\s-delete\b)"));
        return out;
    }();
    return patterns;
}

// A variable assignment that smuggles a command (pagers, editors, the ssh
// command, preloaded libraries, interpreters' start-up options), tested on
// the lower-cased first word of a piece.
const IcuRegex& riskyAssignment() {
    static const IcuRegex re(QStringLiteral(
        R"(^(\w*(pager|editor|askpass|_command|_ssh|external_diff)|ld_preload|dyld_insert_libraries|bash_env|env)"
        R"(|prompt_command|lessopen|lessclose|node_options|perl5opt|rubyopt|pythonstartup)=.*["'\s;|&$`(<>])"));
    return re;
}

// Message-sending endpoints anywhere in the lower-cased line: Slack's Web API
// and incoming webhooks, and the APIs of SendGrid, Mailgun, Postmark and
// Resend.
const IcuRegex& sendingHosts() {
    static const IcuRegex re(QStringLiteral(
        R"(slack\.com/api|hooks\.slack\.com|api\.sendgrid\.com|api\.(eu\.)?mailgun\.net|api\.postmarkapp\.com)"
        R"(|api\.resend\.com)"));
    return re;
}

// Message-sending programs at the start of a piece.
const IcuRegex& sendingPrograms() {
    static const IcuRegex re(QStringLiteral(
        R"(^(gh\s+(pr|issue)\s+(comment|review|create|close|edit|merge)|gh\s+api|gh\s+release|mail|mailx|sendmail)"
        R"(|mutt|neomutt|msmtp|swaks|osascript)\b)"));
    return re;
}

// Yes, no, or not known (the run did not finish): not known counts as yes.
bool matchesOrUnsure(const IcuRegex& re, QStringView text) { return re.searchIfFinished(text).value_or(true); }

// Every match of `re` replaced by what `with` makes of it; none when the run
// does not finish.
std::optional<QString> rewritten(const IcuRegex& re, const QString& text,
                                 const std::function<QString(const IcuRegex::Match&)>& with) {
    const std::optional<std::vector<IcuRegex::Match>> found = re.allMatchesIfFinished(text);
    if (!found)
        return std::nullopt;
    if (found->empty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const IcuRegex::Match& m : *found) {
        out.append(QStringView(text).sliced(from, m.range.start - from));
        out.append(with(m));
        from = m.range.end;
    }
    out.append(QStringView(text).sliced(from));
    return out;
}

QStringView groupText(const QString& text, const IcuRegex::Match& m, std::size_t group) {
    const std::optional<TextRange>& r = m.groups.at(group);
    return r ? QStringView(text).sliced(r->start, r->end - r->start) : QStringView();
}

// The line with continued lines joined, ${NAME} read as $NAME, backquotes as
// $( ), and what find runs made a piece of its own; none when a rewrite does
// not finish in time.
std::optional<QString> rewrittenCommand(QStringView command) {
    static const IcuRegex continuation(QStringLiteral("\\\\\\n"));
    static const IcuRegex braced(QStringLiteral(R"(\$\{(\w+)\})"));
    static const IcuRegex backquoted(QStringLiteral("`([^`]*)`"));
    static const IcuRegex findRuns(QStringLiteral(R"(\s-(exec|execdir|ok|okdir)\s)"));

    std::optional<QString> text = rewritten(continuation, command.toString(), [](const auto&) { return QString(); });
    if (text)
        text = rewritten(braced, *text, [&](const IcuRegex::Match& m) {
            return QLatin1Char('$') + groupText(*text, m, 0).toString();
        });
    if (text)
        text = rewritten(backquoted, *text, [&](const IcuRegex::Match& m) {
            return QStringLiteral("$(") + groupText(*text, m, 0).toString() + QLatin1Char(')');
        });
    if (text)
        text = rewritten(findRuns, *text, [](const auto&) { return QStringLiteral(";"); });
    return text;
}

bool isPieceSeparator(QChar c) {
    switch (c.unicode()) {
    case u'&':
    case u'|':
    case u';':
    case u'\n':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'`': return true;
    default: return false;
    }
}

QStringList wordsOf(QStringView piece) {
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= piece.size(); ++i) {
        const bool space = i == piece.size() || piece[i].isSpace();
        if (space && start >= 0) {
            words.append(piece.sliced(start, i - start).toString());
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

// The program word without quotes and backslashes, and without its folders:
// /usr/bin/rm, 'rm' and r\m are all rm.
QString cleanedProgram(const QString& word) {
    QString cleaned = word;
    cleaned.remove(u'"').remove(u'\'').remove(u'\\');
    const QStringList parts = cleaned.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? cleaned : parts.last();
}

} // namespace

std::optional<QString> normalizedPiece(QStringView piece) {
    QStringList words = wordsOf(piece);
    if (words.isEmpty())
        return std::nullopt;

    // Peel assignments and wrappers off the front (nohup env A=1 nice -n 5 cmd).
    while (!words.isEmpty()) {
        const QString first = lowercased(words.front());
        if (matchesOrUnsure(riskyAssignment(), first))
            return kEval;
        if (first.contains(u'=')) {
            words.removeFirst();
            continue;
        }
        const auto wrapper = wrapperOptions().find(first);
        if (wrapper == wrapperOptions().end())
            break;
        words.removeFirst();
        if (first == u"env" && !words.isEmpty() &&
            (words.front() == u"-S" || words.front().startsWith(QLatin1String("--split-string"))))
            return kEval;
        while (!words.isEmpty() && words.front().startsWith(u'-') && words.front() != u"-") {
            const bool takesValue = wrapper->second.count(words.front()) > 0;
            words.removeFirst();
            if (takesValue && !words.isEmpty())
                words.removeFirst();
        }
        if (first == u"timeout" && !words.isEmpty() && words.front().front().isDigit())
            words.removeFirst(); // the duration
        if (words.isEmpty())
            return std::nullopt;
    }

    words.front() = cleanedProgram(words.front());

    if (lowercased(words.front()) == u"git") {
        qsizetype i = 1;
        while (i < words.size() && words[i].startsWith(u'-')) {
            const QString& w = words[i];
            if (w == u"-c" || w.startsWith(QLatin1String("--config-env")) || w.startsWith(QLatin1String("--exec-path")))
                return kGitConfig;
            i += isGitValueOption(w) ? 2 : 1;
        }
        QStringList rest{words.front()};
        for (qsizetype k = i; k < words.size(); ++k)
            rest.append(words[k]);
        words = rest;
    }

    const QString result = lowercased(words.join(u' '));
    if (result.isEmpty())
        return std::nullopt; // only quotes or backslashes: nothing runs
    return result;
}

TextList commandPieces(QStringView command) {
    const std::optional<QString> text = rewrittenCommand(command);
    if (!text)
        return {kEval}; // a line that cannot be read in time cannot be judged
    TextList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text->size(); ++i) {
        if (i < text->size() && !isPieceSeparator(text->at(i)))
            continue;
        if (i > start)
            if (std::optional<QString> piece = normalizedPiece(QStringView(*text).sliced(start, i - start)))
                pieces.push_back(std::move(*piece));
        start = i + 1;
    }
    return pieces;
}

namespace {

bool sendsMessageJudged(const QString& lower, const TextList& pieces) {
    if (matchesOrUnsure(sendingHosts(), lower))
        return true;
    for (const QString& piece : pieces)
        if (matchesOrUnsure(sendingPrograms(), piece))
            return true;
    return false;
}

} // namespace

bool sendsMessage(QStringView command) {
    if (command.size() > kLongestJudgedCommand)
        return true;
    return sendsMessageJudged(lowercased(command), commandPieces(command));
}

bool isDangerous(QStringView command) {
    if (command.size() > kLongestJudgedCommand)
        return true;
    const QString lower = lowercased(command);
    if (matchesOrUnsure(flagsPattern(), lower))
        return true;
    const TextList pieces = commandPieces(command);
    if (sendsMessageJudged(lower, pieces))
        return true;
    for (const QString& piece : pieces) {
        if (piece.startsWith(u'$') || piece.startsWith(u'-'))
            return true;
        for (const IcuRegex& re : piecePatterns())
            if (matchesOrUnsure(re, piece))
                return true;
    }
    return false;
}

} // namespace brx::ClaudeHooks
