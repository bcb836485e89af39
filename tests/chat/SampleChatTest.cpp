// The demo's chats: the sample lines of each agent read back by that
// agent's own parser, the sample process choosing format, session and
// answer from the launch, the recording wrapper noting session ids, and the
// three answers built from the user's list.

#include "chat/AgentStream.h"
#include "chat/RecordingChatProcess.h"
#include "chat/SampleChatProcess.h"
#include "foundation/TextCharacters.h"

#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"

#include <QRegularExpression>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx::sample_chat_test {

using namespace brx::chat;
using Kind = ChatEvent::Kind;
using namespace Qt::StringLiterals;

// One parser reads the whole run in order, so whatever it keeps from an earlier line can shape how
// a later one is read. A line may give several events or none, and they are joined in line order.
std::vector<ChatEvent> parsed(ChatAgent agent, const QStringList& lines) {
    auto parser = makeStreamParser(agent);
    std::vector<ChatEvent> events;
    for (const QString& line : lines)
        for (const ChatEvent& e : parser->parse(line)) events.push_back(e);
    return events;
}

// The pointer goes into the vector passed in, so that vector has to outlive its use. It is null
// when no event has the kind, which is why several tests assert on it before they dereference it.
const ChatEvent* first(const std::vector<ChatEvent>& events, Kind kind) {
    for (const ChatEvent& e : events)
        if (e.kind == kind) return &e;
    return nullptr;
}

TEST(ChatSampleWords, LettersAndDigitsRunsAndTheSearchWords) {
    // The apostrophe ends a word, so "What's" gives "What" and "s". The comma and space after "up"
    // stand side by side yet leave no empty word between them.
    EXPECT_EQ(alphanumericWords(u"What's up, doc 42?"), (QStringList{"What", "s", "up", "doc", "42"}));
    // With false as the last argument empty pieces are kept: the two commas enclose one, so three
    // pieces come back. The largest qsizetype stands for no limit on the splits.
    EXPECT_EQ(alphanumericWords(u"a,,b", std::numeric_limits<qsizetype>::max(), false), (QStringList{"a", "", "b"}));
    // The number counts splits, not words: after one split the remainder "two three" stays whole,
    // its space included.
    EXPECT_EQ(alphanumericWords(u"one two three", 1), (QStringList{"one", "two three"}));
    // U+1D400 takes two UTF-16 units in a QString. Testing one unit at a time would find no letter
    // there and cut the word in two.
    EXPECT_EQ(alphanumericWords(u"Zoë\U0001D400x"), (QStringList{QStringLiteral("Zoë\U0001D400x")}));
    // The words of two and three letters ("is", "due", "for", "the") fall away, and "what" and
    // "launch" stay, in lower case.
    EXPECT_EQ(sampleQueryWords(u"What is due for the launch?"), "what launch");
    // No word here has four letters, so there is nothing left to search for and the first three
    // words serve instead; "now" is the fourth and is dropped.
    EXPECT_EQ(sampleQueryWords(u"Is it ok now?"), "is it ok");
    // A letter written with a combining mark is one letter of its word, and
    // word lengths count letters as a person sees them.
    EXPECT_EQ(alphanumericWords(u"Zoe\u0301, cafe\u0301!"), (QStringList{u"Zoe\u0301"_s, u"cafe\u0301"_s}));
    // "Zoé" is stored here as four units but counts as three letters. Counted by units it would
    // pass as a long word and be the whole query; counted by letters all three words are short, so
    // the first three are used.
    EXPECT_EQ(sampleQueryWords(u"Zoe\u0301 and Ana?"), u"zoe\u0301 and ana"_s);
    // The same fallback for letters of two units each: the first word is six units long but three
    // letters, so it does not stand alone.
    EXPECT_EQ(sampleQueryWords(u"\U0001D400\U0001D401\U0001D402 is due"), u"\U0001D400\U0001D401\U0001D402 is due"_s);
}

