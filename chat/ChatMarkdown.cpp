/*
 * Cuts Markdown into blocks in one pass over its lines. parse feeds each line to Parser, which
 * gathers the block being built and moves it to blocks once a later line or the end of the text
 * finishes it. At most one of paragraph, quote, list and fence is open at a time, so the blocks
 * come out in the order of the text. The order of the tests in Parser::line decides how an
 * ambiguous line is read.
 */
#include "chat/ChatMarkdown.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <QStringList>

namespace brx::chat::ChatMarkdown {

namespace {

// The index must follow the enum below and the order of `all`. The patterns are compiled once, on
// the first call.
const IcuRegex& pattern(int which) {
    static const IcuRegex heading(QStringLiteral("\\A(#{1,6})\\s+(.+?)(\\s+#+)?\\s*\\z"));
    static const IcuRegex rule(QStringLiteral("\\A([-*_])(\\s*\\1){2,}\\z"));
    static const IcuRegex bullet(QStringLiteral("\\A(\\s*)[-*+]\\s+(.*)\\z"));
    static const IcuRegex numbered(QStringLiteral("\\A(\\s*)(\\d{1,9})[.)]\\s+(.*)\\z"));
    static const IcuRegex quote(QStringLiteral("\\A>\\s?(.*)\\z"));
    const IcuRegex* all[] = {&heading, &rule, &bullet, &numbered, &quote};
    return *all[which];
}
enum { kHeading, kRule, kBullet, kNumbered, kQuote };

// Counts captures from 0, so index 0 is the first parenthesis. A capture that took no part in the
// match gives an empty view.
QStringView group(QStringView line, const IcuRegex::Match& match, std::size_t index) {
    const auto& range = match.groups.at(index);
    return range ? line.mid(range->start, range->end - range->start) : QStringView();
}

struct Parser {
    std::vector<Block> blocks;
    QStringList paragraph;
    QStringList quote;
    std::optional<Block> list;
    // A blank line leaves the list open: a further item still joins it, while plain text then
    // starts a paragraph instead of continuing the last item.
    bool blankSinceItem = false;
    std::optional<Fence> fence;
    QStringList fenceLines;

    void appendParagraphAndQuote() {
        if (!paragraph.isEmpty())
            blocks.push_back(Block::of(Block::Kind::paragraph, paragraph.join(u'\n')));
        paragraph.clear();
        appendQuote();
    }
    void appendQuote() {
        if (!quote.isEmpty())
            blocks.push_back(Block::of(Block::Kind::quote, quote.join(u'\n')));
        quote.clear();
    }
    void closeList() {
        if (list)
            blocks.push_back(std::move(*list));
        list.reset();
    }
    void flush() {
        appendParagraphAndQuote();
        closeList();
    }
    void closeFence() {
        Block code = Block::of(Block::Kind::code, fenceLines.join(u'\n'));
        code.language = fence->language;
        blocks.push_back(std::move(code));
        fence.reset();
        fenceLines.clear();
    }
    void addItem(Block::Kind kind, int start, QStringView indent, QStringView text) {
        // Only the first item sets the start: "3. a" and "7. b" make one list from 3 with two
        // items.
        if (!list || list->kind != kind) {
            flush();
            list = Block::of(kind);
            list->start = start;
        }
        list->items.push_back({trimSpacesAndTabs(text).toString(), indentLevel(indent)});
        blankSinceItem = false;
    }

    void line(QStringView raw) {
        const QStringView trimmed = trimSpacesAndTabs(raw);
        if (fence) {
            // Only a run of the fence's own marker, at least as long as the opening one, closes
            // it: three backticks inside a fence of four stay code.
            bool closes = trimmed.size() >= fence->length;
            for (QChar c : trimmed)
                closes = closes && c == fence->marker;
            if (closes)
                closeFence();
            else
                fenceLines << raw.toString();
            return;
        }
        if (auto opened = openingFence(trimmed)) {
            flush();
            fence = opened;
            return;
        }
        if (trimmed.isEmpty()) {
            appendParagraphAndQuote();
            if (list)
                blankSinceItem = true;
            return;
        }
        // "## Plan ##" gives level 2 and "Plan"; "#plan" has no space after the mark and falls
        // through to the tests below.
        if (trimmed.startsWith(u'#'))
            if (const auto m = pattern(kHeading).firstMatch(trimmed)) {
                flush();
                Block heading = Block::of(Block::Kind::heading, group(trimmed, *m, 1).toString());
                heading.level = int(group(trimmed, *m, 0).size());
                blocks.push_back(std::move(heading));
                return;
            }
        // Tested before bullets, since "- - -" would match both.
        if (pattern(kRule).matchesWhole(trimmed)) {
            flush();
            blocks.push_back(Block::of(Block::Kind::rule));
            return;
        }
        // Matched against the raw line, as the leading whitespace gives the item's level.
        if (const auto m = pattern(kBullet).firstMatch(raw)) {
            addItem(Block::Kind::bullets, 1, group(raw, *m, 0), group(raw, *m, 1));
            return;
        }
        if (const auto m = pattern(kNumbered).firstMatch(raw)) {
            bool ok = false;
            const int start = group(raw, *m, 1).toInt(&ok);
            addItem(Block::Kind::numbered, ok ? start : 1, group(raw, *m, 0), group(raw, *m, 2));
            return;
        }
        if (trimmed.startsWith(u'>'))
            if (const auto m = pattern(kQuote).firstMatch(trimmed)) {
                if (!paragraph.isEmpty())
                    blocks.push_back(Block::of(Block::Kind::paragraph, paragraph.join(u'\n')));
                paragraph.clear();
                closeList();
                quote << group(trimmed, *m, 0).toString();
                return;
            }
        if (list && !blankSinceItem) {
            Item& item = list->items.back();
            item.text += u' ' + trimmed.toString();
            return;
        }
        closeList();
        appendQuote();
        paragraph << trimmed.toString();
    }
};

} // namespace

std::optional<Fence> openingFence(QStringView line) {
    if (line.isEmpty() || (line[0] != u'`' && line[0] != u'~'))
        return std::nullopt;
    const QChar marker = line[0];
    qsizetype run = 0;
    while (run < line.size() && line[run] == marker)
        ++run;
    if (run < 3)
        return std::nullopt;
    const QStringView info = trimSpacesAndTabs(line.mid(run));
    // A backtick later in the line means inline code, not a fence.
    if (marker == u'`' && info.contains(u'`'))
        return std::nullopt;
    Fence fence;
    fence.marker = marker;
    fence.length = run;
    const QStringList words = info.toString().split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty())
        fence.language = words.first();
    return fence;
}

int indentLevel(QStringView whitespace) {
    qsizetype width = 0;
    // A tab counts as 4 and two columns make a level: three spaces give 1, one tab 2, and ten
    // spaces 5, cut to 3.
    for (QChar c : whitespace)
        width += c == u'\t' ? 4 : 1;
    return int(std::min<qsizetype>(width / 2, 3));
}

std::vector<Block> parse(QStringView text) {
    QString normal = text.toString();
    // Must come first: replacing single returns first would turn each CRLF into two line ends, and
    // so into a blank line that ends a paragraph.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    Parser parser;
    for (QStringView line : QStringView(normal).split(u'\n'))
        parser.line(line);
    // A fence left open at the end still becomes a code block.
    if (parser.fence)
        parser.closeFence();
    parser.flush();
    return std::move(parser.blocks);
}

} // namespace brx::chat::ChatMarkdown
