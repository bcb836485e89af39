/*
 * Turns a tool call, given as a tool name and its JSON input, into short plain texts for a person.
 * One path builds a one-line title, which for shell commands goes through commandGist; the other
 * builds a longer detail, which for edits is a line diff, and headline reduces such a detail to
 * one masked line. The last two functions work on free text alone and pick its closing paragraphs
 * or its last question. Nothing is kept between calls, and an absent or ill-typed input leads to a
 * more general wording or to no value.
 */
#include "agents/ToolUseText.h"

#include "foundation/CredentialMask.h"
#include "foundation/MarkdownText.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QHash>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <cstdint>

namespace brx::ClaudeHooks {

namespace {

// Absent input, a missing member and a member that is not a string all give nullopt, so callers
// need only one test before they fall back.
std::optional<QString> stringMember(const std::optional<JSONValue>& input, const char* key) {
    if (!input)
        return std::nullopt;
    const JSONValue* member = input->find(QString::fromLatin1(key));
    return member ? member->asString() : std::nullopt;
}

// Empty parts are skipped, so "src/app/" gives "app". A path of slashes alone has no parts and
// comes back unchanged.
QString lastPathComponent(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.last();
}

// The options after which a command line's next word is a credential.
bool isCredentialOption(QStringView word) {
    // Matched as whole words and by case. A form such as "--token=abc" is not found here;
    // commandGist stops at it because of its "=".
    static const char* const options[] = {"-h",    "--header", "-u",        "--user",   "--password",
                                          "--pass", "-p",       "--token",   "--auth",   "-H",
                                          "-a",    "--api-key", "--apikey", "--key",    "--secret"};
    return std::any_of(std::begin(options), std::end(options),
                       [&](const char* o) { return word == QLatin1String(o); });
}

bool hasLetterAndDigit(QStringView word) {
    bool letter = false, digit = false;
    for (const QChar c : word) {
        letter = letter || c.isLetter();
        digit = digit || c.isDigit();
    }
    return letter && digit;
}

// The segments of a command line that run one after another: cut at "|", ";",
// line feeds and "&&", trimmed of blanks, empty ones left out.
QStringList commandSegments(QStringView command) {
    QStringList segments;
    // Cutting at a single "|" also handles "||": the empty piece between the two bars is dropped
    // below. A lone "&" does not cut.
    for (QStringView part : command.tokenize(u'|'))
        for (QStringView piece : part.tokenize(u';'))
            for (QStringView line : piece.tokenize(u'\n'))
                for (QStringView segment : line.tokenize(u"&&")) {
                    const QStringView trimmed = trimSpacesAndTabs(segment);
                    if (!trimmed.isEmpty())
                        segments.append(trimmed.toString());
                }
    return segments;
}

// Lines of an edit's text; an empty text has none.
std::vector<QStringView> linesOf(const QString& text) {
    std::vector<QStringView> lines;
    // Splitting an empty text would yield one empty line; returning none makes an edit with no old
    // text a pure insertion.
    if (text.isEmpty())
        return lines;
    for (QStringView line : QStringView(text).tokenize(u'\n'))
        lines.push_back(line);
    return lines;
}

bool isBlank(QStringView line) { return trimmedText(line).isEmpty(); }

// The lines one edit removes and inserts, in that order, blank ones left out.
// What lies between the common first and last lines is compared by its
// longest common subsequence; a stretch longer than kLongestComparedEdit on
// both sides is told by its size alone.
void appendChangedLines(const TextEdit& edit, QStringList& out) {
    const std::vector<QStringView> oldLines = linesOf(edit.first);
    const std::vector<QStringView> newLines = linesOf(edit.second);
    std::size_t head = 0;
    while (head < oldLines.size() && head < newLines.size() && oldLines[head] == newLines[head])
        ++head;
    std::size_t tail = 0;
    // The bounds leave out the lines already counted in head, so no line is matched twice. With
    // old "a" and new "a", "a", head is 1 and tail stays 0, leaving n = 0 and m = 1; otherwise n
    // would wrap below zero.
    while (tail < oldLines.size() - head && tail < newLines.size() - head &&
           oldLines[oldLines.size() - 1 - tail] == newLines[newLines.size() - 1 - tail])
        ++tail;
    const std::size_t n = oldLines.size() - head - tail;
    const std::size_t m = newLines.size() - head - tail;
    const auto oldAt = [&](std::size_t i) { return oldLines[head + i]; };
    const auto newAt = [&](std::size_t j) { return newLines[head + j]; };

    // The table below has (n + 1) * (m + 1) cells, so one side over the limit is enough to skip it
    // when both sides have lines. A pure insertion or removal needs only a single row or column
    // and is listed whatever its length.
    if (n > 0 && m > 0 && (n > std::size_t(kLongestComparedEdit) || m > std::size_t(kLongestComparedEdit))) {
        out.append(QStringLiteral("Changed ") + QString::number(qulonglong(std::max(n, m))) +
                   QStringLiteral(" lines"));
        return;
    }

    // Lines as numbers, so that the table compares integers.
    QHash<QStringView, std::uint32_t> ids;
    // Equal lines get the same number, counted up from 0 in order of first sight. The keys are
    // views into the strings of `edit`, which outlive the map.
    const auto idOf = [&](QStringView line) {
        auto it = ids.constFind(line);
        if (it == ids.constEnd())
            it = ids.insert(line, std::uint32_t(ids.size()));
        return it.value();
    };
    std::vector<std::uint32_t> a(n), b(m);
    for (std::size_t i = 0; i < n; ++i)
        a[i] = idOf(oldAt(i));
    for (std::size_t j = 0; j < m; ++j)
        b[j] = idOf(newAt(j));

    // common[i][j]: the longest common subsequence of a[i..] and b[j..].
    const std::size_t width = m + 1;
    std::vector<std::uint16_t> common((n + 1) * width, 0);
    // Filled from the end backwards, since each cell reads the row below and the column to its
    // right. The extra last row and column stay 0 and stand for an exhausted side.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i * width + j] = a[i] == b[j] ? std::uint16_t(common[(i + 1) * width + j + 1] + 1)
                                                 : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);
    // Every line counts as changed until the walk pairs it, so whatever is left when one side runs
    // out is still reported.
    std::vector<bool> removed(n, true), inserted(m, true);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i] == b[j]) {
            removed[i++] = false;
            // Old x, y against new y, z: x and y differ and skipping x keeps the common length of
            // 1, so i advances; then y pairs with y. What remains is "− x" and "+ z".
            inserted[j++] = false;
        } else if (common[(i + 1) * width + j] >= common[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (removed[i] && !isBlank(oldAt(i)))
            out.append(QStringLiteral("− ") + oldAt(i).toString());
    for (std::size_t j = 0; j < m; ++j)
        if (inserted[j] && !isBlank(newAt(j)))
            out.append(QStringLiteral("+ ") + newAt(j).toString());
}

QString compactJSON(const JSONValue& value) { return QString::fromUtf8(value.toJson()); }

bool isEditTool(const QString& tool) {
    return tool == u"Edit" || tool == u"MultiEdit" || tool == u"Write";
}

// The line trimmed of Markdown's heading, emphasis and list marks and blanks.
QStringView withoutMarks(QStringView line) {
    // Only the two ends are stripped: "## Fix a-b **" becomes "Fix a-b", and a rule such as "---"
    // becomes empty, which headline takes as a line to pass over.
    const auto isMark = [](QChar c) { return c == u'#' || c == u'*' || c == u'-' || c == u' '; };
    qsizetype start = 0, end = line.size();
    while (start < end && isMark(line[start]))
        ++start;
    while (end > start && isMark(line[end - 1]))
        --end;
    return line.sliced(start, end - start);
}

// The longest headline shown in a notification.
constexpr qsizetype kHeadlineCharacters = 300;

} // namespace