TEST(ChatSampleLines, EachFormatReadsBackAsTheSampleTurn) {
    const QString reply = sampleAnswerText(demoPreface());
    // The last argument is the answer to play. Left empty, the turn uses the search_context tool
    // and the canned text made from the preface.
    const auto claude = parsed(ChatAgent::claudeCode, claudeSampleLines(u"What is due for the launch?", "s-1", demoPreface(), {}));
    ASSERT_NE(first(claude, Kind::sessionStarted), nullptr);
    EXPECT_EQ(first(claude, Kind::sessionStarted)->id, "s-1");
    ASSERT_NE(first(claude, Kind::toolStarted), nullptr);
    EXPECT_EQ(first(claude, Kind::toolStarted)->name, "search_context");
    // The number in the tool id is left open, one to four digits, so the test does not depend on
    // which one a turn gets.
    EXPECT_TRUE(QRegularExpression("^toolu_sample_\\d{1,4}$").match(first(claude, Kind::toolStarted)->id).hasMatch());
    EXPECT_EQ(first(claude, Kind::assistantText)->text, reply);
    EXPECT_NE(first(claude, Kind::turnFinished), nullptr);
    // The reply arrives twice, in pieces and whole. Joined without a separator the pieces must
    // equal the whole text, so a space lost where two pieces meet would show here.
    QString deltas;
    for (const ChatEvent& e : claude)
        if (e.kind == Kind::textDelta) deltas += e.text;
    EXPECT_EQ(deltas, reply);

    // A given answer replaces both halves of the canned turn, the tool's name as well as the text,
    // and needs no preface.
    const ChatSampleAnswer owed{"get_list", "You owe 1:"};
    const auto codex = parsed(ChatAgent::codex, codexSampleLines(u"q", "t-1", std::nullopt, owed));
    EXPECT_EQ(first(codex, Kind::sessionStarted)->id, "t-1");
    EXPECT_EQ(first(codex, Kind::toolStarted)->name, "get_list");
    EXPECT_EQ(first(codex, Kind::assistantText)->text, "You owe 1:");

    // The flag chooses between the two snapshot formats: false writes Grok's, spread over several
    // lines, and true writes Antigravity's, a single line.
    const QStringList grokLines = snapshotSampleLines(false, "g-1", demoPreface());
    const QStringList agyLines = snapshotSampleLines(true, "a-1", demoPreface());
    EXPECT_GT(grokLines.size(), 1);
    EXPECT_EQ(agyLines.size(), 1);
    // Different line counts must still give the same text. The agent is printed as a number, to
    // tell which of the two formats failed.
    for (const auto& [agent, lines] : {std::pair{ChatAgent::grok, grokLines}, std::pair{ChatAgent::antigravity, agyLines}}) {
        const auto events = parsed(agent, lines);
        ASSERT_NE(first(events, Kind::assistantText), nullptr) << int(agent);
        EXPECT_EQ(first(events, Kind::assistantText)->text, reply);
    }
    // Compact, keys in order.
    EXPECT_EQ(sampleJSONLine({{"b", 1}, {"a", "x y"}}), R"({"a":"x y","b":1})");
}

TEST(ChatSampleLines, AReplyGoesInDeltasOfALittleOver24Characters) {
    const ChatSampleAnswer answer{"get_list", "one two three four five six seven eight nine"};
    QStringList chunks;
    for (const ChatEvent& e : parsed(ChatAgent::claudeCode, claudeSampleLines(u"q", "s", std::nullopt, answer)))
        if (e.kind == Kind::textDelta) chunks << e.text;
    // "one two three four five " is exactly 24 characters and does not close the piece yet; "six "
    // brings it to 28 and does. The 16 characters left over go as the last piece. A break falls
    // after a space, so no word is cut.
    EXPECT_EQ(chunks, (QStringList{"one two three four five six ", "seven eight nine"}));

    // An empty reply sends no delta at all, rather than one delta with empty text.
    const ChatSampleAnswer empty{"get_list", ""};
    for (const ChatEvent& e : parsed(ChatAgent::claudeCode, claudeSampleLines(u"q", "s", std::nullopt, empty)))
        EXPECT_NE(e.kind, Kind::textDelta);
}

// Runs a sample process on a clock the test moves itself, so a whole turn plays without waiting. A
// test passes in the process and the launch, and gets back the events that the agent's parser
// reads from the output.
class SampleProcess : public ::testing::Test {
  protected:
    // The events of the sample turn played for the launch.
    std::vector<ChatEvent> play(SampleChatProcess& process, ChatAgent agent, const QString& program,
                                const QStringList& arguments) {
        ChatLaunch launch;
        // The process is told which agent to play by the launch alone, so the program's name is
        // the last part of the path, as in a real launch.
        launch.executable = "/usr/local/bin/" + program;
        launch.arguments = arguments;
        auto output = process.start(launch);
        // An EXPECT, since gtest's fatal assertions return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(output.has_value());
        // One jump far enough for the lines of the turn to fall due. The loop below stops at the
        // first empty take, so lines still to come would be missed.
        clock.advance(60);
        QStringList lines;
        // The exit comes through the same queue as the lines; it is left out because the parser
        // takes text lines.
        while (auto out = (*output)->take())
            if (out->kind == ChatProcessOutput::Kind::line) lines << out->line;
        return parsed(agent, lines);
    }
    // Kept in the fixture so that it outlives the processes, which are locals of the test bodies
    // and are built on it.
    test::FakeClock clock;
};

