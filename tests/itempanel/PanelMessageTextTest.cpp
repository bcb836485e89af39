/*
 * Checks how a message is folded, unfolded and linked in the item panel. The first tests drive
 * free functions with tables of cases: paragraph breaks give candidate fold ends, measured heights
 * decide whether the fold drops one line, and text and heights together decide whether an unfold
 * link shows. Later tests follow the same path with real layouts, first through measureFold, then
 * through a PanelMessageFold object, and last through the QML view, whose text edit must agree
 * with the measured heights. Link rules are checked where a link is judged, where it is styled and
 * where it is opened. The link handler is shared state, so the test that replaces it also puts it
 * back.
 */
#include "itempanel/PanelMessageText.h"
#include "model/LoopProperties.h"
#include "platform/LinkOpener.h"
#include "tests/support/Async.h"
#include "tests/support/QmlWindow.h"
#include "ui/InlineMarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Decodes as UTF-8, so the tables can hold plain C strings and still be compared with QString
// results.
QString text(const char* s) { return QString::fromUtf8(s); }

// `count` short lines, each of its own, that never wrap at the width used.
QString lines(int count, const char* word) {
    // Numbering starts at 1, so lines(2, "second") gives "second 1\nsecond 2".
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1 %2").arg(QString::fromUtf8(word)).arg(i + 1);
    // Joining leaves no newline at the end. A caller that adds "\n\n" therefore gets exactly one
    // blank line, which the fold line counts below depend on.
    return out.join(QLatin1Char('\n'));
}

// The size comes to 10.875 points. The tests that measure text by hand share this font, so their
// line heights are comparable.
QFont messageFont() {
    QFont font;
    font.setPointSizeF(14.5 * 0.75);
    return font;
}

// The number of candidates is capped at half the fold, rounded down: a fold of 5 allows 2, a fold
// of 1 allows none. With three breaks and a fold of 4, the text before the third break is left
// out. With fewer breaks than the cap, as with two breaks and a fold of 8, each break gives one.
// Every candidate starts at the beginning of the text, so the second contains the first.
TEST(PanelMessageText, FoldCandidatesEndBeforeEachOfTheFirstHalfFoldParagraphBreaks) {
    const struct {
        const char* reading;
        int foldLines;
        QStringList prefixes;
    } cases[] = {
        {"one\n\ntwo\n\nthree\n\nfour", 4, {text("one"), text("one\n\ntwo")}},
        {"one\n\ntwo\n\nthree\n\nfour", 5, {text("one"), text("one\n\ntwo")}},
        {"one\n\ntwo\n\nthree", 8, {text("one"), text("one\n\ntwo")}},
        // Spaces and tabs on the blank line still make a break.
        {"one\n \t\ntwo", 4, {text("one")}},
        {"one line\nnext line", 8, {}},
        {"one\n\ntwo\n\nthree", 2, {text("one")}},
        {"one\n\ntwo", 1, {}},
        {"one\n\ntwo", 0, {}},
        {"", 8, {}},
        // A break right at the start gives the empty text before it.
        {"\n\nlate start", 4, {text("")}},
        // Runs of blank lines: breaks are found one after the other.
        {"one\n\n\n\ntwo", 4, {text("one"), text("one\n\n")}},
    };
    // The fold is printed with the text because the same text appears under different folds.
    for (const auto& c : cases)
        EXPECT_EQ(paragraphPrefixes(text(c.reading), c.foldLines), c.prefixes) << c.reading << " / " << c.foldLines;
}

