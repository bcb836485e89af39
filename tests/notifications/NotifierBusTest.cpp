// The notifier against a notification server on a session bus of the test's
// own (tests/run-with-session-bus.sh): a fake server that the tests serve on
// that bus and, in the script's daemon mode, a real daemon (dunst). Run any
// other way, every test skips, so nothing reaches the user's own desktop.

#include "platform/DesktopNotifications.h"
#include "platform/LinkOpener.h"
#include "ui/NotificationDelegate.h"
#include "windows/EraseAllData.h"
#include "ui/Notifier.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Async.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/notifications/TestBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Weight = Notifier::Weight;

using test::Connection;
using test::FakeNotificationServer;
// Checks both directions of the notifier's traffic: posts and removals must reach the server as
// the right calls, and the server's signals must come back through the delegate as opened cards,
// links or agent answers. Calls and signals cross the bus asynchronously, so the tests spin until
// the server or the delegate shows an effect before comparing. The question tests need no bus at
// all, and the last two tests cover a bus without a server and a real daemon.
const QString& kService = test::kNotificationService;
using test::NotifierOnBus;
using test::onTestBus;
using test::withRealDaemon;

TEST_F(NotifierOnBus, NotifyCarriesTheAppTheOpenActionAndTheWeight) {
    struct Case {
        const char* name;
        QString id;
        Weight weight;
        bool inMeeting;
        std::optional<uchar> urgency; // none: no urgency hint
        bool sound;                   // the default sound, else suppressed
        std::optional<QString> category = std::nullopt;
    };
    // The id's prefix and the category matter as well as the weight. Weight::again sends no
    // urgency for "gmail:c", yet "agent:d" with the same weight in a meeting gets urgency 1 and
    // the sound. A meeting quiets "morning:" but neither "agent:" nor "meeting:", and the approval
    // category keeps even a "gmail:" id loud. News stays quiet whatever the id.
    const Case cases[] = {
        {"needs you: the default sound", "gmail:a", Weight::needsYou, false, 1, true},
        {"news: low and quiet", "gmail:b", Weight::news, false, 0, false},
        {"again: quiet at the server's urgency", "gmail:c", Weight::again, false, std::nullopt, false},
        {"a day note in a meeting: low and quiet", "morning:2025-01-06", Weight::needsYou, true, 0, false},
        {"an agent in a meeting stays loud", "agent:d", Weight::again, true, 1, true},
        {"a meeting heads-up in a meeting stays loud", "meeting:m", Weight::needsYou, true, 1, true},
        {"an agent's approval in a meeting stays loud", "gmail:e", Weight::needsYou, true, 1, true,
         "agent-approval"},
        {"news in a meeting stays news", "agent:f", Weight::news, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.inMeeting = [&] { return c.inMeeting; };
        // The server's list grows over all the cases, so the wait below is for one more entry than
        // before this post.
        const std::size_t before = server->notified.size();
        notifier.post(c.id, {}, QStringLiteral("Ana & Bo"), QStringLiteral("Tom & <b>Jerry</b>"), c.weight,
                      std::nullopt, std::nullopt, c.category);
        ASSERT_TRUE(test::spinUntil([&] { return server->notified.size() > before; }));
        const FakeNotificationServer::Notified& n = server->notified.back();
        EXPECT_EQ(n.appName, "Brenvix");
        EXPECT_EQ(n.replacesId, 0u);
        // In the notification protocol -1 leaves the time on screen to the server.
        EXPECT_EQ(n.expireTimeout, -1);
        EXPECT_EQ(n.summary, "Ana & Bo");
        // The server reads markup in bodies: outside text is escaped.
        EXPECT_EQ(n.body, "Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;");
        // Actions travel as a flat list of key and label in turn, so an odd length would mean a
        // key without its label. "default" is the key a click on the notification itself sends.
        ASSERT_EQ(n.actions.size() % 2, 0);
        EXPECT_EQ(n.actions.value(0), "default");

        const QVariant urgency = n.hints.value(QStringLiteral("urgency"));
        if (c.urgency) {
            ASSERT_EQ(urgency.metaType().id(), QMetaType::UChar); // a byte on the wire
            EXPECT_EQ(urgency.value<uchar>(), *c.urgency);
        } else {
            EXPECT_FALSE(urgency.isValid());
        }
        // A missing hint reads as an empty string here, so the quiet cases also require that no
        // sound is named.
        EXPECT_EQ(n.hints.value(QStringLiteral("sound-name")).toString(),
                  c.sound ? QStringLiteral("message-new-instant") : QString());
        EXPECT_EQ(n.hints.value(QStringLiteral("suppress-sound")).toBool(), !c.sound);
    }
    EXPECT_EQ(test::finish(notifier.notificationSettings()), Notifier::Authorization::authorized);
}

TEST_F(NotifierOnBus, ALaterPostReplacesTheEarlierAndRemovalClosesIt) {
    // Two posts in a row: the second waits for the first one's number.
    notifier.post("agent:a", {}, "t", "first", Weight::needsYou, std::nullopt, std::nullopt);
    notifier.post("agent:a", {}, "t", "second", Weight::needsYou, std::nullopt, std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return server->notified.size() == 2; }));
    // The number the server gave the first post. Later posts under the same id must hand it back
    // as replacesId, where 0 asks for a new notification.
    const uint number = server->notified[0].number;
    EXPECT_EQ(server->notified[0].replacesId, 0u);
    EXPECT_EQ(server->notified[1].replacesId, number);
    EXPECT_EQ(server->notified[1].body, "second");
    EXPECT_EQ(postAndWait("agent:a"), number);
    EXPECT_EQ(server->notified.back().replacesId, number);

    notifier.removeDelivered("agent:a");
    ASSERT_TRUE(test::spinUntil([&] { return !server->closeCalls.empty(); }));
    // One close call is enough for three posts, because they all shared one number.
    EXPECT_EQ(server->closeCalls, std::vector<uint>{number});
    // The number must lead to no id any more, or a late click on it would still open something.
    EXPECT_TRUE(answers->identifierOf(number).isEmpty());

    // Removed while its post is still out: closed once it is numbered.
    notifier.post("agent:b", {}, "t", "b", Weight::needsYou, std::nullopt, std::nullopt);
    notifier.removeDelivered("agent:b");
    ASSERT_TRUE(test::spinUntil([&] { return server->closeCalls.size() == 2; }));
    // The close call can only carry the number from the server's answer, which was not yet in when
    // the removal was asked for.
    EXPECT_EQ(server->closeCalls.back(), server->notified.back().number);

    // Closed by the user: the next post is a new notification.
    const uint c = postAndWait("agent:c");
    // Reason 2 is the protocol's code for a notification the user dismissed. The signal takes time
    // to arrive, so the test waits until the number is forgotten; a post made sooner could still
    // try to replace the closed notification.
    server->closed(c, 2);
    ASSERT_TRUE(test::spinUntil([&] { return answers->identifierOf(c).isEmpty(); }));
    postAndWait("agent:c");
    EXPECT_EQ(server->notified.back().replacesId, 0u);
}