TEST_F(SampleProcess, AClaudeLaunchWithoutArgumentsPlaysTheCannedAnswer) {
    SampleChatProcess process(demoPreface(), {}, clock);
    const auto events = play(process, ChatAgent::claudeCode, "claude", {});
    const QString id = first(events, Kind::sessionStarted)->id;
    // With no id in the launch the process makes one up: a UUID in lower case without the braces.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(id).hasMatch());
    EXPECT_EQ(first(events, Kind::toolStarted)->name, "search_context");
    EXPECT_EQ(first(events, Kind::assistantText)->text, sampleAnswerText(demoPreface()));
}

TEST_F(SampleProcess, TheSessionComesFromTheLaunch) {
    // An empty id means that the launch names no session and a new one is expected.
    struct Case {
        ChatAgent agent;
        const char* program;
        QStringList arguments;
        std::optional<QString> id;
    };
    // For a resumed Codex run the id is the word after "--", provided the question still follows
    // it: after "--" come "c1" and "q", so "c1" is the session. With "q" alone that word is the
    // question, and a --session-id given earlier is used if there is one.
    for (const Case& c : {
             Case{ChatAgent::claudeCode, "claude", {"-p", "--resume", "r1", "q"}, "r1"},
             Case{ChatAgent::claudeCode, "claude", {"-p", "--session-id", "s1", "q"}, "s1"},
             Case{ChatAgent::codex, "codex", {"exec", "resume", "--json", "--", "c1", "q"}, "c1"},
             // "--" too near the end: no resumed session.
             Case{ChatAgent::codex, "codex", {"exec", "resume", "--", "q"}, std::nullopt},
             Case{ChatAgent::codex, "codex", {"exec", "resume", "--session-id", "s2", "--", "q"}, "s2"},
         }) {
        // A new process for each case, so no session id carries over from the case before.
        SampleChatProcess process(std::nullopt, {}, clock);
        const auto events = play(process, c.agent, c.program, c.arguments);
        ASSERT_NE(first(events, Kind::sessionStarted), nullptr) << c.arguments.join(' ').toStdString();
        const QString id = first(events, Kind::sessionStarted)->id;
        // A made-up id is told by its length: 32 hex digits and 4 hyphens are 36 characters.
        if (c.id) EXPECT_EQ(id, *c.id) << c.arguments.join(' ').toStdString();
        else EXPECT_EQ(id.size(), 36) << id.toStdString();
    }
}

TEST_F(SampleProcess, AKnownQuestionIsFoundHoweverItIsTyped) {
    ChatSampleAnswers answers;
    // The key is stored in normalised form, and the question asked has to normalise to the same
    // text. The one below differs in capitals, in outer spaces and in its curly apostrophe.
    answers.insert(normalisedSampleQuestion(u"Who's waiting on me?"), {"get_list", "Nobody."});
    SampleChatProcess process(std::nullopt, answers, clock);
    const auto events = play(process, ChatAgent::claudeCode, "claude", {QStringLiteral("  WHO\u2019S waiting on me? ")});
    EXPECT_EQ(first(events, Kind::assistantText)->text, "Nobody.");
    EXPECT_EQ(first(events, Kind::toolStarted)->name, "get_list");

    // The snapshot agents play the canned answer whatever is asked.
    SampleChatProcess grok(std::nullopt, answers, clock);
    // The events are a temporary here. The pointer from first stays valid because the temporary
    // lives until the whole comparison has been evaluated.
    EXPECT_EQ(first(play(grok, ChatAgent::grok, "grok", {"Who's waiting on me?"}), Kind::assistantText)->text,
              sampleAnswerText(std::nullopt));
}

