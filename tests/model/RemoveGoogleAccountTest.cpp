/*
 * Disconnects a Google account from a model and checks what is forgotten, what stays and who is
 * told. The model spreads an account's records over several state parts, so the first test fills
 * them for two addresses and expects just one to vanish. The last argument of removeGoogleAccount
 * divides the tests: with false the service, the removal list and the last error stay untouched,
 * with true they are involved. Secrets sit in fake stores, and the service is a local server that
 * records its requests.
 */
#include "day/RemoveGoogle.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/GoogleTexts.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "model/records/BusyBlock.h"
#include "model/records/DraftEdit.h"
#include "model/records/FollowUpWait.h"
#include "model/records/HeldTime.h"
#include "model/records/ThreadBrief.h"
#include "model/records/WritingMemory.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

const QString kA = QStringLiteral("a@x.com");
const QString kB = QStringLiteral("b@y.com");
const QString kServerPath = QStringLiteral("/brenvix/api/google/connect");

// The account in the mail reference ties the card to an address. The thread id comes from the
// card's id, so two cards built as reply share the thread reply-thread.
Loop accountCard(const QString& id, const QString& account, const QString& messageId) {
    Loop l = test::loop(id);
    GmailRef g;
    g.threadId = id + QStringLiteral("-thread");
    g.messageId = messageId;
    g.account = account;
    l.gmail = g;
    return l;
}

// A model with the accounts a@x.com and b@y.com on a fake keychain, the
// service at a local fake server.
struct RemovalWorld : test::ServedModelWithSecrets {
    // The base is complete before this body runs, so the model already exists when the tokens are
    // put into the store. The accounts are therefore set by hand, in the sources and in the
    // preferences, and a removal has to clear both lists.
    RemovalWorld() {
        store.put(QStringLiteral("google_tokens:a@x.com"), "{}");
        store.put(QStringLiteral("google_tokens:b@y.com"), "{}");
        // Signed in, with an authorisation that reaches no Google: revoking fails.
        sourcesState(*model).setGoogleAccounts(
            {test::googleAccount(kA, true), test::googleAccount(kB, true)});
        coreState(*model).mutatePrefs([](Preferences& p) { p.googleAccounts = {kA, kB}; });
        syncState(*model).connectionSync.versions = {{"google|a@x.com", 2}};
    }
    // Call this before the removal: the session token set here is the one the DELETE request must
    // carry. The renewal record goes into the store and the model in the same encoding, so the two
    // agree.
    void signInToService() {
        BrenvixSession::Renewal r;
        r.refreshToken = QStringLiteral("refresh");
        r.accountID = QStringLiteral("acct");
        const QString record = QString::fromUtf8(*encodeJson(r));
        store.put(QStringLiteral("brenvix_renewal"), record.toUtf8());
        sourcesState(*model).mutateSecrets([&](TextMap<QString>& s) {
            s["brenvix_session"] = "session-token";
            s["brenvix_renewal"] = record;
        });
    }
};

