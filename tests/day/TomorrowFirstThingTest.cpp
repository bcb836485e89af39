// Tomorrow's first thing as a view: what it draws for the stored choice and
// the cards to pick from, the short title, the menus, and the note: cut at
// 140 characters, written after a rest rather than per key (counted at the
// user-defaults file), back after a restart, and the list's keys held while
// it has the focus. Then the view itself, typed into in a window.

#include "day/TomorrowFirstThing.h"

#include "foundation/TextCharacters.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/Person.h"
#include "sending/FirstThing.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace tomorrow_first_thing_test {
namespace {

// A Wednesday evening, after the wind-down time.
const QDate kDay(2025, 6, 11);

// Counts the times a file is put in place (written whole and renamed over
// the old one, as the user defaults are), from when it is made.
class FileWrites {
  public:
    explicit FileWrites(const QString& path)
        : name_(QFileInfo(path).fileName().toUtf8()), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    int count() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) ++count_;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

  private:
    QByteArray name_;
    int fd_;
    int count_ = 0;
};

struct TomorrowWorld : test::DayWorld {
    // Now is 17:30 in Berlin (the zone is set before the time is read).
    explicit TomorrowWorld(int cards) : DayWorld("Europe/Berlin") {
        start(test::local(kDay, 17, 30));
        setCards(cards);
    }
    // The cards of the list, with none stored in the model's files: a
    // restart needs them again.
    void setCards(int cards) {
        std::vector<Loop> loops;
        for (int i = 0; i < cards; ++i) {
            Loop l = test::rankedReply(QStringLiteral("g:%1").arg(i), 0.9 - 0.01 * i);
            l.title = QStringLiteral("Card %1").arg(i);
            l.counterpart = QStringLiteral("Person %1").arg(i);
            loops.push_back(l);
        }
        coreState(*model).setLoops(loops);
    }
    qint64 today() const { return Calendar::current().dayNumber(coreState(*model).exactNow); }
    void store(qint64 day, const char* id, std::optional<QString> note = std::nullopt) {
        dayState(*model).setFirstThing(
            FirstThing{day, QString::fromLatin1(id), std::move(note), std::nullopt});
    }
};

