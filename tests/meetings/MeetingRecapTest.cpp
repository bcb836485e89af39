/*
 * Exercises the recap card from the decision to raise it down to its text and recipients. Each
 * World holds its own model with one account and a set clock; raise() runs the recap code on it
 * and looks up the resulting card. The clock, preferences and mailed addresses have to be set
 * before raise(), since the outcome depends on them. The recipient test calls the selection
 * directly and needs no model.
 */
#include "meetings/MeetingRecap.h"
#include "meetings/RecapRecipients.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "state/SettingsRecords.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::meetingRecapTest {
namespace {

using test::q;
using A = Meeting::Answer;
using Found = GranolaNotes::FoundPromise;

const QString kMe = q("me@example.com");
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);

Meeting::Attendee guest(const QString& name, const QString& email, std::optional<A> answer = A::accepted,
                        bool organizes = false) {
    return Meeting::Attendee{name, email, answer, organizes};
}

// The user is attendee 0 and organizes, so guests begin at index 1 and meeting(9) holds ten
// attendees. The guests differ only in number, so by first name each is Guest.
Meeting meeting(int guests = 2) {
    Meeting m;
    m.id = q("ev1");
    m.title = q("Launch sync");
    m.start = kEnd - 1800.0;
    m.end = kEnd;
    m.confirmedByMe = true;
    m.attendees.push_back(guest(q("Me"), kMe, A::accepted, true));
    for (int n = 0; n < guests; ++n)
        m.attendees.push_back(guest(q("Guest %1").arg(n), q("g%1@acme.com").arg(n)));
    return m;
}

// The name in a promise of the user's own does not reach the mail: this step is printed under Me,
// not under Guest 0.
const std::vector<Found> kMine = {Found{q("Guest 0"), q("Send the deck"), q("Friday"), {}}};

struct World {
    // Has to stay ahead of model, which is a reference bound to it; members are initialized in the
    // order of declaration.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    World() {
        coreState(model).mutatePrefs([](Preferences& p) {
            // Demo mode suppresses the card, so it is off here and one case turns it on again.
            p.demoMode = false;
            p.firstName = q("Ines");
        });
        sourcesState(model).setGoogleAccounts({test::googleAccount(kMe)});
        // Ten minutes past the end, well within the time in which a card can be raised.
        test::setNow(model, kEnd + 600.0);
    }
    // The token is stored either way, so passing false gives a Slack connection with no channel
    // picked for this meeting.
    void slackChannel(bool chosen) {
        sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), q("xoxp-test")}});
        if (chosen)
            coreState(model).mutatePrefs([](Preferences& p) {
                // The key is the title in lower case behind a name: prefix, and it must equal the
                // series the card reports or the channel is not found.
                p.meetingSlackChannels[q("name:launch sync")] = MeetingSlackChannel{q("C1"), q("#launch")};
            });
    }
    // Waits for the raising to finish before the lookup, and returns null when no card came of it.
    // The card's id is the given key behind recap:.
    const Loop* raise(Meeting m, std::vector<Found> mine = kMine, std::vector<Found> theirs = {}, TextSet mailed = {}) {
        test::finish(meetings::raiseMeetingRecap(model, m, q("k"), mine, theirs, kMe, mailed, LoopSource::gmail));
        return findLoop(model, q("recap:k"));
    }
};