TEST(PanelMessageText, FoldCountIsOneLessOnlyWhenACandidateEndsWhereTheShorterFoldEnds) {
    const QStringList prefixes{text("first"), text("first\n\nsecond")};
    const struct {
        const char* why;
        // Zero stands for not measured yet. Without that rule the last case would match, since a
        // candidate height of 0.2 is within half a point of 0.
        double shorter;
        QHash<QString, double> heights;
        int count;
    } cases[] = {
        {"nothing measured yet", 0, {}, 8},
        {"shorter measured, candidates not", 140, {}, 8},
        {"first candidate ends there", 140, {{text("first"), 140.2}}, 7},
        {"second candidate ends there", 140, {{text("first"), 40}, {text("first\n\nsecond"), 139.6}}, 7},
        {"just over half a point off", 140, {{text("first"), 140.6}, {text("first\n\nsecond"), 139.4}}, 8},
        {"a text that is no candidate now", 140, {{text("gone"), 140}}, 8},
        {"heights unknown until the shorter fold is", 0, {{text("first"), 0.2}}, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldLineCount(8, c.shorter, prefixes, c.heights), c.count) << c.why;
}

// Any one of three reasons is enough: the message is unfolded, the reading text differs from the
// whole one, or the full height exceeds the shown height by more than a point. The point of slack
// keeps rounding in the layout from offering a link that would reveal nothing, so 81 against 80
// stays without one.
TEST(PanelMessageText, UnfoldLinkShowsWhenUnfoldedCleanedOrCut) {
    const struct {
        const char* why;
        bool expanded;
        const char* reading;
        double full;
        double shown;
        bool shows;
    } cases[] = {
        {"fits and nothing was cleaned", false, "whole", 80, 80, false},
        {"within a point of fitting", false, "whole", 81, 80, false},
        {"the fold cuts lines off", false, "whole", 120, 80, true},
        {"the signature was cut", false, "cleaned", 40, 40, true},
        {"unfolded", true, "whole", 80, 80, true},
    };
    // The whole text is the same in every case, so a reading text of "cleaned" stands for a
    // message that had something cut.
    for (const auto& c : cases)
        EXPECT_EQ(canUnfold(c.expanded, text(c.reading), text("whole"), c.full, c.shown), c.shows) << c.why;
}

// A subject is dropped when nothing is left after trimming and taking off reply marks, when the
// rest equals the title, or when the text beside it contains the rest. Marks are taken off the
// title too, so "re: Budget for Q3" equals "Fwd: Budget for Q3". A subject that survives is
// returned with its marks and loses just the space around it.
TEST(PanelMessageText, SubjectShowsOnlyWhenItAddsSomething) {
    const struct {
        std::optional<QString> subject;
        const char* beside;
        const char* title;
        std::optional<QString> shown;
    } cases[] = {
        {std::nullopt, "text", "title", std::nullopt},
        {text("   \n\t "), "text", "title", std::nullopt},
        {text("Re: "), "text", "title", std::nullopt},
        {text("RE: Fwd:  sv: "), "text", "title", std::nullopt},
        // Only a reply mark and letter case apart from the title.
        {text("Re: Budget for Q3"), "Numbers attached.", "budget FOR q3", std::nullopt},
        {text("re: Budget for Q3"), "Numbers attached.", "Fwd: Budget for Q3", std::nullopt},
        // The text it would stand beside already says it.
        {text("Fwd: Budget for Q3"), "About the BUDGET FOR Q3: see the sheet", "Dana", std::nullopt},
        // Beside another title and a text without it: whole, mark included.
        {text("  Re: Budget for Q3 \n"), "Numbers attached.", "Dana asks about the venue", text("Re: Budget for Q3")},
        // "Regarding" starts with "re" but is no reply mark.
        {text("Regarding the venue"), "See attached.", "venue", text("Regarding the venue")},
        {text("AW: Angebot"), "Anbei.", "Rechnung", text("AW: Angebot")},
    };
    // Both sides are optionals, so a hidden subject must come back as no value; an empty string
    // would fail the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(subjectWorthShowing(c.subject, text(c.beside), text(c.title)), c.shown)
            << (c.subject ? c.subject->toStdString() : "none");
}

// Marks come off one after another in any letter case, with or without a space around the colon,
// until the text starts with something else. "Sv:AW: x" loses two and leaves "x". The colon must
// follow the mark itself, so "Reply:" stays, and a mark further inside the text is left alone.
TEST(PanelMessageText, TrimReplyPrefixesTakesOnlyLeadingMarks) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Re: Re: fwd:Budget", "Budget"},
        {"Fw : budget", "budget"},
        {"Budget (re: venue)", "Budget (re: venue)"},
        {"Sv:AW: x", "x"},
        {"Reply: x", "Reply: x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimReplyPrefixes(text(c.in)), text(c.out)) << c.in;
}

TEST(PanelMessageText, OnlyWebAndMailLinksFromOutsideCanBeClicked) {
    const struct {
        const char* link;
        bool clickable;
    } cases[] = {
        {"https://example.com/a?b=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:dana@acme.com?subject=Hi", true},
        {"mailto:", false},
        {"https://", false},
        {"brenvix://open?item=gmail:1", false},
        {"claude-cli://open?q=rm%20-rf", false},
        {"codex://new?prompt=x", false},
        {"cursor://anysphere.cursor-deeplink/prompt?text=x", false},
        {"grokbot://start", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"relative/path", false},
    };
    for (const auto& c : cases) {
        // Strict mode makes a malformed link an invalid QUrl where the default mode would try to
        // correct it.
        EXPECT_EQ(isClickableOutsideLink(QUrl(text(c.link), QUrl::StrictMode)), c.clickable) << c.link;
        // The same link goes through the Markdown styling, which must reach the same verdict.
        // Otherwise a refused link could still be drawn as an anchor, or an allowed one stay plain
        // text.
        const QString styled = inlineMarkdown(QStringLiteral("see [here](%1)").arg(text(c.link)));
        EXPECT_EQ(styled.contains(QLatin1String("<a href")), c.clickable) << c.link;
    }
}

TEST(PanelMessageText, OpeningALinkRefusesTheAppsAndAgentsSchemes) {
    QList<QUrl> opened;
    // linkHandler() gives access to the handler that is in use, so the current one is copied
    // before the assignment below replaces it.
    const LinkHandler saved = linkHandler();
    linkHandler() = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    EXPECT_FALSE(PanelMessageFold::openLink(text("brenvix://open?item=1")));
    EXPECT_FALSE(PanelMessageFold::openLink(text("cursor://anysphere.cursor-deeplink/prompt?text=x")));
    EXPECT_FALSE(PanelMessageFold::openLink(text("file:///etc/passwd")));
    EXPECT_TRUE(PanelMessageFold::openLink(text("https://example.com/travel")));
    // Restored before the ASSERT, which leaves the test on failure. The replacement captures the
    // local list by reference and must not outlive this function.
    linkHandler() = saved;
    // A count of one shows that the three refused links did not reach the handler at all, beyond
    // openLink returning false. It also guards front() against an empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(text("https://example.com/travel")));
    EXPECT_EQ(PanelMessageFold::linkHelp(text("https://example.com/travel")), text("https://example.com/travel"));
}

// The message as the document shows it: markup in the text stays text, only
// allowed links are anchors (in the link colour), and plain text keeps the
// Markdown marks as written.
TEST(PanelMessageText, DocumentShowsMarkupAsTextAndTintsOnlyAllowedLinks) {
    // One text holds all four cases: an HTML tag, Markdown emphasis, an allowed link and a refused
    // one.
    const QString message = text("<b>bold?</b> **yes** [site](https://example.com) [app](brenvix://x)");
    const QColor sea(20, 90, 116);

    QTextDocument marked;
    fillMessageDocument(marked, message, true, sea);
    EXPECT_EQ(marked.toPlainText(), text("<b>bold?</b> yes site app"));
    QStringList anchors;
    // Formats belong to fragments, so each fragment of each block is visited to collect the
    // anchors and their colour. The refused link must leave its title "app" in the text but add no
    // anchor here.
    for (QTextBlock block = marked.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                anchors << it.fragment().charFormat().anchorHref();
                EXPECT_EQ(it.fragment().charFormat().foreground().color(), sea);
            }
    EXPECT_EQ(anchors, QStringList{text("https://example.com")});
    EXPECT_DOUBLE_EQ(marked.begin().blockFormat().lineHeight(), PanelMessageLayout::lineSpacing);

    QTextDocument plain;
    fillMessageDocument(plain, message, false, sea);
    EXPECT_EQ(plain.toPlainText(), message);
    // Looking at the first block is enough: the message has no line break, so the plain document
    // holds it in one block.
    for (auto it = plain.begin().begin(); !it.atEnd(); ++it)
        EXPECT_FALSE(it.fragment().charFormat().isAnchor());
}

// With a fold of 8 and seven lines in the first paragraph, the eighth line is the blank one, so
// the fold ends at 7. With six lines, the blank line is the seventh and the eighth shows text, so
// 8 stays. With eight lines the fold is full before the break is reached.
TEST(PanelMessageText, FoldEndsOneLineEarlyWhenTheFirstParagraphFillsAllButOneLine) {
    const struct {
        const char* why;
        int firstParagraphLines;
        int count;
    } cases[] = {
        {"seven lines then a blank line", 7, 7},
        {"six lines then a blank line", 6, 8},
        {"eight lines then a blank line", 8, 8},
    };
    // Plain text lays out a block per line; Markdown one block of lines.
    for (const bool markdown : {false, true})
        for (const auto& c : cases) {
            // The second paragraph has six lines, so even the shortest text, 6 + 1 + 6 = 13 lines,
            // is longer than the fold.
            const QString reading = lines(c.firstParagraphLines, "**first**") + text("\n\n") + lines(6, "second");
            const FoldMeasure measure = measureFold(reading, markdown, messageFont(), 400, 8);
            // A height of zero would make foldLineCount answer 8 whatever the candidates are,
            // which would let two of the three cases pass without testing anything.
            ASSERT_GT(measure.shorterHeight, 0) << c.why;
            EXPECT_EQ(foldLineCount(8, measure.shorterHeight, paragraphPrefixes(reading, 8),
                                    measure.paragraphHeights),
                      c.count)
                << c.why << (markdown ? " (Markdown)" : "");
            // Line ends count from zero: the height of seven lines is the end at index 6.
            EXPECT_NEAR(measure.heightOfLines(c.count), measure.lineEnds[std::size_t(c.count) - 1], 0.01) << c.why;
        }
}

// Half of one rounds down to no candidates, so nothing can shorten the fold to zero lines and
// leave the message invisible.
TEST(PanelMessageText, FoldLineOfOneHasNoCandidatesAndStaysOneLine) {
    const QString reading = text("first\n\nsecond\n\nthird");
    const FoldMeasure measure = measureFold(reading, false, messageFont(), 400, 1);
    EXPECT_TRUE(measure.paragraphHeights.isEmpty());
    EXPECT_EQ(foldLineCount(1, measure.shorterHeight, paragraphPrefixes(reading, 1), measure.paragraphHeights), 1);
}

// The view's object: a short message without a cleaned form offers no link;
// a mail whose signature was cut offers it, unfolds to the whole mail and
// folds back.
TEST(PanelMessageText, UnfoldLinkOfShortMessageAndOfMailWithSignatureCut) {
    PanelMessageFold note;
    note.setFont(messageFont());
    note.setTextWidth(400);
    note.setFoldLines(4);
    note.setMore(text("Show the whole message"));
    note.setWhole(text("Can we move the call to Thursday?"));
    // The fold keeps its four lines because the note has no paragraph break to end at.
    EXPECT_EQ(note.foldLineCount(), 4);
    EXPECT_FALSE(note.canUnfold());

    PanelMessageFold mail;
    mail.setFont(messageFont());
    mail.setTextWidth(400);
    mail.setFoldLines(4);
    mail.setMore(text("Show the whole email"));
    mail.setWhole(text("Numbers attached.\n\n-- \nDana Whitfield\nHead of Events"));
    // The cleaned text is a single line and fits in the fold, so the link offered below comes from
    // the cut signature and not from the height.
    mail.setCleaned(text("Numbers attached."));
    mail.setHasCleaned(true);
    EXPECT_TRUE(mail.canUnfold());
    EXPECT_EQ(mail.toggleTitle(), text("Show the whole email"));
    EXPECT_EQ(mail.toggleHelp(), text("Show it as it came, signature and all, here"));
    EXPECT_EQ(mail.shown(), text("Numbers attached."));
    mail.toggle();
    // The link must stay while unfolded, or there would be no way to fold the mail back.
    EXPECT_TRUE(mail.canUnfold());
    EXPECT_EQ(mail.shown(), mail.whole());
    EXPECT_EQ(mail.toggleTitle(), text("Show less"));
    EXPECT_EQ(mail.toggleHelp(), text("Fold it back to the message"));
    mail.toggle();
    EXPECT_EQ(mail.shown(), text("Numbers attached."));
}

// The view's text edit lays the message out as the fold measured it, so the
// fold cuts between lines; a long message folds and unfolds to its whole
// height.
TEST(PanelMessageText, ViewShowsTheMeasuredFoldAndUnfolds) {
    // The raw string passes each \n to QML as written, and QML turns it into a line break inside
    // the message text.
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 480; height: 600; visible: true
    property var view: view
    PanelMessageText {
        id: view
        width: 456
        whole: "First paragraph, long enough to wrap onto a second line at this width of the card.\n\nSecond paragraph with [a link](https://example.com/a) and **strong** words.\nAnother line.\nAnd one more line.\n\nThird paragraph."
        markdown: true
        subject: "Spring launch budget"
        time: "10:42"
        more: "Show the whole message"
        foldLines: 4
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* view = w.item("view");
    auto* fold = view->findChild<PanelMessageFold*>();
    ASSERT_TRUE(fold);
    QQuickItem* body = nullptr;
    // The text edit is found by its class name, since QQuickTextEdit is not part of Qt's public
    // C++ headers.
    for (QQuickItem* item : view->findChildren<QQuickItem*>())
        if (item->inherits("QQuickTextEdit"))
            body = item;
    ASSERT_TRUE(body);

    // Folded: the text edit's own layout of the reading text is as tall as
    // the fold measured it, and it is cut to the fold.
    EXPECT_NEAR(body->property("contentHeight").toDouble(), fold->fullHeight(), 0.5);
    // The margin of one point is the same slack that canUnfold allows, so the link is due because
    // of the height.
    EXPECT_GT(fold->fullHeight(), fold->shownHeight() + 1);
    EXPECT_NEAR(body->height(), fold->shownHeight(), 0.01);
    EXPECT_TRUE(fold->canUnfold());

    // The unfold link is written as large as the subject line.
    const auto pointSizeOf = [&](const QString& shown) {
        for (QQuickItem* item : view->findChildren<QQuickItem*>())
            if (item->inherits("QQuickText") && item->property("text").toString() == shown)
                return item->property("font").value<QFont>().pointSizeF();
        return -1.0;
    };
    // Must hold before the two sizes are compared: if neither label were found, both would be -1
    // and count as equal.
    EXPECT_GT(pointSizeOf(text("Spring launch budget")), 0);
    EXPECT_DOUBLE_EQ(pointSizeOf(text("Show the whole message")), pointSizeOf(text("Spring launch budget")));

    fold->toggle();
    // The height is waited for, as the view may need turns of the event loop to follow the toggle.
    // It has arrived when the edit is as tall as its own content, meaning that nothing is cut any
    // more.
    EXPECT_TRUE(test::spinUntil([&] { return qFuzzyCompare(body->height(), body->property("contentHeight").toDouble()); }))
        << body->height() << " against " << body->property("contentHeight").toDouble();
    EXPECT_NEAR(body->height(), fold->fullHeight(), 0.5);
    EXPECT_EQ(fold->toggleTitle(), text("Show less"));
}

} // namespace
} // namespace brx
