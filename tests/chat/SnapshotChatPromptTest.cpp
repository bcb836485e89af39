// What an agent without the app's tools is sent: a fake agent program (run as
// the app runs it, Grok inside its sandbox) copies the prompt file it was
// given, and the copy is checked whole. While agents may not read the list,
// nothing of the chat's person, meeting, list or earlier turns is in it;
// while they may, the snapshot of the day and the list is, and nothing else.

#include "chat/AgentProcessRunner.h"
#include "chat/ChatAgentChoice.h"
#include "chat/ChatCommandLines.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatHubSubjects.h"
#include "chat/ChatPrompts.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AppWiring.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/Async.h"
#include "tests/support/ChatModelHome.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::snapshot_chat_prompt_test {

using namespace brx::chat;

// Fixed texts in place of the real day and list. They hold words that the rows without sharing
// look for, such as "Quarterly review" here and "Northwind" and "card:" below, so a leak of either
// one shows.
const QString kDay = QStringLiteral("Friday, May 2, 9:00 AM. Meetings left today: Quarterly review at 10:00 AM.");
const QString kCard = QStringLiteral("Ann Lee: pay the Northwind invoice [[card:c1]]");

// The id is the one the meeting scope names, so the chat finds this meeting. Its title and its
// attendee's name are among the words that must not leak.
Meeting quarterlyReview() {
    Meeting m;
    m.id = QStringLiteral("m1");
    m.title = QStringLiteral("Quarterly review");
    m.start = Timestamp::fromUnixSeconds(1.75e9);
    m.end = m.start + 3600;
    Meeting::Attendee dana;
    dana.name = QStringLiteral("Dana Fox");
    dana.email = QStringLiteral("dana@example.com");
    m.attendees = {dana};
    return m;
}

// Runs the app's real process runner on a small script in a home folder of its own, so the test
// sees the prompt as an agent would. Only the finder of the program, the list and the texts of the
// day are replaced.
class SnapshotChatPrompt : public test::ChatModelHome {
  protected:
    void SetUp() override {
        ChatModelHome::SetUp();
        // Grok's sandbox leaves its sign-in folder writable: the copy goes there.
        const QString signIn = home() + QStringLiteral("/.grok");
        QDir().mkpath(signIn);
        // The variable belongs to the whole test process, so its earlier value is kept for
        // TearDown.
        authPathBefore = qgetenv("GROK_AUTH_PATH");
        qputenv("GROK_AUTH_PATH", (signIn + QStringLiteral("/auth.json")).toUtf8());
        seen = signIn + QStringLiteral("/seen-prompt.md");
        const QString program = home() + QStringLiteral("/bin/agent");
        // The script opens prompt.md by its bare name, so it depends on being started in the
        // folder that holds the prompt. It prints nothing: the turn gets no reply, and the copy is
        // the whole result.
        test::put(program, QStringLiteral("#!/bin/sh\ncat prompt.md > '%1'\n").arg(seen).toUtf8());
        // Without the owner's execute permission the script could not be started.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.chatOffersAntigravity = true;
            // Consent is given for both agents, so that in the rows below the right to read the
            // list is what decides.
            p.chatSnapshotConsent = {QStringLiteral("grok"), QStringLiteral("antigravity")};
        });
        // The captured path lives in the stored closure and not in the coroutine's frame, so the
        // closure has to stay in place until the task is done.
        agentsState(*model).findChatBinary = [program](ChatAgent) -> QCoro::Task<std::optional<Url>> {
            co_return Url(program);
        };
        agentsState(*model).makeChatProcess = [] {
            return std::shared_ptr<ChatProcess>(AgentProcessRunner::make());
        };
        coreState(*model).setMeetings({quarterlyReview()});
        Person ann;
        ann.name = QStringLiteral("Ann Lee");
        ann.email = QStringLiteral("ann@example.com");
        // Gives the person scope a record with this address, from which the list's person, "Ann
        // Lee", can be found.
        listState(*model).setPersonOpen(ann);

        wiringBefore = appWiring();
        // Starts from a copy of the current wiring, so that the functions not replaced below keep
        // working.
        AppWiring wiring = wiringBefore;
        // Both replacements count into reads, so a row can show that the texts were not even asked
        // for, besides being absent from the prompt.
        wiring.agentDayText = [this](AppModel&) {
            ++reads;
            return kDay;
        };
        wiring.agentListText = [this](AppModel&, const std::optional<QString>& person, bool owed, bool waiting) {
            ++reads;
            // The second half is true only when owed and waiting entries are both asked for.
            listAsked = {person, owed && waiting};
            return kCard;
        };
        setAppWiring(wiring);
    }
    void TearDown() override {
        // The replaced functions hold a pointer to this fixture, so they must be out of the wiring
        // before it is destroyed.
        setAppWiring(wiringBefore);
        // A null value means the variable was not set before; it is then removed, not set to an
        // empty text.
        if (authPathBefore.isNull()) qunsetenv("GROK_AUTH_PATH");
        else qputenv("GROK_AUTH_PATH", authPathBefore);
        ChatModelHome::TearDown();
    }
    // A thread with one earlier turn that speaks of the card.
    ChatThread threadOf(ChatAgent agent, const ChatScope& scope) const {
        // The earlier turn names the person and the invoice, so a history sent without permission
        // would be caught by the same words as a leaked list.
        ChatThread thread = newChatThread(scope, agent, envOf(*model).clock->now());
        ChatMessage asked;
        asked.role = ChatMessage::Role::user;
        asked.text = QStringLiteral("What does Ann want?");
        ChatMessage answered;
        answered.role = ChatMessage::Role::assistant;
        answered.text = QStringLiteral("She wants you to pay the Northwind invoice.");
        thread.messages = {asked, answered};
        return thread;
    }
    // The prompt file as the agent read it, once its turn is over.
    std::optional<QString> askedPrompt(ChatSession& session, const QString& question) {
        // Removes the copy left by the row before. Otherwise a turn that never ran the program
        // would pass with an old prompt.
        QFile::remove(seen);
        if (!askChat(*model, question, session)) return std::nullopt;
        // A turn that does not end in time gives no prompt, as does a refused question or a
        // missing copy, and the caller's assertion then fails.
        if (!test::spinUntil([&] { return !session.isRunning(); }, 10000)) return std::nullopt;
        if (!QFileInfo::exists(seen)) return std::nullopt;
        return QString::fromUtf8(test::contents(seen));
    }

    QString seen;
    QByteArray authPathBefore;
    AppWiring wiringBefore;
    int reads = 0;
    // Empty until the list is asked for. The inner optional is the person it was narrowed to, and
    // is empty for the whole list.
    std::optional<std::pair<std::optional<QString>, bool>> listAsked;
};

