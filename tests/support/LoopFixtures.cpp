/*
 * Builds cards for tests at two extremes, one with just the basic fields and one with nearly
 * everything filled, plus small variations on the basic card. The filled card gets its nested
 * values from a helper that derives them from a seed, so the same seed gives equal cards and
 * another seed gives different ones. The smaller builders start from the basic card and change
 * only what their case needs, so a change to its values reaches them all. Nothing here reads the
 * clock or creates files; only the system's temporary path comes from outside.
 */
#include "tests/support/LoopFixtures.h"

#include <QDir>

namespace brx::test {

// Only puts the path together; the folder is not created. It follows the machine's temporary
// folder, so expected values should be built with this function too, not written out.
QString agentFolder(const QString& relative) { return QDir::tempPath() + u'/' + relative; }

namespace {

// Builds the values of one entry; every text and time carries the seed.
class Filler {
  public:
    explicit Filler(int seed) : seed_(seed) {}

    // text("draft") with seed 3 gives "draft-3". Two fields given the same word therefore hold
    // equal text, which is why most calls pass a word of their own.
    QString text(const char* what) const {
        return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(seed_);
    }
    Url url(const char* path) const {
        return Url(QStringLiteral("https://example.com/%1/%2").arg(QLatin1String(path)).arg(seed_));
    }
    // The offset is in seconds and each seed starts a day after the one before: seed 2 with offset
    // -60 is 760000000.125 + 172800 - 60 = 760172740.125. The eighth of a second is exact in
    // binary, so it shows whether fractions survive without adding rounding of its own. An offset
    // of a whole day lands on the next seed's base time.
    Timestamp at(double offset) const { return Timestamp{760000000.125 + seed_ * 86400.0 + offset}; }
    qint64 number(qint64 base) const { return base + seed_; }

    EmailAddress address(const char* who) const {
        return EmailAddress{text(who),
                            QStringLiteral("%1.%2@example.com").arg(QLatin1String(who)).arg(seed_)};
    }
    std::vector<EmailAddress> addresses(const char* a, const char* b) const {
        return {address(a), address(b)};
    }
    TextList texts(const char* a, const char* b) const { return {text(a), text(b)}; }

    // Used for the card itself and for the thread of every agent draft, so within one seed these
    // are all equal.
    GmailRef gmail() const {
        GmailRef g;
        g.threadId = text("thread");
        g.messageId = text("message");
        g.rfcMessageId = QStringLiteral("<%1@mail.example.com>").arg(seed_);
        g.references = QStringLiteral("<r%1@mail.example.com>").arg(seed_);
        g.subject = QStringLiteral("Re: Angebot f\u00fcr %1").arg(seed_);
        // Two addresses in one string, parted by a comma, as a mail header may carry them.
        g.replyTo = QStringLiteral("ana.%1@example.com, noreply@example.com").arg(seed_);
        // One entry for each address in replyTo, the second left blank, so a list with a gap in it
        // is covered as well.
        g.replyLabels = TextList{QStringLiteral("Ana"), QString()};
        g.alsoTo = addresses("bo", "cy");
        g.cc = addresses("di", "ed");
        g.copied = TextList{QStringLiteral("fa@example.com"), QStringLiteral("gu@example.com")};
        g.blindCopied = addresses("ha", "io");
        g.mailingLists =
            TextList{QStringLiteral("dev@lists.example.com"), QStringLiteral("team@lists.example.com")};
        g.account = QStringLiteral("me@example.com");
        g.writeAs = QStringLiteral("me+alias@example.com");
        g.teamInbox = QStringLiteral("support@example.com");
        return g;
    }

    SlackRef slack() const {
        SlackRef s;
        s.channel = text("C");
        // The seed is padded to the six digits Slack has after the point: seed 7 gives
        // "1712345678.000007". The thread below is stamped 78 seconds earlier, so the message
        // reads as a reply within it.
        s.ts = QStringLiteral("1712345678.%1").arg(seed_, 6, 10, QLatin1Char('0'));
        s.replyThread = QStringLiteral("1712345600.%1").arg(seed_, 6, 10, QLatin1Char('0'));
        s.place = QStringLiteral("#caf\u00e9-%1").arg(seed_);
        s.mention = text("U-mention");
        s.sender = text("U-sender");
        s.outside = true;
        s.broadcast = true;
        s.members = number(40);
        return s;
    }