QString title(const QString& toolName, const std::optional<JSONValue>& toolInput) {
    if (toolName == u"Bash") {
        // A command without a usable gist, for instance one that only changes directory, falls
        // through to the general wording.
        if (const std::optional<QString> command = stringMember(toolInput, "command"))
            if (const std::optional<QString> gist = commandGist(*command))
                return QStringLiteral("Wants to run ") + *gist;
        return QStringLiteral("Wants to run a command");
    }
    if (isEditTool(toolName)) {
        if (const std::optional<QString> path = stringMember(toolInput, "file_path"))
            return QStringLiteral("Wants to edit ") + lastPathComponent(*path);
        return QStringLiteral("Wants to edit a file");
    }
    if (toolName == u"WebFetch")
        return QStringLiteral("Wants to fetch a web page");
    if (toolName == u"ExitPlanMode")
        return QStringLiteral("Wants to start on its plan");
    return QStringLiteral("Wants to use ") + toolName;
}

// Keeps the leading words of the first segment that is not a "cd" and stops at the first word that
// may hold a secret or is too long. "cd app && git push origin main" gives "git push origin main";
// with "| tee log" after it, " and more" is added.
std::optional<QString> commandGist(QStringView command) {
    const QStringList segments = commandSegments(command);
    qsizetype used = 0;
    // Tests for "cd" alone or "cd" and a space, so a command whose name merely begins with those
    // letters is not skipped.
    while (used < segments.size() && (segments[used] == u"cd" || segments[used].startsWith(QLatin1String("cd "))))
        ++used;
    if (used == segments.size())
        return std::nullopt;
    const QStringList words = segments[used].split(u' ', Qt::SkipEmptyParts);

    QStringList kept;
    bool cutShort = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words[w];
        if (word.contains(QLatin1String("://"))) {
            const QUrl url(word, QUrl::StrictMode);
            // Only the host is kept, since the path, query and user part of an address can carry
            // secrets. An address that does not parse adds nothing, and reading stops in either
            // case.
            if (url.isValid() && !url.host().isEmpty())
                kept.append(url.host());
            cutShort = w + 1 < words.size();
            break;
        }
        // Stopping at the option itself keeps the credential after it out of the gist. "-p" with
        // text attached is caught too, as a password can be joined to it. The letter-and-digit
        // test spares the first word, so "python3" can open a gist while "abc123" later on ends
        // it. The fifth word always stops.
        const bool stops = word.contains(u'=') || word.startsWith(u'"') || word.startsWith(u'\'') ||
                           characterCount(word) >= 25 ||
                           (!kept.isEmpty() && characterCount(word) >= 6 && hasLetterAndDigit(word)) ||
                           (word.startsWith(QLatin1String("-p")) && characterCount(word) >= 3) ||
                           isCredentialOption(word) || kept.size() == 4;
        if (stops) {
            cutShort = true;
            break;
        }
        kept.append(word);
    }
    const QString gist = kept.join(u' ');
    // Reached when the very first word stops the loop, as in "TOKEN=x make"; there is then nothing
    // fit to show.
    if (gist.isEmpty())
        return std::nullopt;
    if (characterCount(gist) > 40)
        return trimSpacesAndTabs(firstCharacters(gist, 40)).toString() + QStringLiteral(" and more");
    // The marker also covers segments after the one described, so a gist without it stands for the
    // whole command apart from leading "cd" steps and the parts of an address after its host.
    if (cutShort || used + 1 < segments.size())
        return gist + QStringLiteral(" and more");
    return gist;
}

