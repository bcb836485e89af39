/*
 * Builds the sample cards and meetings from fixed English text and a moment passed in, keeping
 * nothing between calls. demoDayLoops starts each card with demoCard, then adds its texts and the
 * data of its source; demoMail, demoJudgment and demoAgent fill the repeated parts. pilotMonday
 * supplies the date that the mails quote, and demoMeetings appends what demoTomorrowMeetings
 * returns. Times are offsets in seconds from the given moment or from a local midnight, and the
 * sample people are shared constants, so a name and its address agree across cards and guest
 * lists.
 */
#include "model/records/DemoDay.h"

#include "foundation/ZonedDateText.h"
#include "model/records/FollowUpAsked.h"
#include "model/records/LocalTime.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace brx {

namespace {

// One sample address per sample person, the same wherever that person is
// named; the domain is one kept for examples.
struct DemoPerson {
    const char* name;
    const char* address;
};
constexpr DemoPerson kDemoRhona{"Rhona Vale", "rhona.vale@example.com"};
constexpr DemoPerson kDemoIlse{"Ilse Marlow", "ilse.marlow@example.com"};
constexpr DemoPerson kDemoTeo{"Teo Brandt", "teo.brandt@example.com"};
constexpr DemoPerson kDemoJuno{"Juno Hale", "juno.hale@example.com"};
constexpr DemoPerson kDemoCasimir{"Casimir Webb", "casimir.webb@example.com"};
constexpr DemoPerson kDemoRhea{"Rhea Dunmore", "rhea.dunmore@example.com"};

// Shared by the lead card's title, its mail subject (through demoMail) and demoLeadSender, so the
// three cannot drift apart.
constexpr const char* kDemoPilotSubject = "Can you confirm the pilot start date?";

QString demoText(const char* text) { return QString::fromUtf8(text); }

// The start of the local day of `t`, `days` days on; none when the calendar
// cannot form it.
std::optional<Timestamp> demoDayStart(Timestamp t, qint64 days, const Calendar& calendar) {
    const QDate day = localDate(t, calendar.timeZone);
    if (!day.isValid())
        return std::nullopt;
    // Steps by calendar date and then looks up midnight, instead of adding 86400 seconds per day,
    // so a day of 23 or 25 hours does not shift the result.
    return localMoment(day.addDays(days), QTime(0, 0), calendar.timeZone);
}

// "Monday, Mar 9": the pilot's first day as the texts name it.
QString demoPilotDayText(Timestamp now) {
    const Calendar calendar = Calendar::current();
    // The weekday is fixed text, which fits because pilotMonday steps forward to a Monday; the
    // month and day follow the user's locale.
    return QStringLiteral("Monday, ") +
           zonedSkeletonText(pilotMonday(now, calendar), QStringLiteral("MMMd"), QLocale(), calendar.timeZone);
}

// Fills what all cards share and leaves the message, draft, reason and source data to the caller.
// The id is passed bare: "rhona" becomes "demo:rhona". The counterpart's address is not set here;
// demoMail does that for mail cards, while the pull request and promise cards set it themselves.
Loop demoCard(const char* id, Loop::Source source, Loop::Kind kind, const char* title, const char* counterpart,
              double rank, Timestamp receivedAt) {
    Loop l;
    l.id = QStringLiteral("demo:") + demoText(id);
    l.source = source;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = demoText(title);
    l.counterpart = demoText(counterpart);
    l.rank = rank;
    l.receivedAt = receivedAt;
    l.isDemo = true;
    return l;
}

// The mail record of a sample mail card: thread and message "demo-<name>",
// the card's title for a subject, the person's address to reply to.
void demoMail(Loop& l, const char* ids, const DemoPerson& person) {
    l.counterpartEmail = demoText(person.address);
    GmailRef mail;
    mail.threadId = QStringLiteral("demo-") + demoText(ids);
    // One id serves both, so the sample thread consists of this single message.
    mail.messageId = mail.threadId;
    // Reads the card's title, so the title must be in place before this call; demoCard sees to
    // that.
    mail.subject = l.title;
    mail.replyTo = demoText(person.address);
    l.gmail = std::move(mail);
}

// The four scores are neighbouring doubles, so a swapped pair still compiles: the order is
// needsReply, directAsk, urgency, effort.
Judgment demoJudgment(double needsReply, double directAsk, double urgency, double effort, const char* kind) {
    Judgment j;
    j.needsReply = needsReply;
    j.directAsk = directAsk;
    j.urgency = urgency;
    j.effort = effort;
    j.kind = demoText(kind);
    return j;
}

// Both agent cards get the same session id and folder from here and differ in the tool; the caller
// adds the detail or the questions.
AgentRef demoAgent(const char* tool) {
    AgentRef agent;
    agent.sessionId = QStringLiteral("demo");
    agent.cwd = QStringLiteral("/Users/you/code/api");
    agent.tool = demoText(tool);
    return agent;
}

Meeting::Attendee demoGuest(const DemoPerson& person) {
    // Filled by position, so a change in the order of Attendee's fields has to be followed here.
    return Meeting::Attendee{demoText(person.name), demoText(person.address), std::nullopt, false};
}

// The id must be passed with its "demo-" prefix, since nothing is added here and isSampleMeeting
// tests for it.
Meeting demoMeeting(const char* id, const char* title, Timestamp start, Timestamp end, const char* joinLink,
                    std::initializer_list<DemoPerson> guests) {
    Meeting m;
    m.id = demoText(id);
    m.title = demoText(title);
    m.start = start;
    m.end = end;
    m.joinURL = Url(demoText(joinLink));
    for (const DemoPerson& guest : guests)
        m.attendees.push_back(demoGuest(guest));
    return m;
}

// The nearest quarter hour in seconds since the reference date, halves away
// from zero.
Timestamp demoQuarterHour(double seconds) { return Timestamp{std::round(seconds / 900.0) * 900.0}; }

} // namespace