    // Lasts half an hour, from 3600 to 5400 seconds after the seed's base time. Holds of one seed
    // share their account and times and differ only in the given text.
    HoldRef hold(const char* what) const {
        return HoldRef{text(what), QStringLiteral("me@example.com"), at(3600), at(5400)};
    }

    RecapRef recap() const {
        RecapRef r;
        r.meeting = QStringLiteral("Weekly sync \u2014 %1").arg(seed_);
        r.meetingEnd = at(-3600);
        // The recipients and those left off have four different addresses, so mixing up the two
        // lists shows.
        r.to = {{text("to-a"), QStringLiteral("a@example.com")},
                {text("to-b"), QStringLiteral("b@example.com")}};
        r.leftOff = RecapRef::RecipientList{{text("off-a"), QStringLiteral("c@example.com")},
                                            {text("off-b"), QStringLiteral("d@example.com")}};
        r.account = QStringLiteral("me@example.com");
        r.steps = number(2);
        r.series = text("series");
        r.slack = RecapPost{text("post"), text("C-recap"), QStringLiteral("#recaps")};
        r.emailSent = true;
        return r;
    }

    // The test results agree with each other: two failed, two are named, and the overall result is
    // false although tests ran.
    TurnWork turn() const {
        TurnWork w;
        w.files = texts("src/a.cpp", "src/b.cpp");
        w.commands = number(5);
        w.failed = 1;
        w.tests = false;
        w.testsPassed = number(10);
        w.testsFailed = 2;
        w.failingTests = texts("test_a", "test_b");
        w.ranTests = true;
        w.openedPullRequest = true;
        w.pullRequest = url("pull");
        w.pushedBranch = branch();
        return w;
    }

    // Shared by the agent's turn and the promise, so both name the same branch pushed at the same
    // time.
    PushedBranch branch() const {
        return PushedBranch{QStringLiteral("acme/widgets"), text("fix/branch"), at(-60)};
    }

    // Questions of one seed differ only in their wording; the header and both options are the
    // same.
    AgentQuestion question(const char* what) const {
        AgentQuestion q;
        q.question = text(what);
        q.header = text("header");
        q.options = {{text("yes"), text("go ahead")}, {text("no"), text("stop")}};
        q.multiSelect = true;
        return q;
    }

    AgentRef agent() const {
        AgentRef a;
        a.sessionId = text("session");
        a.cwd = agentFolder(QStringLiteral("src/proj-%1").arg(seed_));
        a.tool = QStringLiteral("Bash");
        a.detail = QStringLiteral("git push origin main");
        a.questions = AgentQuestionList{question("q1"), question("q2")};
        a.work = turn();
        // Nests an array holding a string and a number inside an object, so that a copy which
        // flattens the value or turns numbers into text is noticed.
        a.always =
            JSONValue::object({{QStringLiteral("allow"),
                                JSONValue::array({JSONValue::string(QStringLiteral("Bash(git push:*)")),
                                                  JSONValue::number(seed_)})},
                               {QStringLiteral("scope"), JSONValue::string(QStringLiteral("project"))}});
        return a;
    }

    // The given word goes only into `original`; everything else is the same for each draft of a
    // seed.
    AgentDraft agentDraft(const char* what) const {
        AgentDraft d;
        d.via = AgentDraft::Via::email;
        d.agent = LoopSource::codex;
        d.project = text("project");
        d.text = QStringLiteral("Hallo %1, anbei die \u00c4nderung.").arg(seed_);
        d.original = text(what);
        // Written two minutes before the base time and edited 90 seconds later, so the edit comes
        // after the writing.
        d.writtenAt = at(-120);
        d.editedAt = at(-30);
        d.requestID = text("request");
        d.step = 1;
        // One recipient has the flag set and the other has not, so both values are covered in one
        // list.
        d.to = {{text("r1"), QStringLiteral("r1@example.com"), true, QStringLiteral("old1@example.com")},
                {text("r2"), QStringLiteral("r2@example.com"), false, QStringLiteral("old2@example.com")}};
        d.subject = text("subject");
        d.account = QStringLiteral("me@example.com");
        d.thread = gmail();
        d.slack = slack();
        d.slackPerson = text("U-person");
        return d;
    }

