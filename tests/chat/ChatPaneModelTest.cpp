// The chat pane over the model's demo agents: asking from the box, the
// draft kept per scope, suggestions, stopping, new chats, the header's
// names and the chips' copy notice.

#include "chat/ChatPaneModel.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatSamples.h"
#include "chat/ChatSession.h"
#include "context/ContextIndexState.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/records/CalendarDayNumber.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "model/LocalData.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Files.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedFolderHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::chat_pane_model_test {

using namespace brx::chat;
using Presentation = ChatPaneModel::Presentation;

// A model in demo mode with chat allowed and two agents marked ready, so a pane built on it can
// ask at once and get a sample answer. Time stands still until a test moves the fake clock, mostly
// through settle().
class ChatPaneOverDemo : public test::SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
        model = makeModel(test::modelEnv(folder_));
        // The fixture keeps a share of the index it hands to the model, so a test can close the
        // gate after setup. With gateOverride false, send() is refused and the notice says that
        // chat is off.
        index = std::make_shared<ContextIndexState>();
        index->gateOverride = true;
        agentsState(*model).contextIndex = index;
        // demoMode selects the sample answers; the other three fields are the user's consent to
        // search and sharing. The test with a script switches demoMode off again and leaves the
        // consent as it is.
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = true;
            p.contextSearch = true;
            p.dataSharingAgreedAt = Timestamp(1000);
            p.dataSharingVersion = 9;
        });
        ChatHub& hub = agentsState(*model).chats();
        // Readiness is written in by hand and stamped as checked now, so opening the picker does
        // not look for agents until that stamp is a minute old. grok is left out on purpose: its
        // later appearance in the map shows that a look took place.
        hub.agentReadiness = {{ChatAgent::claudeCode, ChatAgentReadiness::ready},
                              {ChatAgent::codex, ChatAgentReadiness::ready}};
        hub.agentsCheckedAt = envOf(*model).clock->now();
        hub.agentChoice = ChatAgentChoice{ChatAgent::claudeCode, ChatAgent::claudeCode, false};
        // The demo answers from the user's own list: one reply owed.
        Loop owed = test::loop("m1");
        owed.title = "Budget for the offsite";
        owed.counterpart = "Ann Lee";
        coreState(*model).setLoops({owed});
    }
    // The order matters: the model goes first so that it starts no more writes, then the pending
    // ones are waited for, and the base class tears down last, when nothing is still writing to
    // its folder.
    void TearDown() override {
        model.reset();
        ChatLibrary::flushWrites().waitForFinished();
        SealedFolderHome::TearDown();
    }
    // Moves fake time in quarter-second steps, 400 of them for the default 100 seconds. Events run
    // before each step so that tasks can start their next wait before the clock passes it, and
    // once more at the end for whatever the last step woke. One big jump would not give chained
    // waits their turn.
    void settle(double seconds = 100) {
        auto* clock = dynamic_cast<test::FakeClock*>(envOf(*model).clock);
        for (int i = 0; i < int(seconds * 4); ++i) {
            QCoreApplication::processEvents();
            if (clock) clock->advance(0.25);
        }
        QCoreApplication::processEvents();
    }
    // Reads the newest row, which is the answer once a question has been sent. The transcript must
    // have rows, since an empty one would ask for index -1.
    QVariant lastRow(ChatPaneModel& pane, int role) {
        ChatTranscript* rows = pane.transcript();
        return rows->data(rows->index(rows->rowCount() - 1), role);
    }
    ModelHolder model;
    std::shared_ptr<ContextIndexState> index;
};

