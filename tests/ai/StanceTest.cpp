/*
 * Checks how the stance of a draft reply, a short label plus whether the reply commits the user,
 * is read, inferred and matched to its draft. splitStanceLine takes the marker line out of an
 * answer and parse turns such a value into a Stance, while infer works from the draft's own words.
 * currentStance joins the two on a Loop: the stored stance counts while its draft equals the
 * card's, and otherwise the detector decides. splitIfYes, comeBackDay and holdReply deal with
 * replies that put off the answer. In the tables, nullptr stands for no result.
 */
#include "model/records/Stance.h"
#include "ai/StanceReadYes.h"
#include "model/Loop.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Keeps "no stance" apart from a stance with empty text, so a table row with nullptr can be
// compared directly.
std::optional<QString> textOf(const std::optional<Stance>& s) {
    return s ? std::optional<QString>(s->text) : std::nullopt;
}

TEST(StanceTest, AStanceLineIsReadWithinItsLimits) {
    // The value must start with the plain word commits or open, in either case, then a separator
    // (hyphen, colon or em dash) and a label. The label is tidied before it is kept: the first
    // letter becomes a capital, runs of white space shrink to one space, and quotes or a final
    // period come off. A bracketed placeholder such as [day] refuses the line.
    const struct {
        const char* value;
        const char* text; // none: no stance from the line
        bool commits;
    } cases[] = {
        {"commits - says yes to Thu 20th.", "Says yes to Thu 20th", true},
        {"Commits: Confirms Thursday", "Confirms Thursday", true},
        {"open \u2014 \u201cSends the doc, no promises\u201d", "Sends the doc, no promises", false},
        {"OPEN - sends   the\tdoc", "Sends the doc", false},
        {"**open** - Sends the doc", nullptr, false},
        {"commits", nullptr, false},
        {"commits - ", nullptr, false},
        {"maybe - Sends it", nullptr, false},
        {"commits - Says yes to [day]", nullptr, false},
        // 48 characters pass, 49 do not; eight words pass, nine do not.
        {"commits - Says yes to the extraordinarily comprehensive re",
         "Says yes to the extraordinarily comprehensive re", true},
        {"commits - Says yes to the extraordinarily comprehensive rev", nullptr, false},
        {"open - a b c d e f g h", "A b c d e f g h", false},
        {"open - a b c d e f g h i", nullptr, false},
        // Characters as the user sees them: a flag is one (four UTF-16 units).
        {"open - Sends notes to the quarterly offsite team \U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7",
         "Sends notes to the quarterly offsite team \U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7", false},
        {"open - Sends notes to the quarterly offsite team \U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7", nullptr, false},
    };
    // In the flag rows, the words and spaces before the flags take 42 characters. Three flags make
    // 45, which passes although the label is 54 UTF-16 units long; seven flags make 49, which
    // fails.
    for (const auto& c : cases) {
        const std::optional<Stance> s = Stance::parse(q(c.value), "the draft");
        EXPECT_EQ(textOf(s), c.text ? std::optional<QString>(q(c.text)) : std::nullopt) << c.value;
        // parse keeps the draft it was given, which currentStance later compares with the card's.
        // It leaves yes empty, since the line says nothing about an alternative reply.
        if (s) {
            EXPECT_EQ(s->commits, c.commits) << c.value;
            EXPECT_EQ(s->draft, "the draft");
            EXPECT_FALSE(s->yes.has_value());
        }
    }
    // A missing value, which is what splitStanceLine gives for text without a marker, yields no
    // stance.
    EXPECT_FALSE(Stance::parse(std::nullopt, "d").has_value());
}