TEST_F(NotifierOnBus, AGroupRetiresItsMembersAndGoesWithTheLast) {
    const uint a = postAndWait("gmail:a");
    const uint b = postAndWait("gmail:b");
    const uint c = postAndWait("gmail:c");
    notifier.post("they-wrote:x", {"gmail:a", "gmail:b"}, "t", "b", Weight::needsYou, NotifierKind::theyWrote,
                  std::nullopt);
    // Waits for the delegate to know the group's number, which is later than the server's receipt
    // of the post: the number comes back in the answer to the call.
    ASSERT_TRUE(test::spinUntil(
        [&] { return answers->identifierOf(server->notified.back().number) == "they-wrote:x"; }));
    const uint group = server->notified.back().number;
    // Only the listed members are closed. gmail:c is not in the group and stays up.
    EXPECT_EQ(server->closeCalls, (std::vector<uint>{a, b}));
    EXPECT_EQ(notifier.groups.at("they-wrote:x"), (std::vector<QString>{"gmail:a", "gmail:b"}));

    // A muted group does nothing at all: no record, no removal.
    notifier.muted = [] { return std::set<NotifierKind>{NotifierKind::theyWrote}; };
    notifier.post("they-wrote:y", {"gmail:c"}, "t", "b", Weight::needsYou, NotifierKind::theyWrote,
                  std::nullopt);
    EXPECT_FALSE(notifier.groups.contains("they-wrote:y"));

    // The member's own notification is gone already, so this only shortens the group's list. The
    // group stays up while gmail:b is left in it.
    notifier.removeDelivered("gmail:a");
    EXPECT_EQ(notifier.groups.at("they-wrote:x"), std::vector<QString>{"gmail:b"});
    // With its last member gone the group loses its entry and its own notification is closed.
    notifier.removeDelivered("gmail:b");
    EXPECT_FALSE(notifier.groups.contains("they-wrote:x"));
    notifier.removeDelivered("gmail:c");
    ASSERT_TRUE(test::spinUntil([&] { return server->closeCalls.size() == 4; }));
    // Only the group's own notification and c's: a and b were closed already.
    EXPECT_EQ(server->closeCalls, (std::vector<uint>{a, b, group, c}));
}

