/*
 * Prepares a message for reading, measures where its fold should end, and fills the text document
 * that QML shows. The free functions do the text and height work; PanelMessageFold keeps the
 * inputs and calls them when a setter changes something. Measuring uses separate off-screen
 * documents and always covers the reading text, while the shown document holds the whole message
 * once unfolded. Both go through fillMessageDocument(), so their markup and line spacing agree.
 * changed() announces new inputs and measured() new heights, so measured() has to come after the
 * work that the heights depend on.
 */
#include "itempanel/PanelMessageText.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "model/LoopProperties.h"
#include "card/CardDetail.h"
#include "model/records/MessageFolding.h"
#include "platform/LinkOpener.h"
#include "ui/InlineMarkdown.h"
#include "ui/MessageQuote.h"
#include "ui/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace brx {

namespace {

// Heights closer than this are the same height.
constexpr double kSameHeight = 0.5;

// The pair is replaced first: "a\r\nb\rc" becomes three lines, while the other order would turn
// "\r\n" into two breaks and add an empty line.
QString unifiedLines(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// A document laid out as the view's text edit lays out its own: no margin,
// wrapping at word boundaries (anywhere when a word is wider than the line).
void prepareDocument(QTextDocument& document, const QFont& font, double width) {
    // Qt gives a document a margin by default, which would be counted in the heights.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    // A width of 0, as before QML sets one, becomes -1, which Qt takes as no wrapping limit.
    document.setTextWidth(width > 0 ? width : -1);
}

// Line positions are relative to their block, so the block's top is added: a block at 40 with a
// line at 24 that is 18 high gives an end of 82.
std::vector<double> lineEndsOf(QTextDocument& document) {
    std::vector<double> ends;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        const int count = lines ? lines->lineCount() : 0;
        // A line ends at its own bottom: the spacing after it is not its.
        for (int i = 0; i < count; ++i)
            ends.push_back(rect.top() + lines->lineAt(i).y() + lines->lineAt(i).height());
    }
    return ends;
}

double documentHeight(QTextDocument& document) { return document.documentLayout()->documentSize().height(); }

} // namespace

MessageTextInputs messageTextInputs(const QString& text, LoopSource source) {
    MessageTextInputs inputs;
    const QString shown = list::cardText(text);
    inputs.whole = strippingGreeting(shown);
    inputs.markdown = source == LoopSource::gmail;
    // The message is folded before its greeting is stripped, and both forms start from the same
    // card text. Only mail gets a cleaned form; for other sources the reading text is the whole.
    if (inputs.markdown)
        inputs.cleaned = strippingGreeting(foldedMessageText(shown));
    inputs.more = source == LoopSource::slack ? QStringLiteral("Show the whole message")
                                              : QStringLiteral("Show the whole email");
    return inputs;
}

QString readingText(const QString& whole, const std::optional<QString>& cleaned) { return cleaned ? *cleaned : whole; }

// Example: with foldLines 4, "a\n\nb\n\nc" gives "a" and "a\n\nb". With 3 only "a" remains, and
// with 1 the list is empty.
QStringList paragraphPrefixes(const QString& reading, int foldLines) {
    QStringList prefixes;
    const int wanted = foldLines < 2 ? 0 : foldLines / 2;
    if (wanted == 0)
        return prefixes;
    static const IcuRegex paragraphBreak(QStringLiteral("\n[ \t]*\n"));
    for (const TextRange& range : paragraphBreak.matches(reading)) {
        if (prefixes.size() >= wanted)
            break;
        prefixes << reading.left(range.start);
    }
    return prefixes;
}

int foldLineCount(int foldLines, double shorterHeight, const QStringList& prefixes,
                  const QHash<QString, double>& paragraphHeights) {
    if (shorterHeight > 0) {
        for (const QString& prefix : prefixes) {
            const auto found = paragraphHeights.constFind(prefix);
            if (found != paragraphHeights.constEnd() && std::abs(*found - shorterHeight) < kSameHeight)
                return foldLines - 1;
        }
    }
    return foldLines;
}

// Stays true while expanded so that the reader can fold back. The one point of slack absorbs
// rounding: a full height of 100 against 99.5 shown offers no link.
bool canUnfold(bool expanded, const QString& reading, const QString& whole, double fullHeight, double shownHeight) {
    return expanded || reading != whole || fullHeight > shownHeight + 1;
}

QString unfoldTitle(bool expanded, const QString& more) { return expanded ? QStringLiteral("Show less") : more; }

QString unfoldHelp(bool expanded) {
    return expanded ? QStringLiteral("Fold it back to the message")
                    : QStringLiteral("Show it as it came, signature and all, here");
}