TEST(StanceTest, TheYesDetectorNeedsAPlainYesToADay) {
    // A yes word and a day are both needed, and a negation, a question or a bracketed placeholder
    // rules the draft out. The label follows what was named: weekday and date give "Thu 20th", a
    // weekday alone is written in full, and a date alone becomes "the 3rd".
    const struct {
        const char* draft;
        const char* text;
    } cases[] = {
        {"Thursday the 20th works.", "Says yes to Thu 20th"},
        {"Yes, THURSDAY, the 3rd is great", "Says yes to Thu 3rd"},
        {"Yes, Thursday works", "Says yes to Thursday"},
        {"Sounds good, see you the 3rd", "Says yes to the 3rd"},
        {"Thursday works, I think", "Says yes to Thursday"},
        {"Confirmed for monday.", "Says yes to Monday"},
        {"Yes, but Thursday does not work", nullptr},
        {"Thursday won't work, yes", nullptr},
        {"Does Thursday work?", nullptr},
        {"Yes, [day] works", nullptr},
        {"That\u2019s fine on Thursday", nullptr},
        {"That's fine on Thursday", "Says yes to Thursday"},
        {"Yes, that works for me.", nullptr}, // no day named
        {"Happy to meet Thursday", nullptr},  // no yes word
        {"Theyes Thursday", nullptr},         // a word, not a part of one
    };
    for (const auto& c : cases) {
        const std::optional<Stance> s = Stance::infer(q(c.draft));
        EXPECT_EQ(textOf(s), c.text ? std::optional<QString>(q(c.text)) : std::nullopt) << c.draft;
        if (s) {
            EXPECT_TRUE(s->commits);
            EXPECT_EQ(s->draft, q(c.draft));
        }
    }
}

TEST(StanceTest, StanceAndIfYesLinesAreTakenOutOfAnAnswer) {
    // Both marker lines are removed, whatever their case or indent, and the value of the last one
    // is kept. The blank line inside the text survives; the outer white space doesn't.
    const MarkerSplit split =
        Stance::splitStanceLine(u"  Hi Ana,\n\n  Stance: open - first\nThursday works.\n\tSTANCE: commits - Says yes\n");
    EXPECT_EQ(split.text, "Hi Ana,\n\nThursday works.");
    EXPECT_EQ(split.value, "commits - Says yes");
    EXPECT_FALSE(Stance::splitStanceLine(u"No marker").value.has_value());

    // Here the first marker decides, unlike with stance lines: everything after it belongs to the
    // yes reply, even a second "If yes:". A yes reply that is blank, holds a placeholder or equals
    // the main reply is dropped, but its marker still leaves the reply.
    const struct {
        const char* text;
        const char* reply;
        const char* yes;
    } cases[] = {
        {"Let me check.\n  IF YES: Hi Ana,\nYes, Friday.\nMo\n", "Let me check.", "Hi Ana,\nYes, Friday.\nMo"},
        {"Let me check.\nIf yes:\n\nYes.\nIf yes: again", "Let me check.", "Yes.\nIf yes: again"},
        {"Let me check.\nIf yes: Yes on [day].", "Let me check.", nullptr},
        {"Let me check.\nIf yes:   \n", "Let me check.", nullptr},
        {"Same.\nIf yes: Same.", "Same.", nullptr},
        {"  No marker here.  ", "No marker here.", nullptr},
    };
    for (const auto& c : cases) {
        const Stance::IfYesSplit s = Stance::splitIfYes(q(c.text));
        EXPECT_EQ(s.reply, q(c.reply)) << c.text;
        EXPECT_EQ(s.yes, c.yes ? std::optional<QString>(q(c.yes)) : std::nullopt) << c.text;
    }
}