TEST_F(NotifierOnBus, ErasingAllDataTakesEveryNotificationOff) {
    test::FakeSecretStore secrets;
    // Installed before the erase, so that any secrets it touches are the fake store's.
    secrets.install();
    const uint a = postAndWait("gmail:a");
    const uint b = postAndWait("they-wrote:x");
    // Written straight into the map instead of through a post, which would have closed gmail:a and
    // left the erase less to do.
    notifier.groups["they-wrote:x"] = {"gmail:a"};
    notifier.post("agent:c", {}, "t", "c", Weight::needsYou, std::nullopt, std::nullopt); // still on its way

    // No files to remove: the data folder is unknown.
    test::finish(eraseAllLocalData(EraseLocations{}, notifier));
    // The third closing belongs to the post that was still on its way, and can follow only once
    // the server has numbered it.
    ASSERT_TRUE(test::spinUntil([&] { return server->closeCalls.size() == 3; }));
    std::vector<uint> closed = server->closeCalls;
    // The order of the closings is not part of the promise, so they are compared sorted. The
    // expected list is ascending already, as the server numbers posts upwards.
    std::ranges::sort(closed);
    EXPECT_EQ(closed, (std::vector<uint>{a, b, server->notified.back().number}));
    EXPECT_TRUE(notifier.groups.empty());
}

TEST_F(NotifierOnBus, ActionsAreTakenOnlyFromTheServerAndForOurNotifications) {
    const uint a = postAndWait("gmail:a");
    const uint b = postAndWait("gmail:b");
    const uint c = postAndWait("gmail:c", Weight::needsYou, Url("https://example.com/thread/1"));

    // Look-alike signals from another program on the bus, sent to all and
    // to us alone.
    Connection impostor("impostor");
    impostor.emitSignal(QStringLiteral("ActionInvoked"), {a, QStringLiteral("default")});
    impostor.emitSignal(QStringLiteral("ActionInvoked"), {a, QStringLiteral("default")},
                        client->uniqueName());
    // Pushes the look-alikes out ahead of the real click. Had either been accepted, gmail:a would
    // be in the opened list too.
    impostor.flush();
    server->invoke(999, QStringLiteral("default")); // not ours
    // Sent last on the server's connection, so once this click has opened its card the unknown
    // number before it has been dealt with as well, and the exact comparison shows that it opened
    // nothing.
    server->invoke(b, QStringLiteral("default"));
    ASSERT_TRUE(test::spinUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<QString>{"gmail:b"});

    // A click on a notification with a link opens the link, not the card.
    server->invoke(c, QStringLiteral("default"));
    ASSERT_TRUE(test::spinUntil([&] { return !links.empty(); }));
    EXPECT_EQ(links, std::vector<QString>{"https://example.com/thread/1"});

    // A notification the server closed takes no more actions.
    server->closed(a, 2);
    server->invoke(a, QStringLiteral("default"));
    // Serves as the marker for the click before it: when gmail:b opens a second time, the click on
    // the closed notification has already been passed over.
    server->invoke(b, QStringLiteral("default"));
    ASSERT_TRUE(test::spinUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (std::vector<QString>{"gmail:b", "gmail:b"}));

    // Another server takes the name: it numbers its own notifications, and
    // the old numbers are not ours there.
    server.reset();
    auto next = std::make_unique<FakeNotificationServer>();
    ASSERT_TRUE(next->serving);
    // The delegate accepts signals from the server it currently knows, so it must have noticed the
    // new owner before anything is sent.
    ASSERT_TRUE(test::spinUntil([&] { return answers->serverName() == next->uniqueName(); }));
    server = std::move(next);
    // This number belonged to gmail:b on the old server. If it were still remembered, the click
    // would open that card and the count of three below would be reached without gmail:d.
    server->invoke(b, QStringLiteral("default"));
    const uint d = postAndWait("gmail:d");
    EXPECT_EQ(d, a); // the new server starts its numbers afresh
    server->invoke(d, QStringLiteral("default"));
    ASSERT_TRUE(test::spinUntil([&] { return opened.size() == 3; }));
    EXPECT_EQ(opened.back(), "gmail:d");
}