TEST_F(SampleProcess, CancelReachesOnlyTheLatestReplay) {
    SampleChatProcess process(std::nullopt, {}, clock);
    // Cancelling before the first start must do nothing and must not create a replay.
    process.cancel(); // never started: nothing
    EXPECT_EQ(process.replay(), nullptr);
    ChatLaunch launch;
    launch.executable = "/usr/local/bin/claude";
    auto firstRun = process.start(launch);
    // Taken before the second start, because from then on the process gives out the newer replay
    // and the first could no longer be asked for its count.
    const auto firstReplay = process.replay();
    auto secondRun = process.start(launch);
    process.cancel();
    EXPECT_EQ(firstReplay->cancels(), 0);
    EXPECT_EQ(process.replay()->cancels(), 1);
}

TEST(RecordingProcess, NotesEverySessionIdItSeesAndPassesTheOutputOn) {
    test::FakeClock clock;
    const QString init = sampleJSONLine({{"type", "system"}, {"subtype", "init"}, {"session_id", "from-output"}});
    const QString thread = sampleJSONLine({{"type", "thread.started"}, {"thread_id", "codex-thread"}});
    // The first two lines are decoys: one holds "init" in quotes but is not JSON, the other names
    // it without quotes. Neither may yield an id or disturb the lines after it.
    const QStringList lines{"not json with \"init\" in it", "subtype init without quotes", init, thread};
    auto inner = std::make_shared<ReplayChatProcess>(ReplayChatProcess::Script{lines, ChatProcessExit{}, 1, std::nullopt}, clock);
    std::vector<QString> noted;
    // The callback writes to noted by reference, so noted is declared first and is destroyed after
    // the recorder.
    RecordingChatProcess recording(inner, [&](const QString& id) { noted.push_back(id); });
    ChatLaunch launch;
    launch.arguments = {"-p", "--resume", "resumed", "q"};
    auto output = recording.start(launch);
    ASSERT_TRUE(output.has_value());
    // The id in the arguments is noted by start itself, before a single line of output has been
    // read.
    EXPECT_EQ(noted, (std::vector<QString>{"resumed"}));
    // Four lines and the exit make five outputs, so the clock moves five times. The event loop
    // runs after each step so that deliveries waiting in it get through.
    for (int i = 0; i < 5; ++i) {
        clock.advance(1);
        QCoreApplication::processEvents();
    }
    std::vector<ChatProcessOutput> passed;
    while (auto out = (*output)->take()) passed.push_back(*out);
    ASSERT_EQ(passed.size(), 5u);
    // The wrapper passes the output on unchanged, decoys included: they are at 0 and 1, the init
    // line at 2, the thread line at 3 and the exit at 4.
    EXPECT_EQ(passed[2], ChatProcessOutput::ofLine(init));
    EXPECT_EQ(passed[4], ChatProcessOutput::ofExit({}));
    // The ids come in the order they were seen, the launch before the output, and both output
    // formats count: session_id in the init line and thread_id in the thread line.
    EXPECT_EQ(noted, (std::vector<QString>{"resumed", "from-output", "codex-thread"}));
    recording.cancel();
    EXPECT_EQ(inner->cancels(), 1);

    // This script holds a start error, so start returns the error and there is never any output to
    // read an id from.
    RecordingChatProcess failing(
        std::make_shared<ReplayChatProcess>(
            ReplayChatProcess::Script{{}, std::nullopt, 0, ChatStartError{ChatStartError::Kind::notInstalled, "x"}}, clock),
        [&](const QString& id) { noted.push_back(id); });
    launch.arguments = {"--session-id", "before-start"};
    EXPECT_FALSE(failing.start(launch).has_value());
    // The id from the arguments is noted even though the program did not start.
    EXPECT_EQ(noted.back(), "before-start");
}

// Builds list items with just the fields the answers show, and looks an answer up by its question
// as a user would type it.
class SampleAnswers : public ::testing::Test {
  protected:
    // Static, so that the lambda in a later test can call it without capturing the fixture.
    static Loop item(const char* id, Loop::Kind kind, Loop::Source source, const char* counterpart, const char* title) {
        Loop l = test::loop(QString::fromUtf8(id), kind, source);
        l.counterpart = QString::fromUtf8(counterpart);
        l.title = QString::fromUtf8(title);
        return l;
    }
    // A question without an entry gives a default answer with empty text, so a missing entry fails
    // the comparison instead of crashing the test.
    static QString answer(const SampleListInputs& in, const char* question) {
        return sampleListAnswers(in).value(normalisedSampleQuestion(QString::fromUtf8(question))).text;
    }
};