// The limit is shared by all edits together and does not count the path. With 15 changed lines and
// a limit of 12, the result is the path, 12 lines and "3 more lines". An edit told by its size
// alone counts as one line.
QString editSummary(const QString& path, const std::vector<TextEdit>& edits, qsizetype maxLines) {
    QStringList lines;
    for (const TextEdit& edit : edits)
        appendChangedLines(edit, lines);
    QStringList out{path};
    // A negative limit is treated as 0, leaving the path and the count.
    const qsizetype shown = std::min(std::max<qsizetype>(maxLines, 0), lines.size());
    for (qsizetype i = 0; i < shown; ++i)
        out.append(cutText(lines[i], 160));
    if (lines.size() > shown)
        out.append(QString::number(lines.size() - shown) + QStringLiteral(" more lines"));
    return out.join(u'\n');
}

// Plans and edits have forms of their own; when the member these need is missing, they drop to the
// general fallback at the end, as other tools do.
std::optional<QString> detail(const QString& toolName, const std::optional<JSONValue>& toolInput) {
    constexpr qsizetype kSummaryLines = 12;
    if (toolName == u"ExitPlanMode") {
        if (!toolInput)
            return std::nullopt;
        const QString plan = trimmedText(stringMember(toolInput, "plan").value_or(QString()));
        if (!plan.isEmpty())
            return cutText(plan, 4000);
    } else if (isEditTool(toolName)) {
        if (const std::optional<QString> path = stringMember(toolInput, "file_path")) {
            // A missing or non-string member becomes an empty text, which the diff reads as no
            // lines.
            const auto text = [](const JSONValue& v, const char* key) {
                const JSONValue* member = v.find(QString::fromLatin1(key));
                return member ? member->asString().value_or(QString()) : QString();
            };
            std::vector<TextEdit> edits;
            if (toolName == u"Edit") {
                // Dereferencing the input is sound here because a path was read from it just
                // above.
                edits.emplace_back(text(*toolInput, "old_string"), text(*toolInput, "new_string"));
            } else if (toolName == u"MultiEdit") {
                const JSONValue* list = toolInput->find(QStringLiteral("edits"));
                if (list && list->asArray())
                    for (const JSONValue& e : *list->asArray())
                        edits.emplace_back(text(e, "old_string"), text(e, "new_string"));
            } else {
                // The earlier content of the file is not in the input, so a written file shows all
                // its non-blank lines as inserted.
                edits.emplace_back(QString(), text(*toolInput, "content"));
            }
            return editSummary(*path, edits, kSummaryLines);
        }
    }
    if (!toolInput)
        return std::nullopt;
    // The order decides: the first of these that is a string wins and is returned uncut. Otherwise
    // the whole input is shown as JSON, cut short.
    for (const char* key : {"command", "file_path", "url", "pattern"})
        if (std::optional<QString> value = stringMember(toolInput, key))
            return value;
    return cutText(compactJSON(*toolInput), 300);
}

