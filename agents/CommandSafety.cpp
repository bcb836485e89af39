#include "agents/CommandSafety.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <deque>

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

// Yes, no, or not known (the run did not finish): not known counts as yes.
bool matchesOrUnsure(const IcuRegex& re, QStringView text) { return re.searchIfFinished(text).value_or(true); }

// Flags anywhere in the whole lower-cased line, in two halves, each read
// only when the text holds what the half needs: options
// (--force|\s-f\b|\s\+\S|--recursive|--hard), then SQL that destroys.
// Each half's pattern is built the first time a text holds what it needs.
bool hasDangerousFlags(const QString& lower) {
    if (lower.contains(u'-') || lower.contains(u'+')) {
        static const IcuRegex options(QStringLiteral(R"(--force|\s-f\b|\s\+\S|--recursive|--hard)"));
        if (matchesOrUnsure(options, lower))
            return true;
    }
    if (!lower.contains(QLatin1String("drop")) && !lower.contains(QLatin1String("truncate")))
        return false;
    static const IcuRegex sql(QStringLiteral(R"(\bdrop\s+(table|database|schema)|\btruncate\b)"));
    return matchesOrUnsure(sql, lower);
}

// Message-sending programs at the start of a piece.
const QString kSendingPrograms = QStringLiteral(
    R"(^(gh\s+(pr|issue)\s+(comment|review|create|close|edit|merge)|gh\s+api|gh\s+release|mail|mailx|sendmail)"
    R"(|mutt|neomutt|msmtp|swaks|osascript)\b)");

// The patterns that make a piece dangerous: dangerous programs; a shell or
// interpreter given code on its command line; one reading its program from
// standard input or sourcing it; find deleting.
const QString kPiecePatterns[] = {
    QStringLiteral(R"(^(sudo|doas|su|rm|unlink|shred|rmdir|dd|mkfs\S*|chmod|chown|mv|kill|killall|pkill|shutdown|reboot)"
                   R"(|curl|wget|ssh|scp|rsync|terraform|docker|kubectl|helm|aws|gcloud|az|psql|mysql|mongo\S*|redis-cli)"
                   R"(|eval|git\s+(-c|push|reset|clean|checkout|branch|rebase|restore|filter-branch|gc|reflog)"
                   R"(|stash\s+(drop|clear))|gh\s+\S+\s+(delete|archive))\b)"),
    QStringLiteral(R"(^((sh|bash|zsh|dash|ksh|fish|csh|tcsh)\s(.*\s)?-[a-z]*c[a-z]*)"
                   R"(|(python[\d.]*|node|ruby|perl|lua|bun)\s(.*\s)?(-[a-z]*[ce][a-z]*|-p|--eval|--print))"
                   R"(|php\s(.*\s)?-r|deno\s+eval)(\s|$))"),
    QStringLiteral(R"(^(sh|bash|zsh|dash|ksh|fish|csh|tcsh|python[\d.]*|node|ruby|perl|php|lua)(\s+-s?)?(\s+<.*)?$)"
                   R"(|^(source|\.)\s+(<|\/dev\/(stdin|fd)))"),
    QStringLiteral(R"(^find\s.*\s-delete\b)"),
};

// What a pattern that begins with "^" needs a piece to begin with: a piece
// that begins with none of its words cannot match, so the pattern reads only
// the pieces that do. The words are kept by their first letter, so that most
// pieces are turned away by one look.
class PieceStarts {
  public:
    PieceStarts(std::initializer_list<const char*> words) {
        for (const char* w : words)
            byFirst_[uchar(w[0]) & 0x7f].push_back(QLatin1String(w));
    }
    bool admits(const QString& piece) const {
        if (piece.isEmpty() || piece.front().unicode() >= 0x80)
            return false;
        const std::vector<QLatin1String>& words = byFirst_[piece.front().unicode()];
        return std::any_of(words.begin(), words.end(), [&](QLatin1String w) { return piece.startsWith(w); });
    }

  private:
    std::array<std::vector<QLatin1String>, 128> byFirst_;
};