DemoSender demoLeadSender() {
    const QString name = demoText(kDemoRhona.name);
    // The first name is the text before the first space: "Rhona Vale" gives "Rhona".
    return {name, name.section(u' ', 0, 0), demoText(kDemoPilotSubject)};
}

// Decides by the id prefix alone, so a new sample meeting whose id lacks it would be taken for a
// real one.
bool isSampleMeeting(const Meeting& meeting) { return meeting.id.startsWith(QLatin1String("demo-")); }

Timestamp pilotMonday(Timestamp after, const Calendar& calendar) {
    const QDate today = localDate(after, calendar.timeZone);
    if (!today.isValid())
        return after;
    // Starting 8 days on puts the result 8 to 14 days ahead. From Sunday, March 1 the start is
    // already Monday, March 9; from Monday, March 2 it is Tuesday the 10th, and the loop walks on
    // to Monday the 16th.
    QDate day = today.addDays(8);
    // The validity test also ends the loop: an invalid QDate has weekday 0, which would never
    // equal Monday.
    while (day.isValid() && day.dayOfWeek() != Qt::Monday)
        day = day.addDays(1);
    // When the zone cannot place that midnight, the caller gets its own moment back, so there is
    // always a time to format.
    return localMoment(day, QTime(0, 0), calendar.timeZone).value_or(after);
}

