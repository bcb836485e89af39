/*
 * Checks how a key press moves through, opens or leaves a list of rows known only by their ids. A
 * table runs rowkeys::handle, which takes the order, the picked id and one press and answers with
 * an Outcome. Two tests then drive a RowKeys object, which keeps the order and the picked row from
 * one press to the next and reports opening and going back as signals. The last test covers how
 * meetingRowOrder joins the groups of a meeting list into one such order.
 */
#include "ui/RowKeys.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

using rowkeys::Outcome;
using rowkeys::Press;

const QStringList kABC{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

// The text stays empty, which is enough for keys known by their code. J and K count by the
// character typed, so their cases use typed().
Press key(int k, int modifiers = Qt::NoModifier, bool repeat = false) {
    return {k, {}, modifiers, repeat};
}
Press typed(const char* text, int k, int modifiers = Qt::NoModifier, bool repeat = false) {
    return {k, QString::fromLatin1(text), modifiers, repeat};
}
// Outcome's fields in order: whether the press was handled, the new picked id, the id to open,
// whether to go back, and the id whose menu to show. A move sets just the first two.
Outcome picks(const char* id) {
    return {true, QString::fromLatin1(id), std::nullopt, false, std::nullopt};
}

TEST(RowKeys, EveryKeyOnEveryOrder) {
    struct Case {
        const char* name;
        QStringList order;
        // An empty string stands for no picked row.
        const char* picked;
        Press press;
        Outcome out;
    };
    const Press down = key(Qt::Key_Down), up = key(Qt::Key_Up), ret = key(Qt::Key_Return),
                esc = key(Qt::Key_Escape), j = typed("j", Qt::Key_J), k = typed("k", Qt::Key_K);
    const Outcome none{};
    const Outcome back{true, std::nullopt, std::nullopt, true, std::nullopt};
    const Outcome menuB{true, std::nullopt, std::nullopt, false, QStringLiteral("b")};
    const Case cases[] = {
        // An empty order: only Escape acts.
        {"empty down", {}, "", down, none},
        {"empty up", {}, "", up, none},
        {"empty j", {}, "", j, none},
        {"empty k", {}, "", k, none},
        {"empty return", {}, "", ret, none},
        {"empty escape", {}, "", esc, back},
        // Nothing picked: Down takes the first row, Up the last.
        {"down from nothing", kABC, "", down, picks("a")},
        {"up from nothing", kABC, "", up, picks("c")},
        {"j from nothing", kABC, "", j, picks("a")},
        {"k from nothing", kABC, "", k, picks("c")},
        // Moves stop at the ends and are still handled.
        {"down on the last", kABC, "c", down, picks("c")},
        {"up on the first", kABC, "a", up, picks("a")},
        {"down from a", kABC, "a", down, picks("b")},
        {"k from c", kABC, "c", k, picks("b")},
        // A picked row that is gone.
        {"down from gone", kABC, "x", down, picks("a")},
        {"up from gone", kABC, "x", up, picks("c")},
        {"return on gone", kABC, "x", ret, none},
        {"return on nothing", kABC, "", ret, none},
        {"return on b", kABC, "b", ret, Outcome{true, std::nullopt, QStringLiteral("b"), false, std::nullopt}},
        {"enter on b", kABC, "b", key(Qt::Key_Enter), Outcome{true, std::nullopt, QStringLiteral("b"), false, std::nullopt}},
        {"escape with a row", kABC, "b", esc, back},
        // The same id twice: moves start from its first place.
        {"twice", {"a", "b", "a", "c"}, "a", down, picks("b")},
        {"twice up", {"b", "a", "c", "a"}, "a", up, picks("b")},
        // J and K: lowercase typed characters only, never with the shortcut
        // keys, never repeating.
        {"ctrl-j", kABC, "a", typed("j", Qt::Key_J, Qt::ControlModifier), none},
        {"ctrl-k", kABC, "b", typed("k", Qt::Key_K, Qt::ControlModifier), none},
        {"alt-j", kABC, "a", typed("j", Qt::Key_J, Qt::AltModifier), none},
        {"meta-k", kABC, "b", typed("k", Qt::Key_K, Qt::MetaModifier), none},
        {"shift-j", kABC, "a", typed("J", Qt::Key_J, Qt::ShiftModifier), none},
        {"held j", kABC, "a", typed("j", Qt::Key_J, Qt::NoModifier, true), none},
        {"other letter", kABC, "a", typed("x", Qt::Key_X), none},
        // Arrows, Return and Escape repeat and ignore modifiers.
        {"held down", kABC, "a", key(Qt::Key_Down, Qt::NoModifier, true), picks("b")},
        {"shift-down", kABC, "a", key(Qt::Key_Down, Qt::ShiftModifier), picks("b")},
        {"keypad up", kABC, "c", key(Qt::Key_Up, Qt::KeypadModifier), picks("b")},
        {"held escape", {}, "", key(Qt::Key_Escape, Qt::NoModifier, true), back},
        // The picked row's menu from the keyboard.
        {"menu key", kABC, "b", key(Qt::Key_Menu), menuB},
        {"shift-f10", kABC, "b", key(Qt::Key_F10, Qt::ShiftModifier), menuB},
        {"f10 alone", kABC, "b", key(Qt::Key_F10), none},
        {"ctrl-shift-f10", kABC, "b", key(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier), none},
        {"menu key on gone", kABC, "x", key(Qt::Key_Menu), none},
        {"menu key on nothing", {}, "", key(Qt::Key_Menu), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole Outcome is compared, so a press that picks the right row but also opens it or
        // goes back fails too.
        EXPECT_EQ(rowkeys::handle(c.order, QString::fromLatin1(c.picked), c.press), c.out);
    }
}

TEST(RowKeys, AHeldDownArrowWalksToTheLastRowAndStays) {
    RowKeys keys;
    keys.setOrder(kABC);
    keys.press(Qt::Key_Down, {}, Qt::NoModifier, false);
    // The first press picks "a" from nothing. The repeats go to "b" and "c", and the last three
    // find no further row yet must still return true.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(keys.press(Qt::Key_Down, {}, Qt::NoModifier, true));
    EXPECT_EQ(keys.picked(), QStringLiteral("c"));
}

TEST(RowKeys, ReturnOpensThePickedRowOnceAndEscapeGoesBack) {
    RowKeys keys;
    keys.setOrder(kABC);
    keys.setPicked(QStringLiteral("b"));
    QSignalSpy opened(&keys, &RowKeys::open);
    QSignalSpy back(&keys, &RowKeys::back);
    EXPECT_TRUE(keys.press(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, false));
    // Stops the test here if nothing was opened, as opened[0] below would read past the end of an
    // empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), QStringLiteral("b"));
    EXPECT_TRUE(keys.press(Qt::Key_Escape, {}, Qt::NoModifier, false));
    EXPECT_EQ(back.size(), 1);
    // Neither opening a row nor going back changes the pick.
    EXPECT_EQ(keys.picked(), QStringLiteral("b"));
}

// Ids from comingUp get an "up:" prefix; the ids of earlier and of the days go in as they are, one
// day after another. "live" stands between comingUp and earlier when the flag is true and leaves
// no gap when it is false.
TEST(RowKeys, MeetingRowOrder) {
    const QStringList comingUp{"m1", "m2"}, earlier{"e1"};
    const std::vector<QStringList> days{{"r1", "r2"}, {"r3"}};
    EXPECT_EQ(meetingRowOrder(comingUp, true, earlier, days),
              (QStringList{"up:m1", "up:m2", "live", "e1", "r1", "r2", "r3"}));
    EXPECT_EQ(meetingRowOrder(comingUp, false, earlier, days),
              (QStringList{"up:m1", "up:m2", "e1", "r1", "r2", "r3"}));
    EXPECT_EQ(meetingRowOrder({}, false, {}, {}), QStringList{});
}

} // namespace
} // namespace brx
