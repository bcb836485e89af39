/*
 * Checks how the cards of one meeting find each other and how a recap's Slack post is made. Cards
 * are built by hand with a shared key in their ids, such as "recap:k" and "promise:k:2", put into
 * a model as its loops, and then looked up from the recap or from the promise. Where the keys
 * differ, title and end time can decide instead. The later tests cover the post's text, the
 * channel remembered for a series of meetings, and the key that names a series. Tests that need a
 * model each make their own, so no cards or choices pass between them.
 */
#include "meetings/RecapCards.h"
#include "model/records/Moment.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::recapCardsTest {
namespace {

using test::q;

// The key "ev1@1778612400" used below carries a time 1800 s before this end.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);

// The card's post has a text but no channel yet. The series is fixed and does not follow `title`,
// so a card given another title still belongs to "name:launch sync".
Loop recapCard(const char* key, const char* title = "Launch sync", Timestamp end = kEnd) {
    Loop l = test::loop(q("recap:") + q(key), Loop::Kind::recap);
    RecapRef ref;
    ref.meeting = q(title);
    ref.meetingEnd = end;
    ref.series = q("name:launch sync");
    ref.slack = RecapPost{q("Next steps"), std::nullopt, std::nullopt};
    l.recap = ref;
    return l;
}

// The key comes from `id` alone, so a test can make the id and the meeting disagree. forMe stays
// unset unless asked for, rather than being set to false.
Loop promiseCard(const QString& id, const char* meeting = "Launch sync", Timestamp end = kEnd, bool forMe = false) {
    Loop l = test::loop(id, Loop::Kind::promise);
    PromiseRef ref;
    ref.meeting = q(meeting);
    ref.meetingEnd = end;
    if (forMe)
        ref.forMe = true;
    l.promise = ref;
    return l;
}

// Which cards belong to a recap: by the recap's key in the id whatever the
// meeting says; for cards read from mail or a recording, by the same
// meeting (title in any case and spacing) ending less than 6 hours apart.
TEST(RecapCards, WhichCardsBelongToARecap) {
    const Loop recap = recapCard("ev1@1778612400");
    struct Case {
        const char* name;
        Loop card;
        bool belongs;
    };
    // The title "Other" rules out a match by meeting, so only the key in the id can tie this card
    // to the recap.
    Loop followUp = promiseCard(q("owed:ev1@1778612400:0"), "Other");
    followUp.kind = Loop::Kind::followUp;
    // Copied after the kind is set, so it differs from followUp in the mail reference alone. Even
    // an empty GmailRef is enough to exclude the card.
    Loop mailFollowUp = followUp;
    mailFollowUp.gmail = GmailRef{};
    // With a matching key the end may be 90000 s (25 hours) away. Without one the limit is 21600 s
    // in either direction: 21599 s later belongs, 21600 s earlier does not. The last case has the
    // same title and end but still fails, because its id lacks the "recap:" part that allows
    // matching by meeting.
    const Case cases[] = {
        {"by key, another meeting", promiseCard(q("promise:ev1@1778612400:0"), "Other", kEnd - 90000.0), true},
        {"owed by key", followUp, true},
        {"a follow-up with mail is not bare", mailFollowUp, false},
        {"another key, same meeting", promiseCard(q("promise:recap:notes-x:0"), "  LAUNCH sync ", kEnd + 21599.0), true},
        {"another key, 6 hours apart", promiseCard(q("promise:recap:notes-x:0"), "Launch sync", kEnd - 21600.0), false},
        {"another key, another title", promiseCard(q("promise:recap:notes-x:0"), "Launch", kEnd), false},
        {"another kind of id", promiseCard(q("promise:ev2@1:0"), "Launch sync", kEnd), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::belongsToRecap(c.card, recap), c.belongs) << c.name;
    // The keys match, but the second card is a promise by kind: a "recap:" id alone does not make
    // a card a recap.
    EXPECT_FALSE(list::belongsToRecap(promiseCard(q("promise:ev1@1778612400:0")),
                                          promiseCard(q("recap:ev1@1778612400"))));
}

TEST(RecapCards, ThePromiseCardsRecapCard) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, kEnd + 3600.0);
    // Both recaps fit the promise by title and end. The snoozed one comes first in the list, so
    // finding k2 shows that it is passed over and that a recap being sent still counts.
    Loop snoozed = recapCard("k1");
    snoozed.snoozedUntil = kEnd + 90000.0;
    Loop sending = recapCard("k2");
    sending.status = Loop::Status::sending;
    coreState(model).setLoops({snoozed, sending});

    EXPECT_EQ(list::recapCard(model, promiseCard(q("promise:recap:a:0")))->id, q("recap:k2"));
    EXPECT_FALSE(list::recapCard(model, promiseCard(q("promise:recap:a:0"), "Launch sync", kEnd, true)));
    // The recap is found until 24 hours (86400 s) after the meeting's end. The snooze lasts until
    // 90000 s, so k1 stays out of the answer at both times.
    test::setNow(model, kEnd + 86399.0);
    EXPECT_TRUE(list::recapCard(model, promiseCard(q("promise:recap:a:0"))));
    test::setNow(model, kEnd + 86400.0);
    EXPECT_FALSE(list::recapCard(model, promiseCard(q("promise:recap:a:0"))));
}