// When a meeting gets a recap card, and what it carries.
TEST(MeetingRecap, WhenAMeetingGetsARecapCard) {
    struct Case {
        const char* name;
        std::function<void(World&, Meeting&, TextSet&)> set;
        std::optional<const char*> title; // none: no card
        bool hasDraft = true;
    };
    // A card can be raised until 26 hours after the end: 93,599 s still gives one, 93,600 s (26
    // times 3600) does not.
    const Case cases[] = {
        {"an hour after", [](World&, Meeting&, TextSet&) {}, "Send a recap to Guest and Guest"},
        {"93,599 s after", [](World& w, Meeting&, TextSet&) { test::setNow(w.model, kEnd + 93599.0); },
         "Send a recap to Guest and Guest"},
        {"93,600 s after", [](World& w, Meeting&, TextSet&) { test::setNow(w.model, kEnd + 93600.0); }, {}},
        {"still running", [](World& w, Meeting&, TextSet&) { test::setNow(w.model, kEnd - 60.0); },
         "Send a recap to Guest and Guest"},
        {"not confirmed", [](World&, Meeting& m, TextSet&) { m.confirmedByMe = false; }, {}},
        {"demo mode",
         [](World& w, Meeting&, TextSet&) {
             coreState(w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
         },
         {}},
        {"nine people, no channel", [](World&, Meeting& m, TextSet&) { m = meeting(9); }, {}},
        {"nine people, a channel",
         [](World& w, Meeting& m, TextSet&) {
             // Eight guests are still mailed but nine are not, so here the channel is the only way
             // to a card, and that card has no mail draft.
             m = meeting(9);
             w.slackChannel(true);
         },
         "Post a recap in #launch", false},
        {"eight people", [](World&, Meeting& m, TextSet&) { m = meeting(8); },
         "Send a recap to Guest, Guest and 6 more"},
        {"every one already mailed",
         [](World& w, Meeting&, TextSet& mailed) {
             mailed = {q("g0@acme.com"), q("g1@acme.com")};
             w.slackChannel(false);
         },
         {}},
        {"only those who declined",
         [](World&, Meeting& m, TextSet&) {
             // With one guest declined and the other yet to answer, the card keeps its draft but
             // its title names the meeting instead of people.
             m.attendees[1].answer = A::declined;
             m.attendees[2].answer = A::needsAction;
         },
         "Send a recap of Launch sync"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so that a changed clock, preference or earlier card cannot
        // affect the next one.
        World w;
        Meeting m = meeting();
        TextSet mailed;
        c.set(w, m, mailed);
        const Loop* card = w.raise(m, kMine, {}, mailed);
        // A mismatch ends the whole test here, so below the null check both the card and the
        // expected title are present.
        ASSERT_EQ(card != nullptr, c.title.has_value());
        if (!card)
            continue;
        EXPECT_EQ(card->title, QString::fromUtf8(*c.title));
        EXPECT_EQ(card->draft.has_value(), c.hasDraft);
        EXPECT_EQ(card->recap->steps, 1);
        EXPECT_EQ(card->recap->series, q("name:launch sync"));
    }
}

// The steps of the card: the user's first, under "Me", then the others'
// under their first names; those naming the user's own address dropped. A
// second raise makes no second card.
TEST(MeetingRecap, TheStepsAndTheTemplateBody) {
    World w;
    const std::vector<Found> theirs = {Found{q("g1@acme.com"), q("Share the numbers"), {}, {}},
                                       Found{kMe, q("Book the room"), {}, {}},
                                       Found{q("Dana"), q("Call legal"), q("Monday"), {}}};
    const Loop* card = w.raise(meeting(), kMine, theirs);
    ASSERT_TRUE(card);
    // Steps are joined with their first letter in lower case, and the due part in brackets appears
    // only when a date was found. The closing name is the first name from the preferences.
    EXPECT_EQ(card->draft, q("Hi all,\n\nThanks for today. Next steps from Launch sync:\n"
                             "- Me: send the deck (by Friday)\n- Guest: share the numbers\n- Dana: call legal (by Monday)\n"
                             "\nInes"));
    // One step of the user's and two of the others'; the one under the user's own address is not
    // counted.
    EXPECT_EQ(card->recap->steps, 3);
    EXPECT_EQ(card->rank, 1.6);
    EXPECT_EQ(card->counterpart, q("Launch sync"));

    World own;
    // The only promise is dropped for naming the user, which leaves no steps and therefore no
    // card.
    EXPECT_FALSE(own.raise(meeting(), {}, {Found{kMe, q("Book the room"), {}, {}}}));
    // Without a name to sign with, the body ends at the last step, with no blank line after it.
    EXPECT_EQ(meetings::recapEmailBody(q("Sync"), {{q("Me"), q("ship it"), {}}}, QString()),
              q("Hi all,\n\nThanks for today. Next steps from Sync:\n- Me: ship it"));
}

TEST(MeetingRecap, WhoTheRecapGoesTo) {
    // Addresses are compared trimmed and in lower case, so both Ann entries are one person. The
    // user's two accounts, the no-reply sender and the three malformed addresses appear in neither
    // list.
    const Meeting::AttendeeList people = {
        guest(q("Org"), q(" ORG@acme.com "), A::declined, true),
        guest(q("Ann"), q("ann@acme.com"), std::nullopt),
        guest(q("Ann again"), q("Ann@acme.com"), A::tentative),
        guest(q("Me"), kMe),
        guest(q("Account"), q("work@example.com")),
        guest(q("Robot"), q("no-reply@acme.com")),
        guest(q("Two"), q("a@b@acme.com")),
        guest(q("Nobody"), q("@acme.com")),
        guest(q("Angled"), q("Bo <bo@acme.com>")),
        guest(q("Cy"), q("cy@acme.com"), A::declined),
        guest(q("Di"), q("di@acme.com"), A::needsAction),
    };
    const TextSet own = {kMe, q("work@example.com")};
    const auto emails = [](const RecapRef::RecipientList& list) {
        QStringList out;
        for (const RecapRef::Recipient& r : list)
            out << r.email;
        return out;
    };
    // The organizer is included despite having declined, and a missing answer does not exclude
    // Ann.
    EXPECT_EQ(emails(meetings::recapRecipients(people, own, true)), (QStringList{q("org@acme.com"), q("ann@acme.com")}));
    // The other group: those who declined or have not responded yet.
    EXPECT_EQ(emails(meetings::recapRecipients(people, own, false)), (QStringList{q("cy@acme.com"), q("di@acme.com")}));
}

} // namespace
} // namespace brx::meetingRecapTest
