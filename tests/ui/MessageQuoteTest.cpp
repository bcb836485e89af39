/*
 * Checks the text helpers behind a quoted message, and the quote's fold control. inlineMarkdown
 * turns a small part of Markdown into escaped styled text, which is compared as a string and also
 * drawn by a QML Text to see which links it really offers. The greeting and blank-line helpers
 * work on plain strings. QuoteFold is fed heights by hand, and the last test loads the
 * MessageQuote component to compare font sizes inside it.
 */
#include "ui/InlineMarkdown.h"
#include "ui/MessageQuote.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

TEST(InlineMarkdown, EscapesEverythingAndEmitsOnlyItsOwnTags) {
    // The tag survives as escaped text, and the link with the javascript: target loses the target
    // but keeps its label, the l at the end.
    const QString out = inlineMarkdown(QStringLiteral("<img src=http://x/p.png> **b** [l](javascript:x)"));
    EXPECT_EQ(out, QStringLiteral("&lt;img src=http://x/p.png&gt; <b>b</b> l"));
    EXPECT_FALSE(out.contains(QLatin1String("<a")));
    EXPECT_FALSE(out.contains(QLatin1String("<img")));
}

// The links a styled text shows, found by pointing along its one line.
QStringList linksDrawn(const QString& styled) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { textFormat: Text.StyledText }", QUrl(QStringLiteral("file:///t.qml")));
    std::unique_ptr<QObject> text(component.create());
    text->setProperty("text", styled);
    auto* item = qobject_cast<QQuickItem*>(text.get());
    QStringList links;
    // Steps of two along the middle height, so a text of several lines would be probed at that one
    // height alone. Each address is kept at its first hit, which gives reading order without
    // repeats.
    for (qreal x = 0; x < item->implicitWidth(); x += 2) {
        QString link;
        // linkAt is called by name because the class behind the QML Text is not part of Qt's
        // public C++ API.
        QMetaObject::invokeMethod(item, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                  Q_ARG(qreal, item->implicitHeight() / 2));
        if (!link.isEmpty() && !links.contains(link))
            links << link;
    }
    return links;
}

TEST(InlineMarkdown, DrawnTheTagIsTextAndOnlyAllowedLinksAreLinks) {
    EXPECT_EQ(linksDrawn(inlineMarkdown(QStringLiteral("<img src=http://x/p.png> **b** [l](javascript:x)"))),
              QStringList());
    EXPECT_EQ(linksDrawn(inlineMarkdown(QStringLiteral("see [this](https://example.com/a) now"))),
              QStringList{QStringLiteral("https://example.com/a")});
}

