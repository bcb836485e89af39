/*
 * Checks the functions that read Slack's message text: turning its markup into plain text,
 * comparing a posted text with the form Slack gives back, and deciding whether a message addresses
 * the user. Most tests walk a table of inputs and expected results, and one builds random messages
 * to find mixes that the tables miss. The tests on addressing start from a plain channel message
 * and change it step by step, so within them the order of the assignments matters. Edits come last
 * and combine the rules tested before: the new text must address the user and the old one must
 * not.
 */
#include "slack/SlackText.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace brx {
namespace {

using namespace slack;

// Only U1 has a name here, so U2 shows what is used instead: the label in the span or, without
// one, the id.
const TextMap<QString> kPeople = {{"U1", "Ana"}};

// The order in the name is what several rows test. "&lt;@U1&gt;" must come out as the typed text
// "<@U1>"; with the entities decoded first it would turn into a mention. Entities are also decoded
// just once, so "&amp;lt;" gives "&lt;" and not "<". What is no valid span or entity stays as
// written, such as "a < b" or "&#xd800;", which is half of a surrogate pair and no character.
TEST(SlackPlainText, WritesOutSpansThenEntities) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"hi <@U1>", "hi @Ana"},
        {"hi <@U2>", "hi @U2"},
        {"hi <@U2|bo>", "hi @bo"},
        {"in <#C1|general>", "in #general"},
        {"in <#C1>", "in #C1"},
        {"<!here> look", "@here look"},
        {"<!subteam^S123> look", "@S123 look"},
        {"<!subteam^S123|design> look", "@design look"},
        {"see <https://x.example/a?b=1|the doc>", "see the doc"},
        {"see <https://x.example/a>", "see https://x.example/a"},
        {"mail <mailto:a@b.c|a@b.c>", "mail a@b.c"},
        {"<|label> <> <||>", "label  "},
        {"a < b", "a < b"},
        {"a > b < c", "a > b < c"},
        {"1 &lt; 2 &amp;&amp; 3 &gt; 2", "1 < 2 && 3 > 2"},
        {"&amp;lt;<@U1>", "&lt;@Ana"},
        {"&lt;@U1&gt;", "<@U1>"},
        {"`code &amp; more`", "`code & more`"},
        {":tada: :+1:", ":tada: :+1:"},
        {"&#65;&#xd800;&bogus;", "A&#xd800;&bogus;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slackPlainText(test::q(c.text), kPeople), test::q(c.plain)) << c.text;
}

// Web and mail links go together with their labels, so a question mark in either is gone too. The
// spaces around them stay, hence the double space in "see  now". A link of another kind, here ftp,
// keeps its label.
TEST(SlackPlainText, TextWithoutLinksLeavesNoAddressBehind) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"see <https://x.example/a?b|the doc?> now", "see  now"},
        {"see https://x.example/a?b now", "see  now"},
        {"<mailto:a@b.c|write?> <@U1>", " @Ana"},
        {"<ftp://x.example|f> ok", "f ok"},
        {"<https://a.example> and http://b.example/?x", " and "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slackTextWithoutLinks(test::q(c.text), kPeople), test::q(c.plain)) << c.text;
}

