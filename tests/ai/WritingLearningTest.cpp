#include "ai/WritingMemoryActions.h"
#include "ai/WritingRules.h"
#include "ai/WritingRulesLearning.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/ModelParts.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kLearnPath = QStringLiteral("/openai/v1/responses");

// A Responses API answer whose text is `text`.
QByteArray learnAnswer(const QString& text) {
    const QJsonObject part{{"type", "output_text"}, {"text", text}};
    const QJsonObject message{{"type", "message"}, {"content", QJsonArray{part}}};
    return QJsonDocument(QJsonObject{{"output", QJsonArray{message}}}).toJson(QJsonDocument::Compact);
}

// A model that drafts with the user's own OpenAI key on the fake server.
struct LearningWorld : test::ServedModel {
    LearningWorld() {
        agree(true);
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), "sk-own"}});
        answerWith("Skip the greeting.");
    }
    void answerWith(const QString& text) { server.on("POST", kLearnPath, FakeHttpServer::Reply::json(200, learnAnswer(text))); }

    // Records a changed mail draft a second after the last, read through the
    // Google account `account` when one is given.
    std::optional<TaskHandle> sendChanged(const QString& sent, Loop::Source source = Loop::Source::gmail,
                                          const std::optional<QString>& account = std::nullopt) {
        coreState(*model).exactNow = Timestamp{coreState(*model).exactNow.seconds + 1};
        Loop l = test::loop(QStringLiteral("c"), Loop::Kind::reply, source);
        l.counterpart = QStringLiteral("Ann");
        l.originalDraft = QStringLiteral("Hello Ann!");
        l.draft = sent;
        if (account) {
            l.gmail = GmailRef{};
            l.gmail->account = *account;
        }
        return ai::rememberDraftEdit(*model, l);
    }
    // Records three edits; the run the third starts.
    TaskHandle threeEdits(const std::optional<QString>& account = std::nullopt) {
        sendChanged("one", Loop::Source::gmail, account);
        sendChanged("two", Loop::Source::gmail, account);
        std::optional<TaskHandle> run = sendChanged("three", Loop::Source::gmail, account);
        EXPECT_TRUE(run.has_value());
        return run.value_or(TaskHandle{});
    }
    void finish(const TaskHandle& run) { ASSERT_TRUE(test::spinUntil([&] { return !run.isRunning(); })); }
    const WritingMemory& writing() const { return listState(*model).writing(); }
};

TEST(WritingLearningTest, TheThirdNewEditAsksTheModelOnceAndStoresItsRules) {
    LearningWorld w;
    EXPECT_FALSE(w.sendChanged("one").has_value());
    EXPECT_FALSE(w.sendChanged("two").has_value());
    w.answerWith("1. Skip the greeting.\n2) Sign off with your first name.");
    const std::optional<TaskHandle> run = w.sendChanged("three");
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(listState(*w.model).learningWriting.contains(WritingChannel::email));
    EXPECT_FALSE(w.sendChanged("four").has_value()); // one run per channel
    w.finish(*run);

    ASSERT_EQ(w.server.count(kLearnPath), 1);
    const QJsonObject body = w.server.requests().front().json();
    EXPECT_EQ(body.value("instructions").toString(), writingLearningInstructions());
    std::vector<DraftEdit> asked(w.writing().edits.begin() + 1, w.writing().edits.end());
    EXPECT_EQ(body.value("input").toString(), writingLearningMessage(asked, {}, {}));
    EXPECT_FALSE(body.contains("feature")); // straight to OpenAI

    EXPECT_EQ(w.writing().emailRules, (TextList{"Skip the greeting.", "Sign off with your first name."}));
    EXPECT_EQ(w.writing().learnedAt.at("email"), asked.front().at);
    EXPECT_TRUE(listState(*w.model).learningWriting.empty());
    ASSERT_TRUE(coreState(*w.model).toast().has_value());
    EXPECT_EQ(coreState(*w.model).toast()->text,
              QStringLiteral("Learned how you write: “Skip the greeting.”"));
    // The edit recorded during the run counts towards the next one.
    EXPECT_EQ(w.writing().newEditCount(WritingChannel::email), 1);
}

TEST(WritingLearningTest, NoRunWithoutConsentOrADrafterAndAFailureChangesNothing) {
    LearningWorld w;
    w.agree(false);
    for (const char* sent : {"one", "two", "three", "four"})
        EXPECT_FALSE(w.sendChanged(sent).has_value());
    EXPECT_EQ(w.writing().edits.size(), 4u);
    w.agree(true);
    sourcesState(*w.model).setSecrets({});
    EXPECT_FALSE(w.sendChanged("five").has_value());
    EXPECT_EQ(w.server.count(kLearnPath), 0);

    sourcesState(*w.model).setSecrets({{QString(Keychain::openaiApiKey), "sk-own"}});
    listState(*w.model).mutateWriting([](WritingMemory& m) {
        m.emailRules = {"Old."};
        m.learnedAt["email"] = Timestamp{1};
    });
    const WritingMemory before = w.writing();
    w.server.on("POST", kLearnPath, FakeHttpServer::Reply::json(500, "{}"));
    std::optional<TaskHandle> run = w.sendChanged("six");
    ASSERT_TRUE(run.has_value());
    w.finish(*run);
    EXPECT_EQ(w.writing().emailRules, TextList{"Old."});
    EXPECT_EQ(w.writing().learnedAt, before.learnedAt);
    EXPECT_TRUE(listState(*w.model).learningWriting.empty());
    EXPECT_FALSE(coreState(*w.model).toast().has_value());
    // The next edit tries again.
    w.answerWith("Be brief.");
    run = w.sendChanged("seven");
    ASSERT_TRUE(run.has_value());
    w.finish(*run);
    EXPECT_EQ(w.writing().emailRules, TextList{"Be brief."});
}