TEST(TomorrowFirstThing, TheShortTitleIsWholeUpTo22CharactersElseTrimmedBeforeTheEllipsis) {
    const struct {
        QString title;
        QString shown;
    } cases[] = {
        {QStringLiteral("Send the deck"), QStringLiteral("Send the deck")},
        {QStringLiteral("Twenty-two characters!"), QStringLiteral("Twenty-two characters!")},
        // The 22nd character is a space: it goes before the ellipsis.
        {QStringLiteral("Quarterly numbers for the board"), QStringLiteral("Quarterly numbers for\u2026")},
        // Emoji count as one character each and are never split.
        {QString(21, QLatin1Char('a')) + QStringLiteral("\U0001F44D\U0001F3FD\U0001F44D"),
         QString(21, QLatin1Char('a')) + QStringLiteral("\U0001F44D\U0001F3FD\u2026")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(day::firstThingShortTitle(c.title), c.shown);
    }
    EXPECT_EQ(day::startingWithText(QStringLiteral("Send the deck")),
              QStringLiteral("Starting with \u201CSend the deck\u201D"));
}

TEST(TomorrowFirstThing, DrawsNothingThePickMenuOrTheChoiceWithChangeFromTwoCards) {
    using day::FirstThingShown;
    const struct {
        const char* name;
        int cards;
        int storedDay; // after today; none below -1
        FirstThingShown shown;
        bool change;
        qsizetype entries;
    } cases[] = {
        {"nothing to pick", 0, -2, FirstThingShown::nothing, false, 0},
        {"nothing stored", 3, -2, FirstThingShown::pick, false, 3},
        {"stored yesterday for today", 3, 0, FirstThingShown::pick, false, 3},
        {"chosen, one card", 1, 1, FirstThingShown::chosen, false, 1},
        {"chosen, two cards", 2, 1, FirstThingShown::chosen, true, 2},
        {"twelve cards list eight", 12, 1, FirstThingShown::chosen, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TomorrowWorld w(c.cards);
        if (c.storedDay >= -1) w.store(w.today() + c.storedDay, "g:0");
        day::TomorrowFirstThingModel view(*w.model);
        EXPECT_EQ(view.shownState(), c.shown);
        EXPECT_EQ(view.showsChange(), c.change);
        EXPECT_EQ(qsizetype(view.menu().size()), c.entries);
        EXPECT_EQ(view.menuLabel(), c.shown == FirstThingShown::chosen ? QStringLiteral("Change")
                                                                        : QStringLiteral("Pick tomorrow's first thing"));
        if (c.entries > 0) {
            EXPECT_EQ(view.menu().front(), (day::FirstThingChoice{QStringLiteral("g:0"), QStringLiteral("Card 0"),
                                                                   QStringLiteral("Person 0")}));
            EXPECT_EQ(view.menu().back().id, QStringLiteral("g:%1").arg(c.entries - 1));
        }
        if (c.shown == FirstThingShown::chosen) {
            EXPECT_EQ(view.startingText(), QStringLiteral("Starting with \u201CCard 0\u201D"));
        }
    }
}

TEST(TomorrowFirstThing, PickingStoresTheUsersChoiceAndTheViewTurnsToIt) {
    TomorrowWorld w(3);
    day::TomorrowFirstThingModel view(*w.model);
    ASSERT_EQ(view.shownState(), day::FirstThingShown::pick);
    // The clock's seconds change nothing it shows: an open menu stays as it
    // is.
    QSignalSpy changes(&view, &day::TomorrowFirstThingModel::changed);
    for (int second = 1; second <= 3; ++second) {
        test::setNow(*w.model, coreState(*w.model).exactNow + 1);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(changes.count(), 0);
    view.choose(7); // not in the menu
    EXPECT_FALSE(dayState(*w.model).firstThing());

    view.choose(2);
    ASSERT_TRUE(dayState(*w.model).firstThing());
    EXPECT_EQ(dayState(*w.model).firstThing()->loopID, QStringLiteral("g:2"));
    EXPECT_EQ(dayState(*w.model).firstThing()->day, w.today() + 1);
    EXPECT_FALSE(dayState(*w.model).firstThing()->suggested);
    EXPECT_EQ(view.shownState(), day::FirstThingShown::chosen);
    EXPECT_EQ(view.startingText(), QStringLiteral("Starting with \u201CCard 2\u201D"));

    // The chosen card closes: the pick menu again.
    std::vector<Loop> loops = coreState(*w.model).loops();
    loops[2].status = Loop::Status::done;
    coreState(*w.model).setLoops(loops);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.shownState(), day::FirstThingShown::pick);
}

TEST(TomorrowFirstThing, TypingTwoHundredCharactersWritesAFewTimesKeeps140AndSurvivesARestart) {
    TomorrowWorld w(2);
    w.store(w.today() + 1, "g:0");
    FileWrites writes(w.defaults.filePath());
    ASSERT_TRUE(writes.watching());
    auto view = std::make_unique<day::TomorrowFirstThingModel>(*w.model);
    view->setNoteFocused(true);
    EXPECT_TRUE(listState(*w.model).typingInList());

    // 200 characters, a family emoji (11 UTF-16 units) at the 140th place,
    // typed at 20 keys a second with a pause after the 100th.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString typed = QString(139, QLatin1Char('a')) + family + QString(60, QLatin1Char('b'));
    QString field;
    for (qsizetype i = 0; i < typed.size();) {
        const qsizetype next = i + (typed.at(i).isHighSurrogate() ? 2 : 1);
        field = view->note() + typed.mid(i, next - i);
        view->editNote(field);
        i = next;
        w.world.clock.advance(i == 100 ? 2 : 0.05);
    }
    const QString kept = QString(139, QLatin1Char('a')) + family;
    EXPECT_EQ(view->note(), kept);
    EXPECT_EQ(characterCount(view->note()), 140);
    EXPECT_EQ(dayState(*w.model).firstThing()->note, kept);
    // Once in the pause, once after the last key that changed the note.
    w.world.clock.advance(1);
    EXPECT_EQ(writes.count(), 2);

    // Leaving the field writes at once; the list's keys work again.
    view->editNote(kept + QStringLiteral("!"));
    view->editNote(QStringLiteral("Start with the churn chart"));
    EXPECT_EQ(writes.count(), 2);
    view->setNoteFocused(false);
    EXPECT_FALSE(listState(*w.model).typingInList());
    EXPECT_EQ(writes.count(), 3);

    // Typed and gone before the rest: the view's end writes it.
    view->setNoteFocused(true);
    view->editNote(QStringLiteral("Start with the churn chart, then Priya"));
    view.reset();
    EXPECT_FALSE(listState(*w.model).typingInList());
    EXPECT_EQ(writes.count(), 4);

    w.start(test::local(kDay, 21, 0));
    w.setCards(2);
    ASSERT_TRUE(dayState(*w.model).firstThing());
    EXPECT_EQ(dayState(*w.model).firstThing()->note,
              QStringLiteral("Start with the churn chart, then Priya"));
    day::TomorrowFirstThingModel again(*w.model);
    EXPECT_EQ(again.note(), QStringLiteral("Start with the churn chart, then Priya"));
}

TEST(TomorrowFirstThing, ANoteOfSpacesStaysInTheFieldButIsStoredAsNone) {
    TomorrowWorld w(2);
    w.store(w.today() + 1, "g:0", QStringLiteral("Old note"));
    day::TomorrowFirstThingModel view(*w.model);
    EXPECT_EQ(view.note(), QStringLiteral("Old note"));
    view.editNote(QStringLiteral("   "));
    EXPECT_EQ(view.note(), QStringLiteral("   "));
    EXPECT_FALSE(dayState(*w.model).firstThing()->note);
    w.world.clock.advance(1);
    w.start(test::local(kDay, 21, 0));
    EXPECT_FALSE(dayState(*w.model).firstThing()->note);
}

TEST(TomorrowFirstThing, WithNoChoiceTheNoteGoesNowhereAndTheFieldGoingFreesTheKeys) {
    TomorrowWorld w(2);
    day::TomorrowFirstThingModel view(*w.model);
    view.editNote(QStringLiteral("Nowhere to go"));
    EXPECT_FALSE(dayState(*w.model).firstThing());

    view.choose(0);
    view.setNoteFocused(true);
    view.editNote(QStringLiteral("Where I left off"));
    ASSERT_TRUE(listState(*w.model).typingInList());
    // The card closes while its note field has the focus: the field goes.
    std::vector<Loop> loops = coreState(*w.model).loops();
    loops[0].status = Loop::Status::done;
    coreState(*w.model).setLoops(loops);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.shownState(), day::FirstThingShown::pick);
    EXPECT_FALSE(listState(*w.model).typingInList());
    EXPECT_FALSE(view.noteFocused());
    EXPECT_EQ(dayState(*w.model).firstThing()->note, QStringLiteral("Where I left off"));
}

void sendText(QQuickWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST(TomorrowFirstThing, TheViewPicksFromItsMenuTakesTypingCutsItAndReturnEndsTheEditing) {
    TomorrowWorld w(2);
    day::TomorrowFirstThingModel view(*w.model);

    test::QmlWindow shown(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property TomorrowFirstThingModel choice
    property alias field: first.noteField
    width: 400; height: 120; visible: true
    TomorrowFirstThing { id: first; x: 10; y: 10; width: 360; choice: win.choice }
})",
                           {{QStringLiteral("choice"), QVariant::fromValue(&view)}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickWindow* window = shown.window;
    // The pick menu lists both cards; its second entry becomes the choice.
    const auto visibleButton = [&] {
        for (auto* b : window->findChildren<QQuickItem*>(QStringLiteral("firstThingMenuButton")))
            if (b->isVisible()) return b;
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* pick = visibleButton();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->property("text").toString(), QStringLiteral("Pick tomorrow's first thing"));
    QMetaObject::invokeMethod(pick, "clicked");
    auto* menu = pick->findChild<QObject*>(QStringLiteral("firstThingMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("opened").toBool() || menu->property("visible").toBool());
    ASSERT_EQ(menu->property("count").toInt(), 2);
    QQuickItem* second = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, second), Q_ARG(int, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property("text").toString(), QStringLiteral("Card 1"));
    QMetaObject::invokeMethod(second, "triggered");
    ASSERT_TRUE(dayState(*w.model).firstThing());
    EXPECT_EQ(dayState(*w.model).firstThing()->loopID, QStringLiteral("g:1"));
    EXPECT_TRUE(view.chosen());
    ASSERT_TRUE(visibleButton());
    EXPECT_EQ(visibleButton()->property("text").toString(), QStringLiteral("Change"));

    view.editNote(QStringLiteral("Hi"));
    auto* field = qvariant_cast<QQuickItem*>(window->property("field"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Hi"));

    field->forceActiveFocus();
    EXPECT_TRUE(listState(*w.model).typingInList());
    sendText(window, QString(150, QLatin1Char('x')));
    const QString kept = QStringLiteral("Hi") + QString(138, QLatin1Char('x'));
    EXPECT_EQ(field->property("text").toString(), kept);
    EXPECT_EQ(dayState(*w.model).firstThing()->note, kept);

    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_Return, QString(), Qt::NoModifier);
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_FALSE(listState(*w.model).typingInList());
    for (const QString& e : shown.warnings) ADD_FAILURE() << e.toStdString();
}

} // namespace
} // namespace tomorrow_first_thing_test
} // namespace brx