// A text as posted and as Slack gives it back read alike; texts that differ
// to a reader stay apart.
TEST(SlackComparableText, PostedAndKeptFormsReadAlike) {
    // The rows that expect true cover the ways the two forms differ: brackets around links, a
    // channel's name beside its id, escaped characters, line ends, trailing space, composed
    // accents and emoji codes. The hard ones have other colons near an emoji. In "ETA 9:45am:+1:"
    // a plain search from the left would take ":45am:" for a code and miss ":+1:". The rows that
    // expect false make sure that this care with colons does not hide a changed time, word or
    // address.
    const struct {
        const char* posted;
        const char* kept;
        bool alike;
    } cases[] = {
        {"live: https://x.example/p/12", "live: <https://x.example/p/12>", true},
        {"see <https://x.example|the doc>", "see <https://x.example|the doc>", true},
        {"see the doc", "see <https://x.example|the doc>", true},
        {"in <#C1>", "in <#C1|general>", true},
        {"a < b > c & d", "a &lt; b &gt; c &amp; d", true},
        {"&lt;b&gt;", "&lt;b&gt;", true},
        {"&quot;", "&amp;quot;", true},
        {"one\r\ntwo ", "one\ntwo", true},
        {"caf\u00E9", "cafe\u0301", true},
        {"Done \U0001F389 now", "Done :tada: now", true},
        {"Ship it :rocket:", "Ship it \U0001F680", true},
        {"\U0001F44D\U0001F3FD on it \U0001F469\u200D\U0001F4BB",
         ":+1::skin-tone-4: on it :female-technologist:", true},
        {"Step 1\uFE0F\u20E3 done\U0001F1E9\U0001F1EA", "Step :one: done:flag-de:", true},
        {"at 10:30: see :eyes:", "at 10:30: see \U0001F440", true},
        {"ETA 9:45am\U0001F44D", "ETA 9:45am:+1:", true},
        {"status:done\u2705", "status:done:white_check_mark:", true},
        {"\u2705status:done", ":white_check_mark:status:done", true},
        {"see https://x.io/a:b\U0001F44D", "see <https://x.io/a:b>:+1:", true},
        {"a:b\U0001F44D c:d", "a:b:+1: c:d", true},
        {"a:b\U0001F44D\U0001F389c:d", "a:b:+1::tada:c:d", true},
        {"at 9:45am\U0001F44Dsee you", "at 9:45am:+1:see you", true},
        {"ETA 9:45am\U0001F44D\U0001F3FD\U0001F389", "ETA 9:45am:+1::skin-tone-4::tada:", true},
        {"ok\U0001F44Dgo\U0001F389", "ok:+1:go:tada:", true},
        {"done\U0001F44Dhttps://x.io", "done:+1:<https://x.io>", true},
        {"hi <@U7>", "hi @U7", false},
        {"Done \U0001F389 now", "Done :tada: later", false},
        {"at 10:30:45, ratio 1:2:3", "at 10:31:45, ratio 1:2:3", false},
        {"at 10:30:45, ratio 1:2:3", "at 10:30:45, ratio 1:5:3", false},
        {"live: https://x.example/p/12", "live: <https://x.example/p/13>", false},
        {"in <#C1>", "in <#C2|general>", false},
        {"ETA 9:45am\U0001F44D", "ETA 9:46am:+1:", false},
        {"ETA 9:45am:+1:", "ETA 9:46am:+1:", false},
        {"status:done:white_check_mark:", "status:todo:white_check_mark:", false},
        {"see <https://x.io/a:b>:+1:", "see <https://x.io/a:c>:+1:", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slackComparableText(QString::fromUtf8(c.posted)) == slackComparableText(QString::fromUtf8(c.kept)),
                  c.alike)
            << c.posted << " | " << c.kept;
}

// Messages mixed at random from words of several kinds and emoji, each as we
// post it and as Slack keeps it (an emoji as its code, a link in angle
// brackets, "&", "<" and ">" escaped), read alike; the same message with one
// word swapped for another of its kind reads differently.
TEST(SlackComparableText, EmojiReadAsTheirCodesInRandomMessages) {
    struct Form {
        const char* posted;
        const char* kept;
    };
    // A kind needs at least two words, since the swap below picks another word of the same kind,
    // and no two of them may read alike, or the swapped message would count as merged.
    struct Kind {
        std::vector<Form> words;
        bool endsInColonWord; // ends in name characters joined by a colon ("a:b")
    };
    const Kind kinds[] = {
        {{{"done", "done"}, {"ship", "ship"}, {"Hello", "Hello"}, {"v2", "v2"}, {"ok", "ok"}}, false},
        {{{"9:45am", "9:45am"}, {"9:46am", "9:46am"}, {"10:30", "10:30"}, {"12:05pm", "12:05pm"}}, false},
        {{{"a:b", "a:b"}, {"a:c", "a:c"}, {"status:done", "status:done"}, {"key:value", "key:value"}}, true},
        {{{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"&quot;", "&amp;quot;"}}, false},
        {{{"https://x.io/p/12", "<https://x.io/p/12>"},
          {"the doc", "<https://x.io/d|the doc>"},
          {"<@U1>", "<@U1>"},
          {"<#C1>", "<#C1|general>"}},
         false},
        {{{"https://x.io/a:b", "<https://x.io/a:b>"}, {"https://x.io/k:v", "<https://x.io/k:v>"}}, true},
    };
    const Form emoji[] = {
        {"\U0001F44D", ":+1:"},
        {"\U0001F389", ":tada:"},
        {"\u2705", ":white_check_mark:"},
        {"\U0001F680", ":rocket:"},
        {"\U0001F440", ":eyes:"},
        {"\U0001F44D\U0001F3FD", ":+1::skin-tone-4:"},
        {"1\uFE0F\u20E3", ":one:"},
        {"\U0001F1E9\U0001F1EA", ":flag-de:"},
        {"\U0001F469\u200D\U0001F4BB", ":female-technologist:"},
    };
    const char* const separators[] = {" ", ", ", ". ", "\n", " - "};

    // The seed is fixed and the standard defines the numbers of this generator, so a failing round
    // comes back on each run.
    std::mt19937 random(2718);
    // n must not be 0, as it is the divisor.
    const auto below = [&](std::size_t n) { return std::size_t(random() % n); };
    // Writes line breaks as "\n", so that each message in a failure stays on one line.
    const auto shown = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, "\\n");
        return '"' + text + '"';
    };

    // misread counts messages whose two forms read differently, merged those that read the same as
    // their swapped version. Each mismatch is counted, but only the first ten of a kind are
    // printed.
    int misread = 0;
    int merged = 0;
    for (int round = 0; round < 3000; ++round) {
        struct Word {
            std::size_t kind;
            std::size_t form;
        };
        // One to six words.
        std::vector<Word> words(1 + below(6));
        for (Word& w : words) {
            w.kind = below(std::size(kinds));
            w.form = below(kinds[w.kind].words.size());
        }
        const std::size_t swapped = below(words.size());
        // A step from 1 to the number of words less one. Added to the word's own index and wrapped
        // around, it cannot land on the same word: with 4 words, index 3 and step 2 give (3 + 2) %
        // 4 = 1.
        const std::size_t other = 1 + below(kinds[words[swapped].kind].words.size() - 1);

        std::string posted;
        std::string kept;
        std::string changed; // kept, with the swapped word
        // The three strings grow together, so they differ only in the form of each piece and, for
        // changed, in the one swapped word.
        const auto add = [&](const std::string& p, const std::string& k, const std::string& c) {
            posted += p;
            kept += k;
            changed += c;
        };
        // Before each word, and after the last, a gap: a separator or, now
        // and then, a run of emoji glued to the word before it, the word after
        // it, both or neither.
        for (std::size_t i = 0; i <= words.size(); ++i) {
            const bool first = i == 0;
            const bool last = i == words.size();
            if (below(2) == 0) {
                // Glued on both sides right after a colon word, a single code
                // reads two ways ("a:b:+1:done" is "a:b", an emoji and
                // "done", or "a", an emoji ":b:" and "+1:done") and the
                // comparison takes the second, so that mix is left out here.
                const bool afterColonWord = !first && kinds[words[i - 1].kind].endsInColonWord;
                // 0 neither, 1 to the word before, 2 to the word after, 3 both
                const std::size_t glue = below(afterColonWord ? 3 : 4);
                std::string runPosted;
                std::string runKept;
                // One to three emoji in a row, with nothing between them, so that codes such as
                // ":+1::tada:" meet colon to colon.
                for (std::size_t n = 1 + below(3); n > 0; --n) {
                    const Form& e = emoji[below(std::size(emoji))];
                    runPosted += e.posted;
                    runKept += e.kept;
                }
                const std::string before =
                    first || glue == 1 || glue == 3 ? "" : separators[below(std::size(separators))];
                const std::string after =
                    last || glue == 2 || glue == 3 ? "" : separators[below(std::size(separators))];
                // The swapped message gets the gap in its kept form, so that the word remains its
                // only difference from kept.
                add(before + runPosted + after, before + runKept + after, before + runKept + after);
            } else if (!first && !last) {
                const std::string separator = separators[below(std::size(separators))];
                add(separator, separator, separator);
            }
            if (last)
                break;
            const Kind& kind = kinds[words[i].kind];
            const Form& form = kind.words[words[i].form];
            // Worked out for each word but used only at the swapped position.
            const Form& swap = kind.words[(words[i].form + other) % kind.words.size()];
            add(form.posted, form.kept, i == swapped ? swap.kept : form.kept);
        }

        // Two checks on each round: the posted and the kept form must read the same, and the
        // swapped message must not read like the posted one. The second would catch a comparison
        // that passes the first by dropping too much.
        const QString postedText = slackComparableText(QString::fromStdString(posted));
        const QString keptText = slackComparableText(QString::fromStdString(kept));
        if (postedText != keptText && ++misread <= 10)
            ADD_FAILURE() << "posted " << shown(posted) << " reads " << shown(test::str(postedText))
                          << ", kept " << shown(kept) << " reads " << shown(test::str(keptText));
        if (slackComparableText(QString::fromStdString(changed)) == postedText && ++merged <= 10)
            ADD_FAILURE() << "posted " << shown(posted) << " and the other message " << shown(changed)
                          << " both read " << shown(test::str(postedText));
    }
    EXPECT_EQ(misread, 0);
    EXPECT_EQ(merged, 0);
}

