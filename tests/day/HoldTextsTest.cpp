/*
 * Checks the exact wording shown for a hold: its title on the calendar, the line naming its time,
 * the reason on the card and the message when adding it fails. The texts are compared whole, so a
 * change in punctuation or in the narrow space before AM and PM fails here. Times are given with a
 * fixed zone and language, and the current moment is passed in, so results do not depend on the
 * computer or the day the tests run.
 */
#include "day/HoldTexts.h"

#include "model/Loop.h"
#include "model/MailRefs.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace brx::hold_texts_test {
namespace {

const QTimeZone kNewYork("America/New_York");

// Takes a day of June 2025 and a New York wall-clock time; the 10th is a Tuesday.
Timestamp ny(int d, int h, int mi) { return test::inZone(kNewYork, 2025, 6, d, h, mi); }

TEST(HoldTexts, TitlesByKind) {
    // Every card gets the same counterpart, so a title without the name shows that its kind leaves
    // it out.
    const auto card = [](Loop::Kind kind, const char* id, const QString& title) {
        Loop loop = test::requiredOnlyLoop();
        loop.kind = kind;
        loop.id = QString::fromLatin1(id);
        loop.title = title;
        loop.counterpart = QStringLiteral("Ana Lima");
        return loop;
    };
    Loop forMe = card(Loop::Kind::promise, "p:1", "Send the deck");
    // The promise has to exist before its flag can be set. A promise made to the user drops the
    // "(for ...)" ending, while p:2, without these details, keeps it.
    forMe.promise = PromiseRef{};
    forMe.promise->forMe = true;
    const QString exactly100 = QString(100, u'a');
    // This is 99 letters, a space and 50 more, 150 in all. A title may have 100 characters, so the
    // cut keeps 99 and adds the ellipsis; the title of exactly 100 stays whole.
    const QString long150 = QString(99, u'a') + QStringLiteral(" ") + QString(50, u'b');
    // The two GitHub reviews differ only in the start of their id, and that alone decides whether
    // "Review: " is put in front.
    const std::vector<std::pair<Loop, QString>> rows = {
        {card(Loop::Kind::reply, "gmail:1", "Lunch"), "Reply to Ana: Lunch"},
        {card(Loop::Kind::review, "github:1", "Fix the build"), "Review: Fix the build"},
        {card(Loop::Kind::review, "github-changes:1", "Fix the build"), "Fix the build"},
        {card(Loop::Kind::promise, "p:2", "Send the deck"), "Send the deck (for Ana)"},
        {forMe, "Send the deck"},
        {card(Loop::Kind::question, "q:1", "Budget?"), "Budget?"},
        {card(Loop::Kind::question, "q:2", exactly100), exactly100},
        {card(Loop::Kind::question, "q:3", long150), QString(99, u'a') + QStringLiteral("…")},
    };
    for (const auto& [loop, title] : rows)
        EXPECT_EQ(day::holdTitle(loop), title) << loop.id.toStdString();
}

TEST(HoldTexts, SlotAndReasonLines) {
    const test::ScopedLocale locale;
    const Calendar calendar{kNewYork};
    // At 23:00 in New York it is already the 11th in UTC. Day words must therefore come from the
    // calendar's zone: by UTC, 9:00 on the 11th would wrongly be today.
    const Timestamp now = ny(10, 23, 0);
    const auto slot = [](Timestamp s, Timestamp e) { return DateInterval{s, e - s}; };
    EXPECT_EQ(day::slotLabel(slot(ny(10, 23, 15), ny(10, 23, 45)), now, calendar), "Today, 11:15\u202FPM \u2013 11:45\u202FPM");
    EXPECT_EQ(day::slotLabel(slot(ny(11, 9, 0), ny(11, 9, 30)), now, calendar), "Tomorrow, 9:00\u202FAM \u2013 9:30\u202FAM");
    EXPECT_EQ(day::slotLabel(slot(ny(13, 14, 0), ny(13, 15, 0)), now, calendar), "Friday, 2:00\u202FPM \u2013 3:00\u202FPM");
    HoldRef hold;
    // The reason line needs nothing but the start. Today's has no day, and a later one uses the
    // short weekday where the slot label spells it out.
    hold.start = ny(10, 23, 15);
    EXPECT_EQ(day::holdReasonText(hold, now, calendar), "On your calendar at 11:15\u202FPM");
    hold.start = ny(12, 14, 0);
    EXPECT_EQ(day::holdReasonText(hold, now, calendar), "On your calendar Thu at 2:00\u202FPM");

    // Without a language set up the times still have no seconds.
    const test::ScopedLocale plain{QLocale::c()};
    EXPECT_EQ(day::calendarTimeText(ny(11, 9, 0), calendar), "9:00\u202FAM");
}

TEST(HoldTexts, ErrorTexts) {
    const QString scope = "Brenvix can't add to your calendar yet: your Google connection only lets it read it. "
                          "Reconnect Google in Settings \u2192 Accounts to allow it.";
    // The stated return type turns the API error into the general request error that holdErrorText
    // takes.
    const auto calendarError = [](int status, const char* body) -> RequestError {
        return APIError::http(QStringLiteral("Google Calendar"), status, QString::fromLatin1(body));
    };
    EXPECT_EQ(day::holdErrorText(calendarError(403, R"({"reason":"ACCESS_TOKEN_SCOPE_INSUFFICIENT"})")), scope);
    EXPECT_EQ(day::holdErrorText(calendarError(403, "insufficientPermissions")), scope);
    // The same word in capitals is not recognised, so the match is case-sensitive and the general
    // message is used.
    const RequestError other = calendarError(403, "INSUFFICIENTPERMISSIONS");
    EXPECT_EQ(day::holdErrorText(other), "Couldn't add the hold: " + describe(other));
    // Nothing adds it again by itself: the user is told to.
    EXPECT_EQ(day::holdErrorText(calendarError(500, "insufficientPermissions")),
              "Couldn't add the hold: Google Calendar is having trouble. Try again.");
}

} // namespace
} // namespace brx::hold_texts_test