TEST_F(SnapshotChatPrompt, TheAgentGetsTheSnapshotOnlyWhileAgentsMayReadTheList) {
    const ChatScope person = ChatScope::ofPerson(QStringLiteral("ann@example.com"));
    const ChatScope meeting = ChatScope::ofMeeting(QStringLiteral("m1"));
    struct Row {
        const char* what;
        ChatAgent agent;
        ChatScope scope;
        bool readsList;
        std::optional<bool> organisation; // the managed "AgentsReadList"
        std::optional<QString> narrowedTo; // the list's person; none: nothing shared
        bool shared;
    };
    // The two switches are independent. In the third row the user's setting is on and the
    // organisation's value alone stops the sharing; in the fourth the organisation says nothing
    // and the setting decides.
    const Row rows[] = {
        {"Grok, a person, the setting off", ChatAgent::grok, person, false, std::nullopt, std::nullopt, false},
        {"Antigravity, a meeting, the setting off", ChatAgent::antigravity, meeting, false, std::nullopt, std::nullopt,
         false},
        {"Grok, a meeting, the organisation turning it off", ChatAgent::grok, meeting, true, false, std::nullopt, false},
        {"Antigravity, a person, the setting on", ChatAgent::antigravity, person, true, std::nullopt,
         QStringLiteral("Ann Lee"), true},
        {"Grok, a meeting, the setting on", ChatAgent::grok, meeting, true, true, std::nullopt, true},
    };
    const QString question = QStringLiteral("What should I do first?");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        coreState(*model).mutatePrefs([&](Preferences& p) { p.agentsReadList = row.readsList; });
        // Answers for the one key under test and says "not managed" for others, so no other
        // managed setting changes the result.
        listState(*model).managed = [organisation =
                                         row.organisation](const QString& key) -> std::optional<bool> {
            return key == u"AgentsReadList" ? organisation : std::nullopt;
        };
        // The model is shared by the rows, so the counters start again for each one.
        reads = 0;
        listAsked.reset();
        const ChatThread thread = threadOf(row.agent, row.scope);
        const std::shared_ptr<ChatSession> session = makeChatSession(*model, thread);
        // The prompt contains the time, so it is read before asking and used again for the
        // expected text.
        const Timestamp now = coreState(*model).exactNow;
        const std::optional<QString> sent = askedPrompt(*session, question);
        ASSERT_TRUE(sent);

        // The expected prompt is put together from the app's own prompt functions. The test
        // therefore checks what goes into them, not their wording.
        ChatTurn expected;
        expected.prompt = question;
        if (row.shared) {
            // The day comes first, then a blank line, then the list.
            expected.systemPrompt = snapshotSystemPrompt(chatSubject(*model, row.scope),
                                                         kDay + QStringLiteral("\n\n") + kCard, now,
                                                         QTimeZone::systemTimeZone());
            expected.history = thread.messages;
            ASSERT_TRUE(listAsked);
            // A person's chat narrows the list to that person. A meeting's chat asks for the whole
            // list, so the person is empty there.
            EXPECT_EQ(listAsked->first, row.narrowedTo);
            EXPECT_TRUE(listAsked->second) << "every kind of entry";
        } else {
            // Here the history stays empty as well, so the prompt expected holds the question and
            // the general instructions alone.
            expected.systemPrompt = sharesNothingSystemPrompt(now, QTimeZone::systemTimeZone());
            EXPECT_EQ(reads, 0);
            for (const char* secret : {"ann@example.com", "Ann", "Quarterly review", "Dana", "Northwind", "card:"})
                EXPECT_FALSE(sent->contains(QString::fromUtf8(secret))) << secret;
        }
        // Compares the whole text, so anything added beyond what is allowed fails too, even if it
        // has none of the words above.
        EXPECT_EQ(sent->toStdString(), promptText(expected).toStdString());
        EXPECT_FALSE(sent->contains(QStringLiteral("get_context"))) << "no tool it cannot call";
    }
}

} // namespace brx::snapshot_chat_prompt_test