// A name gives itself in lower case and its first word, without notes in brackets, emoji codes or
// extra spaces. "Ana Lu (she/her)" gives "ana lu" and "ana", and the separate name "Ana" adds no
// second "ana". A single character is too short to be a handle, while "j." is kept. The lists run
// from long to short across all the names, which puts "j. r." before "josé".
TEST(SlackNameHandles, CleansNamesAndOrdersLongestFirst) {
    EXPECT_EQ(slackNameHandles({"Ana Lu (she/her)", "Ana"}), (TextList{"ana lu", "ana"}));
    EXPECT_EQ(slackNameHandles({"A"}), TextList{});
    EXPECT_EQ(slackNameHandles({"  Bo   [PTO] :palm_tree: Ek!  ", "Jean-Luc O'Neil", "Zé"}),
              (TextList{"jean-luc o'neil", "jean-luc", "bo ek", "bo", test::q("zé")}));
    EXPECT_EQ(slackNameHandles({"José Müller", "J. R."}), (TextList{test::q("josé müller"), "j. r.", test::q("josé"), "j."}));
}

// The two lists are best read against each other. "hey ana, can you look" counts but "hey ana"
// alone does not, and "ana?" counts but "ana. next item" does not. The name must also stand as a
// word of its own, so "banana", "anastasia" and "diana" do not match, nor does a name inside an
// address.
TEST(SlackAddressesByName, TheSpecifiedBodies) {
    const TextList names = {"Ana"};
    const char* addressed[] = {
        "hey ana, can you look",
        "ok, ana could you",
        "ana - quick one",
        "thanks for this, ana",
        "ana?",
        "Ana: the build is red",
        "Hi @Ana please review",
        "done. ana what do you think",
        "Great work!\nAna, can you merge",
        "thanks for this, ana!!",
        "is this ready ana ?",
        "ana \u2014 ship it",
        "ana\u2019s turn? ana, you",
        "hey <https://x.example|link> ana, look",
    };
    for (const char* body : addressed)
        EXPECT_TRUE(slackAddressesByName(test::q(body), names)) << body;
    const char* notAddressed[] = {
        "banana bread",
        "i told ana it was fine",
        "hey ana",
        "anastasia, can you",
        "hey diana, can you",
        "see https://x.example/ana?",
        "ana. next item",
        "ana is out",
    };
    for (const char* body : notAddressed)
        EXPECT_FALSE(slackAddressesByName(test::q(body), names)) << body;
    // Longer handles count too, and a "." in a handle is a literal dot.
    EXPECT_TRUE(slackAddressesByName(u"hey ana lu, look", {"Ana Lu"}));
    EXPECT_FALSE(slackAddressesByName(u"hey jxr, look", {"J.R"}));
    EXPECT_TRUE(slackAddressesByName(u"hey j.r, look", {"J.R"}));
    EXPECT_FALSE(slackAddressesByName(u"hey ana, look", {}));
}