const PieceStarts kPieceStarts[] = {
    {"su", "doas", "rm", "unlink", "shred", "dd", "mkfs", "ch", "mv", "kill", "pkill", "shutdown", "reboot", "curl",
     "wget", "ssh", "scp", "rsync", "terraform", "docker", "kubectl", "helm", "aws", "gcloud", "az", "psql", "mysql",
     "mongo", "redis-cli", "eval", "git", "gh"},
    {"sh", "bash", "zsh", "dash", "ksh", "fish", "csh", "tcsh", "python", "node", "ruby", "perl", "lua", "bun", "php",
     "deno"},
    {"sh", "bash", "zsh", "dash", "ksh", "fish", "csh", "tcsh", "python", "node", "ruby", "perl", "php", "lua",
     "source", "."},
    {"find"},
};
const PieceStarts kSendingStarts{"gh", "mail", "sendmail", "mutt", "neomutt", "msmtp", "swaks", "osascript"};

struct PiecePattern {
    IcuRegex regex;
    const PieceStarts* starts;
};

const std::vector<PiecePattern>& piecePatterns() {
    static const std::vector<PiecePattern> patterns = [] {
        std::vector<PiecePattern> out;
        for (std::size_t i = 0; i < std::size(kPiecePatterns); ++i)
            out.push_back({IcuRegex(kPiecePatterns[i]), &kPieceStarts[i]});
        return out;
    }();
    return patterns;
}