// Any answer replaces the rules whole and moves learnedAt, so that the next
// run waits for three newer edits rather than asking at every edit.
TEST(WritingLearningTest, AnAnswerOfNoneOrOfNoUsableRuleEmptiesTheRules) {
    const struct {
        const char* answer;
        TextList rules;
    } cases[] = {
        {"NONE", {}},
        {"None, no consistent style.", {}},
        {"None of the changes show a consistent style.", {}},
        {"See https://style.example", {}},
        {"Be brief.\nNone of the exclamation marks.", {"Be brief.", "None of the exclamation marks."}},
    };
    for (const auto& c : cases) {
        LearningWorld w;
        listState(*w.model).mutateWriting([](WritingMemory& m) {
            m.emailRules = {"Old."};
            m.learnedAt["email"] = Timestamp{1};
        });
        w.answerWith(c.answer);
        const TaskHandle run = w.threeEdits();
        w.finish(run);
        EXPECT_EQ(w.writing().emailRules, c.rules) << c.answer;
        EXPECT_EQ(w.writing().learnedAt.at("email"), coreState(*w.model).exactNow) << c.answer; // the third edit
        EXPECT_EQ(w.writing().newEditCount(WritingChannel::email), 0) << c.answer;
    }
}

TEST(WritingLearningTest, ChangesDuringTheRunWinOverItsAnswer) {
    {
        // A rule removed while the model thinks is not stored.
        LearningWorld w;
        w.answerWith("Skip the greeting.\nBe brief.");
        const TaskHandle run = w.threeEdits();
        ai::removeLearnedRule(*w.model, "Be brief.", WritingChannel::email);
        w.finish(run);
        EXPECT_EQ(w.writing().emailRules, TextList{"Skip the greeting."});
    }
    {
        // Forgetting all of it throws the answer away.
        LearningWorld w;
        const TaskHandle run = w.threeEdits();
        ai::forgetAllWriting(*w.model);
        w.finish(run);
        EXPECT_EQ(w.writing(), WritingMemory{});
        EXPECT_TRUE(listState(*w.model).learningWriting.empty());
    }
    {
        // A notice still up is not replaced; a rule already known is not news.
        LearningWorld w;
        coreState(*w.model).setToast(Toast::plain("Sent", coreState(*w.model).exactNow + 2));
        TaskHandle run = w.threeEdits();
        w.finish(run);
        EXPECT_EQ(coreState(*w.model).toast()->text, "Sent");
        coreState(*w.model).setToast(
            Toast::plain("Sent", Timestamp{coreState(*w.model).exactNow.seconds - 5}));
        run = w.threeEdits();
        w.finish(run);
        EXPECT_EQ(coreState(*w.model).toast()->text, "Sent"); // "Skip the greeting." was known
        w.answerWith("Skip the greeting.\nBe brief.");
        run = w.threeEdits();
        w.finish(run);
        EXPECT_EQ(coreState(*w.model).toast()->text, QStringLiteral("Learned how you write: “Be brief.”"));
    }
}

// Each learned rule remembers the accounts whose edits the run that first
// stored it read; removing a Google account forgets the rules its edits
// taught and keeps those that came from the other account's edits alone.
TEST(WritingLearningTest, RemovingAnAccountForgetsOnlyTheRulesItsEditsTaught) {
    LearningWorld w;
    sourcesState(*w.model).setGoogleAccounts(
        {test::googleAccount(QStringLiteral("a@x.com")), test::googleAccount(QStringLiteral("b@x.com"))});
    TaskHandle run = w.threeEdits(QStringLiteral("b@x.com"));
    w.finish(run);
    // The next run reads both accounts' edits: the rule it keeps is still
    // b's alone, the one it adds came from both.
    w.answerWith("Skip the greeting.\nSign off with Ann.");
    run = w.threeEdits(QStringLiteral("a@x.com"));
    w.finish(run);
    const RuleSources learned{
        {"email", {{"Skip the greeting.", {"b@x.com"}}, {"Sign off with Ann.", {"a@x.com", "b@x.com"}}}}};
    EXPECT_EQ(w.writing().learnedFrom, learned);

    ai::forgetWritingEdits(*w.model, QStringLiteral("A@x.com"));
    EXPECT_EQ(w.writing().emailRules, TextList{"Skip the greeting."});
    EXPECT_EQ(w.writing().learnedFrom, (RuleSources{{"email", {{"Skip the greeting.", {"b@x.com"}}}}}));
    ASSERT_EQ(w.writing().edits.size(), 3u);
    for (const DraftEdit& e : w.writing().edits)
        EXPECT_EQ(e.account, "b@x.com");
    // The edits left teach the channel again at the next one.
    EXPECT_FALSE(w.writing().learnedAt.contains("email"));
    const std::optional<TaskHandle> again = w.sendChanged("four", Loop::Source::gmail, QStringLiteral("b@x.com"));
    ASSERT_TRUE(again.has_value());
    w.finish(*again);
}

} // namespace
} // namespace brx
