// The notice that a fix is ready to review: which cards get it, what it
// says, and that a card's later notice replaces its earlier one.

#include "trackers/FixNotes.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "ui/Notifier.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace fixready {

using test::q;

// One id serves for the stored card, the lookup after the call and the identifier expected on the
// posted notice, so all three must stay in step.
const QString kCard = QStringLiteral("fix:t1");
constexpr Timestamp kNow{800000000};

// Starts from a card that is both hidden and announceable: it has a pull request, a snooze and a
// set-aside time. The two blank reporters join the customer the card itself stands for, which is
// how the expected title reaches 3 customers.
Loop readyFix() {
    Loop card = test::fixCard(kCard, q("Fix \u201CExport crash\u201D"));
    card.promise->pullRequest = PullRequestRef{q("acme/app"), 42, Url(q("https://github.com/acme/app/pull/42"))};
    card.promise->reporters = FixReporterList{FixReporter{}, FixReporter{}};
    // An hour past kNow, so the snooze is still running when the announcement is made and cannot
    // have lapsed by itself.
    card.snoozedUntil = Timestamp{kNow.seconds + 3600};
    card.setAsideForThem = Timestamp{1};
    return card;
}

// The model reference points into modelOwned, so modelOwned has to be declared first. The deliver
// callback also captures this, so a ReadyWorld must stay where it was built and not be copied or
// moved.
struct ReadyWorld {
    ReadyWorld() : modelOwned(test::modelEnv()) {
        test::setNow(model, kNow);
        // Replaces delivery with a recorder, so the tests can count and read notices without
        // showing any.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    std::set<NotifierKind> muted;
};

TEST(FixReady, AReadyFixComesBackAndIsAnnounced) {
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        const char* body; // "" when nothing is announced and the card stays as it was
    };
    const std::vector<Case> cases = {
        {"a pull request", [](Loop&) {}, "Review #42 on GitHub. Brenvix never merges."},
        {"a branch from a cloud run",
         [](Loop& l) {
             // Without a pull request number the page for opening one is what remains to review,
             // and the body takes the run's name, Cursor, instead of "#42".
             l.promise->pullRequest.reset();
             l.promise->cloudRun = CloudRun{CloudLane::cursorAPI, q("Cursor"), Timestamp{1}};
             l.promise->cloudRun->pullRequestPage = Url(q("https://github.com/acme/app/pull/new/fix"));
         },
         "Cursor pushed a branch. Open the pull request page to review it."},
        {"a branch from a stopped run",
         [](Loop& l) {
             l.promise->pullRequest.reset();
             l.promise->cloudRun = CloudRun{CloudLane::cursorAPI, q("Cursor"), Timestamp{1}};
             l.promise->cloudRun->pullRequestPage = Url(q("https://github.com/acme/app/pull/new/fix"));
             // This line is the sole difference from the previous case: a stopped run is not
             // announced even though it has a page.
             l.promise->cloudRun->stoppedAt = Timestamp{2};
         },
         ""},
        {"merged", [](Loop& l) { l.promise->mergedAt = Timestamp{5}; }, ""},
        {"closed", [](Loop& l) { l.status = Loop::Status::done; }, ""},
        {"no fix", [](Loop& l) { l.promise->fixes.reset(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadyWorld w;
        Loop card = readyFix();
        c.change(card);
        // The model gets its own copy, which leaves the local card as the reference for the quiet
        // cases.
        coreState(w.model).setLoops({card});
        trackers::announceFixReady(w.model, kCard);
        const Loop& after = *findLoop(w.model, kCard);
        if (QString::fromUtf8(c.body).isEmpty()) {
            EXPECT_TRUE(w.posted.empty());
            // Comparing the whole card proves that the snooze and the set-aside time also survive
            // when nothing is announced.
            EXPECT_EQ(after, card);
            continue;
        }
        // Has to be an ASSERT, because the lines below index the first notice.
        ASSERT_EQ(w.posted.size(), 1u);
        EXPECT_EQ(w.posted[0].identifier, kCard);
        EXPECT_EQ(w.posted[0].title, q("Fix ready: Export crash · 3 customers"));
        EXPECT_EQ(w.posted[0].body, q(c.body));
        EXPECT_EQ(w.posted[0].kind, NotifierKind::fromMeetings);
        EXPECT_EQ(after.addedAt, kNow);
        EXPECT_FALSE(after.snoozedUntil);
        EXPECT_FALSE(after.setAsideForThem);
        // Of the announced cases, just the cloud branch has a run, and that run is stamped with
        // the time of the notice.
        if (after.promise->cloudRun) {
            EXPECT_EQ(after.promise->cloudRun->readyAt, kNow);
        }
    }
}

TEST(FixReady, MutedTheCardStillComesBackButNothingIsPosted) {
    ReadyWorld w;
    // Mutes the same kind that the announced cases expect on their notices. Muting stops the post
    // alone: the card still gets its new addedAt and loses its snooze.
    listState(w.model).notifier->muted = [] { return std::set<NotifierKind>{NotifierKind::fromMeetings}; };
    coreState(w.model).setLoops({readyFix()});
    trackers::announceFixReady(w.model, kCard);
    EXPECT_TRUE(w.posted.empty());
    EXPECT_EQ(findLoop(w.model, kCard)->addedAt, kNow);
    EXPECT_FALSE(findLoop(w.model, kCard)->snoozedUntil);
}

} // namespace fixready
} // namespace brx
