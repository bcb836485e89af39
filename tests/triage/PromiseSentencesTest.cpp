// The sentences of a text the user wrote in which they commit to doing
// something, with the action, its due words and the sentences before.
#include "triage/PromiseSentences.h"

#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace brx::promise_sentences_test {
namespace {

using test::q;
using test::str;
using triage::PromiseSentence;

// "sentence => what [due] <before>" per result, joined by " ; ".
std::string describe(const std::vector<PromiseSentence>& found) {
    QStringList out;
    for (const PromiseSentence& p : found)
        out.push_back(p.sentence + QStringLiteral(" => ") + p.what + QStringLiteral(" [") +
                      p.due.value_or(QStringLiteral("-")) + QStringLiteral("] <") + p.before + u'>');
    return str(out.join(QStringLiteral(" ; ")));
}

TEST(PromiseSentences, FindsTheCommitmentsOfAText) {
    const test::ScopedLocale english;
    struct Case {
        const char* text;
        const char* found;
    } cases[] = {
        {"I\xE2\x80\x99ll send the deck by Friday.", "I'll send the deck by Friday. => Send the deck [Friday] <>"},
        {"I'll send the deck by Friday.", "I'll send the deck by Friday. => Send the deck [Friday] <>"},
        {"Will you send me the file?", ""},
        {"Will you send me the file.", ""},
        {"Thanks for the call, I'll send the notes tomorrow.",
         "Thanks for the call, I'll send the notes tomorrow. => Send the notes [tomorrow] <>"},
        {"We talked it over and I'll write up the memo.",
         "We talked it over and I'll write up the memo. => Write up the memo [-] <>"},
        {"Tomorrow I'll send it.", ""},
        {"I'll be there at 3. I'll think about it. I'll talk to you later.", ""},
        {"I'll talk with legal about the clause.",
         "I'll talk with legal about the clause. => Talk with legal about the clause [-] <>"},
        {"Let me explain the plan.", ""},
        {"Let me send over the contract.", "Let me send over the contract. => Send over the contract [-] <>"},
        {"I'll have no time this week.", ""},
        {"I'll have the slides ready.", "I'll have the slides ready. => Have the slides ready [-] <>"},
        {"I'll send it asap.", "I'll send it asap. => Send it [ASAP] <>"},
        // Due words found keep "asap" in the action.
        {"I'll send it asap, by Friday.", "I'll send it asap, by Friday. => Send it asap [Friday] <>"},
        {"I'll call.", ""},
        // One result per sentence, from the first cut that gives one.
        {"I'll send the deck and I'll call Bo.", "I'll send the deck and I'll call Bo. => Send the deck and call Bo [-] <>"},
        {"I'll think about it, but I'll send the draft today.",
         "I'll think about it, but I'll send the draft today. => Send the draft [today] <>"},
        // "I" before "we", and due words first within one subject.
        {"We'll send the slides. I'll call the bank.",
         "I'll call the bank. => Call the bank [-] <We'll send the slides.> ; "
         "We'll send the slides. => Send the slides [-] <>"},
        {"I'll call the bank. I'll send the memo by Friday.",
         "I'll send the memo by Friday. => Send the memo [Friday] <I'll call the bank.> ; "
         "I'll call the bank. => Call the bank [-] <>"},
        {"", ""},
        {"\n\r\n\u2028", ""},
        {"Hi Jo. Thanks for today! Good talk; I'll send the notes tomorrow.",
         "I'll send the notes tomorrow. => Send the notes [tomorrow] <Thanks for today! Good talk;>"},
        // A vague promise takes the need named just before.
        {"I need to check the numbers with finance. I'll get back to you.",
         "I'll get back to you. => Check the numbers with finance [-] <I need to check the numbers with finance.>"},
        {"I'll e-mail you the deck", "I'll e-mail you the deck => E-mail you the deck [-] <>"},
        // No-break spaces end a sentence and part words like any space.
        {"Got it.\xC2\xA0I'll\xC2\xA0send\xC2\xA0the deck by Friday.",
         "I'll\xC2\xA0send\xC2\xA0the deck by Friday. => Send the deck [Friday] <Got it.>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(triage::findPromiseSentences(q(c.text))), c.found) << c.text;
}

TEST(PromiseSentences, SplitsAtLineBreaksAndAtEndMarksBeforeSpace) {
    struct Case {
        const char* text;
        const char* sentences; // joined by " | "
    } cases[] = {
        {"One. Two! Three? Four; five", "One. | Two! | Three? | Four; | five"},
        {"Version 3.5 ships.Then more", "Version 3.5 ships.Then more"},
        {"a\r\nb\rc\nd\x0B" "e\x0C" "f\xC2\x85g\xE2\x80\xA8h\xE2\x80\xA9i", "a | b | c | d | e | f | g | h | i"},
        {"  Spaced out .  \t", "Spaced out ."},
        {"Done.\xC2\xA0Next", "Done. | Next"},
        // A full stop is an end mark only as a character of its own: after a
        // combining accent it is; joined to a prepended mark it is not.
        {"Caf" "e\xCC\x81. Next", "Cafe\xCC\x81. | Next"},
        {"Sum \xD8\x80. Next", "Sum \xD8\x80. Next"},
        {"\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const QString& s : triage::splitSentences(q(c.text)))
            got.push_back(s);
        EXPECT_EQ(str(got.join(QStringLiteral(" | "))), c.sentences) << c.text;
    }
}

TEST(PromiseSentences, AVaguePromiseTakesTheNeedBeforeIt) {
    struct Case {
        const char* action;
        const char* before;
        const char* refined;
    } cases[] = {
        {"Get back to you", "I'd like to run it by Sam first.", "Run it by Sam first"},
        {"Follow up", "Hello. Let me see what legal says, ok.", "See what legal says, ok"},
        {"Let you know", "I want to ask.", "Let you know"},               // one word is no action
        {"Get back to you", "I need to check. Thanks.", "Get back to you"}, // the last sentence names none
        {"Get back to you soon", "I need to check the numbers.", "Get back to you soon"},
        {"Send the deck", "I need to check the numbers.", "Send the deck"},
        {"Circle back to them", "", "Circle back to them"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(triage::refineVaguePromise(q(c.action), q(c.before))), c.refined) << c.action << " / " << c.before;
}

} // namespace
} // namespace brx::promise_sentences_test