// Returns the subject with its reply marks, although the comparisons are made without them: "Re:
// Budget" is dropped for the title "budget", but shown as "Re: Budget" beside unrelated text. The
// test against `beside` is a substring match, so "Plan" is also found in "Planning".
std::optional<QString> subjectWorthShowing(const std::optional<QString>& subject, const QString& beside,
                                           const QString& title) {
    if (!subject)
        return std::nullopt;
    const QString trimmed = trimmedText(*subject);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString bare = trimReplyPrefixes(trimmed);
    if (bare.isEmpty())
        return std::nullopt;
    if (lowercased(canonicalText(beside)).contains(lowercased(canonicalText(bare))))
        return std::nullopt;
    if (equalsIgnoringCase(trimReplyPrefixes(trimmedText(title)), bare))
        return std::nullopt;
    return trimmed;
}

// With line ends 20, 44 and 68, two lines give 44, while three or more give the full height. Zero
// or fewer lines give 0, and a text without measured lines gives its full height.
double FoldMeasure::heightOfLines(int lines) const {
    if (lines <= 0 || lineEnds.empty())
        return lines <= 0 ? 0 : fullHeight;
    if (std::size_t(lines) >= lineEnds.size())
        return fullHeight;
    return lineEnds[std::size_t(lines) - 1];
}

void fillMessageDocument(QTextDocument& document, const QString& text, bool markdown, const QColor& linkColor,
                         double spacing) {
    const QString lines = unifiedLines(text);
    if (markdown)
        // Every character of the message is escaped; the only markup is the
        // renderer's own, and its links are only those that may be clicked.
        document.setHtml(inlineMarkdown(lines));
    else
        document.setPlainText(lines);

    QTextCursor cursor(&document);
    // One edit block groups the format changes, so the document handles them as a single edit.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    // Applied after the text is set, because setting the text replaces the blocks. The spacing is
    // added to each line's own height, and zero margins keep paragraphs from adding a distance of
    // their own.
    spaced.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    spaced.setTopMargin(0);
    spaced.setBottomMargin(0);
    cursor.mergeBlockFormat(spaced);
    if (markdown) {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                    continue;
                QTextCursor link(&document);
                link.setPosition(fragment.position());
                link.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                QTextCharFormat tinted;
                // Measuring passes an invalid colour, since colour does not affect height; the
                // link's own foreground then stays.
                if (linkColor.isValid())
                    tinted.setForeground(linkColor);
                tinted.setFontUnderline(false);
                // Merging changes only the properties set above, so the link target and any bold
                // or italic survive.
                link.mergeCharFormat(tinted);
            }
        }
    }
    cursor.endEditBlock();
}

// Lays the text out off screen, so the shown document is not touched and may even hold the
// unfolded message.
FoldMeasure measureFold(const QString& reading, bool markdown, const QFont& font, double width, int foldLines,
                        double spacing) {
    FoldMeasure measure;
    QTextDocument document;
    prepareDocument(document, font, width);
    fillMessageDocument(document, reading, markdown, QColor(), spacing);
    measure.fullHeight = documentHeight(document);
    measure.lineEnds = lineEndsOf(document);
    // Below two lines there is no shorter fold to compare; 0 tells foldLineCount() to skip the
    // test.
    measure.shorterHeight = foldLines >= 2 ? measure.heightOfLines(foldLines - 1) : 0;
    for (const QString& prefix : paragraphPrefixes(reading, foldLines)) {
        if (measure.paragraphHeights.contains(prefix))
            continue;
        QTextDocument alone;
        prepareDocument(alone, font, width);
        fillMessageDocument(alone, prefix, markdown, QColor(), spacing);
        // Measured as the lines of the whole text are, to the end of its
        // last line.
        const std::vector<double> ends = lineEndsOf(alone);
        // The end of the last line is used, since the document height could include spacing after
        // it and then miss the half-point match. The document height serves only when there are no
        // lines.
        measure.paragraphHeights.insert(prefix, ends.empty() ? documentHeight(alone) : ends.back());
    }
    return measure;
}

PanelMessageFold::PanelMessageFold(QObject* parent) : QObject(parent) {}

PanelMessageFold::~PanelMessageFold() = default;

// Setting an equal value returns early, here and in the other setters, so a repeated QML binding
// costs no new layout. The four fields that decide the reading text or its markup go through
// textChanged().
void PanelMessageFold::setWhole(const QString& text) {
    if (text == whole_)
        return;
    whole_ = text;
    textChanged();
}

void PanelMessageFold::setCleaned(const QString& text) {
    if (text == cleaned_)
        return;
    cleaned_ = text;
    textChanged();
}

void PanelMessageFold::setHasCleaned(bool has) {
    if (has == hasCleaned_)
        return;
    hasCleaned_ = has;
    textChanged();
}

void PanelMessageFold::setMarkdown(bool markdown) {
    if (markdown == markdown_)
        return;
    markdown_ = markdown;
    textChanged();
}