TEST_F(NotifierOnBus, AgentsAreAnsweredFromTheirButtonsAndReplies) {
    std::vector<QString> answered;
    // Any decision other than a next prompt is written down as "other", so a wrong kind shows up
    // in the comparison instead of being lost.
    answers->onAgentDecision = [&](const QString& id, const AgentDecision& decision) {
        const auto* next = decision.as<AgentDecision::Next>();
        answered.push_back(id + (next ? " next " + next->prompt : QStringLiteral(" other")));
    };
    answers->onAgentChoice = [&](const QString& id, qsizetype choice) {
        answered.push_back(id + " choice " + QString::number(choice));
    };
    const auto postAgent = [&](const QString& id, const QString& category) {
        const std::size_t before = server->notified.size();
        notifier.post(id, {}, QStringLiteral("Title"), QStringLiteral("Body"), Weight::needsYou, std::nullopt,
                      std::nullopt, category);
        // Arrival at the server is not enough: an answer is matched to its agent by number, so the
        // test also waits until the delegate can turn the number back into the id.
        EXPECT_TRUE(test::spinUntil([&] {
            return server->notified.size() > before &&
                   answers->identifierOf(server->notified.back().number) == id;
        }));
        return server->notified.back();
    };

    const auto ask = postAgent("agent:a", "agent-next-prompt-ask");
    // The fixed category adds two more pairs after the default one: a button, and the key
    // "inline-reply" for servers that offer a text field. The hint checked next is the grey text
    // in that field.
    EXPECT_EQ(ask.actions,
              (QStringList{"default", "Open", "go-ahead", "Yes, go ahead", "inline-reply", "Reply"}));
    EXPECT_EQ(ask.hints.value("x-kde-reply-placeholder-text").toString(), "Your next prompt");
    // Registering returns the name of a category made for these choices, and the post then refers
    // to it. Each button's key holds the choice's index, and the third label, 41 letters long, is
    // cut to 40 and an ellipsis.
    const QString question = notifier.registerQuestion({"Red", "Green", QString(41, QLatin1Char('x'))});
    const auto asked = postAgent("agent:q", question);
    EXPECT_EQ(asked.actions, (QStringList{"default", "Open", "choose-0", "Red", "choose-1", "Green",
                                          "choose-2", QString(40, QLatin1Char('x')) + QChar(0x2026)}));

    // Look-alikes from another program are dropped.
    Connection impostor("impostor");
    impostor.emitSignal(QStringLiteral("ActionInvoked"), {ask.number, QStringLiteral("go-ahead")});
    impostor.emitSignal(QStringLiteral("NotificationReplied"), {ask.number, QStringLiteral("rm -rf")});
    impostor.flush();
    // The prompt sent on is "Yes, go ahead." with a full stop, which the button's label does not
    // have.
    server->invoke(ask.number, QStringLiteral("go-ahead"));
    // White space around a reply is trimmed before it becomes the prompt.
    server->replied(ask.number, QStringLiteral("  fix the test\n"));
    server->replied(ask.number, QStringLiteral(" \n")); // blank: opens the card
    // The answer is the index 2 and not the label, so the shortened title loses nothing.
    server->invoke(asked.number, QStringLiteral("choose-2"));
    ASSERT_TRUE(test::spinUntil([&] { return answered.size() == 3 && opened.size() == 1; }));
    EXPECT_EQ(answered, (std::vector<QString>{"agent:a next Yes, go ahead.", "agent:a next fix the test",
                                              "agent:q choice 2"}));
    EXPECT_EQ(opened, std::vector<QString>{"agent:a"});
}

