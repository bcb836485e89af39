/*
 * Pins the short line that says what an item asks of the user, and the names used as headings for
 * the people behind those items. The tests set the title, gist, message, agent details and
 * counterpart of a Loop and compare the exact text that comes back, including capitals, question
 * marks and the ellipsis. Separate tests call the steps that take the person's name out of a line
 * and clip it to length. The last ones decide when a first name alone is clear enough, for one
 * loop and then across a whole list.
 */
#include "model/LoopAsk.h"

#include "model/AgentRefs.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/PromiseRef.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx {
namespace {

// In the mail cases the escapes are resolved and the polite opening is then removed: "Can you
// check" becomes "Check", and "Could you confirm the" disappears entirely. The Slack case keeps
// its backslash, and as a real question it also keeps its question mark.
TEST(LoopAskTest, TheAskLineOfAMailReadsItsMarkdownAsPlainText) {
    struct Case {
        Loop::Source source;
        QString message;
        QString ask;
    } cases[] = {
        // A mail's message is kept as light Markdown: the line shows what
        // the sender wrote, not the escapes.
        {Loop::Source::gmail, QStringLiteral("Hi,\n\nCan you check report\\_v2 \\[draft\\]?"),
         QStringLiteral("Check report_v2 [draft]")},
        {Loop::Source::gmail, QStringLiteral("Could you confirm the \\*\\*final budget\\*\\* by Friday?"),
         QStringLiteral("**final budget** by Friday")},
        // Other sources keep plain text as it stands.
        {Loop::Source::slack, QStringLiteral("is report\\_v2 ready?"), QStringLiteral("Is report\\_v2 ready?")},
    };
    for (const Case& c : cases) {
        Loop l = test::loop(QStringLiteral("c1"), Loop::Kind::reply, c.source);
        // A title that asks nothing of its own sends the line to the message.
        l.title = QStringLiteral("Quick question");
        l.counterpart = QStringLiteral("Bo Lind");
        l.message = c.message;
        EXPECT_EQ(askLine(l), c.ask) << c.message.toStdString();
    }
}

using test::q;

// Covers the order in which sources are tried and the trimming of each. Reply prefixes, bracketed
// tags and polite openings go, and the first letter is raised except in a word like "iPhone". A
// question mark is dropped from a request but stays on a true question: "Lunch on Friday?" loses
// it and "What time works for the kickoff?" keeps it.
TEST(LoopAskTest, TheAskLineOfAnItemComesFromItsTitleGistOrMessage) {
    struct Case {
        const char* title;
        const char* gist;    // none when null
        const char* message; // none when null
        const char* counterpart;
        Loop::Source source;
        const char* ask;
    } cases[] = {
        {"Re: [External] Quick question: can you review the doc?", nullptr, nullptr, "Dana Reyes", Loop::Source::gmail,
         "Review the doc"},
        {"Could you please send the deck?", nullptr, nullptr, "Dana Reyes", Loop::Source::gmail, "Send the deck"},
        {"Can you confirm the venue?", nullptr, nullptr, "Dana", Loop::Source::gmail, "Venue"},
        {"Are we still on for Friday?", nullptr, nullptr, "Dana", Loop::Source::gmail, "Still on for Friday?"},
        {"Lunch on Friday?", nullptr, nullptr, "Dana", Loop::Source::gmail, "Lunch on Friday"},
        {"What time works for the kickoff?", nullptr, nullptr, "Dana", Loop::Source::gmail,
         "What time works for the kickoff?"},
        {"iPhone build", nullptr, nullptr, "Dana", Loop::Source::gmail, "iPhone build"},
        {"Notes [ext] [v2]", nullptr, nullptr, "Dana", Loop::Source::gmail, "Notes"},
        // A greeting alone, or filler words alone, give no line: the gist,
        // the message's first question or the title stands in.
        {"Hi Dana!", nullptr, nullptr, "Dana Reyes", Loop::Source::gmail, "Hi Dana!"},
        {"hello there", "Dana needs you to sign the lease.", nullptr, "Dana Reyes", Loop::Source::gmail,
         "Sign the lease"},
        {"Thanks!", nullptr, "Thanks for this. Could you check the totals? And the dates?", "Dana",
         Loop::Source::gmail, "Check the totals"},
        {"Following up", nullptr, "No question here.", "Dana", Loop::Source::gmail, "Following up"},
        // A short title is taken before a gist, even a shorter one.
        {"Budget numbers for the offsite", "Dana needs you to sign it now.", nullptr, "Dana Reyes",
         Loop::Source::gmail, "Budget numbers for the offsite"},
        // A long title gives way to a shorter request in the gist.
        {"I went over the numbers for the offsite and they look fine to me overall", "Dana wants you to book the room",
         nullptr, "Dana Reyes", Loop::Source::gmail, "Book the room"},
        // The gist must name the person by the first name, as written
        // literally: the name never acts as a pattern.
        {"I went over the numbers for the offsite and they look fine to me overall", "Dana wants you to book the room",
         nullptr, "D.na Reyes", Loop::Source::gmail, "I went over the numbers for the offsite and they look fine…"},
        {"I went over the numbers for the offsite and they look fine to me overall", "D.na wants you to book the room",
         nullptr, "D.na Reyes", Loop::Source::gmail, "Book the room"},
        // A Slack title is read to its first sentence, links as their words.
        {"Can you look at [the PR](https://x.test/pr/1)? It broke the nightly build twice already.", nullptr, nullptr,
         "Dana", Loop::Source::slack, "Look at the PR"},
        // Past 60 characters the line is cut at a space and loses its comma.
        {"We should move the planning meeting for the next quarter, tomorrow or later", nullptr, nullptr, "Dana",
         Loop::Source::gmail, "We should move the planning meeting for the next quarter…"},
        {"Move the planning meeting for the quarter to a later week ok", nullptr, nullptr, "Dana",
         Loop::Source::gmail, "Move the planning meeting for the quarter to a later week ok"},
    };
    // The last two cases sit on either side of the 60-character limit. "Move the planning meeting
    // for the quarter to a later week ok" is exactly 60 and stays whole. In the one before,
    // "quarter," ends at 57 and "tomorrow" would run to 66, so the cut falls after "quarter," and
    // the comma goes, leaving 56 characters and the ellipsis.
    for (const Case& c : cases) {
        Loop l = test::loop(QStringLiteral("c1"), Loop::Kind::reply, c.source);
        l.title = q(c.title);
        l.counterpart = q(c.counterpart);
        // A null here leaves the gist unset, so the case covers a missing gist and not an empty
        // one.
        if (c.gist) l.gist = q(c.gist);
        if (c.message) l.message = q(c.message);
        EXPECT_EQ(askText(l), q(c.ask)) << c.title;
    }
}

TEST(LoopAskTest, ACodingAgentsLineSaysWhatItWaitsFor) {
    // The expected lines name only the last part of this path, "app".
    const QString folder = test::agentFolder(QStringLiteral("src/app"));
    struct Case {
        Loop::Kind kind;
        const char* title;
        int agent; // 0 none, 1 with no work, 2 with two files, 3 one file
        const char* tool;
        const char* header;
        const char* ask;
    } cases[] = {
        {Loop::Kind::waiting, "Waiting for your next prompt", 2, nullptr, nullptr, "Edited 2 files in app"},
        {Loop::Kind::waiting, "Waiting for your next prompt", 3, nullptr, nullptr, "Edited main.cpp in app"},
        {Loop::Kind::waiting, "Waiting for your next prompt", 1, nullptr, nullptr, "Done in app"},
        {Loop::Kind::waiting, "Waiting for your next prompt", 0, nullptr, nullptr, "Done"},
        {Loop::Kind::waiting, "Has a question for you", 1, nullptr, nullptr, "Has a question"},
        {Loop::Kind::approval, "Wants to run the tests", 1, nullptr, nullptr, "Run the tests"},
        {Loop::Kind::question, "Please review: the migration plan", 1, "request_review", nullptr, "Migration plan"},
        {Loop::Kind::question, "Which database?", 1, nullptr, "pick a store", "Pick a store"},
        // A header of more than five words is no phrase: the title is read.
        {Loop::Kind::question, "Which database should this project use for the cache layer?", 1, nullptr,
         "one two three four five six", "Which database should this project use for the cache layer?"},
    };
    // A waiting agent with the standard title is described by its work: two files give a count,
    // one gives its name, no work gives "Done in app", and no agent data gives just "Done". Any
    // other title is read as usual. A question's header, if short enough, wins over the title.
    for (const Case& c : cases) {
        Loop l = test::loop(QStringLiteral("a1"), c.kind, Loop::Source::claudeCode);
        l.title = q(c.title);
        l.counterpart = QStringLiteral("Claude");
        // For 0 the loop keeps no agent at all, which differs from 1, where the folder is known
        // but no work is.
        if (c.agent > 0) {
            AgentRef agent;
            agent.cwd = folder;
            if (c.tool) agent.tool = q(c.tool);
            if (c.header) {
                AgentQuestion question;
                // The question text holds no words, so an expected line can only come from the
                // header or the title.
                question.question = QStringLiteral("?");
                question.header = q(c.header);
                agent.questions = AgentQuestionList{question};
            }
            if (c.agent >= 2) {
                TurnWork work;
                work.files = c.agent == 2 ? TextList{QStringLiteral("a.cpp"), QStringLiteral("b.cpp")}
                                          : TextList{QStringLiteral("main.cpp")};
                agent.work = work;
            }
            l.agent = agent;
        }
        EXPECT_EQ(askText(l), q(c.ask)) << c.title;
    }
}

// The name goes only where the sentence still reads well without it. "Email Dana the invoice"
// loses it because "the" follows, but "Send Dana slides" keeps it, as do possessives with either
// apostrophe. "May" is also an ordinary word, so it stays. A line that would have nothing useful
// left, such as "with Dana", is returned unchanged, and so is any line when there is no
// counterpart.
TEST(LoopAskTest, TheAskLineIsShortenedAgainstThePerson) {
    struct Case {
        const char* ask;
        const char* counterpart;
        const char* shortened;
    } cases[] = {
        {"Email Dana the invoice", "Dana Reyes", "Email the invoice"},
        {"Send Dana Reyes the deck", "Dana Reyes", "Send the deck"},
        {"Send Dana Reyes' deck", "Dana Reyes", "Send Dana Reyes' deck"},
        {"Send Dana’s notes", "Dana", "Send Dana’s notes"},
        {"Send Dana slides", "Dana", "Send Dana slides"},
        {"Ask May to sign", "May", "Ask May to sign"},
        {"Catch up with Dana", "Dana", "Catch up"},
        {"Send the notes to Dana Reyes", "Dana Reyes", "Send the notes"},
        {"Plan the week for Dana", "Dana Reyes", "Plan the week"},
        {"Lunch with May", "May", "Lunch with May"},
        {"Dana", "Dana", "Dana"},
        {"with Dana", "Dana", "with Dana"},
        {"Review the doc", "", "Review the doc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenAsk(q(c.ask), q(c.counterpart)), q(c.shortened)) << c.ask;
}

TEST(LoopAskTest, AClippedLineEndsAtAWordAndAnEllipsis) {
    const QString sixty(60, u'x');
    EXPECT_EQ(ask::clipAsk(sixty), sixty);
    // With no space to cut at, the 61st character is simply dropped and the ellipsis comes on top
    // of the 60.
    EXPECT_EQ(ask::clipAsk(sixty + u'y'), sixty + QChar(0x2026));
    // The text is 69 characters long, and "call." ends exactly at 60 with a space after it, so the
    // word is kept whole. Its full stop is dropped before the ellipsis.
    const QString seventy = QStringLiteral("Please look over the quarterly budget numbers before a call. And tell");
    EXPECT_EQ(ask::clipAsk(seventy), QStringLiteral("Please look over the quarterly budget numbers before a call…"));
    // Sixty characters as a person sees them: an accented letter written
    // with its mark, or an emoji, counts once.
    QString accented;
    // Each letter takes two code units, so the string has 120 of them but only 60 visible
    // characters, and must not be clipped.
    for (int i = 0; i < 60; ++i)
        accented += QStringLiteral("e\u0301");
    EXPECT_EQ(ask::clipAsk(accented), accented);
    // Each emoji takes two UTF-16 units, which makes 62 units for 60 visible characters. Counting
    // units would clip this one and could split an emoji in half.
    const QString faces = QString(58, u'x') + QStringLiteral("\U0001F600\U0001F600");
    EXPECT_EQ(ask::clipAsk(faces), faces);
}

TEST(LoopAskTest, ACraftedTitleOrMessageGivesItsLineQuickly) {
    Loop l = test::loop(QStringLiteral("c1"));
    l.counterpart = QStringLiteral("Dana");
    // A long run of spaces after a greeting is costly for a pattern that retries from each
    // position, as are the thousands of unclosed links and blank lines in the message below.
    l.title = QStringLiteral("Hi ") + QString(16 * 1024, u' ') + QStringLiteral("x");
    QString note;
    for (int i = 0; i < 5000; ++i)
        note += QStringLiteral("[[1]](");
    note += QString(20000, u'\n') + QStringLiteral("Could you sign?");
    l.message = note;
    QElapsedTimer timer;
    // Started only after the input is built, so the 100 millisecond limit covers askText alone.
    timer.start();
    const QString line = askText(l);
    EXPECT_LT(timer.elapsed(), 100);
    // The wording is left open on purpose: the test asks only for some line, quickly.
    EXPECT_FALSE(line.isEmpty());
}

TEST(LoopAskTest, APersonIsNamedByFirstNameWhenTheNameReadsAsOne) {
    struct Case {
        const char* counterpart;
        const char* email; // none when null
        const char* first; // none when null
    } cases[] = {
        {"Dr. Mara Quint", nullptr, "Mara"},
        {"Dr. Quint", nullptr, nullptr},
        {"Mara", nullptr, nullptr},
        {"Mara Elin Ostby Quint Vale", nullptr, nullptr},
        {"Mara Elin Ostby Quint", nullptr, "Mara"},
        {"mara quint", nullptr, nullptr},
        {"Mara O'Quint", nullptr, "Mara"},
        {"Anne-Sofie Vale", nullptr, "Anne-Sofie"},
        {"Élodie Martin", nullptr, "Élodie"},
        {"Mara Quint2", nullptr, nullptr},
        {"Bluefern Labs", nullptr, nullptr},
        {"Mara Quint (Bluefern)", nullptr, "Mara"},
        {"mara@bluefern.test", nullptr, nullptr},
        {"Mara Quint", "no-reply@bluefern.test", nullptr},
    };
    // A first name is given only for two to four capitalised words made of letters, hyphens or
    // apostrophes. A title such as "Dr." is not counted, so "Dr. Quint" has one word left and
    // gives none, and a part in brackets is ignored. "Bluefern Labs" is refused as an
    // organisation, and a no-reply address overrules even a good name.
    for (const Case& c : cases) {
        Loop l = test::loop(QStringLiteral("c1"));
        l.counterpart = q(c.counterpart);
        if (c.email) l.counterpartEmail = q(c.email);
        const std::optional<QString> expected = c.first ? std::optional<QString>(q(c.first)) : std::nullopt;
        EXPECT_EQ(counterpartFirstName(l), expected) << c.counterpart;
    }
}

TEST(LoopAskTest, HeadingsUseTheFirstNameOnlyWhenNobodyElseInTheListHasIt) {
    // The defaults describe an ordinary mail reply, so a case that sets its own kind or source is
    // testing exactly that.
    auto item = [](const char* id, const char* counterpart, Loop::Kind kind = Loop::Kind::reply,
                   Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(q(id), kind, source);
        l.counterpart = q(counterpart);
        return l;
    };
    struct Case {
        std::vector<Loop> items;
        TextMap<QString> headings;
    } cases[] = {
        {{item("1", "Dana Reyes"), item("2", "Dana Reyes "), item("3", "Mara Quint")},
         {{q("1"), q("Dana")}, {q("2"), q("Dana")}, {q("3"), q("Mara")}}},
        {{item("1", "Dana Reyes"), item("2", "Dana Ortiz")}, {{q("1"), q("Dana Reyes")}, {q("2"), q("Dana Ortiz")}}},
        {{item("1", "dana"), item("2", "Dana Reyes")}, {{q("1"), q("dana")}, {q("2"), q("Dana Reyes")}}},
        // The first of two entries under one id is kept.
        {{item("1", "Dana Reyes"), item("1", "Mara Quint")}, {{q("1"), q("Dana")}}},
        {{item("1", "Claude Code", Loop::Kind::waiting, Loop::Source::claudeCode),
          item("2", "Ann Lee", Loop::Kind::recap)},
         {{q("1"), q("Claude Code")}, {q("2"), q("Ann Lee")}}},
        {{}, {}},
    };
    // Headings are keyed by item id. "Dana Reyes" with and without a trailing space is one person,
    // so the first name is still clear, but "Dana Ortiz" or a bare "dana" beside her makes it
    // ambiguous and both get full names. An agent and a recap keep the full name even when nobody
    // shares it.
    for (const Case& c : cases)
        EXPECT_EQ(groupHeadings(c.items), c.headings);

    Loop mine = item("p", "Dana Reyes", Loop::Kind::promise);
    PromiseRef promise;
    // A promise made to the user is headed "For you", whatever the counterpart is called.
    promise.forMe = true;
    mine.promise = promise;
    Loop connected = item("k", "Dana Reyes");
    // The mere presence of a connector keeps the full name. Both items name the same person, so
    // this is not the result of a clash.
    connected.connector = ConnectorRef{};
    EXPECT_EQ(groupHeadings({mine, connected}), (TextMap<QString>{{q("p"), q("For you")}, {q("k"), q("Dana Reyes")}}));
}

} // namespace
} // namespace brx