std::optional<QString> headline(const QString& toolName, const std::optional<QString>& detail) {
    if (!detail)
        return std::nullopt;
    QString line = *detail;
    // These details have several lines, so the first with text beyond Markdown marks is used. For
    // an edit summary that is normally the path, which comes first.
    if (toolName == u"ExitPlanMode" || isEditTool(toolName)) {
        line.clear();
        for (QStringView l : nonEmptyLines(*detail)) {
            const QStringView bare = withoutMarks(l);
            if (!bare.isEmpty()) {
                line = cutText(bare, 140);
                break;
            }
        }
        if (line.isEmpty())
            return std::nullopt;
    }
    // A command can hold a token and be a megabyte long: only what is shown
    // is masked, with room to spare for the characters masking takes away.
    const QStringView shown = QStringView(line).first(
        std::min(line.size(), characterBoundaryBefore(line, kHeadlineCharacters * 64)));
    const std::optional<QString> masked = maskedCredentials(shown);
    // Without a masked text there is no headline; the unmasked line is never used in its place.
    if (!masked)
        return std::nullopt;
    const QString cut = cutText(*masked, kHeadlineCharacters);
    // The part beyond `shown` was dropped before masking. If cutText then left the length as it
    // was, the ellipsis has to be added here to show that text is missing.
    if (shown.size() < line.size() && cut.size() == masked->size())
        return trimmedText(cut) + QChar(0x2026);
    return cut;
}

// Takes whole paragraphs from the end while they fit. With a limit of 10 and paragraphs "aaaa",
// "bbbb" and "cccc", the last takes 4 and the one before 4 + 2 for the break, making 10; the first
// would make 16, so two are returned.
QString lastParagraphs(QStringView text, qsizetype limit) {
    const QString whole = trimmedText(text);
    if (characterCount(whole) <= limit)
        return whole;
    static const QString paragraphBreak = QStringLiteral("\n\n");
    const QList<QStringView> paragraphs = QStringView(whole).split(paragraphBreak);
    qsizetype first = paragraphs.size();
    qsizetype taken = 0;
    while (first > 0) {
        // The 2 is the line break pair that joins this paragraph to the one after it; the last
        // paragraph has none.
        const qsizetype more = characterCount(paragraphs[first - 1]) + (first < paragraphs.size() ? 2 : 0);
        if (taken + more > limit)
            break;
        taken += more;
        --first;
    }
    // Not even the last paragraph fits, so its tail is shown. The ellipsis comes on top of the
    // limit.
    if (first == paragraphs.size())
        return QChar(0x2026) + trimmedText(lastCharacters(whole, limit));
    QStringList kept;
    for (qsizetype i = first; i < paragraphs.size(); ++i)
        kept.append(paragraphs[i].toString());
    return kept.join(paragraphBreak);
}

std::optional<QString> lastQuestion(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString bare = *text;
    bare.remove(QStringLiteral("**")).remove(QStringLiteral("__"));
    const QString plain = plainLinesOfMarkdown(bare);
    // A "?" ends a question when white space, a closing mark or quote, or
    // the end of the text follows it.
    const auto endsQuestion = [&](qsizetype at) {
        if (at + 1 == plain.size())
            return true;
        const QChar next = plain[at + 1];
        return next.isSpace() || QStringView(u"*_)\"'\u201D\u2019").contains(next);
    };
    qsizetype mark = plain.lastIndexOf(u'?');
    // Steps back over marks inside a word: in "Merge it? See page?id=3" the second is followed by
    // "i", so the first is taken. Position 0 needs its own case, because lastIndexOf reads a start
    // of -1 as the last character and the search would begin again.
    while (mark >= 0 && !endsQuestion(mark))
        mark = mark == 0 ? -1 : plain.lastIndexOf(u'?', mark - 1);
    if (mark < 0)
        return std::nullopt;
    QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, plain);
    qsizetype start = 0;
    while (sentences.toNextBoundary() != -1) {
        const qsizetype end = sentences.position();
        // Sentences are walked in order as ranges from start up to end, so the first whose end
        // lies past the mark is the one that holds it.
        if (mark < end) {
            const QString sentence = trimmedText(QStringView(plain).sliced(start, end - start));
            if (sentence.isEmpty())
                return std::nullopt;
            return cutText(sentence, 140);
        }
        start = end;
    }
    return std::nullopt;
}

} // namespace brx::ClaudeHooks