TEST(QuestionCategories, TheNewestEightAreKeptAndARepeatMovesToTheEnd) {
    Notifier notifier;
    std::vector<QString> made;
    for (int i = 0; i < 9; ++i)
        made.push_back(notifier.registerQuestion({QString::number(i), QStringLiteral("other")}));
    const auto identifiers = [&] {
        std::vector<QString> ids;
        for (const auto& c : notifier.questionCategories)
            ids.push_back(c.identifier);
        return ids;
    };
    // Nine questions were registered and eight are kept, so the oldest, made[0], has dropped out.
    EXPECT_EQ(identifiers(), std::vector<QString>(made.begin() + 1, made.end()));
    // The same choices give the same identifier again instead of a ninth entry. The order goes
    // from 1 to 8 to 1, 2, 4, 5, 6, 7, 8, 3, which keeps a question asked again from being the
    // next to drop out.
    EXPECT_EQ(notifier.registerQuestion({QStringLiteral("3"), QStringLiteral("other")}), made[3]);
    std::vector<QString> expected(made.begin() + 1, made.end());
    std::erase(expected, made[3]);
    expected.push_back(made[3]);
    EXPECT_EQ(identifiers(), expected);
    EXPECT_TRUE(made[0].startsWith("agent-question-"));
}

TEST(QuestionCategories, ChoiceTitlesAreCutBetweenCharacters) {
    // Thirty-nine letters put whatever follows in fortieth place, the last one kept.
    const QString x39(39, QLatin1Char('x'));
    const QString smile = QString::fromUtf8("\U0001F600");
    // Two emoji held together by a zero-width joiner: five UTF-16 units that read as one
    // character.
    const QString family = QString::fromUtf8("\U0001F469\u200D\U0001F467");
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* name;
        QString choice;
        QString title;
    };
    // The limit counts characters as a reader sees them, not QChars. Forty emoji are 80 QChars and
    // stay whole, and a cut by QChar after 39 letters would split the emoji in half. In the last
    // case the first forty characters end in a space, which is dropped before the ellipsis.
    const Case cases[] = {
        {"forty-one letters", x39 + "yz", x39 + "y" + ellipsis},
        {"an emoji as the fortieth character", x39 + smile + "z", x39 + smile + ellipsis},
        {"a joined emoji as the fortieth character", x39 + family + "z", x39 + family + ellipsis},
        {"forty emoji are forty characters", smile.repeated(40), smile.repeated(40)},
        {"white space before the cut", QString(39, QLatin1Char('x')) + " " + "yz", x39 + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh notifier for each case, so the only category it holds is the one just
        // registered.
        Notifier notifier;
        notifier.registerQuestion({c.choice});
        ASSERT_EQ(notifier.questionCategories.size(), 1u);
        ASSERT_EQ(notifier.questionCategories[0].actions.size(), 1u);
        EXPECT_EQ(notifier.questionCategories[0].actions[0].title, c.title);
    }
}