// Cards are appended in a fixed order that is not the order of rank: the ranks run 3.9, 2.4, 2.9,
// 2.6, 2.7, 0, 3.2, 0, 0. A caller that wants them ranked has to sort.
std::vector<Loop> demoDayLoops(Timestamp now, const QString& firstName) {
    const QString pilotDay = demoPilotDayText(now);
    const bool named = !firstName.isEmpty();
    const QString greeting = named ? QStringLiteral("Hi ") + firstName + u',' : QStringLiteral("Hi,");
    // Carries its own blank line, so a draft without a first name ends at its last sentence with
    // no trailing space. With "Sam", the greeting is "Hi Sam," and the drafts end in "Sam" two
    // lines down.
    const QString signOff = named ? QStringLiteral("\n\n") + firstName : QString();
    const QString thanks = named ? QStringLiteral("Thanks,\n") + firstName : QStringLiteral("Thanks");
    using Source = Loop::Source;
    using Kind = Loop::Kind;
    std::vector<Loop> out;
    // Matches the nine cards pushed below; a different number only costs or wastes an allocation.
    out.reserve(9);

    const DemoSender lead = demoLeadSender();
    // Received 18 hours before now, with the highest rank of the set. Subject and names come from
    // the same constants as demoLeadSender, which keeps other samples that name this sender in
    // step.
    Loop rhona = demoCard("rhona", Source::gmail, Kind::reply, kDemoPilotSubject, kDemoRhona.name, 3.9, now - 64800);
    rhona.message = greeting +
                    QStringLiteral("\n\nLegal signed off on the pilot agreement yesterday, so we're ready on our side. "
                                   "Can you confirm the start date? We've been planning around ") +
                    pilotDay + QStringLiteral(", but can move it a week if that's easier for your team.\n\nThanks,\n") +
                    lead.firstName;
    rhona.draft = QStringLiteral("Hi ") + lead.firstName + QStringLiteral(", confirmed: the pilot kicks off ") +
                  pilotDay + QStringLiteral(". I'll send the invite and onboarding checklist today.") + signOff;
    rhona.why =
        QStringLiteral("Asked you directly · ") + lead.firstName + QStringLiteral(" is waiting on this · takes a minute");
    rhona.gist = lead.firstName + QStringLiteral(" needs the pilot start date.");
    // The record is added after demoCard because it copies the title as subject.
    demoMail(rhona, "rhona", kDemoRhona);
    rhona.judgment = demoJudgment(0.97, 0.94, 2.6, 0.2, "reply");
    // The card is moved out, so nothing may read it after this line; the same holds for each card
    // below.
    out.push_back(std::move(rhona));

    Loop ilse = demoCard("ilse", Source::gmail, Kind::reply, "Feedback on the Q4 roadmap doc?", kDemoIlse.name, 2.4,
                         now - 93600);
    ilse.message = greeting + QStringLiteral("\n\nThe Q4 roadmap doc is in the shared drive. Could you look it over "
                                             "before our 1:1? I'd most like your take on whether the billing rework "
                                             "fits in Q4 or should slip to Q1.\n\nIlse");
    ilse.draft = QStringLiteral("Hi Ilse, I went through the Q4 roadmap. I'd keep the billing rework in Q4 if we drop "
                                "the invoice export from it; otherwise it slips to Q1. Happy to talk it through in "
                                "our 1:1.") +
                 signOff;
    ilse.why = QStringLiteral("Asked you directly · reply today");
    ilse.gist = QStringLiteral("Ilse wants your take on the roadmap doc.");
    demoMail(ilse, "ilse", kDemoIlse);
    ilse.judgment = demoJudgment(0.91, 0.88, 1.7, 1.1, "review");
    out.push_back(std::move(ilse));

    // Names the same #482 as the pull request card further down, and its draft promises the
    // approval, so the number has to change in both places.
    Loop teo = demoCard("teo", Source::gmail, Kind::reply, "Are we still shipping Thursday?", kDemoTeo.name, 2.9,
                        now - 2400);
    teo.message = QStringLiteral("Quick check: are we still shipping Thursday? I need to tell support by end of day. "
                                 "The only open item I know of is #482.\n\nTeo");
    teo.draft = QStringLiteral("Yes, Thursday holds. The last blocker is #482, and I'm approving it today.") + signOff;
    teo.why = QStringLiteral("Sent to you · reply today · takes a minute");
    teo.gist = QStringLiteral("Teo asks if the ship date still holds.");
    demoMail(teo, "teo", kDemoTeo);
    teo.judgment = demoJudgment(0.93, 0.71, 1.9, 0.3, "reply");
    out.push_back(std::move(teo));

    // The title holds the whole chat message, so no separate message is set, and the draft carries
    // no sign-off.
    Loop juno = demoCard("juno", Source::slack, Kind::reply,
                         "Can we move the pricing page review to Thursday? Design needs one more pass.", kDemoJuno.name,
                         2.6, now - 1500);
    juno.draft = QStringLiteral("Works for me. I'll move the review to Thursday and update the invite.");
    juno.why = QStringLiteral("Mentioned in #launch · reply today · takes a minute");
    juno.gist = QStringLiteral("Juno wants to move the pricing page review.");
    SlackRef slack;
    slack.channel = QStringLiteral("C0LAUNCH");
    // Channel and ts are fixed text and do not move with `now`; receivedAt does.
    slack.ts = QStringLiteral("1792390000.000100");
    // Pointing the reply thread at the message itself makes an answer start a thread under it.
    slack.replyThread = slack.ts;
    slack.place = QStringLiteral("#launch");
    juno.slack = std::move(slack);
    juno.judgment = demoJudgment(0.9, 0.85, 1.8, 0.2, "schedule");
    out.push_back(std::move(juno));

    Loop pull = demoCard("pr482", Source::github, Kind::review, "Add a dead-letter table to the retry queue",
                         kDemoTeo.name, 2.7, now - 10800);
    pull.why = QStringLiteral("Review requested · #482");
    pull.counterpartEmail = demoText(kDemoTeo.address);
    pull.link = Url(QStringLiteral("https://github.com/example/api/pull/482"));
    out.push_back(std::move(pull));

    // Three days and two hours back. One value feeds both the card's receivedAt and the askedLine
    // text, so the two agree.
    const Timestamp askedAt = now - 266400;
    Loop casimir = demoCard("casimir", Source::gmail, Kind::followUp, "Contract redlines", kDemoCasimir.name, 0, askedAt);
    // Here the message is the user's own earlier mail, greeting Casimir and signed with `thanks`;
    // the draft is the nudge that follows it.
    casimir.message = QStringLiteral("Hi Casimir,\n\nHere are our redlines on the contract. Could legal take a look "
                                     "this week? We'd like to sign before the pilot starts on ") +
                      pilotDay + QStringLiteral(".\n\n") + thanks;
    casimir.draft = QStringLiteral("Hi Casimir,\n\nJust bumping this in case it got buried. Did legal get a chance to "
                                   "look at the redlines? We'd love to sign before the pilot starts.\n\n") +
                    thanks;
    casimir.why = FollowUps::askedLine(askedAt, now);
    demoMail(casimir, "casimir", kDemoCasimir);
    out.push_back(std::move(casimir));

    Loop promise = demoCard("promise", Source::granola, Kind::promise, "Send the onboarding checklist", kDemoRhona.name,
                            3.2, now - 72000);
    promise.why = QStringLiteral("From \u201CPilot planning\u201D");
    promise.counterpartEmail = demoText(kDemoRhona.address);
    PromiseRef made;
    made.meeting = QStringLiteral("Pilot planning");
    // The same 20 hours back as receivedAt above, so the promise dates from the end of its
    // meeting.
    made.meetingEnd = now - 72000;
    made.due = QStringLiteral("before the kickoff today");
    // The start of today, to match the word "today" in `due`. Where the date reads "Due today",
    // promiseDueLabel can then show "Due before the kickoff today" from the spoken words.
    made.dueDate = demoDayStart(now, 0, Calendar::current());
    promise.promise = std::move(made);
    out.push_back(std::move(promise));

    Loop approval = demoCard("agent-approval", Source::claudeCode, Kind::approval, "Wants to run pnpm db:migrate",
                             "Claude Code", 0, now - 120);
    approval.why = QStringLiteral("api");
    AgentRef run = demoAgent("Bash");
    run.detail = QStringLiteral("pnpm db:migrate --env local");
    approval.agent = std::move(run);
    out.push_back(std::move(approval));

    Loop question = demoCard("agent-question", Source::claudeCode, Kind::question,
                             "Should the retry queue drop events older than 24 hours, or keep retrying until they "
                             "succeed?",
                             "Claude Code", 0, now - 360);
    question.why = QStringLiteral("api");
    AgentRef ask = demoAgent("AskUserQuestion");
    AgentQuestion retries;
    // Copied from the card's title so that the card and the question it opens show the same words.
    retries.question = question.title;
    retries.header = QStringLiteral("Retries");
    retries.multiSelect = false;
    retries.options = {
        {QStringLiteral("Drop after 24 hours"), QStringLiteral("Simplest; old events are gone for good")},
        {QStringLiteral("Keep them and add a dead-letter table"),
         QStringLiteral("Nothing is lost; failed events wait for a look")}};
    ask.questions = AgentQuestionList{std::move(retries)};
    question.agent = std::move(ask);
    out.push_back(std::move(question));
    return out;
}