    // The word names the step and also reaches its draft, which keeps the drafts of two steps
    // apart.
    HandoffStep step(const char* what) const {
        HandoffStep s;
        s.title = text(what);
        s.detail = text("detail");
        s.doneAt = at(-10);
        s.link = url("step");
        s.copy = QStringLiteral("export TOKEN=%1").arg(seed_);
        s.draft = agentDraft(what);
        return s;
    }

    FixReporter reporter(const char* who) const {
        FixReporter r;
        r.name = text(who);
        r.email = QStringLiteral("%1@customer.example").arg(QLatin1String(who));
        r.words = QStringLiteral("\u201cThe export crashes\u201d (%1)").arg(seed_);
        r.subject = text("report");
        r.reportedAt = at(-7200);
        r.gmail = FixThread{QStringLiteral("me@example.com"), text("fix-thread"), text("fix-subject"),
                            text("in-reply-to"), text("refs")};
        r.slack = slack();
        r.senderConfirmed = true;
        r.draft = text("tell");
        r.toldAt = at(-5);
        r.modelDraft = text("model-tell");
        r.leftOut = false;
        return r;
    }

    // Fills the promise's fields side by side to give each a value, not to tell a likely story: it
    // is merged, done and still waiting at once.
    PromiseRef promise() const {
        PromiseRef p;
        p.meeting = QStringLiteral("Planung \u00fcbermorgen %1").arg(seed_);
        p.meetingEnd = at(-86400);
        p.due = QStringLiteral("Friday");
        p.dueDate = at(3 * 86400);
        p.account = QStringLiteral("me@example.com");
        p.writingSince = at(-300);
        p.forMe = true;
        // The remainder keeps the number within 1 to 28 for seeds from 0 up: seed 27 gives 28,
        // seed 28 starts again at 1 and seed 30 gives 3.
        p.repeats = QStringLiteral("monthly:%1").arg(seed_ % 28 + 1);
        p.threadId = text("promise-thread");
        p.movedFrom = QStringLiteral("Thursday");
        p.linearIssue = LinearIssueRef{text("lin-id"), QStringLiteral("ENG-%1").arg(seed_), url("linear")};
        p.doneInLinear = at(-100);
        // The number and the link are derived separately: seed 3 gives number 103 and a link
        // ending in "/pull/3". Neither can be worked out from the other.
        p.pullRequest = PullRequestRef{QStringLiteral("acme/widgets"), number(100), url("acme/widgets/pull")};
        p.mergedAt = at(-50);
        p.pushedBranch = branch();
        p.waitingSince = at(-400);
        p.agentSession =
            AgentSessionRef{LoopSource::cursor, text("promise-session"), agentFolder(QStringLiteral("src"))};
        p.workAgent = QStringLiteral("codex");
        p.introTo = IntroAsk{text("intro"), QStringLiteral("intro@example.com"),
                             at(-900),      text("ask-thread"),
                             at(-800),      false};
        p.subject = text("promise-subject");
        p.inReplyTo = text("promise-in-reply-to");
        p.references = text("promise-refs");
        p.fixes = CustomerReport::bug;
        p.reporters = FixReporterList{reporter("rea"), reporter("rob")};
        p.othersToTell = texts("other-a", "other-b");
        p.issue = FiledIssue{FiledIssue::Tracker::github, QStringLiteral("#%1").arg(number(480)),
                             url("acme/widgets/issues"), text("issue-id"), text("author")};
        p.filingSince = at(-600);
        // Set field by field because the run has many values of like type, which would be easy to
        // swap in a braced list. It is both ready and stopped, so that both times are filled.
        CloudRun run;
        run.lane = CloudLane::cursorAPI;
        run.agentName = QStringLiteral("Cursor");
        run.startedAt = at(-500);
        run.repo = QStringLiteral("acme/widgets");
        run.cursorAgent = text("cursor-agent");
        run.cursorRun = text("cursor-run");
        run.pullRequestPage = url("acme/widgets/compare");
        run.readyAt = at(-40);
        run.stoppedAt = at(-20);
        run.endedWithout = QStringLiteral("UNOPENED");
        run.title = text("run-title");
        run.problem = QStringLiteral("There's no Cursor API key on this computer to check on its run.");
        p.cloudRun = run;
        p.reworded = true;
        p.heldOff = QStringLiteral("held.%1@example.com").arg(seed_);
        return p;
    }

