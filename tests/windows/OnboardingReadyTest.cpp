// The first-card and ready pages of the first run: which card comes first,
// the morning preview's note and the summary's sentences.

#include "windows/OnboardingReady.h"
#include "capture/QuickFirstCard.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "windows/WorkDays.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

TEST(OnboardingReady, DraftsTriageAndNotificationSentences) {
    using V = VoiceChoice;
    // The name is trimmed before it is used, so " Dana\n" signs as "Dana".
    EXPECT_EQ(draftsSentence(V{V::Length::brief, V::Tone::warm}, WorkRole::founder, QStringLiteral(" Dana\n")),
              QStringLiteral("Drafts short and warm, in a founder's voice, signed Dana"));
    // With nothing chosen the sentence falls back to "in your voice". The usual length and the
    // role `other` add no words of their own either, as the last case shows.
    EXPECT_EQ(draftsSentence(V{}, std::nullopt, QString()), QStringLiteral("Drafts in your voice"));
    EXPECT_EQ(draftsSentence(V{V::Length::fuller, std::nullopt}, WorkRole::sales, QString()),
              QStringLiteral("Drafts a little fuller, in a seller's voice"));
    EXPECT_EQ(draftsSentence(V{V::Length::usual, V::Tone::polished}, WorkRole::other, QStringLiteral("Mo")),
              QStringLiteral("Drafts polished, in your voice, signed Mo"));

    // The values sit close to the steps: 0.6499 still gives the middle sentence and 0.65 already
    // the last one. The first step lies above 0.55 and no higher than 0.6.
    const std::pair<double, const char*> triage[] = {
        {0.3, "Anything that might need you reaches your list"},
        {0.55, "Anything that might need you reaches your list"},
        {0.6, "What asks something of you reaches your list"},
        {0.6499, "What asks something of you reaches your list"},
        {0.65, "Only clear asks reach your list; the rest waits in Left out"},
    };
    for (const auto& [threshold, sentence] : triage)
        EXPECT_EQ(triageSentence(threshold), QString::fromUtf8(sentence)) << threshold;

    // The first argument is the answer about notifications, the second whether a source is
    // connected. A refusal and a missing answer both give no ending, whatever the second says.
    EXPECT_EQ(notificationEnding(true, true), QStringLiteral(", as a notification"));
    EXPECT_EQ(notificationEnding(true, false), QStringLiteral(", as a notification once you connect"));
    EXPECT_EQ(notificationEnding(false, true), QString());
    EXPECT_EQ(notificationEnding(std::nullopt, false), QString());
}

TEST(OnboardingReady, NextWorkDayWordAndWorkDays) {
    test::ScopedLocale english;
    // Ten in the morning local time, so the calendar day, and with it the weekday, is the same in
    // whatever time zone the test runs.
    const auto at = [](int day) {
        return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 12, day), QTime(10, 0)).toSecsSinceEpoch()));
    };
    // Day numbers run from Sunday as 1 to Saturday as 7, so 2 to 6 is Monday to Friday.
    const DayNumbers weekdays{2, 3, 4, 5, 6};
    // From Friday the 18th the next work day is Monday the 21st, three days on, so it is named.
    // From Wednesday the 16th it is the very next day, which reads "Tomorrow".
    EXPECT_EQ(WorkDays::nextWorkDayWord(weekdays, at(18)), QStringLiteral("Monday")); // a Friday
    EXPECT_EQ(WorkDays::nextWorkDayWord(weekdays, at(16)), QStringLiteral("Tomorrow")); // a Wednesday
    // The search starts with the day after today: with Wednesday as the only work day, a Wednesday
    // leads to the one a week later, called by its name.
    EXPECT_EQ(WorkDays::nextWorkDayWord(DayNumbers{4}, at(16)), QStringLiteral("Wednesday"));
    // With no work days at all there is nothing to find, and the word falls back to "Tomorrow".
    EXPECT_EQ(WorkDays::nextWorkDayWord(DayNumbers{}, at(16)), QStringLiteral("Tomorrow"));

    EXPECT_EQ(WorkDays::summary(weekdays), QStringLiteral("Monday to Friday"));
    EXPECT_EQ(WorkDays::summary(DayNumbers{1, 2, 3, 4, 5, 6, 7}), QStringLiteral("every day"));
    // Days given as 4, 2, 6 are listed in week order. A list with gaps is spelled out, while an
    // unbroken run such as 2 to 6 becomes a range.
    EXPECT_EQ(WorkDays::summary(DayNumbers{4, 2, 6}), QStringLiteral("Monday, Wednesday, and Friday"));
}