TEST(InlineMarkdown, StrongEmphasisCodeAndAllowedLinks) {
    // Delimiters count only where they can open and close: 2 * 3 * 4, snake_case_name and an
    // unclosed ** come back unchanged. Inside backticks emphasis is ignored, but escaping still
    // applies. A link whose target is refused (a file: address, a relative path, one holding a
    // double quote) shrinks to its label. The second of two spaces becomes &nbsp;, since styled
    // text would otherwise collapse them.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a **strong** and _soft_ word", "a <b>strong</b> and <i>soft</i> word"},
        {"*one* __two__", "<i>one</i> <b>two</b>"},
        {"line one\nline two", "line one<br>line two"},
        {"crlf\r\nend", "crlf<br>end"},
        {"`**not bold** <x>`", "<tt>**not bold** &lt;x&gt;</tt>"},
        {"snake_case_name stays", "snake_case_name stays"},
        {"N10__x__y and a__b_c_d", "N10__x__y and a__b_c_d"},
        {"2 * 3 * 4", "2 * 3 * 4"},
        {"\\*literal\\*", "*literal*"},
        {"unclosed **bold", "unclosed **bold"},
        {"[site](https://example.com/a?b=1&c='2')",
         "<a href=\"https://example.com/a?b=1&amp;c='2'\">site</a>"},
        {"[quoted](https://example.com/\"x)", "quoted"},
        {"[**bold link**](https://x.example)", "<a href=\"https://x.example\"><b>bold link</b></a>"},
        {"[file](file:///etc/passwd) [rel](/x)", "file rel"},
        {"[not a link] (https://x.example)", "[not a link] (https://x.example)"},
        {"two  spaces", "two &nbsp;spaces"},
        {"it's \"q\" & co", "it's &quot;q&quot; &amp; co"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inlineMarkdown(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(InlineMarkdown, CraftedInputStaysFlatAndFast) {
    // Unclosed openers by the thousand, and emphasis nested deeper than any
    // message needs.
    const QString many = QStringLiteral("*a _b [c `d ").repeated(20000);
    // The input is 12 characters repeated 20000 times, 240,000 in all, so work growing with the
    // square of the length would make the run plainly slow. No doubled delimiter occurs in it, so
    // no bold may come out.
    const QString out = inlineMarkdown(many);
    EXPECT_FALSE(out.contains(QLatin1String("<b>")));
    QString deep = QStringLiteral("x");
    for (int i = 0; i < 50; ++i)
        deep = QStringLiteral("*") + deep + QStringLiteral("*");
    // Fifty asterisks stand on either side of the x; however they are paired, at most six <i> tags
    // may come out.
    EXPECT_LE(inlineMarkdown(deep).count(QLatin1String("<i>")), 6);
}

TEST(StrippingGreeting, DropsAGreetingLineAndTidiesBlankLines) {
    // A greeting goes only when it has a line to itself and text follows: "Hi team," alone, or
    // with nothing but blank lines after it, comes back untouched. Letter case does not matter,
    // and names may hold dots, apostrophes, hyphens and accented letters. The last row has no
    // greeting: the outer line breaks are trimmed, while the body's own spaces and its tab line
    // stay.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Hi team,\n\nThanks for the notes.\n\n\nSee you", "Thanks for the notes.\n\nSee you"},
        {"Good morning team!\nLet's start", "Let's start"},
        {"hello\r\nDone", "Done"},
        {"Hi team, thanks for the notes", "Hi team, thanks for the notes"},
        {"Hey there folks and friends,\nok", "Hey there folks and friends,\nok"},
        {"Hi team,", "Hi team,"},
        {"Hi team,\n\n  \n", "Hi team,\n\n  \n"},
        {"Dear Dr. O'Neil-Smith,\nBody", "Body"},
        {"GOOD Evening ÉLODIE und jürgen!\nBody", "Body"},
        {"HEY\nBody", "Body"},
        {"\n\n  Body  \n\t\nmore\n\n", "  Body  \n\t\nmore"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strippingGreeting(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DroppingBlankLines, KeepsOnlyLinesWithText) {
    // Kept lines are joined with single breaks, so the trailing break goes too.
    EXPECT_EQ(droppingBlankLines(QStringLiteral("a\n\n \t\nb\n")), QStringLiteral("a\nb"));
    EXPECT_EQ(droppingBlankLines(QStringLiteral("\n \n")), QString());
}

TEST(QuoteFold, TheToggleShowsWhenTheTextIsCutOffOrUnfolded) {
    QuoteFold fold;
    EXPECT_FALSE(fold.showsToggle()); // nothing measured yet
    // 61 against 60 still counts as fitting and 61.5 as cut off, so a difference of one unit from
    // rounding does not bring up the toggle.
    fold.setShownHeight(60);
    fold.setFullHeight(61);
    EXPECT_FALSE(fold.showsToggle());
    fold.setFullHeight(61.5);
    EXPECT_TRUE(fold.showsToggle());
    EXPECT_EQ(fold.toggleTitle(), QStringLiteral("Show more"));
    EXPECT_EQ(fold.toggleHelp(), QStringLiteral("Show the whole message"));
    fold.toggle();
    // Now the shown height exceeds the full one, which would hide the toggle if the heights alone
    // decided; it has to stay so that the text can be folded again.
    fold.setShownHeight(200);
    fold.setFullHeight(61.5);
    EXPECT_TRUE(fold.showsToggle()); // unfolded: always
    EXPECT_EQ(fold.toggleTitle(), QStringLiteral("Show less"));
}

// The toggle is written in the caption's type, like the label above the
// quote.
TEST(MessageQuoteView, TheToggleTakesTheCaptionSize) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
MessageQuote { width: 200; label: "Ana wrote"; text: "one two three four five six seven eight nine ten"; lines: 1 })",
                      QUrl(QStringLiteral("file:///quote.qml")));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    // Finds a text by its exact words and gives its point size, or 0 when there is none. That is
    // why label is first asserted to be above 0: two missing texts would otherwise compare equal.
    const auto sizeOf = [&](const QString& text) {
        for (QObject* child : made->findChildren<QObject*>())
            if (child->inherits("QQuickText") && child->property("text").toString() == text)
                return child->property("font").value<QFont>().pointSizeF();
        return 0.0;
    };
    const double label = sizeOf(QStringLiteral("Ana wrote"));
    ASSERT_GT(label, 0);
    EXPECT_DOUBLE_EQ(sizeOf(QStringLiteral("Show more")), label);
}

} // namespace
} // namespace brx