TEST(RemoveGoogleAccount, ForgetsEverythingOfTheAddressAndKeepsTheOtherAccount) {
    RemovalWorld w;
    AppModel& m = *w.model;

    Loop reply = accountCard("reply", kA, "m1");
    // For a follow-up the read mark that goes is the one with the sent: prefix, which is why
    // sent:m2 disappears below while plain m2 stays.
    Loop followUp = accountCard("follow", kA, "m2");
    followUp.kind = Loop::Kind::followUp;
    Loop recapOnly = test::requiredOnlyLoop(); // promise names b, recap names a: a's
    recapOnly.id = QStringLiteral("meeting");
    recapOnly.source = Loop::Source::granola;
    PromiseRef p;
    p.account = kB;
    recapOnly.promise = p;
    RecapRef r;
    r.account = kA;
    recapOnly.recap = r;
    // Demo cards and finished cards survive although they name the removed address.
    Loop sample = accountCard("sample", kA, "m3");
    sample.isDemo = true;
    Loop done = accountCard("done", kA, "m4");
    done.status = Loop::Status::done;
    Loop others = accountCard("other", kB, "m5");
    coreState(m).setLoops({reply, followUp, recapOnly, sample, done, others});

    Loop newer = accountCard("reply", kA, "m1b"); // arrived while the card was being edited
    // The deferred card is a newer copy of reply with its own message, so m1b has to leave the
    // processed ids along with m1.
    coreState(m).setDeferredIncoming({{"reply", newer}});
    for (const char* id : {"m1", "m1b", "sent:m2", "m2", "m5"})
        sourcesState(m).processedIDs.insert(id);
    // Briefs are keyed by card id and name no address here, so the one for reply has to go by way
    // of its card.
    sourcesState(m).mutateThreadBriefs([](ThreadBriefs& t) { t.briefs = {{"reply", {}}, {"other", {}}}; });
    sourcesState(m).voiceSamples = {{"a@x.com|ann", {"x"}}, {"b@y.com|ann", {"y"}}};
    WritingMemory writing;
    for (const QString& account : {kA, kB}) {
        DraftEdit edit;
        edit.person = QStringLiteral("ann@z.com");
        edit.drafted = QStringLiteral("Hi Ann");
        edit.sent = QStringLiteral("Hey Ann");
        edit.account = account;
        writing.edits.push_back(edit);
    }
    listState(m).setWriting(writing);
    syncState(m).followUpWaits = {{"t1", FollowUpWait{"t1", kA, Timestamp{1.0}}},
                                  {"t2", FollowUpWait{"t2", kB, Timestamp{1.0}}}};
    sourcesState(m).gmailHistory = {{kA, "1"}, {kB, "2"}};
    sourcesState(m).savedReadThrough = {{kA, Timestamp{5.0}}};
    // b2 starts at 30 and is listed before b1 at 20. Copying b's blocks as stored would give b2,
    // b1, so the check below also proves the sorting by start.
    dayState(m).blocksByAccount = {{kA, {BusyBlock{"a1", "A", Timestamp{10}, Timestamp{11}}}},
                                   {kB,
                                    {BusyBlock{"b2", "B", Timestamp{30}, Timestamp{31}},
                                     BusyBlock{"b1", "B", Timestamp{20}, Timestamp{21}}}}};
    dayState(m).heldByAccount = {{kA, {HeldTime{"h1", "A", Timestamp{1}, Timestamp{2}, "x", false}}}};

    // The caller's spelling differs from the connected address.
    test::finish(google::removeGoogleAccount(m, QStringLiteral("A@X.com"), false));

    ASSERT_EQ(sourcesState(m).googleAccounts().size(), 1u);
    EXPECT_EQ(sourcesState(m).googleAccounts()[0].email, kB);
    EXPECT_EQ(coreState(m).prefs().googleAccounts, TextList{kB});
    EXPECT_FALSE(w.store.items().contains(QStringLiteral("google_tokens:a@x.com")));
    EXPECT_TRUE(w.store.items().contains(QStringLiteral("google_tokens:b@y.com")));

    std::vector<QString> left;
    for (const Loop& l : coreState(m).loops())
        left.push_back(l.id);
    EXPECT_EQ(left, (std::vector<QString>{"sample", "done", "other"}));
    EXPECT_TRUE(coreState(m).deferredIncoming().empty());
    EXPECT_EQ(sourcesState(m).processedIDs.order(), (TextList{"m2", "m5"})); // read again after reconnecting
    EXPECT_EQ(sourcesState(m).threadBriefs().briefs.size(), 1u);
    EXPECT_TRUE(sourcesState(m).threadBriefs().briefs.contains("other"));
    EXPECT_EQ(sourcesState(m).voiceSamples.size(), 1u);
    ASSERT_EQ(listState(m).writing().edits.size(), 1u);
    EXPECT_EQ(listState(m).writing().edits.front().account, kB);
    EXPECT_TRUE(syncState(m).followUpWaits.contains("t2") && syncState(m).followUpWaits.size() == 1);
    EXPECT_FALSE(sourcesState(m).gmailHistory.contains(kA));
    EXPECT_TRUE(sourcesState(m).savedReadThrough.empty());
    std::vector<QString> blocks;
    for (const BusyBlock& b : dayState(m).busyBlocks())
        blocks.push_back(b.id);
    EXPECT_EQ(blocks, (std::vector<QString>{"b1", "b2"})); // the other account's, by start
    EXPECT_TRUE(dayState(m).heldTimes().empty());

    // Removed by the connection sync: nothing is told to anyone.
    EXPECT_FALSE(listState(m).lastError());
    EXPECT_TRUE(syncState(m).connectionSync.removals.empty());
    EXPECT_TRUE(w.server.requests().empty());
}

// The keyring held by its unlock prompt: the account is forgotten at once,
// its item removed once the keyring answers, and the main thread never waits
// for it.
TEST(RemoveGoogleAccount, TheItemIsRemovedThroughTheKeyringsWorker) {
    test::HeldSecretStore held;
    const QString item = QStringLiteral("google_tokens:a@x.com");
    held.items[item] = "{}";
    test::ServedModel served(&held);
    AppModel& m = *served.model;
    // Taking out the calls of the model's own start leaves the removal as the single held call
    // counted below.
    held.takeAllOut();
    sourcesState(m).setGoogleAccounts({test::googleAccount(kA, true)});
    coreState(m).mutatePrefs([](Preferences& p) { p.googleAccounts = {kA}; });

    // The task runs as far as the keyring call before it is returned. By then the account must be
    // gone from both lists, while the task is unfinished and the item is still stored.
    QCoro::Task<void> removing = google::removeGoogleAccount(m, kA, false);
    EXPECT_TRUE(sourcesState(m).googleAccounts().empty());
    EXPECT_TRUE(coreState(m).prefs().googleAccounts.empty());
    EXPECT_FALSE(removing.isReady());
    EXPECT_TRUE(held.items.contains(item));
    ASSERT_EQ(held.out(), 1u);
    held.answerAndSettle(true);
    test::finish(std::move(removing));
    EXPECT_FALSE(held.items.contains(item));
    EXPECT_EQ(held.waited, 0);
}