TEST(StanceTest, TheComeBackDaySkipsTheWeekendOfTheCalendar) {
    const QTimeZone ny("America/New_York");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The day is two calendar days on, moved forward to the first working day if it falls on a
    // weekend. Thursday plus two is Saturday, so it becomes Monday; with a Friday and Saturday
    // weekend it becomes Sunday. Counting two working days instead would give Monday there. The
    // zone matters because it decides which day the count starts from.
    const struct {
        Timestamp at;
        QTimeZone zone;
        QLocale locale;
        const char* day;
    } cases[] = {
        {test::utc(2026, 12, 17, 12, 0), QTimeZone::utc(), us, "Monday"},   // Thursday
        {test::utc(2026, 12, 14, 12, 0), QTimeZone::utc(), us, "Wednesday"}, // Monday
        {test::utc(2026, 12, 16, 12, 0), QTimeZone::utc(), us, "Friday"},   // Wednesday
        // Thursday 02:00 UTC is still Wednesday evening in New York.
        {test::utc(2026, 12, 17, 2, 0), ny, us, "Friday"},
        // Where the weekend is Friday and Saturday, Thursday comes back Sunday;
        // the day is named in English whatever the language.
        {test::utc(2026, 12, 17, 12, 0), QTimeZone::utc(), QLocale(QLocale::Arabic, QLocale::SaudiArabia), "Sunday"},
        {test::utc(2026, 12, 17, 12, 0), QTimeZone::utc(), QLocale(QLocale::German, QLocale::Germany), "Monday"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stance::comeBackDay(c.at, c.zone, c.locale), q(c.day)) << c.day;
}

TEST(StanceTest, TheHoldReplyKeepsAShortGreetingAndSignOff) {
    // The first line is kept if it is a short greeting and the last if it is a short sign-off;
    // everything between is replaced. The long "Dear" line, "Best regards, Mo" and "See you." are
    // too much to keep. Of "Best," and "Mo" just the last line stays, and a lone greeting is not
    // repeated as a sign-off.
    const struct {
        const char* draft;
        const char* hold;
    } cases[] = {
        {"Hello,\nThursday works for me.\nThanks", "Hello,\n\nLet me check and come back to you by Friday.\n\nThanks"},
        {"Thursday works for me.", "Let me check and come back to you by Friday."},
        {"Hi Ana,", "Hi Ana,\n\nLet me check and come back to you by Friday."},
        {"Dear Ana and the whole team,\nYes.\nBest regards, Mo", "Let me check and come back to you by Friday."},
        {"  Hi Ana,  \n\nYes, Thursday.\n\nBest,\n  Mo  ",
         "Hi Ana,\n\nLet me check and come back to you by Friday.\n\nMo"},
        {"Hi,\nYes.\nSee you.", "Hi,\n\nLet me check and come back to you by Friday."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stance::holdReply(q(c.draft), "Friday"), q(c.hold)) << c.draft;
}

TEST(StanceTest, ACardsStanceAppliesOnlyToTheDraftItWasMadeFor) {
    Loop card = test::requiredOnlyLoop();
    EXPECT_FALSE(currentStance(card).has_value());
    card.draft = QStringLiteral(" \n ");
    // The stance's draft equals the card's here, yet a draft of nothing but white space has no
    // stance.
    card.stance = Stance{"Holds it for now", false, " \n ", std::nullopt};
    EXPECT_FALSE(currentStance(card).has_value());

    card.draft = QStringLiteral("Let me check.");
    card.stance = Stance{"Holds it for now", false, "Let me check.", QStringLiteral("Yes, Friday works.")};
    EXPECT_EQ(currentStance(card), card.stance);
    // One character more and the stored stance no longer applies; the
    // detector decides, and it comes back with the text.
    card.draft = QStringLiteral("Let me check!");
    EXPECT_FALSE(currentStance(card).has_value());
    // This is the stored stance's own yes text, but the match is made against its draft field, so
    // the label comes from the detector.
    card.draft = QStringLiteral("Yes, Friday works.");
    EXPECT_EQ(textOf(currentStance(card)), "Says yes to Friday");
    // Asking for the current stance doesn't clear a stored one that no longer fits, so restoring
    // the text brings it back.
    card.draft = QStringLiteral("Let me check.");
    EXPECT_EQ(currentStance(card), card.stance);
}

} // namespace
} // namespace brx
