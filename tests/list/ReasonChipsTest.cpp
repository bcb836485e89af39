// The short reasons under an item: one fixture per branch of the chips of
// a run, a hold and each kind, with the limit the card asks for, on a fixed
// clock in US English; the times as ICU itself writes them.

#include "list/ReasonChips.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/CardWork.h"
#include "model/records/DueDates.h"
#include "model/records/Relationship.h"
#include "model/records/SendReport.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace reasonchips_test {

using test::kWednesday;
using test::local;
using test::q;
using test::str;
using K = Loop::Kind;
using S = Loop::Source;
using list::ReasonChip;

// 10:00 on a Wednesday.
const Timestamp kNow = local(kWednesday, 10, 0);

// The moment as ICU's own US English formatter writes the skeleton.
QString icuText(Timestamp at, const char16_t* skeleton) {
    // ICU calls do nothing once the status holds a failure, so one check at the end covers the
    // generator, the pattern and the format.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("en_US");
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // A skeleton names only the wanted fields and the locale decides their order and punctuation;
    // "j" stands for the locale's preferred hour cycle, which is the 12-hour clock in US English.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    // Takes the zone from Qt and hands it to ICU, so that the expected text doesn't depend on ICU
    // finding the same default by itself. adoptTimeZone takes ownership of the new zone, so
    // nothing is deleted here.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch as a double, hence the factor of 1000.0.
    format.format(UDate(at.unixSeconds() * 1000.0), out);
    EXPECT_TRUE(U_SUCCESS(status));
    // Both string types hold UTF-16, so the units are copied as they are; the QString owns its
    // copy and outlives out.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// One chip as a table row writes it. The loop at the end of the test turns the letter into a tint,
// and a letter other than 'd' or 's' would count as plain.
struct Expected {
    QString text;
    char tint; // 'd' Dusk, 's' Sea, '-' plain
};

// Used only in the failure message, where it prints the chips that were really returned with their
// tints.
std::string describe(const std::vector<ReasonChip>& chips) {
    std::string out;
    for (const ReasonChip& c : chips)
        out += "[" + c.text.toStdString() + " " + (c.tint ? c.tint->toStdString() : "plain") + "] ";
    return out;
}

// Member order matters: the locale is set before the world and the model are built and is restored
// after they are gone, and model can only be bound once modelOwned exists.
class ReasonChips : public ::testing::Test {
  protected:
    // Fixes the clock before each test body, because the chips' wording depends on how far a
    // moment lies from now.
    void SetUp() override { test::setNow(model, kNow); }

    test::ScopedLocale english;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

// The shared starting card. Its why is emptied so that only the reasons a case sets can turn into
// chips, and it arrived one hour before kNow, an age at which a follow-up already reads "No reply
// since yesterday".
Loop item(K kind, S source = S::gmail) {
    Loop l = test::loop(q("item"), kind, source);
    l.counterpart = q("Dana Reyes");
    l.counterpartEmail = q("dana@acme.com");
    l.why.clear();
    l.receivedAt = kNow - 3600;
    return l;
}

// Keeps the two reply fields consistent: with a reply time they count as having answered 3 times,
// without one as 0, so no time ever stands beside a zero count.
Relationship tally(qint64 answered, qint64 dismissed, std::optional<double> theirReply = std::nullopt) {
    Relationship r;
    r.answered = answered;
    r.dismissed = dismissed;
    r.theyAnswered = theirReply ? 3 : 0;
    r.theirReplyTime = theirReply;
    return r;
}

TEST_F(ReasonChips, OneFixturePerBranch) {
    const QString dana = q("dana@acme.com");
    // make is a function so that the card is built inside the loop, after the model and its clock
    // are ready. An absent limit means that every chip is expected, and setup stays empty for
    // cases that need nothing in the model.
    struct Case {
        const char* name;
        std::function<Loop()> make;
        std::optional<int> limit;
        std::vector<Expected> chips;
        std::function<void(AppModel&)> setup = {};
    };
    // Kept as a variable because the same moment goes into the card and into the expected text.
    const Timestamp failedAt = local(kWednesday, 9, 45);
    const Timestamp awayUntil = local(kWednesday.addDays(2), 9, 0);
    const Case cases[] = {
        {"a reply's why: tinted first, the ask plain, the mention dropped",
         [] {
             Loop l = item(K::reply);
             // The why is split at the middle dots. The waiting part is tinted, so it moves to the
             // front with a capital letter; "Direct question" becomes "Asked you directly", and
             // the mention gives no chip.
             l.why = q("Direct question \u00B7 Mentioned in #eng \u00B7 waiting on this since Monday");
             return l;
         },
         std::nullopt,
         {{q("Waiting on this since Monday"), 'd'}, {q("Asked you directly"), '-'}}},
        {"a reply's chips in their order",
         [] {
             Loop l = item(K::reply);
             l.newToYou = true;
             l.starred = true;
             l.timesAsked = 3;
             // Of these four parts, "Due today" is tinted and lands before "Priority", "Direct
             // message" gives no chip, and the other two come last in the order they were written.
             l.why = q("Sent 5 minutes ago \u00B7 Direct message \u00B7 Due today \u00B7 About the deck");
             return l;
         },
         std::nullopt,
         {{q("New to you"), 's'},
          {q("Asked 3 times"), 'd'},
          {q("Starred"), 's'},
          {q("Due today"), 'd'},
          {q("Priority"), 's'},
          {q("You usually answer Dana"), '-'},
          {q("Sent 5 minutes ago"), '-'},
          {q("About the deck"), '-'}},
         [&](AppModel& m) {
             // "Priority" comes from the preferences and "You usually answer Dana" from the tally
             // of 5 answered and 0 dismissed. Both are looked up by Dana's address, so the key
             // must equal the card's counterpartEmail.
             coreState(m).mutatePrefs([&](Preferences& p) { p.priorityPeople = {dana}; });
             listState(m).setRelationships({{dana, tally(5, 0)}});
         }},
        {"the same with a limit of 3",
         [] {
             Loop l = item(K::reply);
             l.newToYou = true;
             l.starred = true;
             // Two has a word of its own, "Asked twice", while 3 in the case above is written as a
             // number. The three chips fill the limit exactly.
             l.timesAsked = 2;
             return l;
         },
         3,
         {{q("New to you"), 's'}, {q("Asked twice"), 'd'}, {q("Starred"), 's'}}},
        {"offered times passed, limit 3: the chip and the first why",
         [&] {
             Loop l = item(K::reply);
             // One minute past is enough for the chip. Only the first part of the why follows it,
             // so "Client" is missing although the limit would leave room for a third chip.
             l.timesOffered = kNow - 60;
             l.draft = q("Tuesday at 3 works");
             l.why = q("Asks for a time \u00B7 Client");
             return l;
         },
         3,
         {{q("The offered times have passed"), 'd'}, {q("Asks for a time"), '-'}}},
        {"a failed send, then the kind's chips",
         [&] {
             Loop l = item(K::reply);
             // The failure is told with its clock time, 9:45 here, and stands before the reason
             // taken from the why.
             l.sendFailedAt = failedAt;
             l.why = q("About the deck");
             return l;
         },
         std::nullopt,
         {{q("Didn't send at ") + icuText(failedAt, u"jmm"), 'd'}, {q("About the deck"), '-'}}},
        {"a failed send that is done: the kind's chips only",
         [&] {
             Loop l = item(K::reply);
             // The failure time is still set, but a done card no longer mentions it.
             l.status = Loop::Status::done;
             l.sendFailedAt = failedAt;
             l.why = q("About the deck");
             return l;
         },
         std::nullopt,
         {{q("About the deck"), '-'}}},
        {"a send cut off: one chip, whatever the kind and hold",
         [&] {
             Loop l = item(K::reply, S::slack);
             // An interrupted send may or may not have gone out, so this one warning replaces the
             // hold and the why. The place to check is named after the card's source, here Slack.
             l.sendInterrupted = true;
             l.hold = HoldRef{q("e"), q("a"), kNow + 3600, kNow + 7200};
             l.why = q("About the deck");
             return l;
         },
         std::nullopt,
         {{q("May have been sent. Check Slack first"), 'd'}}},
        {"a calendar answer cut off",
         [] {
             Loop l = item(K::reply, S::calendar);
             // For a calendar card the same flag speaks of an answer instead of a send.
             l.sendInterrupted = true;
             return l;
         },
         std::nullopt,
         {{q("May have been answered. Check Calendar first"), 'd'}}},
        {"a held reply with a limit of 1: the hold alone",
         [&] {
             Loop l = item(K::reply);
             // Only the start of the hold, 14:00, appears in the chip; the end at 14:30 is not
             // shown. The single chip allowed goes to the hold, so the why is left out.
             l.hold = HoldRef{q("e"), q("a"), local(kWednesday, 14, 0), local(kWednesday, 14, 30)};
             l.why = q("About the deck");
             return l;
         },
         1,
         {{q("On your calendar at ") + icuText(local(kWednesday, 14, 0), u"jmm"), 's'}}},
        {"a held question with a limit of 1: every chip of its kind",
         [&] {
             Loop l = item(K::question, S::claudeCode);
             // Unlike the reply above, a question keeps its own chip after the hold, so the result
             // has two chips in spite of the limit of 1.
             l.hold = HoldRef{q("e"), q("a"), local(kWednesday, 14, 0), local(kWednesday, 14, 30)};
             return l;
         },
         1,
         {{q("On your calendar at ") + icuText(local(kWednesday, 14, 0), u"jmm"), 's'},
          {q("Asking you"), 'd'}}},
        {"a shown run with a limit of 1: the run alone",
         [] {
             Loop l = item(K::reply);
             l.work = CardWork{};
             // The name in the run's first field and its failed state make up the chip, which uses
             // up the limit before the why gets a turn.
             l.work->run = CardWork::Run{q("Devin"), std::nullopt, CardWork::State::failed, kNow, kNow,
                                         std::nullopt};
             l.workFromServer = true;
             l.why = q("About the deck");
             return l;
         },
         1,
         {{q("Devin's cloud run failed"), 'd'}}},
        {"an approval that missed the phone",
         [] { return item(K::approval, S::claudeCode); },
         std::nullopt,
         {{q("Needs your OK"), 'd'}, {q("Couldn't reach your phone \u00B7 waiting here"), 'd'}},
         [](AppModel& m) {
             // The set holds card ids, so the entry has to match the "item" id that item() gives
             // its card.
             agentsState(m).mutatePhoneUnreachable([](TextSet& ids) { ids.insert(q("item")); });
         }},
        {"a review with an empty why: one empty chip",
         [] { return item(K::review, S::github); },
         std::nullopt,
         {{QString(), '-'}}},
        {"a follow-up 36 hours old",
         [] {
             Loop l = item(K::followUp);
             // 36 hours before Wednesday 10:00 is Monday 22:00, yet the chip says yesterday: the
             // wording follows the time passed, not the calendar day.
             l.receivedAt = kNow - 36 * 3600;
             return l;
         },
         std::nullopt,
         {{q("No reply since yesterday"), 's'}}},
        {"a review asked 49 hours ago",
         [] {
             Loop l = item(K::followUp, S::github);
             // 49 hours are two full days and one hour, which reads as 2 days. The GitHub source
             // turns "reply" into "review".
             l.receivedAt = kNow - 49 * 3600;
             return l;
         },
         std::nullopt,
         {{q("No review in 2 days"), 's'}}},
        {"away until Friday",
         [&] {
             Loop l = item(K::followUp);
             l.receivedAt = kNow - 3 * 86400;
             // A return still ahead is given as a date without its hour, and comes before the chip
             // on how long the reply has been missing.
             l.awayUntil = awayUntil;
             return l;
         },
         std::nullopt,
         {{q("Dana away until ") + icuText(awayUntil, u"EEEMMMd"), 's'}, {q("No reply in 3 days"), 's'}}},
        {"back today",
         [] {
             Loop l = item(K::followUp);
             // Two hours before kNow on the same day, so the absence is over and the chip says
             // today.
             l.awayUntil = local(kWednesday, 8, 0);
             return l;
         },
         std::nullopt,
         {{q("Dana back today"), 's'}, {q("No reply since yesterday"), 's'}}},
        {"back since Monday",
         [] {
             Loop l = item(K::followUp);
             // Two days back is Monday, which is named by its weekday.
             l.awayUntil = local(kWednesday.addDays(-2), 8, 0);
             return l;
         },
         std::nullopt,
         {{q("Dana back since Monday"), 's'}, {q("No reply since yesterday"), 's'}}},
        {"an automatic reply",
         [] {
             Loop l = item(K::followUp);
             // No return date is known here, so the chip says only that an automatic reply came.
             l.autoReplyAt = kNow - 600;
             return l;
         },
         std::nullopt,
         {{q("Automatic reply"), 's'}, {q("No reply since yesterday"), 's'}}},
        {"a bounce, even while away",
         [] {
             Loop l = item(K::followUp);
             // The address is cut after 28 characters and ends in an ellipsis. Because the mail
             // never arrived, neither the absence set below nor the missing reply is mentioned.
             l.bouncedFrom = q("dana.reyes.at.a.very.long.address@acme.com");
             l.awayUntil = kNow + 86400;
             return l;
         },
         std::nullopt,
         {{q("Didn't reach dana.reyes.at.a.very.long.ad\u2026"), 'd'}}},
        {"was due, and slower than usual",
         [] {
             Loop l = item(K::followUp);
             l.receivedAt = kNow - 3 * 86400;
             // The chip quotes these words, while askedBy, Monday at 17:00, is the moment that has
             // passed by Wednesday morning.
             l.askedByWords = q("Monday");
             l.askedBy = local(kWednesday.addDays(-2), 17, 0);
             return l;
         },
         std::nullopt,
         {{q("Was due Monday"), 'd'},
          {q("No reply in 3 days"), 's'},
          {q("Dana usually answers within a day"), 'd'}},
         [&](AppModel& m) {
             // Without a known reply time there would be no pace to compare with. The 48600 given
             // here is worded as "within a day", and a wait of 3 days is longer than that.
             listState(m).setRelationships({{dana, tally(0, 0, 48600)}});
         }},
        {"a Linear wait",
         [] {
             Loop l = item(K::followUp, S::linear);
             l.id = q("linear-wait:E-7");
             // For this card the arrival time is told as a due date: Tuesday 9:00 gives "Was due
             // yesterday" instead of a missing reply. From the why only "E-7" remains.
             l.receivedAt = local(kWednesday.addDays(-1), 9, 0);
             l.why = q("Waiting on design \u00B7 E-7");
             return l;
         },
         std::nullopt,
         {{q("Was due yesterday"), 's'}, {q("E-7"), '-'}}},
        {"waiting in the terminal",
         [] {
             Loop l = item(K::waiting, S::claudeCode);
             l.agent = AgentRef{};
             // The tool alone decides the words here, as the agent has neither a detail nor any
             // work set.
             l.agent->tool = q("terminal");
             return l;
         },
         std::nullopt,
         {{q("Waiting in the terminal"), 'd'}}},
        {"waiting with a question at the end of a quote",
         [] {
             Loop l = item(K::waiting, S::claudeCode);
             l.agent = AgentRef{};
             // The closing quotation mark after the question mark must not hide the question, so
             // the card still counts as asking.
             l.agent->detail = q("It says \u201CShall I push?\u201D");
             return l;
         },
         std::nullopt,
         {{q("Asking you"), 'd'}}},
        {"waiting, a question mark inside a word asks nothing",
         [] {
             Loop l = item(K::waiting, S::claudeCode);
             l.agent = AgentRef{};
             // This question mark is followed by more letters, as in a web address, so the text is
             // not taken for a question and the default wording stays.
             l.agent->detail = q("Opened /search?q=x");
             return l;
         },
         std::nullopt,
         {{q("Waiting for your next step"), '-'}}},
        {"waiting without an agent",
         [] { return item(K::waiting, S::claudeCode); },
         std::nullopt,
         {{q("Waiting for your next step"), '-'}}},
        {"waiting after a turn: the failing tests in dusk, the rest plain",
         [] {
             Loop l = item(K::waiting, S::claudeCode);
             l.agent = AgentRef{};
             // The first file is named and the rest are counted, so two files give "and 1 more".
             // Two failed commands give "1 command failed", one less than the field, as the
             // failing tests already have a chip of their own.
             TurnWork work;
             work.files = {q("src/a.ts"), q("src/b.ts")};
             work.tests = false;
             work.testsFailed = 2;
             work.failed = 2;
             l.agent->work = work;
             return l;
         },
         std::nullopt,
         {{q("2 tests failed"), 'd'}, {q("Changed src/a.ts and 1 more"), '-'}, {q("1 command failed"), '-'}}},
        {"waiting after a turn with nothing to report",
         [] {
             Loop l = item(K::waiting, S::codex);
             l.agent = AgentRef{};
             // Work that is present but empty must end in the default wording and not in an empty
             // list of chips.
             l.agent->work = TurnWork{};
             return l;
         },
         std::nullopt,
         {{q("Waiting for your next step"), '-'}}},
        {"a fix ready for review, its customers and due words",
         [] {
             Loop l = item(K::promise);
             l.promise = PromiseRef{};
             l.promise->fixes = CustomerReport::bug;
             // The customer count includes the card's own person: two reporters and Dana make 3.
             l.promise->reporters = FixReporterList{FixReporter{}, FixReporter{}};
             l.promise->pullRequest = PullRequestRef{q("acme/app"), 412, Url(q("https://github.com/acme/app/pull/412"))};
             // The promise's words follow "Due" unchanged, and as they don't say today the chip
             // stays plain.
             l.promise->due = q("by Friday");
             // Adds the last chip, which names the card's counterpart by first name.
             l.promise->waitingSince = kNow - 60;
             return l;
         },
         std::nullopt,
         {{q("Bug report \u00B7 3 customers"), 'd'},
          {q("Ready for review \u00B7 #412"), 's'},
          {q("Due by Friday"), '-'},
          {q("Dana is waiting"), 'd'}}},
        {"a cloud run's branch",
         [] {
             Loop l = item(K::promise);
             l.promise = PromiseRef{};
             l.promise->cloudRun = CloudRun{};
             l.promise->cloudRun->agentName = q("Cursor");
             // There is a page for the branch but no pull request on the promise itself, so the
             // chip speaks of a branch and not of a review.
             l.promise->cloudRun->pullRequestPage = Url(q("https://cursor.com/run/1"));
             return l;
         },
         std::nullopt,
         {{q("Branch from Cursor"), 's'}}},
        {"a cloud run on it",
         [] {
             Loop l = item(K::promise);
             l.promise = PromiseRef{};
             // Neither a page nor a stop time is set, which is what makes the run read as still
             // going.
             l.promise->cloudRun = CloudRun{};
             l.promise->cloudRun->agentName = q("Codex");
             return l;
         },
         std::nullopt,
         {{q("Codex on it, in the cloud"), 's'}}},
        {"a cloud run stopped",
         [] {
             Loop l = item(K::promise);
             l.promise = PromiseRef{};
             l.promise->cloudRun = CloudRun{};
             l.promise->cloudRun->agentName = q("Codex");
             // The stop time takes the place of the "on it" wording, and the agent's name is
             // dropped with it.
             l.promise->cloudRun->stoppedAt = kNow - 60;
             return l;
         },
         std::nullopt,
         {{q("Stopped"), 'd'}}},
        {"a merged pull request, due words no longer shown",
         [] {
             Loop l = item(K::promise);
             l.promise = PromiseRef{};
             l.promise->pullRequest = PullRequestRef{q("acme/app"), 9, Url(q("https://github.com/acme/app/pull/9"))};
             // The merge changes "Ready for review" to "Merged" for the same pull request and
             // silences the due words, even though they say today.
             l.promise->mergedAt = kNow - 60;
             l.promise->due = q("today");
             return l;
         },
         std::nullopt,
         {{q("Merged \u00B7 #9"), 's'}}},
        {"work started in an agent, due today, from a meeting",
         [] {
             Loop l = item(K::promise);
             l.workStartedAt = kNow - 60;
             l.promise = PromiseRef{};
             // The stored agent name is lower case and the chip shows it as "Codex".
             l.promise->workAgent = q("codex");
             // Due today is tinted, while "by Friday" in the fix case above stays plain.
             l.promise->due = q("today");
             // The meeting's title is cut after 32 characters, in the middle of "design", and an
             // ellipsis marks the cut.
             l.promise->meeting = q("Weekly planning with the whole design team");
             return l;
         },
         std::nullopt,
         {{q("In Codex"), 's'},
          {q("Due today"), 'd'},
          {q("From Weekly planning with the whole d\u2026"), '-'}}},
        {"a hand-off's steps",
         [] {
             Loop l = item(K::handoff, S::claudeCode);
             // With the first of three steps done, the next open one is shown, counted from one:
             // step 2 of 3.
             l.steps = HandoffStepList{HandoffStep{}, HandoffStep{}, HandoffStep{}};
             (*l.steps)[0].doneAt = kNow;
             return l;
         },
         std::nullopt,
         {{q("Only you can do this"), '-'}, {q("Step 2 of 3"), '-'}}},
        {"a recap ended an hour ago",
         [] {
             Loop l = item(K::recap, S::calendar);
             l.recap = RecapRef{};
             // One step takes the singular, and the hour since the meeting's end is written short
             // as "1h ago".
             l.recap->steps = 1;
             l.recap->meetingEnd = kNow - 3600;
             return l;
         },
         std::nullopt,
         {{q("1 next step"), 's'}, {q("Ended 1h ago"), '-'}}},
        {"a meeting reminder 30 s ahead",
         [] {
             Loop l = item(K::reminder, S::added);
             l.reminder = ReminderRef{};
             l.reminder->meeting = q("Design review");
             // Minutes are rounded up, so 30 seconds ahead read as 1 minute and never as 0.
             l.reminder->meetingStart = kNow + 30;
             return l;
         },
         std::nullopt,
         {{q("Design review in 1 min"), 'd'}}},
        {"a meeting reminder 61 s ahead",
         [] {
             Loop l = item(K::reminder, S::added);
             l.reminder = ReminderRef{};
             l.reminder->meeting = q("Design review");
             // One second over a full minute already counts as the next one: 61 seconds become 2
             // minutes.
             l.reminder->meetingStart = kNow + 61;
             return l;
         },
         std::nullopt,
         {{q("Design review in 2 min"), 'd'}}},
        {"a meeting reminder after the start",
         [] {
             Loop l = item(K::reminder, S::added);
             l.reminder = ReminderRef{};
             l.reminder->meeting = q("Design review");
             // One second past the start there is nothing left to count down, so the chip only
             // names the meeting.
             l.reminder->meetingStart = kNow - 1;
             return l;
         },
         std::nullopt,
         {{q("For Design review"), 's'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own world and model, so that preferences, relationships or
        // unreachable ids set up by one case can't add chips to the next. The world is declared
        // first because the model is built from its environment and must go before it.
        test::ModelWorld fresh;
        OwnedModel mOwned{fresh.env()};
        AppModel& m = *mOwned;
        // The clock comes before setup and the card, as the ages in the table are all measured
        // from kNow.
        test::setNow(m, kNow);
        // Calling an empty std::function throws, so cases without a setup have to be skipped here.
        if (c.setup)
            c.setup(m);
        const Loop l = c.make();
        // The model holds the same card that is passed to the call below, so lookups through the
        // model and the argument agree.
        coreState(m).setLoops({l});
        const std::vector<ReasonChip> chips = list::loopReasonChips(l, m, c.limit);
        std::vector<ReasonChip> expected;
        // Builds the real chip values from the table, with plain becoming an absent tint. The
        // comparison then covers number, order, text and tint at once.
        for (const Expected& e : c.chips)
            expected.push_back({e.text, e.tint == 'd'   ? std::optional(list::duskTint())
                                        : e.tint == 's' ? std::optional(list::seaTint())
                                                        : std::nullopt});
        EXPECT_EQ(chips, expected) << describe(chips);
    }
}

// The due chip of a promise follows the due label with its repetition.
TEST_F(ReasonChips, DueChipTakesTheRepeatsLabel) {
    // The promise is due on Friday at 17:00 and repeats by the week, so its label should end in
    // the repetition.
    Loop l = item(K::promise);
    l.promise = PromiseRef{};
    l.promise->due = q("Friday");
    l.promise->dueDate = local(kWednesday.addDays(2), 17, 0);
    l.promise->repeats = q("week");
    coreState(model).setLoops({l});
    // The expected text is taken from repeatsLabel itself rather than written out, so the chip is
    // tied to the label whatever its first part says.
    const std::optional<QString> label = repeatsLabel(model, std::optional<PromiseRef>(*l.promise));
    // The label is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->endsWith(q(" \u00B7 every week"))) << str(*label);
    // The chip must be the label exactly, untinted and the only one, with no "Due" put before it
    // by the chip code.
    EXPECT_EQ(list::loopReasonChips(l, model, std::nullopt), (std::vector<ReasonChip>{{*label, std::nullopt}}));
}

} // namespace reasonchips_test
} // namespace brx