// Revoking at Google fails in this world, so the Google message remains unless the service has a
// worse one. A 500 or a closed connection puts the server's message in its place, as there is one
// last error for both. A 503 counts as busy and leaves the Google message standing.
TEST(RemoveGoogleAccount, RemovedHereTellsTheOtherComputersAndTheService) {
    const QString googleProblem = QStringLiteral(
        "Brenvix couldn't reach Google to remove its access to a@x.com. You can remove Brenvix at "
        "myaccount.google.com/permissions.");
    const QString serverProblem = QStringLiteral(
        "Brenvix couldn't reach its server to stop it reading a@x.com. You can remove Brenvix's access at "
        "myaccount.google.com/permissions.");
    const QString serverUnanswered = QStringLiteral(
        "Brenvix's server didn't answer whether it stopped reading a@x.com. You can remove Brenvix's access at "
        "myaccount.google.com/permissions.");
    struct Case {
        const char* what;
        bool signedIn;
        int status; // 0: read whole, then the connection closed unanswered
        int calls;
        QString lastError;
    };
    for (const Case& c : {
             Case{"not signed in to the service", false, 200, 0, googleProblem},
             Case{"service stops reading", true, 200, 1, googleProblem},
             Case{"service busy: silent", true, 503, 1, googleProblem},
             Case{"service fails", true, 500, 1, serverProblem},
             Case{"service's answer never came", true, 0, 1, serverUnanswered},
         }) {
        SCOPED_TRACE(c.what);
        RemovalWorld w;
        if (c.signedIn)
            w.signInToService();
        // Status 0 picks the reply that closes the connection. The route is set up even when
        // nobody is signed in, so a count of 0 there means that no request was sent.
        w.server.on("DELETE", kServerPath,
                    c.status ? test::FakeHttpServer::Reply::json(c.status, "{}")
                             : test::FakeHttpServer::Reply::close());

        test::finish(google::removeGoogleAccount(*w.model, kA, true));

        EXPECT_EQ(listState(*w.model).lastError(), c.lastError);
        // The removal is queued for the other computers in all five cases, whatever the service or
        // Google answered.
        EXPECT_EQ(syncState(*w.model).connectionSync.removals, TextList{"google|a@x.com"});
        ASSERT_EQ(w.server.count(kServerPath), c.calls);
        if (c.calls) {
            const auto& request = w.server.requests().back();
            // The address may travel percent-encoded in the query, so it is compared decoded.
            EXPECT_EQ(request.query.queryItemValue("address", QUrl::FullyDecoded), kA);
            EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer session-token"));
        }
    }
}

// The expected text is built with accountRemovalText, so this test checks the counts and does not
// depend on the wording.
TEST(RemoveGoogleAccount, RemovalNoteCountsTheCardsThatGo) {
    RemovalWorld w;
    AppModel& m = *w.model;
    EXPECT_EQ(google::accountRemovalNote(m, kA), accountRemovalText(0, 0, 0));

    Loop edited = accountCard("edited", kA, "m1");
    edited.draftEditedAt = Timestamp{3.0};
    Loop meeting = test::loop(QStringLiteral("meeting"), Loop::Kind::reply, Loop::Source::granola);
    PromiseRef p;
    p.account = kA;
    meeting.promise = p;
    // The first account stands for a reference that names none.
    Loop unnamed = accountCard("unnamed", kA, "m2");
    GmailRef g = *unnamed.gmail;
    g.account = std::nullopt;
    unnamed.gmail = g;
    coreState(m).setLoops({edited, meeting, unnamed, accountCard("other", kB, "m3")});
    // Three cards go. The 2 covers the mail cards edited and unnamed, and the ones stand for the
    // meeting card and the edited draft, so the card edited counts twice.
    EXPECT_EQ(google::accountRemovalNote(m, kA), accountRemovalText(2, 1, 1));
    // Had the unnamed card been given to b as well, the first number would be 2.
    EXPECT_EQ(google::accountRemovalNote(m, kB), accountRemovalText(1, 0, 0));
}

} // namespace
} // namespace brx