// The least a channel message needs: no thread, team, subtype or edit fields, so a test sets just
// what its case is about. The sender is U2 by default, because the tests take U1 as the user.
SlackMessageEvent channelMessage(const char* text, const char* user = "U2") {
    SlackMessageEvent e;
    e.channel = "C1";
    e.channelType = "channel";
    e.user = QString::fromUtf8(user);
    e.text = test::q(text);
    e.ts = "1700000000.000100";
    return e;
}

// A question counts as one from outside only if both teams are known and differ. The same event is
// changed from check to check, and each change leaves one condition unmet.
TEST(SlackAddressed, OutsideQuestions) {
    SlackMessageEvent e = channelMessage("can we talk?");
    e.userTeam = "T2";
    EXPECT_TRUE(isOutsideQuestion(e, QString("T1")));
    EXPECT_FALSE(isOutsideQuestion(e, std::nullopt));
    EXPECT_FALSE(isOutsideQuestion(e, QString("T2")));
    // The sender is still from T2 here, but both question marks belong to addresses, so nothing is
    // being asked.
    e.text = "see <https://x.example/?q=1|this> and https://y.example/?a";
    EXPECT_FALSE(isOutsideQuestion(e, QString("T1")));
    // A real question again, so that the no below comes from the group conversation alone.
    e.text = "why?";
    e.channelType = "mpim";
    EXPECT_FALSE(isOutsideQuestion(e, QString("T1")));
    e.channelType = "channel";
    // The channel type is back to normal; now the sender's team is unknown, and an unknown team is
    // not taken for a foreign one.
    e.userTeam.reset();
    EXPECT_FALSE(isOutsideQuestion(e, QString("T1")));
}