    // The state is a parameter so that one list can hold rows in different states; the id is the
    // only other value that differs between rows of a seed.
    CardWork::Row row(const char* what, CardWork::Row::State state) const {
        CardWork::Row r;
        r.id = text(what);
        r.when = QStringLiteral("2m");
        r.pressing = true;
        r.title = text("row-title");
        r.line = QStringLiteral("Ran the tests \u2713");
        r.agent = QStringLiteral("claudeCode");
        r.state = state;
        r.label = text("label");
        r.since = at(-200);
        r.afterSend = true;
        return r;
    }

    CardWork work() const {
        CardWork w;
        w.v = 2;
        w.run = CardWork::Run{QStringLiteral("codex"),
                              text("project"),
                              CardWork::State::needsYou,
                              at(-1000),
                              at(-100),
                              QStringLiteral("https://example.com/run")};
        w.then = CardWork::RowList{row("row-1", CardWork::Row::State::offer),
                                   row("row-2", CardWork::Row::State::done)};
        // Later than the times of the run and its rows, so the update is the newest moment in the
        // work.
        w.updatedAt = at(-1);
        return w;
    }

  private:
    int seed_;
};

} // namespace

// The optional parts are left untouched, which makes this the card for checking that absent values
// stay absent. Its time is fixed and whole, without the fraction that the seeded times carry.
Loop requiredOnlyLoop() {
    Loop l;
    l.id = QStringLiteral("gmail:required");
    l.source = LoopSource::gmail;
    l.kind = LoopKind::reply;
    l.status = LoopStatus::open;
    l.title = QStringLiteral("Lunch on Friday?");
    l.counterpart = QStringLiteral("Ana");
    l.why = QStringLiteral("Asks you directly");
    l.rank = 0.5;
    l.receivedAt = Timestamp{760000000};
    l.isDemo = false;
    return l;
}

// Sets fields that would not occur together, such as being sent, snoozed and closed, because the
// aim is a value in each and not a believable card. Flags and some texts are the same for every
// seed, so cards of different seeds should be told apart by id.
Loop fullLoop(int seed) {
    const Filler f(seed);
    Loop l;
    l.id = QStringLiteral("gmail:%1").arg(seed);
    l.source = LoopSource::gmail;
    l.kind = LoopKind::followUp;
    l.status = LoopStatus::sending;
    // Holds accented letters and an emoji that takes two UTF-16 units in a QString, so wrong
    // encoding or cutting by units shows up here.
    l.title = QStringLiteral("Re: Angebot f\u00fcr Z\u00fcrich \U0001F4C8 %1").arg(seed);
    l.preview = f.text("preview");
    l.message = QStringLiteral("\u3053\u3093\u306b\u3061\u306f, can you send it by Friday? (%1)").arg(seed);
    l.counterpart = QStringLiteral("Zo\u00eb \u00c5ngstr\u00f6m");
    l.counterpartEmail = QStringLiteral("zoe.%1@example.com").arg(seed);
    l.why = QStringLiteral("Asks you directly \u00b7 %1").arg(seed);
    l.draft = f.text("draft");
    l.gist = f.text("gist");
    // Its third value is the same text as the card's draft above; change the two together to keep
    // them equal.
    l.stance = Stance{f.text("stance"), true, f.text("draft"), f.text("yes")};
    l.photo = f.url("photo");
    l.draftEditedAt = f.at(-20);
    l.originalDraft = f.text("original-draft");
    l.modelDraft = f.text("model-draft");
    l.droppedRecipients = f.texts("dropped-a", "dropped-b");
    l.bccSender = true;
    // Covers a string, a fraction, a boolean and a null inside an array, next to a plain number in
    // the object around it.
    l.conversation = JSONValue::object(
        {{QStringLiteral("turns"),
          JSONValue::array({JSONValue::string(QStringLiteral("hi \u00e9")), JSONValue::number(seed + 0.5),
                            JSONValue::boolean(true), JSONValue::null()})},
         {QStringLiteral("seed"), JSONValue::number(seed)}});
    l.sendInterrupted = true;
    l.sendStartedAt = f.at(-2);
    // Goes above 1 from seed 1 on (1.75), and quarters are exact in binary, so ranks can be
    // compared for equality.
    l.rank = 0.75 + seed;
    l.receivedAt = f.at(-3600);
    l.snoozedUntil = f.at(7200);
    l.setAsideForThem = f.at(-1800);
    l.askedStillWaitingAt = f.at(-900);
    l.sendAt = f.at(5);
    l.resolution = QStringLiteral("Marked done");
    l.closedAt = f.at(-60);
    l.closedByJudgment = true;
    l.askedByWords = QStringLiteral("by Friday");
    l.askedBy = f.at(3 * 86400);
    l.timesAsked = f.number(1);
    l.autoReplyAt = f.at(-3000);
    l.awayUntil = f.at(5 * 86400);
    l.bouncedFrom = QStringLiteral("old.%1@example.com").arg(seed);
    l.starred = true;
    l.hold = f.hold("hold");
    l.sendFailedAt = f.at(-4);
    l.newToYou = true;
    l.senderConfirmed = true;
    l.wroteWhileAside = f.at(-1000);
    l.recap = f.recap();
    l.gmail = f.gmail();
    l.slack = f.slack();
    l.link = Url(QStringLiteral("https://mail.google.com/mail/u/0/#all/thread-%1").arg(seed));
    l.agent = f.agent();
    l.promise = f.promise();
    l.reminder = ReminderRef{ReminderRef::Moment::meeting, f.at(-10), f.text("reminder-meeting"), f.at(-20),
                             QStringLiteral("email")};
    // The fractions are halves, quarters and eighths, which are stored exactly, and the 0.0 checks
    // that a zero is kept apart from a missing value.
    l.judgment =
        Judgment{0.5, 0.25, 2, 1, QStringLiteral("reply"), true, 0.0, CustomerReport::feature, 0.125};
    l.isDemo = true;
    l.waitAnyway = true;
    l.broughtBackAt = f.at(-30);
    l.reopenedAt = f.at(-25);
    l.workStartedAt = f.at(-15);
    l.agentPlan = AgentPlan{QStringLiteral("1. Reproduce\n2. Fix"), f.at(-12)};
    l.agentDraft = f.agentDraft("agent-draft");
    // Equals the start of the last slot offered below.
    l.timesOffered = f.at(86400 + 3600);
    l.offeredSlots = DateIntervalList{{f.at(86400), 1800}, {f.at(86400 + 3600), 1800}};
    // The second length has half a second in it, so durations are checked for fractions as well as
    // times.
    l.offeredEarlier = DateIntervalList{{f.at(-86400), 3600}, {f.at(-86400 + 7200), 2700.5}};
    l.proposedFree = DateInterval{f.at(2 * 86400), 3600};
    // The time lies 30 days before the base time and the interval is 30 days too, so the two
    // together end exactly at the base time.
    l.update = UpdateRef{f.text("update"),
                         QStringLiteral("Investor update \u2014 March"),
                         f.at(-30 * 86400),
                         30 * 86400.0,
                         f.addresses("inv-a", "inv-b"),
                         f.addresses("cc-a", "cc-b"),
                         f.addresses("bcc-a", "bcc-b")};
    l.connector = ConnectorRef{f.text("connector"),
                               QStringLiteral("Things"),
                               QStringLiteral("checklist"),
                               f.text("item"),
                               f.url("item"),
                               true,
                               true};
    l.booked = f.hold("booked");
    l.paidHint = QStringLiteral("Paid on 3 March");
    l.paidCheckedAt = f.at(-40);
    l.addedAt = f.at(-50);
    l.steps = HandoffStepList{f.step("step-1"), f.step("step-2")};
    l.rsvp = RSVP::tentative;
    l.prepFor = PrepRef{f.text("meeting-id"), QStringLiteral("Board meeting"), f.at(86400)};
    l.invitedFor = DateInterval{f.at(4 * 86400), 5400};
    l.pullDetails = PullDetails{f.number(3), 120, 45, PullDetails::Checks::failed, 2, f.at(-70)};
    l.proposal = TimeProposal{{{f.at(86400), 1800}, {f.at(2 * 86400), 1800}}, RSVP::accepted};
    // The same folder as the session in the promise, though the agent and the session id differ.
    l.agentRun = AgentRun{QStringLiteral("claudeCode"), f.text("run-session"), agentFolder(QStringLiteral("src")),
                          f.at(-80)};
    l.work = f.work();
    l.workFromServer = true;
    l.todo = 1.0;
    l.todoTitle = QStringLiteral("Send Zo\u00eb the numbers");
    l.sameAs = QStringLiteral("slack:C1:%1").arg(seed);
    return l;
}

// The id is taken as given, so its prefix need not match the source. Everything not set here comes
// from the basic card, including its title and time.
Loop loop(const QString& id, Loop::Kind kind, Loop::Source source) {
    Loop l = requiredOnlyLoop();
    l.id = id;
    l.kind = kind;
    l.source = source;
    l.status = Loop::Status::open;
    return l;
}

Loop fixCard(const QString& id, const QString& title) {
    Loop card = loop(id, Loop::Kind::promise);
    card.title = title;
    // The promise has to exist before its field can be set on the next line. Its reporters are
    // left for the test to add.
    card.promise = PromiseRef{};
    card.promise->fixes = CustomerReport::bug;
    return card;
}

Loop rankedReply(const QString& id, double rank, Timestamp received) {
    Loop l = loop(id);
    l.rank = rank;
    l.receivedAt = received;
    return l;
}

// The address is both the counterpart's and the one replied to, so the two agree. The thread and
// message ids are fixed: two of these cards share a thread unless the test changes it.
Loop proposedTimeReply(const QString& id, const QString& address, const DateInterval& proposed) {
    Loop l = loop(id);
    l.counterpart = QStringLiteral("Ann Lima");
    l.counterpartEmail = address;
    GmailRef mail;
    mail.threadId = QStringLiteral("t1");
    mail.messageId = QStringLiteral("m1");
    mail.subject = QStringLiteral("Re: Roadmap chat");
    mail.replyTo = address;
    l.gmail = mail;
    l.proposedFree = proposed;
    return l;
}

// Keeps the order and any repeats, so a comparison also checks sorting; no loops give an empty
// list.
std::vector<QString> ids(const std::vector<Loop>& loops) {
    std::vector<QString> out;
    out.reserve(loops.size());
    for (const Loop& l : loops)
        out.push_back(l.id);
    return out;
}

// The title doubles as the id, so meetings in one test need different titles to be told apart. It
// ends 1800 seconds after its start, and attendees get an address but no name.
Meeting halfHourMeeting(const QString& title, Timestamp start, const TextList& attendees) {
    Meeting m;
    m.id = title;
    m.title = title;
    m.start = start;
    m.end = start + 1800;
    for (const QString& email : attendees) {
        Meeting::Attendee a;
        a.email = email;
        m.attendees.push_back(a);
    }
    return m;
}

} // namespace brx::test