// Subject, time and the link's words lie outside the folded text, so they need neither filling nor
// measuring.
void PanelMessageFold::setSubject(const QString& subject) {
    if (subject == subject_)
        return;
    subject_ = subject;
    emit changed();
}

void PanelMessageFold::setTime(const QString& time) {
    if (time == time_)
        return;
    time_ = time;
    emit changed();
}

void PanelMessageFold::setMore(const QString& more) {
    if (more == more_)
        return;
    more_ = more;
    emit changed();
}

void PanelMessageFold::setFoldLines(int lines) {
    // At least one line is kept, so 0 or a negative number becomes 1. The clamp comes before the
    // comparison, so setting 0 when the limit is 1 changes nothing.
    lines = std::max(1, lines);
    if (lines == foldLines_)
        return;
    foldLines_ = lines;
    emit changed();
    remeasure();
}

// The document is filled before measured() is emitted, because an unfolded shownHeight() reads
// that document. No new measuring is needed: measure_ describes the reading text in either state.
void PanelMessageFold::setExpanded(bool expanded) {
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    emit changed();
    fill();
    emit measured();
}

// fill() uses neither font nor width, so a change of either only needs new measurements.
void PanelMessageFold::setFont(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    emit changed();
    remeasure();
}

void PanelMessageFold::setLineSpacing(double spacing) {
    if (spacing == lineSpacing_)
        return;
    lineSpacing_ = spacing;
    // Heights measured with the old spacing cannot be compared with new ones; remeasure() puts in
    // fresh ones.
    knownHeights_.clear();
    emit changed();
    fill();
    remeasure();
}

void PanelMessageFold::setTextWidth(double width) {
    if (width == textWidth_)
        return;
    textWidth_ = width;
    emit changed();
    remeasure();
}

void PanelMessageFold::setLinkColor(const QColor& color) {
    if (color == linkColor_)
        return;
    linkColor_ = color;
    emit changed();
    fill();
}

void PanelMessageFold::setDocument(QQuickTextDocument* document) {
    if (document == document_)
        return;
    document_ = document;
    emit changed();
    fill();
}

// The flag, not the text, decides: an empty cleaned message with hasCleaned_ set is still what the
// fold reads.
QString PanelMessageFold::reading() const {
    return readingText(whole_, hasCleaned_ ? std::optional<QString>(cleaned_) : std::nullopt);
}

int PanelMessageFold::foldLineCount() const {
    // The brx:: is needed: inside the class the bare name finds this member, which takes no
    // arguments.
    return brx::foldLineCount(foldLines_, measure_.shorterHeight, paragraphPrefixes(reading(), foldLines_),
                              knownHeights_);
}

// measure_ covers only the reading text, so the unfolded height comes from the shown document, or
// is 0 when there is none.
double PanelMessageFold::shownHeight() const {
    if (expanded_) {
        QTextDocument* shownDocument = document_ ? document_->textDocument() : nullptr;
        return shownDocument ? documentHeight(*shownDocument) : 0;
    }
    return measure_.heightOfLines(foldLineCount());
}

bool PanelMessageFold::canUnfold() const {
    return brx::canUnfold(expanded_, reading(), whole_, measure_.fullHeight, shownHeight());
}

int PanelMessageFold::textType() const { return int(GlassType::message); }
int PanelMessageFold::headerType() const { return int(GlassType::body); }
int PanelMessageFold::linkType() const { return int(GlassType::body); }

QString PanelMessageFold::linkHelp(const QString& link) { return link; }

bool PanelMessageFold::openLink(const QString& link) {
    // The check comes before anything is opened, and strict parsing rejects malformed addresses
    // instead of repairing them. A refused link returns false.
    if (!isClickableOutsideLink(QUrl(link, QUrl::StrictMode)))
        return false;
    return brx::openLink(Url{link});
}

// Handlers of changed() run while measure_ still describes the old text; the height properties are
// notified by measured() at the end.
void PanelMessageFold::textChanged() {
    emit changed();
    fill();
    remeasure();
}

// Heights are stored before the signal, since foldLineCount() looks them up in knownHeights_ when
// QML reads it again.
void PanelMessageFold::remeasure() {
    measure_ = measureFold(reading(), markdown_, font_, textWidth_, foldLines_, lineSpacing_);
    for (auto it = measure_.paragraphHeights.constBegin(); it != measure_.paragraphHeights.constEnd(); ++it)
        knownHeights_.insert(it.key(), it.value());
    emit measured();
}

// Does nothing until QML hands over a document, or after that document is destroyed, when the
// QPointer becomes null. Setting the document later fills it with the current text.
void PanelMessageFold::fill() {
    QTextDocument* shownDocument = document_ ? document_->textDocument() : nullptr;
    if (!shownDocument)
        return;
    fillMessageDocument(*shownDocument, shown(), markdown_, linkColor_, lineSpacing_);
}

} // namespace brx