TEST_F(ChatPaneOverDemo, ReturnAsksAndTheSampleAnswerStreamsWithItsChips) {
    // The scope is the day of the fake clock's present time, which is why the names below say
    // "today" and not a weekday.
    ChatPaneModel pane(*model, ChatScope::ofDay(envOf(*model).clock->now()), Presentation::full);
    EXPECT_TRUE(pane.shown());
    EXPECT_FALSE(pane.hasMessages());
    EXPECT_EQ(pane.headerTitle(), "New chat");
    EXPECT_EQ(pane.headerTitleHelp(), "");
    EXPECT_EQ(pane.headerSubtitle(), "About today");
    EXPECT_EQ(pane.prompt(), "Ask about today");

    // A blank box: Return is taken, nothing is asked.
    pane.setDraft(" \n ");
    // keyPressed returns true when the pane has dealt with the key, which is not the same as
    // having sent something.
    EXPECT_TRUE(pane.keyPressed(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(pane.hasMessages());
    pane.setDraft("What do I owe today?");
    // With Shift the pane puts the line break into the draft itself. The title checked at the end
    // shows that this trailing break does not reach it.
    EXPECT_TRUE(pane.keyPressed(Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(pane.draft(), "What do I owe today?\n");
    EXPECT_TRUE(pane.keyPressed(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(pane.draft(), "");
    EXPECT_TRUE(pane.running());
    EXPECT_TRUE(pane.hasMessages());
    EXPECT_TRUE(pane.pinned());
    // One row for the question and one for the answer, which is there from the start and fills
    // while it streams.
    EXPECT_EQ(pane.transcript()->rowCount(), 2);
    // Return while the answer runs asks nothing more.
    pane.setDraft("And then?");
    EXPECT_TRUE(pane.keyPressed(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(pane.draft(), "And then?");

    settle();
    EXPECT_FALSE(pane.running());
    // No reset during the whole answer: rows are added and changed in place, so a view keeps its
    // items while the text grows.
    EXPECT_EQ(pane.transcript()->resets(), 0u);
    EXPECT_FALSE(lastRow(pane, ChatTranscript::blocksRole).toList().isEmpty());
    const QVariantList chips = lastRow(pane, ChatTranscript::chipsRole).toList();
    // The answer must carry chips, or the search for leftover markers below would prove little.
    ASSERT_FALSE(chips.isEmpty());
    // No marker text is left in the answer.
    for (const QVariant& block : lastRow(pane, ChatTranscript::blocksRole).toList())
        EXPECT_FALSE(block.toMap().value("text").toString().contains("[[")) << block.toMap().value("text").toString().toStdString();
    // The first question becomes the title, in place of "New chat".
    EXPECT_EQ(pane.headerTitle(), "What do I owe today?");
}

TEST_F(ChatPaneOverDemo, StopEndsTheAnswerWithTheStopLine) {
    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::compact);
    pane.setDraft("Who's waiting on me?");
    ASSERT_TRUE(pane.send());
    // Stopped before any event has run, so this covers the earliest moment at which an answer can
    // be ended.
    pane.stop();
    settle(1);
    EXPECT_FALSE(pane.running());
    // A stop is shown through the error roles, with its own symbol but no button. The dots and the
    // waiting line must go too, or the row would still look busy.
    EXPECT_EQ(lastRow(pane, ChatTranscript::errorSymbolRole), "stop.circle");
    EXPECT_EQ(lastRow(pane, ChatTranscript::errorButtonRole), "");
    EXPECT_EQ(lastRow(pane, ChatTranscript::dotsRole), false);
    EXPECT_EQ(lastRow(pane, ChatTranscript::waitingRole), "");
}

TEST_F(ChatPaneOverDemo, ARefusedQuestionKeepsTheDraftAndSaysWhy) {
    // Closed before the pane exists and before anything is asked; the refusal must come from
    // send() itself, which returns false and leaves the draft for another try.
    index->gateOverride = false;
    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::full);
    pane.setDraft("Who's waiting on me?");
    EXPECT_FALSE(pane.send());
    EXPECT_EQ(pane.draft(), "Who's waiting on me?");
    EXPECT_EQ(pane.notice(), "Chat is off. Settings → Agents → Let agents search your context turns it on.");
    EXPECT_FALSE(pane.hasMessages());
}

TEST_F(ChatPaneOverDemo, TheDraftOfAScopeOutlivesItsPane) {
    const ChatScope ann = ChatScope::ofPerson("ann@northwind.example");
    {
        // The inner block destroys this pane, so the draft found by the next one must have been
        // kept outside it, under its scope.
        ChatPaneModel pane(*model, ann, Presentation::compact);
        pane.setOnScreen(true);
        pane.setDraft("What did we last agree?");
        pane.setOnScreen(false);
    }
    ChatPaneModel again(*model, ann, Presentation::compact);
    EXPECT_EQ(again.draft(), "What did we last agree?");
    ChatPaneModel other(*model, ChatScope::everything(), Presentation::compact);
    EXPECT_EQ(other.draft(), "");

    // A new scope empties the draft and moves the count on screen.
    ChatHub& hub = agentsState(*model).chats();
    again.setOnScreen(true);
    // onScreen counts the panes showing a scope; one pane on screen makes it 1.
    EXPECT_EQ(hub.onScreen[ann], 1);
    again.setScope(ChatScope::everything());
    EXPECT_EQ(again.draft(), "");
    // At zero the entry is removed, not left as 0. The check uses contains because reading with []
    // would insert the key.
    EXPECT_FALSE(hub.onScreen.contains(ann));
    EXPECT_EQ(hub.onScreen[ChatScope::everything()], 1);
    // Changing the scope also drops the draft stored for the old one, unlike closing the pane,
    // which keeps it.
    ChatPaneModel back(*model, ann, Presentation::compact);
    EXPECT_EQ(back.draft(), "");
}

TEST_F(ChatPaneOverDemo, ASuggestionFillsTheBoxAndSendsNothing) {
    ChatPaneModel pane(*model, ChatScope::ofMeeting("m1"), Presentation::compact);
    EXPECT_EQ(pane.suggestions().size(), 2);
    EXPECT_EQ(pane.intro(), "Ask about A meeting and the people in it.");
    QSignalSpy focus(&pane, &ChatPaneModel::focusComposer);
    pane.setDraft("half a question");
    // A choice replaces the whole draft, half-typed text included, and asks for focus so that the
    // user can edit before sending.
    pane.chooseSuggestion(1);
    EXPECT_EQ(pane.draft(), "What came up last time?");
    pane.chooseSuggestion(0);
    EXPECT_EQ(pane.draft(), "What's open with these people?");
    EXPECT_EQ(focus.count(), 2);
    EXPECT_FALSE(pane.hasMessages());
    // An index past the two suggestions leaves the draft as it was.
    pane.chooseSuggestion(7);
    EXPECT_EQ(pane.draft(), "What's open with these people?");
}

TEST_F(ChatPaneOverDemo, NewChatEmptiesTheDraftAndUsesThePlacesOwnWhenGiven) {
    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::full);
    pane.setDraft("Where did we talk about pricing?");
    ASSERT_TRUE(pane.send());
    settle();
    // The finished chat has messages and a known session, so the two ways of starting anew can be
    // told apart afterwards.
    ChatSession* before = pane.session();
    int own = 0;
    ChatPlace place;
    // When the place brings its own startNew, the pane calls that and keeps its session; emptying
    // the draft remains the pane's part.
    place.startNew = [&] { ++own; };
    pane.setPlace(place);
    pane.setDraft("draft");
    pane.startNew();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(pane.draft(), "");
    EXPECT_EQ(pane.session(), before);

    // With an empty place the pane falls back on its own way and moves to another session, which
    // has no messages.
    pane.setPlace({});
    pane.startNew();
    EXPECT_NE(pane.session(), before);
    EXPECT_FALSE(pane.hasMessages());
    EXPECT_EQ(pane.newChatHelp(), "Start a new chat about everything. This one stays in Zozazo.");
}

TEST_F(ChatPaneOverDemo, EscapeInAnEmptyBoxLeavesAndWithTextPassesOn) {
    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::compact);
    int left = 0;
    ChatPlace place;
    place.leave = [&] { ++left; };
    pane.setPlace(place);
    QSignalSpy release(&pane, &ChatPaneModel::releaseComposer);
    pane.setDraft("x");
    // With text in the box the key is not taken, so false lets it travel on to whoever handles
    // Escape next.
    EXPECT_FALSE(pane.keyPressed(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(left, 0);
    pane.setDraft("");
    // In an empty box the pane takes the key, gives up the composer's focus and leaves, one time
    // each.
    EXPECT_TRUE(pane.keyPressed(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(release.count(), 1);
}

TEST_F(ChatPaneOverDemo, TypingFlagFollowsTheBoxAndFocusComesBackAfterTheAnswer) {
    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::compact);
    pane.setOnScreen(true);
    pane.setComposing(true);
    // The flag lives in the list's state and needs the pane on screen as well as composing: taking
    // the pane off screen clears it below, without a call to setComposing(false).
    EXPECT_TRUE(listState(*model).typingInList());
    QSignalSpy ended(&pane, &ChatPaneModel::answerEnded);
    pane.setDraft("Who's waiting on me?");
    ASSERT_TRUE(pane.send());
    settle();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(pane.takeFocusBack(true)); // another control took it meanwhile
    pane.setOnScreen(false);
    EXPECT_FALSE(listState(*model).typingInList());
}

TEST_F(ChatPaneOverDemo, AChipThatCannotOpenSaysCopiedForTwoSeconds) {
    ChatHub& hub = agentsState(*model).chats();
    int opened = 0;
    // Stands in for opening the source and reports failure, which is what turns the chip to
    // "copied". The count shows how often the pane really tried.
    hub.openItem = [&](const QString&) -> QCoro::Task<bool> {
        ++opened;
        co_return false;
    };
    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::full);
    pane.setDraft("What do I owe today?");
    ASSERT_TRUE(pane.send());
    settle();
    // value(0) on an empty list gives an empty QVariant, so an answer without chips ends as an
    // empty key and stops at the next check.
    const QString key = lastRow(pane, ChatTranscript::chipsRole).toList().value(0).toMap().value("key").toString();
    ASSERT_FALSE(key.isEmpty());
    pane.openChip(key);
    // openItem is a coroutine, so its result is read after the event loop has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(lastRow(pane, ChatTranscript::chipsRole).toList().value(0).toMap().value("copied"), true);
    auto* clock = dynamic_cast<test::FakeClock*>(envOf(*model).clock);
    ASSERT_TRUE(clock);
    // The notice runs from the first failure: the second comes at 1.5 seconds, and at 2.1 the chip
    // is back to normal. Had the second press started the time again, it would still say copied
    // until 3.5. Both presses reach openItem.
    clock->advance(1.5);
    pane.openChip(key); // a second failure within the two seconds
    QCoreApplication::processEvents();
    clock->advance(0.6);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastRow(pane, ChatTranscript::chipsRole).toList().value(0).toMap().value("copied"), false);
    EXPECT_EQ(opened, 2);
}

TEST_F(ChatPaneOverDemo, NamesItsScopeAsTheHubAndTheBookDo) {
    // A company nobody has written from yet, named from its domain.
    ChatPaneModel company(*model, ChatScope::ofPerson("org:acme.com"));
    EXPECT_EQ(company.headerSubtitle(), "About Acme");
    // A day of the week before: its weekday alone.
    const Timestamp now = coreState(*model).exactNow;
    // Three days back falls within the past week, so the subtitle is the bare weekday. The
    // expected name is worked out with the same locale and time zone, so the test does not depend
    // on the machine's language.
    ChatPaneModel day(*model, ChatScope::ofDay(now - 3 * 86400));
    EXPECT_EQ(day.headerSubtitle(), "About " + zonedSkeletonText(now - 3 * 86400, "EEEE", QLocale(),
                                                                 Calendar::current().timeZone));
}

// The name is put into sentences such as "About today", so the fixed words "Today" and
// "Everything" lose their capital, while "Yesterday" and the names of people and meetings are left
// alone.
TEST(ChatScopeName, TodayLowerCasedOthersAsTheyAre) {
    EXPECT_EQ(chatScopeName(ChatScope::ofDay(Timestamp(0)), "Today"), "today");
    EXPECT_EQ(chatScopeName(ChatScope::ofDay(Timestamp(0)), "Yesterday"), "Yesterday");
    EXPECT_EQ(chatScopeName(ChatScope::everything(), "Everything"), "everything");
    EXPECT_EQ(chatScopeName(ChatScope::ofPerson("p"), "Ann Lee"), "Ann Lee");
    EXPECT_EQ(chatScopeName(ChatScope::ofMeeting("m"), "A meeting"), "A meeting");
}

} // namespace brx::chat_pane_model_test

namespace brx::chat_pane_model_test {

// A real run: a stand-in `claude` script on this computer prints a recorded
// stream; the cited markers become chips and no marker shows in the text.
TEST_F(ChatPaneOverDemo, ARecordedAgentStreamsItsCitationsAsChips) {
    // With the demo off, the question goes to an agent process, here the script written below.
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    QTemporaryDir bin;
    const QString script = bin.filePath("claude");
    {
        // The block closes the file before it is run: that flushes the text, and Linux refuses to
        // execute a file still open for writing.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The quoted delimiter keeps the shell from expanding dollar signs, backticks and
        // backslashes in the recorded lines, so they come out exactly as written.
        QByteArray body = "#!/bin/sh\ncat <<'BRENVIX_END'\n";
        for (const QString& line : claudeSampleLines(u"What do I owe today?", "s1", std::nullopt, std::nullopt))
            body += line.toUtf8() + '\n';
        body += "BRENVIX_END\n";
        file.write(body);
    }
    // Needed before the run: without the owner's execute bit the script could not be started.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const ChatScope scope = ChatScope::everything();
    ChatEnvironment environment = chatEnvironment(*model);
    // Replaces the search for the agent's program, so no installed one is run. The path is
    // captured by value and stays valid inside the coroutine.
    environment.findBinary = [script](ChatAgent) -> QCoro::Task<std::optional<QString>> { co_return script; };
    // Built by hand because it needs the changed environment. The last argument does nothing with
    // the thread it is given.
    auto session =
        std::make_shared<ChatSession>(newChatThread(scope, ChatAgent::claudeCode, envOf(*model).clock->now()),
                                      QString(), environment, [](const ChatThread&) {});
    // Put into the hub before the pane is made, so that the pane finds this session for the scope.
    agentsState(*model).chats().sessions[scope] = session;

    ChatPaneModel pane(*model, scope, Presentation::full);
    pane.setDraft("What do I owe today?");
    ASSERT_TRUE(pane.send());
    // A real process does not follow the fake clock, so this waits in real time, up to 500 turns
    // of 10 ms or about 5 seconds, and runs the event loop meanwhile.
    for (int i = 0; i < 500 && pane.running(); ++i) QTest::qWait(10);
    ASSERT_FALSE(pane.running());
    EXPECT_FALSE(lastRow(pane, ChatTranscript::errorShownRole).toBool())
        << lastRow(pane, ChatTranscript::errorSentenceRole).toString().toStdString();
    QStringList keys;
    for (const QVariant& chip : lastRow(pane, ChatTranscript::chipsRole).toList())
        keys << chip.toMap().value("key").toString();
    EXPECT_TRUE(keys.contains("slack:T09:C311:1840.0007")) << keys.join(", ").toStdString();
    const QVariantList blocks = lastRow(pane, ChatTranscript::blocksRole).toList();
    ASSERT_FALSE(blocks.isEmpty());
    for (const QVariant& block : blocks) {
        const QVariantMap map = block.toMap();
        QString text = map.value("text").toString();
        // List blocks hold their text in items, so it is joined to the block's own; otherwise a
        // marker left in a bullet would go unnoticed.
        for (const QVariant& item : map.value("items").toList()) text += item.toMap().value("text").toString();
        EXPECT_FALSE(text.contains("[[")) << text.toStdString();
        EXPECT_FALSE(text.contains("slack:T09")) << text.toStdString();
    }
}

TEST_F(ChatPaneOverDemo, OpeningThePickerLooksAgainOnceTheLastLookIsAMinuteOld) {
    ChatPaneModel pane(*model, ChatScope::everything());
    ChatHub& hub = agentsState(*model).chats();
    const Timestamp checked = *hub.agentsCheckedAt;
    // 30 seconds after the last look the picker opens without a new one, so grok, which the
    // fixture did not list, is still absent.
    test::setNow(*model, checked + 30);
    pane.setChoosingAgent(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hub.agentReadiness.contains(ChatAgent::grok));
    // Closed first, so that the next call is a fresh opening; at 61 seconds that one does look,
    // and grok turns up as ready.
    pane.setChoosingAgent(false);

    test::setNow(*model, checked + 61);
    pane.setChoosingAgent(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(hub.agentReadiness[ChatAgent::grok], ChatAgentReadiness::ready);
}

// A start whose key comes late: the saved chats wait for it, asking and
// starting a new chat say that they wait and keep the draft, and once the
// keyring answers the saved chat is back and a new chat starts.
class ChatWhileTheKeyringWaits : public test::SealedFolderHome {
  protected:
    // No model is made here: the test builds two in turn, one with the key at hand and one
    // without.
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
    }
    void TearDown() override {
        model.reset();
        ChatLibrary::flushWrites().waitForFinished();
        SealedFolderHome::TearDown();
    }
    ModelHolder model;
};

TEST_F(ChatWhileTheKeyringWaits, PressesWaitAndTheSavedChatsComeWithTheKey) {
    // Both models share these defaults, so the consent saved by the first run is already there in
    // the second.
    UserDefaults defaults(dataHome() + QStringLiteral("/defaults.json"));
    AppModelEnv env = test::modelEnv(folder_);
    env.defaults = &defaults;
    ChatThread saved = newChatThread(ChatScope::everything(), ChatAgent::claudeCode, Timestamp{});
    saved.title = QStringLiteral("Pricing");
    {
        // The first run, with the key available, leaves a sealed chat file and saved preferences
        // behind. Its model is gone at the end of the block, as after a normal exit.
        ModelHolder first = makeModel(env);
        // Chat allowed: the saved chats are kept.
        coreState(*first).mutatePrefs([](Preferences& p) {
            p.contextSearch = true;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 1000;
        });
        savePrefs(*first);
        saved.createdAt = saved.updatedAt = envOf(*first).clock->now();
        // The chat is written in the background, so the flush must finish before the file is read
        // below.
        agentsState(*first).chats().library().save(saved);
        ChatLibrary::flushWrites().waitForFinished();
        scheduleSave(*first);
        saveNow(*first);
    }
    // Kept to compare with later. An empty file would make that comparison meaningless, hence the
    // check.
    const QByteArray sealed = test::contents(path_);
    ASSERT_FALSE(sealed.isEmpty());
    LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
    // The keyring is shut off before the second model is made, so that this model starts with its
    // data closed and shows no chats although the file holds one.
    secrets_.setUnavailable(true);
    model = makeModel(env);
    ASSERT_FALSE(dataOpen(*model));
    ChatHub& hub = agentsState(*model).chats();
    EXPECT_TRUE(hub.library().threads().empty());

    ChatPaneModel pane(*model, ChatScope::everything(), Presentation::full);
    pane.setDraft("Where did we talk about pricing?");
    EXPECT_FALSE(pane.send());
    ASSERT_TRUE(coreState(*model).toast());
    EXPECT_EQ(coreState(*model).toast()->text, dataClosedNotice(dataAccess(*model)));
    // While the data is closed, startNew keeps the draft; the same call at the end of the test,
    // with the data open, empties it.
    pane.startNew();
    EXPECT_EQ(pane.draft(), "Where did we talk about pricing?");
    EXPECT_FALSE(pane.hasMessages());
    // Waits for any write that might have been started, then checks that the saved file is byte
    // for byte the same: a library that looks empty must not overwrite chats it could not read.
    ChatLibrary::flushWrites().waitForFinished();
    EXPECT_EQ(test::contents(path_), sealed);

    secrets_.setUnavailable(false);
    // Asks for the key again now that the keyring answers. The data opens some time later, so the
    // test spins until it has.
    LocalCipher::askAgain();
    ASSERT_TRUE(test::spinUntil([&] { return dataOpen(*model); }));
    // hub is the same object as before the key came, so the saved chats were loaded into the
    // running library without a new model.
    ASSERT_TRUE(hub.library().thread(saved.id).has_value());
    EXPECT_EQ(hub.library().thread(saved.id)->title, saved.title);
    pane.startNew();
    EXPECT_EQ(pane.draft(), "");
}

} // namespace brx::chat_pane_model_test
