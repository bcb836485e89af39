// A later start whose local data key comes late (the keyring asks for its
// password at login, or runs out of the bus's time limit): the saved list,
// the history and the records of sends that may have gone wait for the key;
// meanwhile nothing is saved over them and no press sends; once the key
// comes they are read as they were saved, and a change is saved again.

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/MayHaveGone.h"
#include "sending/PerformSend.h"
#include "sending/SendLoop.h"
#include "sending/SendReports.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Files.h"
#include "tests/support/LateKeyStart.h"
#include "tests/support/LogCapture.h"
#include "list/ListNotices.h"
#include "windows/KeyringWait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brx {
namespace {

const QString kCard = QStringLiteral("gmail:1");
const QString kOther = QStringLiteral("gmail:2");

QString text(const char* s) { return QString::fromUtf8(s); }

// The first run's list: a reply with its draft, and a record that an earlier
// send of another card may have gone.
void savedList(AppModel& model) {
    addLoop(model, test::gmailReply(kCard, text("Thanks Ann, see you then.")));
    addLoop(model, test::gmailReply(kOther, text("Friday works.")));
    MayHaveGone entry;
    entry.card = kOther;
    entry.rfcMessageId = text("<a1@acme.com>");
    entry.since = coreState(model).exactNow;
    sending::recordMayHaveGone(model, entry);
}

TEST(LateKey, TheSavedListWaitsForTheKeyAndNothingIsSavedOrSentMeanwhile) {
    struct Row {
        const char* what;
        bool timedOut;
    };
    const Row rows[] = {
        {"the keyring locked, then unlocked", false},
        {"the keyring's reads running out of time, then answered", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::LateKeyStart start(savedList, row.timedOut);
        AppModel& model = start.model();
        const QByteArray state = test::contents(start.path("state.json"));
        const QByteArray reports = test::contents(start.path("send-reports.json"));
        ASSERT_FALSE(state.isEmpty());
        ASSERT_FALSE(reports.isEmpty());

        // The window says what it waits for, in place of an empty list.
        EXPECT_EQ(dataAccess(model), DataAccess::locked);
        EXPECT_TRUE(coreState(model).loops().empty());
        windows::KeyringWaitModel wait(model);
        EXPECT_TRUE(wait.shown());
        EXPECT_EQ(wait.title(), text("Your keyring is locked"));
        EXPECT_TRUE(wait.tryAgainShown());

        // Presses that would write say that they wait, and nothing goes.
        sending::sendLoop(model, kCard);
        ASSERT_TRUE(coreState(model).toast());
        EXPECT_EQ(coreState(model).toast()->text, dataClosedNotice(DataAccess::locked));
        EXPECT_EQ(wait.notice(), dataClosedNotice(DataAccess::locked));
        scheduleSave(model);
        saveNow(model);
        EXPECT_TRUE(start.server().requests().empty()) << "nothing reached a server";
        EXPECT_EQ(test::contents(start.path("state.json")), state);
        EXPECT_EQ(test::contents(start.path("send-reports.json")), reports);

        // The keyring answers (once unlocked, the window's "Try again" asks
        // it): the list and the records are back as saved.
        test::LogCapture log;
        if (row.timedOut) {
            ASSERT_TRUE(start.open());
        } else {
            start.keyring().setUnavailable(false);
            wait.tryAgain();
            ASSERT_TRUE(test::spinUntil([&] { return dataOpen(model); }));
        }
        EXPECT_FALSE(wait.shown());
        ASSERT_TRUE(findLoop(model, kCard));
        EXPECT_EQ(findLoop(model, kCard)->draft, text("Thanks Ann, see you then."));
        EXPECT_TRUE(findLoop(model, kOther));
        EXPECT_TRUE(sending::mayHaveGone(model, kOther, std::nullopt));
        EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& line) {
            return line == "Brenvix: the keyring gave the local data key; reading the saved files";
        }));

        // A change is saved again, and the next start reads it.
        changeLoop(model, kCard, [](Loop& loop) { loop.draft = text("Thanks Ann, Friday then."); });
        saveNow(model);
        EXPECT_NE(test::contents(start.path("state.json")), state);
        start.run.reset();
        test::ServedModelWithSecrets next(start.folder.path(), [&](test::FakeSecretStore& keyring) {
            keyring.put(QString(Keychain::localDataKey), start.key);
        });
        ASSERT_TRUE(findLoop(*next.model, kCard));
        EXPECT_EQ(findLoop(*next.model, kCard)->draft, text("Thanks Ann, Friday then."));
        EXPECT_TRUE(sending::mayHaveGone(*next.model, kOther, std::nullopt));
    }
}

// A held send whose card was read before the key (it cannot be: the tick's
// hand-off is the last guard) sends nothing and puts the card back.
TEST(LateKey, ASendHandedOverWhileTheFilesWaitSendsNothing) {
    test::LateKeyStart start(savedList);
    AppModel& model = start.model();
    Loop sending = test::gmailReply(QStringLiteral("gmail:3"), text("On my way."));
    sending.status = Loop::Status::sending;
    addLoop(model, sending);
    test::finish(sending::performSend(model, QStringLiteral("gmail:3")));
    EXPECT_TRUE(start.server().requests().empty());
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:3"))->status, Loop::Status::open);
}

// A first start has nothing to read: the list works at once, but while the
// keyring gives no key nothing is saved, and the list says so until the key
// comes; then what was changed meanwhile is saved, sealed.
TEST(LateKey, AFirstStartWithoutTheKeySaysNothingIsSavedAndSavesOnceTheKeyComes) {
    LocalCipher::resetKeyCacheForTesting();
    QTemporaryDir folder;
    test::ServedModelWithSecrets run(folder.path(), [](test::FakeSecretStore& keyring) {
        keyring.setUnavailable(true);
    });
    AppModel& model = *run.model;
    EXPECT_EQ(dataAccess(model), DataAccess::open);
    addLoop(model, test::gmailReply(kCard, text("Thanks Ann, see you then.")));
    scheduleSave(model);
    saveNow(model);
    const QString state = folder.path() + QStringLiteral("/state.json");
    EXPECT_FALSE(QFile::exists(state)) << "nothing is written unsealed";
    ASSERT_TRUE(test::spinUntil([&] { return dataAccess(model) == DataAccess::unsaved; }));
    const auto keyringNotice = [&] {
        return std::ranges::count_if(list::listNotices(model, std::nullopt), [](const list::ListNotice& n) {
            return n.kind == list::ListNotice::Kind::keyring && n.text == keyringUnsavedNotice();
        });
    };
    EXPECT_EQ(keyringNotice(), 1);

    run.store.setUnavailable(false);
    LocalCipher::askAgain();
    ASSERT_TRUE(test::spinUntil([&] { return dataAccess(model) == DataAccess::open; }));
    EXPECT_EQ(keyringNotice(), 0);
    saveNow(model);
    ASSERT_TRUE(QFile::exists(state)) << "the save the key was missing for is made";
    EXPECT_TRUE(test::contents(state).startsWith("BVE1"));
    LocalCipher::resetKeyCacheForTesting();
}

} // namespace
} // namespace brx