TEST_F(SampleAnswers, OwedAndWaitingAnswers) {
    SampleListInputs in;
    EXPECT_EQ(answer(in, "What do I owe today?"), "You don't owe anyone anything right now.");
    EXPECT_EQ(answer(in, "Who's waiting on me?"), "No one's waiting on you right now.");
    EXPECT_EQ(answer(in, "What should I read before my next meeting?"), "No more meetings today.");
    // The three questions have an entry even when the lists are empty and there is no meeting.
    EXPECT_EQ(sampleListAnswers(in).size(), 3);

    in.owed = {item("o1", Loop::Kind::reply, Loop::Source::gmail, "Ann Lima", "Send the deck")};
    in.handedOff = {item("h1", Loop::Kind::approval, Loop::Source::claudeCode, "brenvix", "Allow the migration")};
    // A heading is found by the item's id and takes the place of its counterpart: h1 is shown as
    // "brenvix repo", not "brenvix".
    in.headings = {{"h1", "brenvix repo"}};
    // The marker at the end of a line carries the item's own id. Handed-off work does not count as
    // owed, so the number stays at 1.
    EXPECT_EQ(answer(in, "What do I owe today?"), "You owe 1:\n\n- Ann Lima \u00B7 Send the deck [[card:o1]]");
    // The same owed item is read from the other side here, as a person who waits. People come
    // first and the agents follow in a block of their own.
    EXPECT_EQ(answer(in, "Who's waiting on me?"),
              "1 person is waiting on you:\n\n- Ann Lima: Send the deck [[card:o1]]\n\n"
              "Claude Code needs you too:\n\n- brenvix repo \u00B7 Allow the migration [[card:h1]]");
}

TEST_F(SampleAnswers, WhichAgentsAsk) {
    // A waiting item asks something only if its detail does, so the helper sets the two fields
    // that decide this: the tool in use and the detail text.
    auto waiting = [](const char* id, Loop::Source source, std::optional<QString> tool, const char* detail) {
        Loop l = item(id, Loop::Kind::waiting, source, "agent", "Waiting");
        AgentRef ref;
        ref.tool = tool;
        ref.detail = QString::fromUtf8(detail);
        l.agent = ref;
        return l;
    };
    SampleListInputs in;
    in.handedOff = {item("q1", Loop::Kind::question, Loop::Source::codex, "a", "Which branch"),
                    waiting("w1", Loop::Source::claudeCode, std::nullopt, "Shall I push?"),
                    waiting("w2", Loop::Source::cursor, QString("edit"), "Ok to delete \"tmp?\" now"),
                    waiting("w3", Loop::Source::codex, QString("terminal"), "Run it? yes"),
                    waiting("w4", Loop::Source::claudeCode, std::nullopt, "What?now"),
                    item("r1", Loop::Kind::review, Loop::Source::github, "b", "Review")};
    // A question item counts as it is. For the waiting ones the question mark must end the text or
    // a word: in w2 a closing quote and a space follow it, while in w4 a letter does. w3 has a
    // proper question mark but its tool is the terminal, and r1 is a review.
    EXPECT_EQ(test::ids(sampleAgentAsks(in.handedOff)), (std::vector<QString>{"q1", "w1", "w2"}));
    const QString text = answer(in, "Who's waiting on me?");
    // The same three items are counted in the answer, with the number written as a word.
    EXPECT_TRUE(text.startsWith("Three agents need you:\n\n- ")) << text.toStdString();
}

TEST_F(SampleAnswers, TheMeetingAnswer) {
    SampleListInputs in;
    // A meeting with nothing to prepare and no glance text. The time holds a narrow no-break space
    // (U+202F) before PM, which has to come through unchanged.
    in.meeting = SampleListInputs::Meeting{"Roadmap", "3:00\u202FPM", {}, std::nullopt, {}};
    EXPECT_EQ(answer(in, "What should I read before my next meeting?"), "Nothing you owe before Roadmap at 3:00\u202FPM.");
    in.meeting->planItems = {item("p1", Loop::Kind::reply, Loop::Source::gmail, "Ann", "Read the brief")};
    // The glance text becomes the heading of the first block, and the answer adds the colon.
    in.meeting->glanceText = QStringLiteral("Before Roadmap");
    in.meeting->theirItems = {item("f1", Loop::Kind::followUp, Loop::Source::gmail, "Bo", "The numbers")};
    EXPECT_EQ(answer(in, "What should I read before my next meeting?"),
              "Before Roadmap:\n\n- Ann \u00B7 Read the brief [[card:p1]]\n\nWhat they owe you:\n\n- Bo \u00B7 The numbers [[card:f1]]");
}

} // namespace brx::sample_chat_test