TEST(NoNotificationServer, SettingsSayDeniedAndPostsAreDropped) {
    // The real daemon would own the service name on this bus, and the first case needs a bus where
    // nobody does.
    if (!onTestBus() || withRealDaemon())
        GTEST_SKIP() << "runs on a bus of its own: tests/run-with-session-bus.sh";
    struct Case {
        const char* name;
        QString address; // empty: the test's bus, with no server on it
    };
    const Case cases[] = {
        {"no server on the bus", {}},
        {"no bus", QStringLiteral("unix:path=/nonexistent/brenvix-test-bus")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection connection("no-server", c.address);
        auto answers = std::make_shared<NotificationDelegate>();
        Notifier notifier;
        notifier.setAnswers(answers);
        notifier.setDesktop(std::make_unique<DesktopNotifications>(connection.bus()));
        // Posts with a member, a repeat under the same id and removals on either side of the
        // failure must all return without a server to answer them.
        notifier.post("agent:a", {"agent:b"}, "t", "b", Weight::needsYou, std::nullopt, std::nullopt);
        notifier.post("agent:a", {}, "t", "b", Weight::news, std::nullopt, std::nullopt);
        notifier.removeDelivered("agent:b");
        // The settings call goes out after the posts: their failures are in.
        EXPECT_EQ(test::finish(notifier.notificationSettings()), Notifier::Authorization::denied);
        EXPECT_TRUE(answers->serverName().isEmpty());
        // By now the posts have failed, so this removal concerns an id that never got a number.
        notifier.removeDelivered("agent:a");
    }
}

// One run against a real daemon, started by the script's daemon mode.
TEST(RealServer, DunstNumbersAPostAndClosesIt) {
    if (!withRealDaemon())
        GTEST_SKIP()
            << "needs a real notification daemon: tests/run-with-session-bus.sh --notification-daemon";
    Connection connection("client");
    DesktopNotifications desktop(connection.bus());
    ASSERT_TRUE(test::spinUntil([&] { return !desktop.serverName().isEmpty(); }));
    // The name kept is the owner's unique one, not the service's well-known name, because signals
    // carry the unique name as their sender.
    EXPECT_EQ(desktop.serverName(), connection.bus().interface()->serviceOwner(kService).value());
    EXPECT_TRUE(test::finish(desktop.serverAnswers()));
    EXPECT_TRUE(test::finish(desktop.capabilities()).contains(QStringLiteral("actions")));

    std::vector<std::pair<quint32, quint32>> closed;
    desktop.onClosed = [&](quint32 number, quint32 reason) { closed.emplace_back(number, reason); };
    std::optional<quint32> number;
    DesktopNotifications::Request request;
    request.summary = QStringLiteral("Brenvix test");
    request.body = QStringLiteral("A notification from the tests");
    request.actions = {QStringLiteral("default"), QStringLiteral("Open")};
    // The number comes in a later callback that writes to a local of this test, so the spin must
    // see it before the test goes on.
    desktop.notify(request, [&](quint32 n) { number = n; });
    ASSERT_TRUE(test::spinUntil([&] { return number.has_value(); }));
    // The protocol never gives out 0, which in replacesId means that nothing is replaced.
    ASSERT_GT(*number, 0u);

    const quint32 first = *number;
    // Emptied so that the next wait is for the second answer and cannot be met by the first.
    number.reset();
    request.replacesId = first;
    desktop.notify(request, [&](quint32 n) { number = n; });
    ASSERT_TRUE(test::spinUntil([&] { return number.has_value(); }));
    EXPECT_EQ(*number, first);

    desktop.close(first);
    ASSERT_TRUE(test::spinUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed.front(), (std::pair<quint32, quint32>{first, 3})); // closed by a call

    // The notifier's own post and removal reach the daemon too.
    auto answers = std::make_shared<NotificationDelegate>();
    Notifier notifier;
    notifier.setAnswers(answers);
    // A second client on the same connection. The first one's onClosed goes on recording, and it
    // is how the closing of the notifier's post is seen below.
    notifier.setDesktop(std::make_unique<DesktopNotifications>(connection.bus()));
    EXPECT_EQ(test::finish(notifier.notificationSettings()), Notifier::Authorization::authorized);
    notifier.post("agent:a", {}, "Brenvix test", "Another one", Weight::needsYou, std::nullopt, std::nullopt);
    // Asked for straight after the post, so the closing again has to wait for the daemon's number.
    notifier.removeDelivered("agent:a");
    ASSERT_TRUE(test::spinUntil([&] { return closed.size() == 2; }));
    // A higher number than the first shows that the daemon made a new notification for this post.
    EXPECT_GT(closed.back().first, first);
    EXPECT_EQ(closed.back().second, 3u);
}

} // namespace
} // namespace brx