std::vector<Meeting> demoMeetings(Timestamp now) {
    // The next whole five minutes at least three minutes ahead.
    const double base = std::ceil((now.seconds + 180) / 300) * 300;
    std::vector<Meeting> out{
        demoMeeting("demo-1on1", "1:1 with Ilse Marlow", Timestamp{base}, Timestamp{base + 1800},
                    "https://zoom.us/j/5550100101", {kDemoIlse}),
        demoMeeting("demo-design-review", "Design review", demoQuarterHour(base + 9000), demoQuarterHour(base + 11700),
                    "https://meet.google.com/dmo-dsgn-rvw", {kDemoTeo, kDemoJuno, kDemoRhea}),
        demoMeeting("demo-kickoff", "Pilot kickoff with Brackwell", demoQuarterHour(base + 18000),
                    demoQuarterHour(base + 20700), "https://zoom.us/j/5550100102", {kDemoRhona, kDemoCasimir}),
    };
    for (Meeting& m : demoTomorrowMeetings(now))
        out.push_back(std::move(m));
    return out;
}

std::vector<Meeting> demoTomorrowMeetings(Timestamp now) {
    // When tomorrow's midnight cannot be formed, the offsets below count from `now` instead.
    const Timestamp tomorrow = demoDayStart(now, 1, Calendar::current()).value_or(now);
    return {
        demoMeeting("demo-standup", "Team standup", tomorrow + 34200, tomorrow + 35100,
                    "https://meet.google.com/dmo-stnd-upx", {kDemoTeo, kDemoJuno}),
        demoMeeting("demo-pricing", "Pricing review with Brackwell", tomorrow + 50400, tomorrow + 53100,
                    "https://zoom.us/j/5550100103", {kDemoRhona}),
    };
}

} // namespace brx