// The pieces that begin with one of `starts`.
std::vector<QString> piecesStartingWith(const std::vector<QString>& pieces, const PieceStarts& starts) {
    std::vector<QString> out;
    for (const QString& piece : pieces)
        if (starts.admits(piece))
            out.push_back(piece);
    return out;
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
// Resend. Each holds "slack.com" or "api.", so only a text with one is read
// (and the pattern built only then).
bool namesSendingHost(const QString& lower) {
    if (!lower.contains(QLatin1String("slack.com")) && !lower.contains(QLatin1String("api.")))
        return false;
    static const IcuRegex re(QStringLiteral(
        R"(slack\.com/api|hooks\.slack\.com|api\.sendgrid\.com|api\.(eu\.)?mailgun\.net|api\.postmarkapp\.com)"
        R"(|api\.resend\.com)"));
    return matchesOrUnsure(re, lower);
}

const IcuRegex& sendingPrograms() {
    static const IcuRegex re(kSendingPrograms);
    return re;
}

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
    // Each rewrite is read only where its first characters occur, and its
    // pattern built the first time a line holds them.
    std::optional<QString> text = command.toString();
    if (text->contains(QLatin1String("\\\n"))) {
        static const IcuRegex continuation(QStringLiteral("\\\\\\n"));
        text = rewritten(continuation, *text, [](const auto&) { return QString(); });
    }
    if (text && text->contains(QLatin1String("${"))) {
        static const IcuRegex braced(QStringLiteral(R"(\$\{(\w+)\})"));
        text = rewritten(braced, *text, [&](const IcuRegex::Match& m) {
            return QLatin1Char('$') + groupText(*text, m, 0).toString();
        });
    }
    if (text && text->contains(u'`')) {
        static const IcuRegex backquoted(QStringLiteral("`([^`]*)`"));
        text = rewritten(backquoted, *text, [&](const IcuRegex::Match& m) {
            return QStringLiteral("$(") + groupText(*text, m, 0).toString() + QLatin1Char(')');
        });
    }
    if (text && (text->contains(QLatin1String("-exec")) || text->contains(QLatin1String("-ok")))) {
        static const IcuRegex findRuns(QStringLiteral(R"(\s-(exec|execdir|ok|okdir)\s)"));
        text = rewritten(findRuns, *text, [](const auto&) { return QStringLiteral(";"); });
    }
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

QList<QStringView> wordsOf(QStringView piece) {
    QList<QStringView> words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= piece.size(); ++i) {
        const bool space = i == piece.size() || piece[i].isSpace();
        if (space && start >= 0) {
            words.append(piece.sliced(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

// The program word without quotes and backslashes, and without its folders:
// /usr/bin/rm, 'rm' and r\m are all rm.
QString cleanedProgram(QStringView word) {
    QString cleaned = word.toString();
    cleaned.remove(u'"').remove(u'\'').remove(u'\\');
    const QStringList parts = cleaned.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? cleaned : parts.last();
}

} // namespace

std::optional<QString> normalizedPiece(QStringView piece) {
    const QList<QStringView> words = wordsOf(piece);
    qsizetype at = 0; // the first word not peeled off
    const auto left = [&] { return words.size() - at; };

    // Peel assignments and wrappers off the front (nohup env A=1 nice -n 5
    // cmd). A program word that is only quotes or backslashes ('', or the end
    // of a quote the line's separators cut) is passed over like them: the
    // words after it are the command, so "'' rm" is judged as rm.
    QString result;
    while (result.isEmpty()) {
        while (left() > 0) {
            const QString first = lowercased(words[at]);
            // The pattern needs an "=".
            if (first.contains(u'=') && matchesOrUnsure(riskyAssignment(), first))
                return kEval;
            if (first.contains(u'=')) {
                ++at;
                continue;
            }
            const auto wrapper = wrapperOptions().find(first);
            if (wrapper == wrapperOptions().end())
                break;
            ++at;
            if (first == u"env" && left() > 0 &&
                (words[at] == u"-S" || words[at].startsWith(QLatin1String("--split-string"))))
                return kEval;
            while (left() > 0 && words[at].startsWith(u'-') && words[at] != u"-") {
                const bool takesValue = wrapper->second.count(words[at].toString()) > 0;
                ++at;
                if (takesValue && left() > 0)
                    ++at;
            }
            if (first == u"timeout" && left() > 0 && words[at].front().isDigit())
                ++at; // the duration
        }
        if (left() == 0)
            return std::nullopt;
        result = cleanedProgram(words[at++]);
    }

    if (lowercased(result) == u"git") {
        while (left() > 0 && words[at].startsWith(u'-')) {
            const QStringView w = words[at];
            if (w == u"-c" || w.startsWith(QLatin1String("--config-env")) || w.startsWith(QLatin1String("--exec-path")))
                return kGitConfig;
            at += isGitValueOption(w) ? 2 : 1;
        }
    }
    for (; at < words.size(); ++at) {
        result += u' ';
        result += words[at];
    }
    return lowercased(result);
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

// The sending programs' pattern begins with "^": it reads only the pieces
// that begin with one of its words.
bool sendsMessageJudged(const QString& lower, const TextList& pieces) {
    if (namesSendingHost(lower))
        return true;
    for (const QString& piece : pieces)
        if (kSendingStarts.admits(piece) && matchesOrUnsure(sendingPrograms(), piece))
            return true;
    return false;
}

} // namespace

bool sendsMessage(QStringView command) {
    if (command.size() > kLongestJudgedCommand)
        return true;
    return sendsMessageJudged(lowercased(command), commandPieces(command));
}

namespace {

// The verdicts of the last long commands judged on this thread. An agent's
// command is judged as its card is raised and again as it is relayed or
// answered, and a long one takes milliseconds to read.
struct Verdict {
    size_t hash;
    QString command;
    bool dangerous;
};
constexpr qsizetype kRememberedFrom = 4096;
constexpr std::size_t kRemembered = 8;

bool judgedDangerous(QStringView command);

} // namespace

bool isDangerous(QStringView command) {
    if (command.size() > kLongestJudgedCommand)
        return true;
    if (command.size() < kRememberedFrom)
        return judgedDangerous(command);
    thread_local std::deque<Verdict> remembered;
    const size_t hash = qHash(command);
    for (const Verdict& v : remembered)
        if (v.hash == hash && v.command == command)
            return v.dangerous;
    const bool dangerous = judgedDangerous(command);
    remembered.push_front({hash, command.toString(), dangerous});
    if (remembered.size() > kRemembered)
        remembered.pop_back();
    return dangerous;
}

namespace {

bool judgedDangerous(QStringView command) {
    const QString lower = lowercased(command);
    if (hasDangerousFlags(lower) || namesSendingHost(lower))
        return true;
    // Each pattern reads every piece in turn (which one hits first does not
    // matter); a piece met before needs no second reading.
    std::vector<QString> pieces;
    QSet<QString> seen;
    for (QString& piece : commandPieces(command)) {
        if (piece.startsWith(u'$') || piece.startsWith(u'-'))
            return true;
        if (!seen.contains(piece)) {
            seen.insert(piece);
            pieces.push_back(std::move(piece));
        }
    }
    // These patterns all begin with "^", and each reads only the pieces that
    // begin with one of its words.
    constexpr IcuRegex::Start atStart = IcuRegex::Start::atStart;
    const auto anyMatches = [&](const IcuRegex& re, const PieceStarts& starts) {
        const std::vector<QString> candidates = piecesStartingWith(pieces, starts);
        return !candidates.empty() && re.searchAnyIfFinished(candidates, atStart).value_or(true);
    };
    if (anyMatches(sendingPrograms(), kSendingStarts))
        return true;
    for (const PiecePattern& p : piecePatterns())
        if (anyMatches(p.regex, *p.starts))
            return true;
    return false;
}

} // namespace

} // namespace brx::ClaudeHooks