TEST(OnboardingReady, SummaryRowsFollowTheAnswers) {
    using V = VoiceChoice;
    test::ScopedLocale english;
    ReadyFacts facts;
    facts.voice = V{V::Length::brief, V::Tone::warm};
    facts.role = WorkRole::founder;
    facts.firstName = QStringLiteral("Dana");
    facts.inboxShown = true;
    facts.morningTime = QStringLiteral("8:45 AM");
    facts.workDays = {2, 3, 4, 5, 6};
    facts.windDownTime = QStringLiteral("4:30 PM");
    // On from the start, so that the midday row appearing later is due to the notification answer
    // alone.
    facts.middayCheckIn = true;

    // Comparing the symbols as one list checks which rows are present and also their order.
    const auto symbols = [](const std::vector<SummaryRow>& rows) {
        QStringList out;
        for (const SummaryRow& row : rows)
            out << row.symbol;
        return out;
    };
    // Notifications unanswered: no midday row whatever the setting.
    std::vector<SummaryRow> rows = readyRows(facts);
    EXPECT_EQ(symbols(rows), (QStringList{"pencil.line", "line.3.horizontal.decrease.circle", "sunrise.fill",
                                          "sunset.fill", "tray"}));
    EXPECT_EQ(rows[0].text, QStringLiteral("Drafts short and warm, in a founder's voice, signed Dana"));
    EXPECT_EQ(rows[2].text, QStringLiteral("Your plan at 8:45 AM, Monday to Friday"));
    EXPECT_EQ(rows[3].text, QStringLiteral("Wind-down at 4:30 PM"));
    EXPECT_EQ(rows[4].text, QStringLiteral("Sample data for now; connect in Settings any time"));

    // From five rows to six: hiding the inbox page drops the triage row, the names add the star
    // row and notifications add the midday row. The connected sources turn the last row from
    // `tray` into `link`, and they also keep "once you connect" out of the morning row.
    facts.notificationsOn = true;
    facts.inboxShown = false;
    facts.priorityNames = QStringLiteral("Rhona Vale and Iben Sorel");
    facts.connected = {QStringLiteral("Gmail"), QStringLiteral("Slack")};
    rows = readyRows(facts);
    EXPECT_EQ(symbols(rows),
              (QStringList{"pencil.line", "star.fill", "sunrise.fill", "sun.max.fill", "sunset.fill", "link"}));
    EXPECT_EQ(rows[1].text, QStringLiteral("Rhona Vale and Iben Sorel always first"));
    EXPECT_EQ(rows[2].text, QStringLiteral("Your plan at 8:45 AM, Monday to Friday, as a notification"));
    EXPECT_EQ(rows[5].text, QStringLiteral("Watching Gmail and Slack"));
    EXPECT_EQ(rows[5].tint, QStringLiteral("seaglass"));
}

TEST(OnboardingReady, NoteWhileNothingRealNeedsTheUser) {
    // Wrapped in an optional because `readyNote` takes an empty one to mean that no read is under
    // way.
    const auto progress = [](qint64 done, qint64 total) {
        ReadingProgress p;
        p.done = done;
        p.total = total;
        return std::optional(p);
    };
    // With a total of 0 there is nothing to count against yet, so the note leaves the numbers out
    // and does not say "0 of 0".
    EXPECT_EQ(readyNote(0, progress(0, 0)), (ReadyNote{QStringLiteral("Reading your inbox…"), true}));
    EXPECT_EQ(readyNote(0, progress(3, 40)), (ReadyNote{QStringLiteral("Reading your inbox: 3 of 40"), true}));
    EXPECT_EQ(readyNote(0, std::nullopt), (ReadyNote{QStringLiteral("Nothing needs you yet"), false}));
    // Two items already need the user, so the note stays empty although the read is still going
    // on.
    EXPECT_EQ(readyNote(2, progress(3, 40)), ReadyNote{});
    // The name is trimmed, and without one the comma goes as well.
    EXPECT_EQ(readyTitle(QStringLiteral(" Dana ")), QStringLiteral("Your Brenvix is ready, Dana."));
    EXPECT_EQ(readyTitle(QString()), QStringLiteral("Your Brenvix is ready."));
}

