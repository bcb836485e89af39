// The notification of the promises found in a meeting's notes, as it reaches
// a notification server on the test's own bus: named by the first card it
// counts (a click opens that card), a meeting title holding markup escaped
// in the body, loud outside a meeting and quiet during one.

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/ModelEnv.h"
#include "triage/MeetingPromiseCards.h"
#include "ui/NotificationDelegate.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::meeting_promises_bus {
namespace {

using test::NotifierOnBus;
using triage::StepVerdict;

const Timestamp kEnd = Timestamp::fromUnixSeconds(1'799'938'800);

struct MeetingPromisesOnBus : NotifierOnBus {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    bool inMeeting = false;

    void SetUp() override {
        NotifierOnBus::SetUp();
        if (IsSkipped())
            return;
        coreState(model).savingStopped = true;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.simpleWindow = true;
            p.classicLook = false;
        });
        dayState(model).setGranolaConnected(true);
        test::setNow(model, kEnd + 70);
        listState(model).notifier->deliver = postHere();
        listState(model).notifier->inMeeting = [this] { return inMeeting; };
    }
    // Adds the meeting's two promises, the first judged too unsure to be
    // named, and gives what the server got.
    std::optional<test::FakeNotificationServer::Notified> addAndWait(const QString& uid) {
        Meeting meeting;
        meeting.id = uid;
        meeting.uid = uid;
        meeting.title = QStringLiteral("<b>Q1</b> & plans");
        meeting.start = kEnd - 1800;
        meeting.end = kEnd;
        const std::size_t before = server->notified.size();
        const bool done = test::finish(triage::addMeetingPromises(
            model,
            {{QStringLiteral("Dana"), QStringLiteral("maybe look at it"), {}, {}},
             {QStringLiteral("Dana"), QStringLiteral("send the deck"), {}, {}}},
            meeting, uid, QStringLiteral("me@acme.example"),
            [](GranolaNotes::FoundPromise step) -> QCoro::Task<StepVerdict> {
                co_return step.what.startsWith(u"maybe") ? StepVerdict{0.1, false} : StepVerdict{0.9, false};
            }));
        if (!done || !test::spinUntil([&] { return server->notified.size() > before; }))
            return std::nullopt;
        return server->notified.back();
    }
};

TEST_F(MeetingPromisesOnBus, NamedByItsFirstCountedCardEscapedAndQuietInAMeeting) {
    const struct {
        const char* uid;
        bool inMeeting;
        uchar urgency;
        bool sound;
    } cases[] = {{"m1", false, 1, true}, {"m2", true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        inMeeting = c.inMeeting;
        const auto got = addAndWait(QString::fromLatin1(c.uid));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->replacesId, 0u);
        EXPECT_EQ(got->summary, QStringLiteral("Dana · Send the deck"));
        EXPECT_EQ(got->body, QStringLiteral("You said you'd do it in &lt;b&gt;Q1&lt;/b&gt; &amp; plans"));
        EXPECT_EQ(got->hints.value(QStringLiteral("urgency")).value<uchar>(), c.urgency);
        EXPECT_EQ(got->hints.value(QStringLiteral("suppress-sound")).toBool(), !c.sound);

        // The card it stands for is the second one, the first that counted.
        const QString card = QString::fromLatin1(c.uid) + QStringLiteral(":1");
        ASSERT_TRUE(test::spinUntil([&] { return !answers->identifierOf(got->number).isEmpty(); }));
        EXPECT_EQ(answers->identifierOf(got->number), QStringLiteral("promise:") + card);
        opened.clear();
        server->invoke(got->number, QString::fromLatin1(NotificationDelegate::kOpen));
        ASSERT_TRUE(test::spinUntil([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("promise:") + card});
    }
}

} // namespace
} // namespace brx::meeting_promises_bus
