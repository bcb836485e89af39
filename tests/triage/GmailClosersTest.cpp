// Cards of mail archived in Gmail and the question whether archiving closes
// them; automatic replies and bounces to mail the user waits on.

#include "triage/GmailClosers.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/ArchivedAsk.h"
#include "model/records/EmailMessage.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::gmail_closers {
namespace {

using test::q;

// ---- Archived in Gmail

struct ArchiveWorld {
    // Has to stay above `model`: members are built in the order they are declared, and the
    // reference below is bound to what `acting` owns.
    test::ActingModel acting;
    AppModel& model = *acting.model;

    // With no argument the setting stays unchosen, the state in which archived cards are queued
    // for the question. True or false stands for a user who has already answered.
    ArchiveWorld(std::optional<bool> closes = std::nullopt) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.archiveClosesCards = closes; });
    }
    // The counterpart can be chosen because the question names the person by it.
    void add(const char* id, const char* counterpart = "Ann Smith") {
        Loop card = test::gmailReply(q(id));
        card.counterpart = q(counterpart);
        addLoop(model, card);
    }
    // Reports the ids one by one in the order given, which is the order the queue is expected to
    // keep.
    void archive(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            triage::noteArchivedInGmail(model, q(id));
    }
    // Lists the queue as stored, including cards that the question no longer counts. Use
    // `archivedAskLoops` to see the ones that still matter.
    std::vector<QString> queued() const {
        std::vector<QString> ids;
        for (const ArchivedAsk& a : sourcesState(model).archivedAsking())
            ids.push_back(a.id);
        return ids;
    }
    Loop::Status status(const char* id) const { return acting.status(q(id)); }
};

TEST(ArchivedInGmail, QueuesEachCardOnceAndAsksAboutTheOnesStillThere) {
    ArchiveWorld w;
    for (const char* id : {"a1", "a2", "a3", "a4", "a5"})
        w.add(id);
    // "a1" comes twice, but is expected once and in its first place.
    w.archive({"a1", "a2", "a1", "a3", "a4", "a5"});
    EXPECT_EQ(w.queued(), (std::vector<QString>{q("a1"), q("a2"), q("a3"), q("a4"), q("a5")}));
    // The queue entry holds the message's id beside the card's. That pair makes it possible to
    // notice later that the card has moved on to another message.
    EXPECT_EQ(sourcesState(w.model).archivedAsking().front(), (ArchivedAsk{q("a1"), q("m-a1")}));
    // The first queued card gives the name and the others are only counted: five cards make "Ann's
    // email and 4 more".
    EXPECT_EQ(triage::archivedAskText(w.model),
              q("You archived Ann\u2019s email and 4 more in Gmail. Close cards for emails you archive?"));

    // Closed meanwhile, snoozed ahead, replaced by a newer message: left out.
    closeLoop(w.model, q("a2"), q("Done"), false, false);
    // An hour ahead of the model's own clock, so the card is still asleep when the question is put
    // together.
    changeLoop(w.model, q("a3"), [&](Loop& l) { l.snoozedUntil = coreState(w.model).exactNow + 3600; });
    // The queue still says "m-a4" for this card, so the ids no longer match: the message that was
    // archived is not the one the card is about now.
    changeLoop(w.model, q("a4"), [](Loop& l) { l.gmail->messageId = q("m-newer"); });
    // Cards are filtered when the question is read. Of the five, "a2" is closed, "a3" is asleep
    // and "a4" has a newer message, which leaves two and so "1 more".
    EXPECT_EQ(test::ids(triage::archivedAskLoops(w.model)), (std::vector<QString>{q("a1"), q("a5")}));
    EXPECT_EQ(triage::archivedAskText(w.model),
              q("You archived Ann\u2019s email and 1 more in Gmail. Close cards for emails you archive?"));

    closeLoop(w.model, q("a1"), q("Done"), false, false);
    closeLoop(w.model, q("a5"), q("Done"), false, false);
    // With no open card left there is nothing to ask, and the text is null rather than a question
    // about zero emails.
    EXPECT_EQ(triage::archivedAskText(w.model), std::nullopt);
    EXPECT_EQ(w.queued().size(), 5u) << "the queue waits for an answer";
}