// The preview lists the sample cards still waiting, or, once Gmail is
// connected, the real ones, with the read's note while there are none.
TEST(OnboardingReady, PreviewOfTheSampleOrTheRealMorning) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    // Fixes the model's time before any data is loaded, so the result does not depend on the day
    // the test runs.
    test::setNow(model, Timestamp{800000000});
    coreState(model).savingStopped = true;
    loadDemoData(model);
    OnboardingFlow flow{model};
    ReadyPage page;
    page.setFlow(&flow);
    // The number of waiting samples is taken from the page and not written down here, so the
    // sample data can grow. At least two are needed for the row count checked below.
    const int before = page.total();
    ASSERT_GE(before, 2);
    EXPECT_TRUE(page.sample());
    EXPECT_EQ(page.cards()->rowCount(), 2);
    EXPECT_EQ(page.note(), QString());

    // Marking the sample as sent takes exactly one item off the total.
    flow.setSampleSent(true);
    EXPECT_EQ(page.total(), before - 1);

    // The test does not remove the loaded samples, yet the total must drop to 0: once a Gmail
    // account is in the preferences, only real items count.
    coreState(model).mutatePrefs([](Preferences& p) { p.serverGmail = {QStringLiteral("dana@acme.com")}; });
    ReadingProgress progress;
    progress.done = 3;
    progress.total = 40;
    listState(model).setReadingProgress(progress);
    EXPECT_FALSE(page.sample());
    EXPECT_EQ(page.total(), 0);
    EXPECT_EQ(page.cards()->rowCount(), 0);
    EXPECT_EQ(page.note(), QStringLiteral("Reading your inbox: 3 of 40"));
    EXPECT_TRUE(page.reading());
}

// A GitHub token that lands while the summary shows: it watches GitHub.
TEST(OnboardingReady, TheSummaryFollowsATokenThatLands) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, Timestamp{800000000});
    coreState(model).savingStopped = true;
    OnboardingFlow flow{model};
    ReadyPage page;
    page.setFlow(&flow);
    // Reads the rows anew on each call. The last row is the one about sources, which is where a
    // new connection shows.
    const auto lastRow = [&] { return page.rows().back().toMap()[QStringLiteral("text")].toString(); };
    ASSERT_EQ(lastRow(), QStringLiteral("Sample data for now; connect in Settings any time"));
    // The page is already set up and does not get the flow again, so the summary has to pick up
    // the new secret by itself.
    sourcesState(model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp-1")}});
    EXPECT_TRUE(lastRow().startsWith(QStringLiteral("Watching "))) << lastRow().toStdString();
}

// Without Gmail the first card is the first sample, before and after the
// send; with it, the page waits for a real reply and shows it when it comes.
TEST(OnboardingReady, FirstCardPageWaitsForTheFirstRealReply) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, Timestamp{800000000});
    coreState(model).savingStopped = true;
    loadDemoData(model);
    OnboardingFlow flow{model};
    FirstCardPage page;
    page.setFlow(&flow);
    ASSERT_TRUE(page.hasCard());
    // Remembered because the same card must still be there after the send, unlike the ready page's
    // total, which drops by one.
    const QString sample = page.cardId();
    EXPECT_EQ(sample, sampleCards(flow).front().id);
    flow.setSampleSent(true);
    EXPECT_EQ(page.cardId(), sample);

    // Both changes go in as one mutation, so the page does not see an account while demo mode is
    // still on.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.serverGmail = {QStringLiteral("dana@acme.com")};
        p.demoMode = false;
    });
    EXPECT_FALSE(page.hasCard());
    EXPECT_EQ(page.title(), QStringLiteral("Finding your first one."));

    // Built to qualify: it arrived 600 seconds, ten minutes, before the fixed time, and it has a
    // written draft, without which it would not be picked.
    Loop real = test::loop(QStringLiteral("gmail:1"));
    real.receivedAt = Timestamp{800000000 - 600};
    real.counterpart = QStringLiteral("Bo Lind");
    real.draft = QStringLiteral("Friday works.");
    coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(real); });
    EXPECT_TRUE(page.hasCard());
    EXPECT_EQ(page.cardId(), real.id);
    EXPECT_EQ(page.detail(),
              QStringLiteral("From your inbox, with the reply already written. Nothing sends until you press Send."));
}

// How opaque the text `words` is drawn in the window: 0 when no text shows it.
double drawnOpacity(QQuickWindow& window, const QString& words) {
    // Searches the item tree with an explicit stack and answers for the first matching text it
    // meets, so the words looked for should be on screen only once.
    std::vector<QQuickItem*> walk{window.contentItem()};
    while (!walk.empty()) {
        QQuickItem* item = walk.back();
        walk.pop_back();
        if (item->inherits("QQuickText") && item->property("text").toString() == words) {
            double opacity = 1;
            // Qt Quick multiplies opacity down the parent chain: a text at 0.5 inside a card at
            // 0.5 is drawn at 0.25. One hidden ancestor makes the whole product 0.
            for (QQuickItem* at = item; at; at = at->parentItem())
                opacity *= at->isVisible() ? at->opacity() : 0;
            return opacity;
        }
        for (QQuickItem* child : item->childItems())
            walk.push_back(child);
    }
    return 0;
}