TEST(RecapCards, ARecapsPromisesInIdOrder) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const Loop recap = recapCard("k");
    Loop done = promiseCard(q("promise:k:1"));
    done.status = Loop::Status::done;
    // The number ending the id is compared as a number: "10" is stored first and would also sort
    // before "2" as text, yet 2 must come first. The finished card and the one marked forMe are
    // left out.
    coreState(model).setLoops({recap, promiseCard(q("promise:k:10")), done, promiseCard(q("promise:k:2")),
                               promiseCard(q("promise:k:3"), "Launch sync", kEnd, true)});
    QStringList ids;
    for (const Loop& l : meetings::recapPromises(model, recap))
        ids << l.id;
    EXPECT_EQ(ids, (QStringList{q("promise:k:2"), q("promise:k:10")}));
    EXPECT_TRUE(meetings::recapFollowUps(model, recap).empty());
}

TEST(RecapCards, TheSlackTextOfARecap) {
    const std::vector<MeetingRecapStep> steps = {{q("Me"), q("send the deck"), q("Friday")},
                                                 {q("Ann"), q("ping <!channel> & <https://x.example|here>"), {}}};
    // "Me" becomes the given name, and a step without a date gets no "(by ...)". The signs &, <
    // and > are escaped in both title and steps; unescaped, <!channel> would notify the whole
    // channel in Slack. Each sign is escaped once, so "<" gives "&lt;" and not "&amp;lt;".
    EXPECT_EQ(meetings::recapSlackText(q("Launch <sync>"), steps, q("Ines")),
              q("Next steps from *Launch &lt;sync&gt;*:\n"
                "\u2022 Ines: send the deck (by Friday)\n"
                "\u2022 Ann: ping &lt;!channel&gt; &amp; &lt;https://x.example|here&gt;"));
    // With no name to put in its place, "Me" stays as it is.
    EXPECT_EQ(meetings::recapSlackText(q("Sync"), {steps.front()}, QString()),
              q("Next steps from *Sync*:\n\u2022 Me: send the deck (by Friday)"));
}

// The post of a new recap: none without Slack or for a series that posts
// nowhere; the series' channel once chosen, and none chosen before that.
// Choosing a channel or dropping the post on a card changes the series.
TEST(RecapCards, ThePostOfARecapAndItsSeries) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const std::vector<MeetingRecapStep> steps = {{q("Me"), q("send the deck"), {}}};
    const QString series = q("name:launch sync");
    EXPECT_FALSE(meetings::recapSlackPost(model, series, q("Launch sync"), steps));

    // The Slack token is the only thing changed since the call above, so it alone decides between
    // no post and a post.
    sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), q("xoxp-test")}});
    const std::optional<RecapPost> fresh = meetings::recapSlackPost(model, series, q("Launch sync"), steps);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->channel);
    EXPECT_EQ(fresh->text, meetings::recapSlackText(q("Launch sync"), steps, QString()));

    // The calls below find the card by its id, so it must be in the model first.
    coreState(model).setLoops({recapCard("k")});
    meetings::chooseRecapPostChannel(model, q("recap:k"), q("C1"), q("#launch"));
    EXPECT_EQ(findLoop(model, q("recap:k"))->recap->slack->channel, q("C1"));
    // This asks for a new post, not the card's own: the place chosen on one card is now the
    // default for the series.
    EXPECT_EQ(meetings::recapSlackPost(model, series, q("Launch sync"), steps)->place, q("#launch"));

    meetings::updateRecapPostText(model, q("recap:k"), q("Edited"), false);
    EXPECT_EQ(findLoop(model, q("recap:k"))->recap->slack->text, q("Edited"));

    // Dropping the post outweighs the channel chosen earlier: the series gets no further post,
    // while another series still does.
    meetings::stopRecapPost(model, q("recap:k"));
    EXPECT_FALSE(findLoop(model, q("recap:k"))->recap->slack);
    EXPECT_FALSE(meetings::recapSlackPost(model, series, q("Launch sync"), steps));
    EXPECT_TRUE(meetings::recapSlackPost(model, q("name:other"), q("Other"), steps));
}

TEST(RecapCards, TheSeriesOfAMeeting) {
    Meeting m;
    m.title = q("  Launch SYNC \n");
    EXPECT_EQ(meetings::seriesKey(m), q("name:launch sync"));
    // The title is still set, so this shows that a uid takes precedence. It is used unchanged,
    // without the "name:" that marks a key made from the trimmed, lower-case title.
    m.uid = q("abc@google.com");
    EXPECT_EQ(meetings::seriesKey(m), q("abc@google.com"));
}

} // namespace
} // namespace brx::recapCardsTest
