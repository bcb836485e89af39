// The sorting's rules, tests and formulas without a network: the rules'
// judgment and its corrections, the service-unavailable test, the why line,
// the answers turned into scores (outside numbers held in bounds) and the
// prompts.

#include "foundation/Codec.h"
#include "tests/support/GoldenText.h"
#include "tests/support/Text.h"
#include "tests/triage/TriageMail.h"
#include "triage/PromiseSentences.h"
#include "triage/Triage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brx {
namespace {

using test::q;
using triagetest::kMe;
using triagetest::mailAt;

const TextList kAliases{QStringLiteral("me.too@firm.example")};

// The three numbers are the scores after Triage::adjust has run on the rules' judgment, not the
// rules' raw output. A changed constant in either step can therefore move them.
struct RuleCase {
    const char* name;
    EmailMessage message;
    double needsReply;
    double directAsk;
    double bulkMail;
};

// The message is taken by value, so the caller's own stays as it was. Cc has to be filled before
// To is overwritten, otherwise the user's address would be lost from the message instead of moved.
EmailMessage withCcOnly(EmailMessage m) {
    m.cc = m.to;
    m.to = triagetest::addresses({"bo@y.example"});
    return m;
}

// Sets the subject after mailAt has built the message. The bulk case needs it because a subject
// starting with "Re:" turns the footer's bulk score from 1 to 0.
EmailMessage withSubject(EmailMessage m, const char* subject) {
    m.subject = q(subject);
    return m;
}

// The text moves rather than being copied to both places: with the body empty, a question can only
// be found by falling back to the snippet. The copy has to come before the clear.
EmailMessage snippetOnly(EmailMessage m) {
    m.snippet = m.body;
    m.body.clear();
    return m;
}

// Each message runs through ruleJudgment and then adjust, as a thread of its own. A question
// addressed to the user ends at 0.7 and 0.6. The same question with the user only in Cc falls to
// 0.3 and 0.2, the values of a message with no question.
TEST(TriageRules, RulesJudgmentAndItsCorrections) {
    // The word "Unsubscribe" is what marks this text as bulk mail. It holds no question, so
    // needsReply stays at the plain 0.3.
    const char* footer = "Our spring sale is on. Shop the range today.\n\nUnsubscribe here.";
    // This text asks nothing of the user, yet "let me know" reads like a request. Alone it is
    // capped at 0.2, below the 0.3 of a plain statement. Beside a real question (0.7) or a
    // deadline (0.3) the cap must not apply.
    const char* offer = "Here are the notes from today. Let me know if you have any questions.";
    const RuleCase cases[] = {
        {"question to the user", mailAt("m", "ana@x.example", 0, "Can you send the deck?"), 0.7, 0.6, 0},
        {"question via an alias", [] {
             EmailMessage m = mailAt("m", "ana@x.example", 0, "Can you send the deck?");
             m.to = triagetest::addresses({"ME.TOO@firm.example"});
             return m;
         }(), 0.7, 0.6, 0},
        {"question with the user in Cc only", withCcOnly(mailAt("m", "ana@x.example", 0, "Can you send it?")), 0.3,
         0.2, 0},
        {"no question", mailAt("m", "ana@x.example", 0, "The deck is attached."), 0.3, 0.2, 0},
        {"question in the snippet", snippetOnly(mailAt("m", "ana@x.example", 0, "Can you send it?")), 0.7, 0.6, 0},
        {"unsubscribe footer", mailAt("m", "shop@x.example", 0, footer), 0.3, 0.2, 1},
        {"a reply with an unsubscribe footer is no bulk",
         withSubject(mailAt("m", "shop@x.example", 0, footer), "Re: spring sale"), 0.3, 0.2, 0},
        {"shop now", mailAt("m", "shop@x.example", 0, "New arrivals. Shop now"), 0.3, 0.2, 1},
        {"courtesy offer alone is capped", mailAt("m", "ana@x.example", 0, offer), 0.2, 0.2, 0},
        {"courtesy offer beside a question",
         mailAt("m", "ana@x.example", 0, "Can we meet Tuesday? Let me know if you have any questions."), 0.7, 0.6,
         0},
        {"courtesy offer beside a deadline",
         mailAt("m", "ana@x.example", 0, "Please sign by Friday. Let me know if you have any questions."), 0.3, 0.2,
         0},
    };
    for (const RuleCase& c : cases) {
        const Judgment rules = Triage::ruleJudgment(c.message, kMe, kAliases);
        EXPECT_EQ(rules.byRules, true) << c.name;
        EXPECT_EQ(rules.urgency, 1.0) << c.name;
        EXPECT_EQ(rules.effort, 1.0) << c.name;
        EXPECT_EQ(rules.kind, "reply") << c.name;
        EXPECT_FALSE(rules.report || rules.todo) << c.name;
        // The thread holds just the message itself, so nothing the user wrote earlier can
        // influence the result.
        const Judgment j = Triage::adjust(rules, c.message, {c.message}, kMe, kAliases);
        EXPECT_DOUBLE_EQ(j.needsReply, c.needsReply) << c.name;
        EXPECT_DOUBLE_EQ(j.directAsk, c.directAsk) << c.name;
        EXPECT_EQ(j.bulkMail, c.bulkMail) << c.name;
    }
    // Slack text has its own rules. A question scores 0.7 and 0.6 as in mail, but effort starts at
    // 0.4 instead of 1, and bulkMail is left unset where mail gets 0.
    const Judgment slack = Triage::slackRuleJudgment(QStringLiteral("Got a minute?"));
    EXPECT_EQ(slack, (Judgment{0.7, 0.6, 1.0, 0.4, "reply", true, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(Triage::slackRuleJudgment(QStringLiteral("Done.")).needsReply, 0.3);
}

// Two text tests that need no model. The first looks at a mail's sender name, subject and opening
// line, the second at the body text alone.
TEST(TriageRules, DigestsAndCourtesyOffers) {
    struct DigestCase {
        const char* sender;
        const char* subject;
        const char* body;
        // "Digest" counts in the sender's name or the subject in either case, but only as a whole
        // word, so "Digestive" fails. A count such as "12 new messages" counts in the subject or
        // on the first line that isn't blank. After a "Hello" line it no longer does.
        bool digest;
    } digests[] = {
        {"Weekly Digest", "This week", "Hi", true},
        {"Ana", "Your DIGEST for Monday", "Hi", true},
        {"Ana", "Digestive biscuits", "Hi", false},
        {"Ana", "3 new comments on your post", "Hi", true},
        {"Ana", "Activity", "\n  \n12 new messages in #general\nmore", true},
        {"Ana", "Activity", "Hello\n12 new messages", false},
        {"Ana", "1 new reply", "Hi", false},
    };
    for (const DigestCase& c : digests) {
        // The address is the same in each row, so the result can only come from the name, the
        // subject and the body.
        EmailMessage m = mailAt("m", "ana@x.example", 0, c.body);
        m.from.name = q(c.sender);
        m.subject = q(c.subject);
        EXPECT_EQ(Triage::looksLikeDigest(m), c.digest) << c.subject;
    }

    // True needs an offer of help and nothing else that asks for something. "Attached." has no
    // offer. "Can you review it?", "please confirm" and a sentence opening with "Review" each
    // outweigh the offer beside them. The escaped bytes in one row are a curly apostrophe, which
    // must match like a straight one.
    struct OfferCase {
        const char* text;
        bool onlyOffer;
    } offers[] = {
        {"Attached. Feel free to reach out with any questions.", true},
        {"Attached. Don\xE2\x80\x99t hesitate to reach out with any further questions!", true},
        {"Any questions? Just ask.", true},
        {"Notes below. Questions, let me know.", true},
        {"Attached.", false},
        {"Attached. Any questions? Just ask. Can you review it?", false},
        {"Attached, please confirm. Reach out with any questions.", false},
        {"Review attached. Reach out with any questions.", false},
    };
    for (const OfferCase& c : offers)
        EXPECT_EQ(Triage::onlyOffersHelp(q(c.text)), c.onlyOffer) << c.text;
}

// A bug report that waits on the user is lifted to 0.7, although the formula gives only 0.4 * (1 -
// 0.1) = 0.36. The later checks take away one condition at a time and expect the plain product
// again.
TEST(TriageRules, AReportWaitingOnTheUserIsRaised) {
    const EmailMessage report = mailAt("m", "customer@x.example", 0, "The export button crashes the app.");
    // Each answer holds its type, name, probability, choice and score in that order, and a
    // predicate fills only the probability. The bulk chance of 0.1 is there so that the unraised
    // result, 0.36, differs from the bare 0.4.
    Triage::Answers answers{
        {"needs_reply", {"predicate", "needs_reply", 0.4, {}, {}, {}}},
        {"report", {"choice", "report", {}, QStringLiteral("bug"), {}, {}}},
        {"bulk_mail", {"predicate", "bulk_mail", 0.1, {}, {}, {}}},
    };
    // The answers are captured by reference, so the suspicious answer added further down is seen
    // by the call after it.
    const auto adjusted = [&](const EmailMessage& m, const std::vector<EmailMessage>& thread) {
        return Triage::adjust(Triage::judgment(answers), m, thread, kMe, kAliases);
    };
    EXPECT_DOUBLE_EQ(adjusted(report, {report}).needsReply, 0.7);

    // Not waiting on the user: in Cc, a commitment of the sender, or an
    // answer to the user's own question.
    EXPECT_DOUBLE_EQ(adjusted(withCcOnly(report), {}).needsReply, 0.4 * 0.9);
    const EmailMessage promise =
        mailAt("m", "customer@x.example", 0, "The export crashes. Thanks, I'll send the logs tomorrow.");
    EXPECT_DOUBLE_EQ(adjusted(promise, {promise}).needsReply, 0.4 * 0.9);
    // The offset of -10 puts the user's question before the report, which has offset 0, and the
    // thread is passed in that same order. The report then reads as an answer to it.
    EmailMessage ownQuestion = mailAt("q", "me@firm.example", -10, "Does export work for you?");
    EXPECT_DOUBLE_EQ(adjusted(report, {ownQuestion, report}).needsReply, 0.4 * 0.9);

    // Suspicious: no report, the formula's product stays.
    answers.emplace("suspicious", DecisionsClient::Answer{"predicate", "suspicious", 0.6, {}, {}, {}});
    // A suspicious chance of 0.6 adds the factor 0.4, which gives 0.4 * 0.4 * 0.9 = 0.144. The
    // report field is emptied too, so nothing is left that could raise the score.
    const Judgment suspicious = adjusted(report, {report});
    EXPECT_FALSE(suspicious.report.has_value());
    EXPECT_DOUBLE_EQ(suspicious.needsReply, 0.4 * 0.4 * 0.9);
}

// Finite numbers outside the range are held at its ends, while NaN and the infinities count as no
// answer at all. So an effort of 1e308 becomes 2, the top, but an infinite effort becomes 1, the
// default.
TEST(TriageRules, AnswersBecomeScoresAndOutsideNumbersStayInBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // needsReply is needs * (1 - bulk): the plain row gives 0.8 * 0.5 = 0.4. In the row above the
    // top both become 1, so the product is 0. Without an answer, urgency is 0 and effort is 1.
    struct Case {
        const char* name;
        std::optional<double> needs, urgency, effort, bulk;
        double needsReply, wantUrgency, wantEffort;
        std::optional<double> bulkMail;
    } cases[] = {
        {"plain", 0.8, 2, 0, 0.5, 0.4, 2, 0, 0.5},
        {"not answered", {}, {}, {}, {}, 0, 0, 1, {}},
        {"above the top", 1.7, 1e308, 1e308, 1.7, 0, 3, 2, 1},
        {"below zero", -0.5, -4, -1, -1, 0, 0, 0, 0},
        {"not a number", nan, nan, nan, nan, 0, 0, 1, {}},
        {"infinite", inf, -inf, inf, 0.2, 0, 0, 1, 0.2},
    };
    for (const Case& c : cases) {
        Triage::Answers answers;
        // An answer is added only when it has a number, so the "not answered" row leaves the map
        // empty. NaN does count as a number here and goes in, which is what puts the filtering in
        // judgment to the test.
        const auto put = [&](const char* name, std::optional<double> p, std::optional<double> s) {
            if (p || s)
                answers.emplace(q(name), DecisionsClient::Answer{"x", q(name), p, {}, s, {}});
        };
        put("needs_reply", c.needs, {});
        put("urgency", {}, c.urgency);
        put("effort", {}, c.effort);
        put("bulk_mail", c.bulk, {});
        // The to-do answer reuses the needs value, so the same out-of-range numbers also go
        // through the to-do score.
        put("todo_for_user", c.needs, {});
        const Judgment j = Triage::judgment(answers);
        EXPECT_DOUBLE_EQ(j.needsReply, c.needsReply) << c.name;
        EXPECT_EQ(j.urgency, c.wantUrgency) << c.name;
        EXPECT_EQ(j.effort, c.wantEffort) << c.name;
        // Compared as an optional: an unusable bulk answer must leave the field unset, which is
        // different from a measured 0.
        EXPECT_EQ(j.bulkMail, c.bulkMail) << c.name;
        // A missing to-do score is fine, as in the NaN row. Only one that is present has to lie
        // between 0 and 1.
        EXPECT_TRUE(!j.todo || (*j.todo >= 0 && *j.todo <= 1)) << c.name;
        // Every judgment can be saved.
        EXPECT_TRUE(encodeJson(j).has_value()) << c.name;
        // Merging takes a different path from judgment, so the same numbers are tried there too.
        // JSON has no way to write NaN or infinity, so one slipping through would make the result
        // impossible to save.
        const Judgment merged = Triage::merge(Triage::slackRuleJudgment("?"), answers);
        EXPECT_TRUE(encodeJson(merged).has_value()) << c.name;
    }
}

TEST(TriageRules, TodoScoreAndMerge) {
    // Builds one map entry, with the same name as its key and inside the answer. Left without a
    // number, it stands for an answer that came back but carried none.
    const auto answer = [](const char* name, std::optional<double> p, std::optional<QString> choice = {},
                           std::optional<double> score = {}) {
        return std::pair{q(name), DecisionsClient::Answer{"x", q(name), p, choice, score, {}}};
    };
    EXPECT_FALSE(Triage::todoScore({answer("needs_reply", 0.9)}).has_value());
    EXPECT_FALSE(Triage::todoScore({answer("todo_for_user", {})}).has_value());
    // 0.8 * (1 - 0.5) * (1 - 0.5) = 0.2. In the next check the suspicious answer has no
    // probability, so it takes nothing off and 0.8 remains.
    EXPECT_DOUBLE_EQ(*Triage::todoScore({answer("todo_for_user", 0.8), answer("suspicious", 0.5),
                                         answer("bulk_mail", 0.5)}),
                     0.2);
    EXPECT_DOUBLE_EQ(*Triage::todoScore({answer("todo_for_user", 0.8), answer("suspicious", {})}), 0.8);

    const EmailMessage asks = mailAt("m", "ana@x.example", 0, "Can you send it?");
    // A question to the user, so the rules start at 0.7, 0.6, urgency 1, effort 1 and kind
    // "reply". The merge below is measured against these values.
    const Judgment rules = Triage::ruleJudgment(asks, kMe, {});
    const Judgment merged = Triage::merge(rules, {answer("urgency", {}, {}, 3), answer("kind", {}, "schedule"),
                                                  answer("report", {}, "feature")});
    // Urgency, kind and report come from the answers, the rest from the rules. byRules stays true
    // because needs_reply itself wasn't answered. With no answers at all, the judgment comes back
    // unchanged.
    EXPECT_EQ(merged, (Judgment{0.7, 0.6, 3, 1, "schedule", true, 0.0, CustomerReport::feature, std::nullopt}));
    EXPECT_EQ(Triage::merge(rules, {}), rules);
}

// The rows sit on both sides of the cut-offs. A direct ask counts from 0.6. Urgency gives
// "waiting" from 2.5, "today" from 1.5, "this week" from 0.5 and nothing below. "Takes a minute"
// needs an effort under 0.5, so 0.49 has it and 0.5 doesn't.
TEST(TriageRules, WhyLine) {
    struct Case {
        double directAsk, urgency, effort;
        const char* senderName;
        bool cc;
        const char* line;
    } cases[] = {
        {0.6, 2.5, 1, "Ana Ruiz", false, "Asked you directly · Ana is waiting on this"},
        {0.59, 2.49, 0.5, "Ana Ruiz", false, "Sent to you · reply today"},
        {0.2, 1.5, 0.49, "Ana Ruiz", true, "You're cc'd · reply today · takes a minute"},
        {0.2, 0.5, 1, "", false, "Sent to you · reply this week"},
        {0.2, 0.49, 1, "", false, "Sent to you"},
        {0.9, 3, 1, "", false, "Asked you directly · someone is waiting on this"},
    };
    for (const Case& c : cases) {
        EmailMessage m = mailAt("m", "ana@x.example", 0);
        // Only the first name reaches the line, so "Ana Ruiz" becomes "Ana". An empty name becomes
        // "someone".
        m.from.name = q(c.senderName);
        if (c.cc)
            m = withCcOnly(m);
        // needsReply is fixed at 0.5 because the rows vary only what changes the wording. The
        // unset optionals show that the line can do without them.
        const Judgment j{0.5, c.directAsk, c.urgency, c.effort, "reply", {}, {}, {}, {}};
        EXPECT_EQ(Triage::whyLine(j, m, kMe, kAliases), q(c.line));
    }
    // whyParts returns only the urgency and effort phrases. The opening about how the mail reached
    // the user belongs to whyLine, which is why a direct ask of 0 adds nothing here.
    EXPECT_EQ(Triage::whyParts(Judgment{0, 0, 2.5, 0.4, "reply", {}, {}, {}, {}}, "Bo"),
              (QStringList{"Bo is waiting on this", "takes a minute"}));
}

// Decides which failures count as the service being out. A 403 depends on who sent it: it counts
// for the Decisions API but not for the other service. A 400 never counts in these rows, and
// errors from Gmail or Google don't either, even a 503 or a timeout.
TEST(TriageRules, ServiceUnavailable) {
    // The error may be an API's answer or a failure of the transport itself. For the latter, only
    // a timeout, a failed connection and a lost one count; a cancelled or refused request doesn't.
    struct Case {
        RequestError error;
        bool unavailable;
    } cases[] = {
        {APIError::http("Brenvix", 401, ""), true},
        {APIError::http("Brenvix", 403, ""), false},
        {APIError::http("Brenvix", 429, "daily_limit"), true},
        {APIError::http("Brenvix", 500, ""), true},
        {APIError::http("Brenvix", 400, ""), false},
        {APIError::http("Decisions API", 401, ""), true},
        {APIError::http("Decisions API", 403, ""), true},
        {APIError::http("Decisions API", 429, ""), true},
        {APIError::http("Decisions API", 503, ""), true},
        {APIError::http("Decisions API", 400, ""), false},
        {APIError::http("Gmail", 503, ""), false},
        {APIError::of(APIError::Kind::timedOut, "Google"), false},
        {APIError::of(APIError::Kind::badResponse, "x"), false},
        {HttpError{HttpError::Kind::timedOut, {}}, true},
        {HttpError{HttpError::Kind::cannotConnect, {}}, true},
        {HttpError{HttpError::Kind::connectionLost, {}}, true},
        {HttpError{HttpError::Kind::cancelled, {}}, false},
        {HttpError{HttpError::Kind::badServerResponse, {}}, false},
        {HttpError{HttpError::Kind::refused, {}}, false},
        {HttpError{HttpError::Kind::outOfTime, {}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Triage::isServiceUnavailable(c.error), c.unavailable) << test::str(describeForLog(c.error));
}

// Messages 5 to 7 are the sender's unbroken run and are joined as one latest message. Message 2 is
// also Ana's, but others wrote after it, so it belongs to the earlier part. Of the four earlier
// messages only the last three appear, and the kickoff notes drop out.
TEST(TriageRules, MailPromptWithTheSendersRunAndTheEarlierThread) {
    std::vector<EmailMessage> thread{
        mailAt("1", "bo@y.example", 0, "Kickoff notes."),
        mailAt("2", "ana@x.example", 20, "Thanks Bo."),
        mailAt("3", "cy@z.example", 40, std::string(400, 'x').c_str()),
        mailAt("4", "bo@y.example", 60, "Adding Dee."),
        mailAt("5", "ana@x.example", 100, "One more thing."),
        mailAt("6", "ana@x.example", 150, "And the budget."),
        mailAt("7", "ana@x.example", 200, "Can you confirm by Friday?"),
    };
    thread[3].from.name = QStringLiteral("Bo Lee");
    // This refers into the vector, so the name and Cc set through it also change the thread's
    // copy. The vector must not grow while the reference is in use. Messages 5 and 6 don't get the
    // name, yet still join the run.
    EmailMessage& latest = thread[6];
    latest.from.name = QStringLiteral("Ana Ruiz");
    latest.cc = triagetest::addresses({"dee@y.example", "bo@y.example"});
    const QString prompt = Triage::emailPrompt(latest, thread, kMe, kAliases, QStringLiteral("Sam"),
                                               QStringLiteral("I run sales."));
    // Senders in the earlier part show by name if they have one ("Bo Lee") and otherwise by
    // address. The 400 characters from Cy are cut to 300 and an ellipsis.
    const QString expected = QStringLiteral(
        "The user: Sam <me@firm.example>, who also writes as me.too@firm.example\n"
        "\n"
        "About the user, in their own words (their role, what they're responsible for, what matters to them; "
        "judge what needs them with it):\n"
        "---\n"
        "I run sales.\n"
        "---\n"
        "\n"
        "Latest message:\n"
        "From: Ana Ruiz <ana@x.example>\n"
        "To: me@firm.example\n"
        "Cc: dee@y.example, bo@y.example\n"
        "Subject: Plans\n"
        "\n"
        "One more thing.\n\nAnd the budget.\n\nCan you confirm by Friday?\n"
        "\n"
        "Earlier in the thread, oldest first:\n"
        "- ana@x.example: Thanks Bo.\n"
        "- cy@z.example: ") + QString(300, u'x') + QStringLiteral("…\n"
        "- Bo Lee: Adding Dee.");
    test::expectLines(prompt, expected);

    // No name, no aliases, no about text, no Cc, nothing earlier; an empty
    // body is read from the snippet and a long one is cut.
    EmailMessage alone = snippetOnly(mailAt("1", "ana@x.example", 0, (QByteArray(3000, 'y') + " tail").constData()));
    // The snippet has 3005 characters, so the prompt keeps the first 3000 and puts an ellipsis
    // where " tail" was. With no sender name, the address stands in both places of the From line.
    EXPECT_EQ(Triage::emailPrompt(alone, {alone}, kMe, {}, {}, QString()),
              QStringLiteral("The user: me@firm.example\n\nLatest message:\nFrom: ana@x.example <ana@x.example>\n"
                             "To: me@firm.example\nSubject: Plans\n\n") +
                  QString(3000, u'y') + QStringLiteral("…"));
}

TEST(TriageRules, SlackAndStepPrompts) {
    // With an empty user name and no address to fall back on, the prompt says "the account owner".
    // Without an about text, its whole block is left out.
    EXPECT_EQ(Triage::slackPrompt("Can you look?", "Ana", "#support", "", std::nullopt),
              QStringLiteral("The user: the account owner\n\nLatest message, on Slack (#support):\nFrom: Ana\n\n"
                             "Can you look?"));
    // The five lines are a blank one, the heading, a rule, the text and a closing rule, so the
    // text is at index 3. It is cut from 1600 to 1500 characters plus an ellipsis.
    const QStringList about = Triage::aboutLines(QString(1600, u'a'));
    ASSERT_EQ(about.size(), 5);
    EXPECT_EQ(about[3], QString(1500, u'a') + QStringLiteral("…"));
    EXPECT_TRUE(Triage::aboutLines(QString()).isEmpty());

    Meeting meeting;
    meeting.title = QStringLiteral("Pipeline review");
    // Twelve attendees, to go past the ten that are listed, which leaves "and 2 more". The third
    // is the organizer and has no name, so the address must stand in for it in both the Organizer
    // line and the list.
    for (int i = 1; i <= 12; ++i)
        meeting.attendees.push_back(Meeting::Attendee{i == 3 ? QString() : QStringLiteral("P%1").arg(i),
                                                      QStringLiteral("p%1@x.example").arg(i), std::nullopt, i == 3});
    GranolaNotes::FoundPromise step{"Sam", "Send the forecast", QStringLiteral("Friday"), std::nullopt};
    EXPECT_EQ(Triage::stepPrompt(step, meeting, kMe, "Sam", std::nullopt),
              QStringLiteral("The user: Sam <me@firm.example>\n\nMeeting: Pipeline review\nOrganizer: p3@x.example\n"
                             "Others there: P1, P2, p3@x.example, P4, P5, P6, P7, P8, P9, P10, and 2 more\n\n"
                             "Next step, from the user's notes:\nWhat: Send the forecast\nFor: Sam\nDue: Friday"));
}

// Finds the sentences in which the writer commits to something. A request to the reader ("Will you
// send") isn't one, with or without a question mark. Vague verbs such as "be", "think" and "talk
// to you" don't count, while "talk with legal about the clause" does.
TEST(PromiseSentences, CommitmentsOfAText) {
    struct Case {
        const char* text;
        const char* sentences; // the found sentences, joined by " | "
    } cases[] = {
        {"I\xE2\x80\x99ll send the deck by Friday.", "I'll send the deck by Friday."},
        {"Will you send me the file?", ""},
        {"Will you send me the file.", ""},
        {"Thanks for the call, I'll send the notes tomorrow.", "Thanks for the call, I'll send the notes tomorrow."},
        {"We talked it over and I'll write up the memo.", "We talked it over and I'll write up the memo."},
        {"Tomorrow I'll send it.", ""},
        {"I'll be there at 3. I'll think about it. I'll talk to you later.", ""},
        {"I'll talk with legal about the clause.", "I'll talk with legal about the clause."},
        {"Let me explain the plan. Let me send over the contract.", "Let me send over the contract."},
        {"I'll have no time this week. I'll call.", ""},
        {"We'll send the slides. I'll call the bank.", "I'll call the bank. | We'll send the slides."},
        {"\n\n", ""},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const triage::PromiseSentence& p : triage::findPromiseSentences(q(c.text)))
            found.push_back(p.sentence);
        EXPECT_EQ(found.join(QStringLiteral(" | ")), q(c.sentences)) << c.text;
    }
    const std::vector<triage::PromiseSentence> asap = triage::findPromiseSentences(u"Got it. I'll send it asap.");
    ASSERT_EQ(asap.size(), 1u);
    EXPECT_EQ(asap[0].what, "Send it");
    EXPECT_EQ(asap[0].due, "ASAP");
    EXPECT_EQ(asap[0].before, "Got it.");
}

} // namespace
} // namespace brx