// One real reply taking another's place fades the old card out and the new
// one in, as a card coming or going does.
TEST(OnboardingReady, FirstCardPageFadesFromOneCardToTheNext) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, Timestamp{800000000});
    coreState(model).savingStopped = true;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.serverGmail = {QStringLiteral("dana@acme.com")};
        p.demoMode = false;
    });
    // The titles differ so that each card can be found in the window by its drawn text.
    const auto reply = [](const char* id, const char* title) {
        Loop l = test::loop(QString::fromLatin1(id));
        l.receivedAt = Timestamp{800000000 - 600};
        l.title = QString::fromLatin1(title);
        l.draft = QStringLiteral("Friday works.");
        return l;
    };
    // Set before the window is made, so the first card is there from the start and is not one that
    // arrives later.
    coreState(model).setLoops({reply("gmail:1", "Can we move Thursday?")});
    OnboardingFlow flow{model};
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: shown
    width: 520; height: 600; visible: true
    required property OnboardingFlow flow
    OnboardingFirstCardPage { anchors.fill: parent; flow: shown.flow }
})",
                      {{QStringLiteral("flow"), QVariant::fromValue(&flow)}});
    ASSERT_TRUE(w.window) << w.error;
    const QString first = QStringLiteral("Can we move Thursday?");
    const QString next = QStringLiteral("Lunch on Friday?");
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(drawnOpacity(*w.window, first), 1.0) << "The card there from the start shows at once";

    // Replaces the whole list in one step, so the page goes straight from one card to the other
    // with no empty state between.
    coreState(model).setLoops({reply("gmail:2", "Lunch on Friday?")});
    // The wait has to end inside the fade-out: the old title is then partly drawn and the new one
    // not at all, which shows that the fades run one after the other. A fade shortened to less
    // than this would already be over.
    QTest::qWait(80);
    const double leaving = drawnOpacity(*w.window, first);
    EXPECT_GT(leaving, 0.0) << "The card before fades out";
    EXPECT_LT(leaving, 1.0);
    EXPECT_EQ(drawnOpacity(*w.window, next), 0.0);
    // Polls every 20 ms for at most 2000 ms, so a slow machine gets time and a fast one does not
    // wait. On a timeout the check after the loop fails.
    for (int waited = 0; drawnOpacity(*w.window, next) < 1.0 && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_DOUBLE_EQ(drawnOpacity(*w.window, next), 1.0) << "The next card fades in";
    EXPECT_EQ(drawnOpacity(*w.window, first), 0.0);

    // The item has left the model, but its title must still be drawn while the card fades, so the
    // page cannot clear the card's content at once.
    coreState(model).setLoops({});
    QTest::qWait(80);
    EXPECT_GT(drawnOpacity(*w.window, next), 0.0) << "A card going fades out too";
    for (int waited = 0; drawnOpacity(*w.window, next) > 0.0 && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(drawnOpacity(*w.window, next), 0.0);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

TEST(OnboardingReady, FirstCardIsTheFirstCleanRealReply) {
    // A null draft leaves the field unset, which is a different case from a draft of blanks only;
    // neither may be picked.
    const auto reply = [](const char* id, const char* draft) {
        Loop l = test::loop(QString::fromLatin1(id));
        if (draft)
            l.draft = QString::fromUtf8(draft);
        return l;
    };
    // This item and the next three are each held back by one trait: being a sample, being new to
    // the user, being of another kind, or having a bracketed gap left in the draft.
    Loop sample = reply("sample", "Yes, Monday.");
    sample.isDemo = true;
    Loop fresh = reply("new", "Yes, Monday.");
    fresh.newToYou = true;
    Loop review = reply("review", "Looks good.");
    review.kind = Loop::Kind::review;
    Loop placeholder = reply("placeholder", "Hi [Name], yes.");
    // A Markdown link has square brackets too, but must not be taken for a gap to fill in.
    Loop linked = reply("link", "See [the doc](https://example.com).");

    // The only usable item stands last, so the six before it must all be passed over for the
    // result to be right.
    EXPECT_EQ(capture::pickQuickFirstCard({sample, fresh, review, reply("blank", " \n"), reply("none", nullptr),
                                           placeholder, linked}),
              linked);
    EXPECT_EQ(capture::pickQuickFirstCard({sample, fresh, placeholder}), std::nullopt);
    // A bracketed phrase the model did not write is the user's own text.
    Loop edited = reply("edited", "Hi [Name], yes.");
    // The same draft text was refused above as `placeholder`. Here the model's own draft has no
    // brackets, which makes the item acceptable.
    edited.modelDraft = QStringLiteral("Hi, yes.");
    EXPECT_EQ(capture::pickQuickFirstCard({edited}), edited);

    EXPECT_EQ(firstCardTitle(false), QStringLiteral("Finding your first one."));
    EXPECT_EQ(firstCardDetail(true, false), QStringLiteral("A sample, until you connect. Yours look just like it."));
}

} // namespace
} // namespace brx::windows