TEST(SlackAddressed, ByNameAndByThreadReplies) {
    const std::optional<TextList> names = TextList{"Ana"};
    SlackMessageEvent e = channelMessage("hey ana, can you look");
    EXPECT_TRUE(isAddressed(e, "U1", names, false));
    // The name is still in the text and the last argument is now true, yet in a direct message
    // neither makes this function say yes.
    e.channelType = "im";
    EXPECT_FALSE(isAddressed(e, "U1", names, true));

    // The thread rule: a reply in a thread that mentions nobody but the user.
    SlackMessageEvent reply = channelMessage("sounds good");
    reply.threadTs = "1699999999.000100";
    // The text holds neither a name nor a mention, so the last argument alone decides: true gives
    // yes and false gives no, whether or not the names are known.
    EXPECT_TRUE(isAddressed(reply, "U1", names, true));
    EXPECT_TRUE(isAddressed(reply, "U1", std::nullopt, true));
    EXPECT_FALSE(isAddressed(reply, "U1", names, false));
    EXPECT_FALSE(isAddressed(reply, "U1", std::nullopt, false));
    reply.text = "<@U1> sure";
    EXPECT_TRUE(isAddressed(reply, "U1", names, true));
    // One mention of somebody else is enough to end the thread rule, even beside a mention of the
    // user.
    reply.text = "<@U1> and <@U3> sure";
    EXPECT_FALSE(isAddressed(reply, "U1", names, true));
    reply.threadTs = reply.ts; // a thread's parent is no reply
    reply.text = "sounds good";
    EXPECT_FALSE(isAddressed(reply, "U1", names, true));
}