TEST(ArchivedInGmail, TheNameIsTheCounterpartsFirstWord) {
    // Outer and repeated spaces don't count as words, so "  Bo   Chen " gives "Bo". A name without
    // any word is used as it stands: the three spaces of the last row reappear in the question.
    const struct {
        const char* counterpart;
        const char* text;
    } cases[] = {
        {"Ann Smith", "You archived Ann\u2019s email in Gmail. Close cards for emails you archive?"},
        {"  Bo   Chen ", "You archived Bo\u2019s email in Gmail. Close cards for emails you archive?"},
        {"", "You archived \u2019s email in Gmail. Close cards for emails you archive?"},
        {"   ", "You archived    \u2019s email in Gmail. Close cards for emails you archive?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counterpart);
        ArchiveWorld w;
        w.add("a1", c.counterpart);
        w.archive({"a1"});
        EXPECT_EQ(triage::archivedAskText(w.model), q(c.text));
    }
}

TEST(ArchivedInGmail, AnswersStoreTheSettingAndAYesClosesUnderOneToast) {
    struct Case {
        const char* name;
        // Cards closed by hand after archiving but before the answer. They shrink what a yes still
        // has to close, which decides between the plural toast, the singular one and none.
        std::vector<const char*> closedFirst;
        std::function<void(ArchiveWorld&)> answer;
        int open; // how many of a1, a2 stay open (a3 was closed before)
        std::optional<bool> setting;
        // Null means the answer closes nothing. The test then expects neither a toast nor a new
        // entry in the history.
        std::optional<const char*> toast;
    };
    const Case cases[] = {
        {"yes", {}, [](ArchiveWorld& w) { triage::answerArchivedAsk(w.model, true); }, 0, true,
         "Closed 2 archived in Gmail"},
        {"the switch answers the question", {},
         [](ArchiveWorld& w) { triage::setArchiveClosesCards(w.model, true); }, 0, true,
         "Closed 2 archived in Gmail"},
        {"yes to one card", {"a2"}, [](ArchiveWorld& w) { triage::answerArchivedAsk(w.model, true); }, 0, true,
         "Closed: archived in Gmail"},
        {"yes with no card left", {"a1", "a2"}, [](ArchiveWorld& w) { triage::answerArchivedAsk(w.model, true); }, 0,
         true, std::nullopt},
        {"no", {}, [](ArchiveWorld& w) { triage::answerArchivedAsk(w.model, false); }, 2, false, std::nullopt},
        {"the switch says no", {}, [](ArchiveWorld& w) { triage::setArchiveClosesCards(w.model, false); }, 2, false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveWorld w;
        w.add("a1");
        w.add("a2", "Bo Chen");
        w.add("a3");
        // The setting is still unchosen here, so all three cards go into the queue and stay open
        // until the answer.
        w.archive({"a1", "a2", "a3"});
        // In every row "a3" is queued but already closed by the time of the answer. It must not be
        // counted in the toast: two closed cards give "Closed 2", not 3.
        closeLoop(w.model, q("a3"), q("Done"), false, false);
        for (const char* id : c.closedFirst)
            closeLoop(w.model, q(id), q("Done"), false, false);
        // Clears whatever toast the steps above may have left, so one found later can only come
        // from the answer.
        coreState(w.model).setToast(std::nullopt);
        const size_t historyBefore = listState(w.model).activity().size();
        // Taken after the setup and before the answer, as the state that undo has to bring back.
        const std::vector<Loop> before = test::cardsAsStored(w.model);

        c.answer(w);

        EXPECT_EQ(coreState(w.model).prefs().archiveClosesCards, c.setting);
        // Each answer empties the queue, a no included, and so does a yes that found no card to
        // close. Otherwise the question could come back after it was settled.
        EXPECT_TRUE(w.queued().empty());
        EXPECT_EQ(int(w.status("a1") == Loop::Status::open) + int(w.status("a2") == Loop::Status::open), c.open);
        // The resolution is still "Done" and not "Archived in Gmail": a card closed earlier isn't
        // closed a second time.
        EXPECT_EQ(findLoop(w.model, q("a3"))->resolution, q("Done"));
        if (!c.toast) {
            EXPECT_FALSE(coreState(w.model).toast());
            EXPECT_EQ(listState(w.model).activity().size(), historyBefore);
            continue;
        }
        if (w.status("a1") == Loop::Status::done) {
            EXPECT_EQ(findLoop(w.model, q("a1"))->resolution, q("Archived in Gmail"));
        }
        ASSERT_TRUE(coreState(w.model).toast());
        const Toast toast = *coreState(w.model).toast();
        EXPECT_EQ(toast.text, q(*c.toast));
        // One entry in the history for the whole answer, even when two cards were closed by it.
        EXPECT_EQ(listState(w.model).activity().size(), historyBefore + 1);
        ASSERT_EQ(toast.logged.size(), 1u);
        const auto& history = listState(w.model).activity();
        // The toast refers to the entry by its id. Checking that the id is in the history ties the
        // two together, beyond the mere counts above.
        EXPECT_TRUE(std::ranges::any_of(history, [&](const Activity& a) { return a.id == toast.logged.front(); }));
        // A single undo has to restore all the cards the answer closed, since they share one
        // toast.
        EXPECT_TRUE(test::undoPutsBack(w.model, before));
    }
}

TEST(ArchivedInGmail, OnceChosenArchivesCloseSilentlyOrNotAtAll) {
    struct Case {
        const char* name;
        std::optional<bool> closes;
        // Alters the card before it is added, so the model never sees it in its plain form.
        std::function<void(Loop&)> card;
        Loop::Status status;
    };
    // The base for the times in the rows. The lambdas capture it by reference, so it has to
    // outlive `cases`.
    const Timestamp now = test::t0;
    const Case cases[] = {
        {"yes: closed on its own", true, [](Loop&) {}, Loop::Status::done},
        {"yes, but brought back from the history", true, [&](Loop& l) { l.broughtBackAt = now - 60; },
         Loop::Status::open},
        {"yes, but snoozed ahead", true, [&](Loop& l) { l.snoozedUntil = now + 60; }, Loop::Status::open},
        {"yes, snooze ended", true, [&](Loop& l) { l.snoozedUntil = now - 60; }, Loop::Status::done},
        {"yes, but no Gmail reference", true, [](Loop& l) { l.gmail.reset(); }, Loop::Status::open},
        {"no", false, [](Loop&) {}, Loop::Status::open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is chosen before anything is archived. This takes the other path through
        // `noteArchivedInGmail`, which closes the card or leaves it, and never asks.
        ArchiveWorld w(c.closes);
        Loop card = test::gmailReply(q("a1"));
        c.card(card);
        addLoop(w.model, card);
        w.archive({"a1"});
        // With the setting on, three things still keep a card open: it was brought back from the
        // history, it is snoozed to a time ahead, or it has no Gmail reference. A snooze that
        // ended a minute ago doesn't count.
        EXPECT_EQ(w.status("a1"), c.status);
        // Cards that stay open aren't queued either: once the user has chosen, there is no
        // question left for them to wait for.
        EXPECT_TRUE(w.queued().empty());
        // No toast even when the card was closed, unlike the closing that follows an answer to the
        // question.
        EXPECT_FALSE(coreState(w.model).toast());
        if (c.status == Loop::Status::done) {
            EXPECT_EQ(findLoop(w.model, q("a1"))->resolution, q("Archived in Gmail"));
        }
    }
}

TEST(ArchivedInGmail, TheSettingIsLeftOutUntilChosen) {
    // The setting has three states, and unchosen has to stay apart from false. A no means that
    // archived cards are neither closed nor asked about, so mixing up the two would keep the
    // question from being asked.
    for (const std::optional<bool> closes : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
        Preferences p;
        p.archiveClosesCards = closes;
        const QJsonObject json = QJsonDocument::fromJson(*p.encode()).object();
        // The key is missing from the JSON when nothing was chosen, rather than written as null or
        // false.
        EXPECT_EQ(json.contains(u"archiveClosesCards"), closes.has_value());
        if (closes) {
            EXPECT_EQ(json.value(u"archiveClosesCards").toBool(), *closes);
        }
        // The way back: a missing key must decode to null again, not to a default of false.
        EXPECT_EQ(Preferences::decode(*p.encode())->archiveClosesCards, closes);
    }
}

// ---- Automatic replies and bounces

EmailMessage message(const char* from, const char* subject, HeaderMap headers = {}, const char* body = "",
                     const char* snippet = "") {
    EmailMessage m;
    // Only the address is filled in and the display name stays empty, so the cases rest on the
    // address alone.
    m.from = EmailAddress{QString(), q(from)};
    m.subject = q(subject);
    // The cases write header names in lower case and vary only the case of the values, such as
    // "Auto-Replied" and "Bulk".
    m.headers = std::move(headers);
    m.body = q(body);
    m.snippet = q(snippet);
    // The date is left unset. The tests that work out a return date set it themselves, because
    // such a date is reckoned from the reply's.
    return m;
}

TEST(AutomaticMail, HeadersAndSubjectsSayWhatIsAutomatic) {
    const struct {
        const char* name;
        EmailMessage m;
        // Some headers count by their presence, even when empty, like "x-autoreply". Others count
        // by value: "auto-submitted" unless it is "no", and "precedence" for bulk, junk or
        // auto_reply but not list. An out-of-office phrase at the start of the subject is enough
        // too, even beside "auto-submitted: no"; after "Re:" it isn't.
        bool autoReply;
        // A mailer daemon or postmaster before the @ means failure, unless the subject, body or
        // snippet speaks of a delay or a retry, since that mail may still arrive. From other
        // senders the subject has to say so, as "Undeliverable:" does.
        bool failure;
    } cases[] = {
        {"a person", message("ann@acme.com", "Re: lunch"), false, false},
        {"auto-submitted", message("ann@acme.com", "Re: lunch", {{q("auto-submitted"), q("Auto-Replied")}}), true,
         false},
        {"auto-submitted no", message("ann@acme.com", "Re: lunch", {{q("auto-submitted"), q("No")}}), false, false},
        {"auto-submitted no, out-of-office subject",
         message("ann@acme.com", "Out of Office: Ann", {{q("auto-submitted"), q("no")}}), true, false},
        {"x-autoreply, empty", message("ann@acme.com", "Re: lunch", {{q("x-autoreply"), QString()}}), true, false},
        {"x-autorespond", message("ann@acme.com", "Re: lunch", {{q("x-autorespond"), q("1")}}), true, false},
        {"x-auto-response-suppress",
         message("ann@acme.com", "Re: lunch", {{q("x-auto-response-suppress"), q("All")}}), true, false},
        {"precedence bulk", message("ann@acme.com", "News", {{q("precedence"), q("Bulk")}}), true, false},
        {"precedence junk", message("ann@acme.com", "News", {{q("precedence"), q("junk")}}), true, false},
        {"precedence auto_reply", message("ann@acme.com", "x", {{q("precedence"), q("auto_reply")}}), true, false},
        {"precedence list", message("ann@acme.com", "News", {{q("precedence"), q("list")}}), false, false},
        {"German subject", message("ann@acme.com", "Abwesenheitsnotiz: Ann"), true, false},
        {"Spanish subject", message("ann@acme.com", "Respuesta automática: hola"), true, false},
        {"Korean subject", message("ann@acme.com", "자동 응답: 회의"), true, false},
        {"a phrase not at the start", message("ann@acme.com", "Re: out of office"), false, false},
        {"mailer daemon", message("MAILER-DAEMON@mx.acme.com", "Returned"), false, true},
        {"postmaster, any subject", message("postmaster@acme.com", "Hello"), false, true},
        {"mailer daemon, delayed subject", message("mailer-daemon@acme.com", "Delivery Delayed"), false, false},
        {"postmaster, delayed body", message("postmaster@acme.com", "Notice", {}, "We will retry for 2 days."), false,
         false},
        {"delayed snippet", message("postmaster@acme.com", "Notice", {}, "", "Delivery is delayed to bo"), false,
         false},
        {"failure subject", message("ops@acme.com", "Undeliverable: lunch"), false, true},
        {"failure subject, other case", message("ops@acme.com", "Delivery Status Notification (Failure)"), false, true},
        {"a daemon name after the @", message("ops@mailer-daemon.acme.com", "Hi"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.isAutoReply(), c.autoReply);
        // The two answers are separate: a bounce from a daemon isn't an automatic reply, so code
        // that wants both kinds has to ask for both.
        EXPECT_EQ(c.m.isDeliveryFailure(), c.failure);
    }
}

TEST(AutomaticMail, TrailingAutomaticMailIsDroppedUpToAPersonOrOneOfOurs) {
    const EmailMessage person = message("ann@acme.com", "Re: lunch");
    const EmailMessage away = message("ann@acme.com", "Automatic reply: lunch");
    const EmailMessage bounce = message("mailer-daemon@acme.com", "Returned mail: x");
    // Both automatic by its subject and written by the user. Its capitals differ from the entry in
    // `own`, so the match has to ignore case.
    const EmailMessage ownAway = message("Me@Acme.com", "Out of office");
    const TextSet own{q("me@acme.com")};
    const struct {
        const char* name;
        std::vector<EmailMessage> thread;
        // How many messages remain, counted from the start of the thread. Messages are dropped
        // from the end only: {person, away, bounce} keeps 1, while {away, person} keeps both
        // because its last message is from a person.
        size_t kept;
    } cases[] = {
        {"nothing", {}, 0},
        {"only automatic", {away, bounce}, 0},
        {"a person, then automatic", {person, away, bounce}, 1},
        {"automatic in the middle", {away, person}, 2},
        {"one of ours counts", {person, ownAway, away}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the last row the walk back drops `away` and stops at `ownAway`, which leaves 2. The
        // user's own message ends the dropping even though its subject looks automatic.
        EXPECT_EQ(droppingTrailingAutomatic(c.thread, own).size(), c.kept);
    }
}

TEST(Bounces, TheBouncedAddressIsTheFirstThatIsNotTheMailers) {
    const QString padding(20000, u' ');
    const struct {
        const char* name;
        QString body;
        QString snippet;
        // Expected in lower case whatever the body holds. Null when only the mailer's own
        // addresses are found, or when the part after the @ has no ending, as in "bo@localhost".
        std::optional<QString> address;
    } cases[] = {
        {"after the daemon", q("From MAILER-DAEMON@mx.acme.com: Bo.Chen+x@Acme.IO failed"), {}, q("bo.chen+x@acme.io")},
        {"only the daemon and the postmaster", q("mailer-daemon@mx.acme.com postmaster@acme.com"), {}, std::nullopt},
        {"the snippet when there is no body", {}, q("to bo@acme.io failed"), q("bo@acme.io")},
        {"right after a daemon's address", q("mailer-daemon@mx.acme.com%bo@acme.io"), {}, q("%bo@acme.io")},
        {"no domain ending", q("bo@localhost failed"), {}, std::nullopt},
        {"just within the first 20,000", padding.left(19989) + q("bo@acme.io"), {}, q("bo@acme.io")},
        {"past the first 20,000", padding + q("bo@acme.io"), {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body and snippet are set from the row below. The snippet matters only in the row
        // whose body is empty.
        EmailMessage m = message("mailer-daemon@acme.com", "Returned mail");
        m.body = c.body;
        m.snippet = c.snippet;
        EXPECT_EQ(triage::bouncedAddress(m), c.address);
    }
}

TEST(Bounces, ACraftedBodyOfAHundredKilobytesIsReadQuickly) {
    // Half of the hundred kilobytes. Long runs around an @ are the kind of text on which a
    // backtracking pattern can take time that grows with the square of the length.
    const QString run(50000, u'a');
    const struct {
        const char* name;
        QString body;
        // Null for the four bodies that hold no full address in the part searched. The last row
        // has one ahead of the run, so a quick search that simply gave up on long bodies would
        // fail there.
        std::optional<QString> address;
    } cases[] = {
        {"a run, an @ and dots", run + u'@' + QString(50000, u'.'), std::nullopt},
        {"one long run", run + run, std::nullopt},
        {"a run of dotted letters", q("x@") + QString(q("a.")).repeated(50000), std::nullopt},
        {"many @s", QString(q("a@")).repeated(50000), std::nullopt},
        {"an address then a run", q("bo@acme.io ") + run + u'@' + QString(50000, u'.'), q("bo@acme.io")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmailMessage m = message("mailer-daemon@acme.com", "Undeliverable: x");
        m.body = c.body;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(triage::bouncedAddress(m), c.address);
        // In milliseconds, for one whole call. The limit is meant to tell linear work from
        // quadratic work, not to measure speed closely.
        EXPECT_LT(timer.elapsed(), 100);
    }
}

TEST(Bounces, ACardIsMarkedOnceWithTheAddressAndLosesItsDraft) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // The second argument is the card's draft, which the bounce is expected to remove.
    addLoop(model, test::gmailReply(q("f1"), q("Hi Bo")));
    triage::noteBounce(model, q("f1"), q("bo@acme.io"));
    EXPECT_EQ(findLoop(model, q("f1"))->bouncedFrom, q("bo@acme.io"));
    // The draft goes together with the marking, in the same call.
    EXPECT_EQ(findLoop(model, q("f1"))->draft, std::nullopt);

    // Gives the card a new draft, so the second bounce would have something to remove if it were
    // taken up.
    changeLoop(model, q("f1"), [](Loop& l) { l.draft = q("Hi again"); });
    // A different address on purpose: the first mark has to stay, and the draft written since then
    // has to survive.
    triage::noteBounce(model, q("f1"), q("cy@acme.io"));
    EXPECT_EQ(findLoop(model, q("f1"))->bouncedFrom, q("bo@acme.io"));
    EXPECT_EQ(findLoop(model, q("f1"))->draft, q("Hi again"));
    // No card has this id. There is nothing to compare afterwards; the call only has to return
    // without failing.
    triage::noteBounce(model, q("gone"), q("cy@acme.io"));
}

TEST(Bounces, ACardWaitsOnItsCounterpartAndItsReplyToList) {
    Loop card = test::loop(q("f1"), Loop::Kind::followUp);
    card.counterpartEmail = q("Ana@Acme.com");
    // The address is compared in lower case, and a card without any Gmail reference still gives
    // its counterpart.
    EXPECT_EQ(triage::waitedOnAddresses(card), TextSet{q("ana@acme.com")});
    card.gmail = GmailRef{};
    // The list mixes spaces, a tab and an empty entry between commas, which all have to be trimmed
    // or skipped. It also repeats the counterpart in lower case, so the set ends with three
    // addresses and not four.
    card.gmail->replyTo = q(" Bo@acme.io,\tcy@acme.io , ,ana@acme.com");
    EXPECT_EQ(triage::waitedOnAddresses(card), (TextSet{q("ana@acme.com"), q("bo@acme.io"), q("cy@acme.io")}));
    card.counterpartEmail.reset();
    card.gmail->replyTo.clear();
    // With neither a counterpart nor a reply-to list the set is empty, so no sender can match.
    EXPECT_TRUE(triage::waitedOnAddresses(card).empty());
}

// Monday 1 March 2027, 10:00 UTC.
const Timestamp kReplyAt = Timestamp::fromUnixSeconds(1803895200);
// Keeps the table's times as whole seconds and converts them once, since `fromUnixSeconds` is
// given a double here.
Timestamp at(qint64 s) { return Timestamp::fromUnixSeconds(double(s)); }

TEST(AutoReplies, TheStatedReturnSnoozesTheCardUntilThePersonIsBack) {
    // The expected snoozes are fixed moments that fall at 09:00 in UTC, so a machine in another
    // zone would get other results.
    test::ScopedTimeZone utc("UTC");
    test::ScopedLocale english;
    const struct {
        const char* name;
        const char* body;
        // The day read from the text. Dates before the reply's own day or more than 60 days after
        // it are ignored: 15 May is 75 days after 1 March. With two dates the earlier one counts,
        // as 5 March does before 8 March.
        QDate away; // null: none
        // 09:00 on the day after the stated one: for 4 March that is 5 March, 95 hours after the
        // reply. The cap is 14 days to the second, so 31 March becomes 15 March at 10:00. Without
        // a usable date it is 3 March at 09:00, two days on.
        Timestamp snoozed;
    } cases[] = {
        {"back in 3 days", "I am out of the office, back on March 4.", {2027, 3, 4}, at(1804237200)},
        {"30 days away: capped at 14 days", "I am away until March 31.", {2027, 3, 31}, at(1805104800)},
        {"over 60 days: ignored", "I am on leave until May 15.", {}, at(1804064400)},
        {"a day before the reply's: ignored", "I was away since February 20.", {}, at(1804064400)},
        {"no date", "I am out of the office.", {}, at(1804064400)},
        {"the earliest date counts", "Back March 8; before March 5 call Bo.", {2027, 3, 5}, at(1804323600)},
        // Words without a digit.
        {"back next month", "I am out of the office, back next month.", {2027, 4, 1}, at(1805104800)},
        {"back in a week", "Travelling, back in a week.", {2027, 3, 8}, at(1804582800)},
        {"back in a day", "Out today, back in a day.", {2027, 3, 2}, at(1804064400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        Loop card = test::loop(q("f1"), Loop::Kind::followUp);
        // Set a minute before the reply, so the last check of the loop can show that noting the
        // reply clears it.
        card.setAsideForThem = kReplyAt - 60;
        addLoop(model, card);
        EmailMessage reply = message("ann@acme.com", "Automatic reply: lunch", {}, c.body);
        // Both the reading of the dates and the snooze start from this moment and not from the
        // time of the test run, which keeps the rows stable.
        reply.date = kReplyAt;

        const std::optional<Timestamp> back = triage::awayUntil(reply, Calendar::current());
        // Compares only whether there is a date, and stops the row if that differs, before the day
        // itself is looked at.
        ASSERT_EQ(back.has_value(), c.away.isValid());
        if (back) {
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(back->unixSeconds()), QTimeZone::utc()).date(), c.away);
        }

        triage::noteAutoReply(model, q("f1"), reply);
        const Loop& noted = *findLoop(model, q("f1"));
        EXPECT_EQ(noted.autoReplyAt, kReplyAt);
        // The card keeps the stated return in full, even where the snooze was capped: the row for
        // 31 March stores that day but wakes the card on 15 March.
        EXPECT_EQ(noted.awayUntil, back);
        EXPECT_EQ(noted.snoozedUntil, c.snoozed);
        EXPECT_EQ(noted.setAsideForThem, std::nullopt);
    }
}

TEST(AutoReplies, TheSameReplyTwiceAndALongerSnoozeChangeNothing) {
    test::ScopedTimeZone utc("UTC");
    test::ScopedLocale english;
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // Thirty days is past the longest snooze an automatic reply can set, so this one has to win
    // over the 5 March that the text would give.
    const Timestamp farOut = kReplyAt + 30 * 86400;
    Loop card = test::loop(q("f1"), Loop::Kind::followUp);
    card.snoozedUntil = farOut;
    addLoop(model, card);
    EmailMessage reply = message("ann@acme.com", "Out of office", {}, "Back on March 4.");
    reply.date = kReplyAt;

    triage::noteAutoReply(model, q("f1"), reply);
    // A reply may only lengthen a snooze. The user's later date stays, while the reply itself is
    // still recorded on the card, as the next line checks.
    EXPECT_EQ(findLoop(model, q("f1"))->snoozedUntil, farOut);
    EXPECT_EQ(findLoop(model, q("f1"))->autoReplyAt, kReplyAt);

    // Clearing the field leaves a trace to look for: if the same reply were worked through again,
    // the return date would be back.
    changeLoop(model, q("f1"), [](Loop& l) { l.awayUntil.reset(); });
    triage::noteAutoReply(model, q("f1"), reply);
    EXPECT_EQ(findLoop(model, q("f1"))->awayUntil, std::nullopt) << "the reply was noted already";
    // As with bounces, an id without a card has to be passed over quietly.
    triage::noteAutoReply(model, q("gone"), reply);
}

} // namespace
} // namespace brx::gmail_closers