TEST(SlackAddressed, EditsThatNewlyAddressTheUser) {
    const std::optional<TextList> names = TextList{"Ana"};
    SlackMessageEvent edit = channelMessage("hey ana, can you look");
    edit.subtype = "message_changed";
    edit.editedTs = "1700000050.000200";
    edit.previousText = "hey all, can you look";

    // The names and the flag are passed twice: first those for the new text, then those that held
    // for the old one.
    const auto fresh = newlyAddressedEdit(edit, "U1", QString("T1"), names, false, names, false);
    ASSERT_TRUE(fresh.has_value());
    // The result is dated by the edit and has lost its edit fields, so it reads like a message
    // newly posted at that time.
    EXPECT_EQ(fresh->ts, "1700000050.000200");
    EXPECT_EQ(fresh->text, "hey ana, can you look");
    EXPECT_FALSE(fresh->subtype || fresh->editedTs || fresh->previousText || fresh->deletedTs);

    // This and the events below are copies of edit with a change of their own, so the outcome of
    // one check does not depend on the one before.
    SlackMessageEvent already = edit;
    already.previousText = "ana, can you look";
    EXPECT_FALSE(newlyAddressedEdit(already, "U1", QString("T1"), names, false, names, false));

    // A mention by id works without names, so both sets of names can be missing.
    SlackMessageEvent mention = edit;
    mention.text = "<@U1> look";
    EXPECT_TRUE(newlyAddressedEdit(mention, "U1", QString("T1"), std::nullopt, false, std::nullopt, false));
    // Judged with the names of the time: without names before, the old text
    // did not address the user either.
    EXPECT_TRUE(newlyAddressedEdit(already, "U1", QString("T1"), names, false, std::nullopt, false));

    SlackMessageEvent direct = edit;
    direct.channelType = "im"; // both versions address the user
    EXPECT_FALSE(newlyAddressedEdit(direct, "U1", QString("T1"), names, false, names, false));

    // Edits by the user and by bots are passed over, though the text would count if it came from
    // somebody else.
    SlackMessageEvent own = edit;
    own.user = "U1";
    EXPECT_FALSE(newlyAddressedEdit(own, "U1", QString("T1"), names, false, names, false));
    SlackMessageEvent bot = edit;
    bot.botId = "B1";
    EXPECT_FALSE(newlyAddressedEdit(bot, "U1", QString("T1"), names, false, names, false));
    // Without the subtype the event is no edit, and without the previous text there is nothing to
    // compare with.
    SlackMessageEvent plain = edit;
    plain.subtype.reset();
    EXPECT_FALSE(newlyAddressedEdit(plain, "U1", QString("T1"), names, false, names, false));
    SlackMessageEvent noPrevious = edit;
    noPrevious.previousText.reset();
    EXPECT_FALSE(newlyAddressedEdit(noPrevious, "U1", QString("T1"), names, false, names, false));

    // The text has no name or mention in it. What the edit adds is the question mark, which turns
    // a message from team T9 into a question from outside T1.
    SlackMessageEvent outside = edit;
    outside.userTeam = "T9";
    outside.text = "anyone around?";
    outside.previousText = "anyone around";
    EXPECT_TRUE(newlyAddressedEdit(outside, "U1", QString("T1"), names, false, names, false));
}

} // namespace
} // namespace brx
