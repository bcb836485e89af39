/*
 * Checks how the preferences are kept as one JSON document inside the user defaults file, and then
 * that file itself. Loading repairs some bad values, takes over retired keys, or gives the
 * defaults and copies the document aside; it leaves the stored document alone. Saving writes the
 * record, some retired keys and two values beside the document, and is refused when a value cannot
 * be written or an unreadable document could not be copied first. The tests of the defaults file
 * cover value types, writes that wait for a worker, and damaged or oversized files. They share its
 * path, a pool of worker threads and the hold during the start.
 */
#include "state/PreferencesStorage.h"

#include "platform/AfterStart.h"
#include "platform/UserDefaults.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <functional>
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brx {
namespace {

using test::LogCapture;

// Gives empty bytes for a file that is missing or cannot be opened. Two such reads compare equal,
// so a before-and-after check also holds where there is no file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders on the way first, because a test may write before anything has been saved. A
// failed ASSERT ends this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PreferencesStorage : public test::TempHome {
  protected:
    // Makes a new handle on each call, so a test's checks do not depend on one handle's own state.
    UserDefaults defaults() const { return UserDefaults::standard(); }
    QString folder() const { return configHome() + QStringLiteral("/Brenvix"); }
    QStringList copies() const {
        return QDir(folder()).entryList({QStringLiteral("preferences-unreadable-*.json")}, QDir::Files,
                                        QDir::Name);
    }
    // Stores the document as bytes, the kind of value the loader accepts. The same text stored as
    // a string gives the defaults instead, as a later test shows.
    void store(const QByteArray& doc) {
        ASSERT_TRUE(defaults().set(QString::fromLatin1(kPreferencesKey), doc));
    }
    // Reads the value without checking for a miss, so call it only after a save or store that
    // worked.
    QJsonObject storedDocument() const {
        return QJsonDocument::fromJson(*defaults().dataValue(QString::fromLatin1(kPreferencesKey))).object();
    }
};

TEST_F(PreferencesStorage, DefaultsFileLivesInTheConfigFolderPrivately) {
    EXPECT_EQ(UserDefaults::standardFilePath(), configHome() + QStringLiteral("/Brenvix/defaults.json"));
    // In a fresh home this save is what creates the folder and the file whose modes are checked
    // next.
    ASSERT_TRUE(Preferences::defaults().save());
    EXPECT_EQ(test::fileMode(folder()), 0700u);
    EXPECT_EQ(test::fileMode(UserDefaults::standardFilePath()), 0600u);
}

struct LoadCase {
    const char* stored; // nullptr: nothing stored under "preferences"
    // The value stored beside the document under its own key. Left empty, that key is not written
    // at all.
    std::optional<bool> storedSimpleWindow;
    std::function<void(Preferences&)> expect; // applied to the defaults
    // True when the whole document is rejected: load() must then give the defaults, log it and
    // keep one copy.
    bool unreadable = false;
};

void none(Preferences&) {}

// The stored documents the loader meets, from old builds and damaged ones.
TEST_F(PreferencesStorage, LoadsStoredDocumentsLeniently) {
    // The first rows settle which simpleWindow counts. One in the document wins over the separate
    // key, which is used when the document leaves it out: "{}" with the key at true gives true,
    // and a false in the document beats that key. With no document at all the separate key is
    // ignored.
    const LoadCase cases[] = {
        {nullptr, true, none},
        {"{}", true, [](Preferences& p) { p.simpleWindow = true; }},
        {R"({"simpleWindow":false})", true, none},
        {R"({"simpleWindow":true})", std::nullopt, [](Preferences& p) { p.simpleWindow = true; }},
        {R"({"simpleWindow":true})", false, [](Preferences& p) { p.simpleWindow = true; }},
        {R"({"firstName":null,"role":null,"hookPort":null,"unknown":{"deep":[1,{"x":null}]}})", std::nullopt,
         none},
        // keys whose bad value gives the default
        {R"({"headsUpWhen":"sometimes","firstName":"Ann"})", std::nullopt,
         [](Preferences& p) { p.firstName = QStringLiteral("Ann"); }},
        {R"({"dictationKey":5,"chatOffersAntigravity":"yes","chatSnapshotConsent":["grok",1]})", std::nullopt,
         none},
        {R"({"headsUpWhen":"everyTime","chatSnapshotConsent":["grok"]})", std::nullopt,
         [](Preferences& p) {
             // A known value is taken as it is. The rows above give an unknown "sometimes" here,
             // which falls back to the default and leaves firstName beside it intact.
             p.headsUpWhen = HeadsUpWhen::everyTime;
             p.chatSnapshotConsent = {QStringLiteral("grok")};
         }},
        // morning summary and the retired "planByEmail"
        {R"({"planByEmail":true})", std::nullopt,
         [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::email; }},
        {R"({"morningSummaryChoice":"slack","planByEmail":true})", std::nullopt,
         [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::slack; }},
        {R"({"morningSummaryChoice":"Slack","planByEmail":true})", std::nullopt,
         [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::email; }},
        {R"({"morningSummaryChoice":"sms"})", std::nullopt, none},
        {R"({"planByEmail":"yes","newItemPanel":1})", std::nullopt, none},
        // previous item view and the retired "newItemPanel"
        {R"({"newItemPanel":true})", std::nullopt, [](Preferences& p) { p.previousItemViewChoice = false; }},
        {R"({"previousItemViewChoice":null,"newItemPanel":true})", std::nullopt, none},
        {R"({"newItemPanel":false})", std::nullopt, none},
        // midday check-in, the retired keys and the previous-window flag
        {R"({"gamePlan":true})", std::nullopt,
         [](Preferences& p) {
             p.gamePlan = true;
             // With no word on the window or the look, gamePlan alone switches the midday check-in
             // on. The rows that follow add simpleWindow, classicLook or simpleLook, and any of
             // them leaves the choice unset.
             p.middayCheckInChoice = true;
         }},
        {R"({"gamePlan":true,"simpleWindow":false})", std::nullopt,
         [](Preferences& p) { p.gamePlan = true; }},
        {R"({"gamePlan":true,"classicLook":true})", std::nullopt,
         [](Preferences& p) {
             p.gamePlan = true;
             p.classicLook = true;
         }},
        {R"({"gamePlan":true,"simpleLook":true})", std::nullopt, [](Preferences& p) { p.gamePlan = true; }},
        {R"({"workstreams":true,"previousWindow":false})", std::nullopt,
         [](Preferences& p) { p.workstreams = true; }},
        {R"({"previousWindow":true})", std::nullopt, [](Preferences& p) { p.middayCheckInChoice = true; }},
        {R"({"middayCheckIn":false,"gamePlan":true})", std::nullopt,
         [](Preferences& p) {
             p.gamePlan = true;
             // The retired middayCheckIn at false settles the choice, even beside a gamePlan that
             // would have given true. At true, as in the next row, it sets nothing.
             p.middayCheckInChoice = false;
         }},
        {R"({"middayCheckIn":true})", std::nullopt, none},
        {R"({"middayCheckInChoice":null,"gamePlan":true})", std::nullopt,
         [](Preferences& p) {
             p.gamePlan = true;
             // A null choice counts as no choice, so gamePlan still decides.
             // previousItemViewChoice differs: a null there stops newItemPanel from being taken
             // over.
             p.middayCheckInChoice = true;
         }},
        // nested lenient records
        {R"({"fixAutoStart":{"github:acme/api":{"agent":"nobody","isOn":true}}})", std::nullopt,
         [](Preferences& p) {
             FixAutoStart s;
             // The unknown agent falls back to its default and the rest of the entry is kept. A
             // dailyCap given as text, further down, makes the whole document fail instead.
             s.isOn = true;
             p.fixAutoStart = {{QStringLiteral("github:acme/api"), s}};
         }},
        // documents that fail: the defaults, and a copy kept aside
        {R"({"simpleWindow":null})", true, none, true},
        {R"({"simpleWindow":"true"})", std::nullopt, none, true},
        {R"({"hookPort":"47321","firstName":"Ann"})", std::nullopt, none, true},
        {R"({"hookPort":65536})", std::nullopt, none, true},
        {R"({"demoMode":0})", std::nullopt, none, true},
        {R"({"driveOff":["a@x.com",null]})", std::nullopt, none, true},
        {R"({"fixTracker":{"tracker":"github","id":"acme/api"}})", std::nullopt, none, true},
        {R"({"learned":[{"person":"p","name":"n","kind":"sometimes","at":0}]})", std::nullopt, none, true},
        {R"({"fixAutoStart":{"github:a":{"dailyCap":"5"}}})", std::nullopt, none, true},
        {R"({"headsUpWhen":"everyTime)", std::nullopt, none, true},
        {"[]", true, none, true},
        {"5", std::nullopt, none, true},
        {"not json", std::nullopt, none, true},
        {R"({"firstName":"Ann"} {})", std::nullopt, none, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        // Each case starts without stored values, and removing the folder also takes away the
        // copies kept by the case before. Otherwise the count of copies below would be wrong.
        ASSERT_TRUE(defaults().clear());
        QDir(folder()).removeRecursively();
        if (c.stored) store(QByteArray(c.stored));
        if (c.storedSimpleWindow) {
            ASSERT_TRUE(
                defaults().set(QString::fromLatin1(kPreferencesSimpleWindowKey), *c.storedSimpleWindow));
        }
        // Taken after the case is set up, so that whatever load() might write shows as a
        // difference.
        const QByteArray before = readFile(UserDefaults::standardFilePath());

        LogCapture log;
        const Preferences loaded = Preferences::load();
        // Starts from the defaults and takes the case's changes, so a row names nothing but what
        // differs.
        Preferences expected;
        c.expect(expected);
        EXPECT_EQ(loaded, expected);
        EXPECT_EQ(loaded.middayCheckInChoice, expected.middayCheckInChoice);
        EXPECT_EQ(loaded.previousItemViewChoice, expected.previousItemViewChoice);
        EXPECT_EQ(loaded.morningSummaryChoice, expected.morningSummaryChoice);
        EXPECT_EQ(loaded.simpleWindow, expected.simpleWindow);
        // Loading never changes what is stored.
        EXPECT_EQ(readFile(UserDefaults::standardFilePath()), before);
        if (c.unreadable) {
            EXPECT_TRUE(log.all().contains(
                QStringLiteral("settings unreadable, kept a copy as preferences-unreadable-")))
                << log.all().toStdString();
            // The check must stop the test here, because the next line takes the first element of
            // the list.
            ASSERT_EQ(copies().size(), 1);
            EXPECT_EQ(readFile(folder() + QLatin1Char('/') + copies().first()), QByteArray(c.stored));
        } else {
            // Values that were repaired or taken over from retired keys are not reported: the log
            // stays empty for each document that is accepted.
            EXPECT_TRUE(log.empty()) << log.all().toStdString();
            EXPECT_TRUE(copies().isEmpty());
        }
    }
}

TEST_F(PreferencesStorage, DecodeErrorsNameTheKey) {
    const auto e = Preferences::decode(R"({"hookPort":"47321"})");
    ASSERT_FALSE(e);
    // The message names the key, the kind expected and the kind found, without repeating the
    // stored value.
    EXPECT_EQ(e.error().message(), QStringLiteral("hookPort: expected a whole number, found text"));
    const auto list = Preferences::decode(
        R"({"customConnectors":[{"id":"c","name":"n","server":"https://x"},{"id":"d"}]})");
    ASSERT_FALSE(list);
    // The index counts from zero, so [1] is the second connector. It lacks its server too, and the
    // error names the first missing key.
    EXPECT_EQ(list.error().message(), QStringLiteral("customConnectors[1].name: missing"));
}

TEST_F(PreferencesStorage, SavingTheDefaultsWritesTheNullsRetiredKeysAndMirrors) {
    ASSERT_TRUE(Preferences::defaults().save());
    const QJsonObject doc = storedDocument();
    EXPECT_TRUE(doc.value(QStringLiteral("middayCheckInChoice")).isNull());
    EXPECT_TRUE(doc.value(QStringLiteral("previousItemViewChoice")).isNull());
    // The retired keys are worked out from the record. With no choice made and classicLook off,
    // middayCheckIn is false; with no item view chosen, newItemPanel is true; and previousWindow
    // is the opposite of simpleWindow.
    EXPECT_EQ(doc.value(QStringLiteral("middayCheckIn")), QJsonValue(false));
    EXPECT_EQ(doc.value(QStringLiteral("newItemPanel")), QJsonValue(true));
    EXPECT_EQ(doc.value(QStringLiteral("previousWindow")), QJsonValue(true));
    // planByEmail and simpleLook are still understood when loading, but they are not written
    // again.
    EXPECT_FALSE(doc.contains(QStringLiteral("planByEmail")));
    EXPECT_FALSE(doc.contains(QStringLiteral("simpleLook")));
    // The exact number of keys written. A setting added to the document or dropped from it has to
    // change this sum too.
    EXPECT_EQ(doc.size(), 78 + 2 + 3);
    // These two values stand beside the document under their own keys, and they are opposites of
    // each other.
    EXPECT_EQ(defaults().boolValue(QString::fromLatin1(kPreferencesSimpleWindowKey)), false);
    EXPECT_EQ(defaults().boolValue(QString::fromLatin1(kPreferencesPreviousWindowKey)), true);
    // The retired keys just written must not be mistaken for an old user's choices when they are
    // read back.
    EXPECT_EQ(Preferences::load(), Preferences::defaults());
}

TEST_F(PreferencesStorage, RetiredKeysFollowTheRecord) {
    struct Case {
        std::function<void(Preferences&)> change;
        bool middayCheckIn, newItemPanel, previousWindow;
    };
    // middayCheckIn follows the choice when there is one, and classicLook otherwise: classicLook
    // alone gives true, and with a choice of false it gives false. newItemPanel is false only when
    // the previous item view was chosen. previousWindow depends on simpleWindow alone.
    const Case cases[] = {
        {[](Preferences& p) { p.previousItemViewChoice = true; }, false, false, true},
        {[](Preferences& p) { p.previousItemViewChoice = false; }, false, true, true},
        {[](Preferences& p) { p.classicLook = true; }, true, true, true},
        {[](Preferences& p) {
             p.classicLook = true;
             p.middayCheckInChoice = false;
         },
         false, true, true},
        {[](Preferences& p) { p.simpleWindow = true; }, false, true, false},
    };
    for (const Case& c : cases) {
        Preferences p;
        c.change(p);
        ASSERT_TRUE(p.save());
        const QJsonObject doc = storedDocument();
        EXPECT_EQ(doc.value(QStringLiteral("middayCheckIn")), QJsonValue(c.middayCheckIn));
        EXPECT_EQ(doc.value(QStringLiteral("newItemPanel")), QJsonValue(c.newItemPanel));
        EXPECT_EQ(doc.value(QStringLiteral("previousWindow")), QJsonValue(c.previousWindow));
        EXPECT_EQ(defaults().boolValue(QString::fromLatin1(kPreferencesSimpleWindowKey)), p.simpleWindow);
        EXPECT_EQ(defaults().boolValue(QString::fromLatin1(kPreferencesPreviousWindowKey)), !p.simpleWindow);
        // What was saved loads back as it was: the retired keys change nothing.
        EXPECT_EQ(Preferences::load(), p);
    }
}

TEST_F(PreferencesStorage, AFullRecordSavesAndLoadsEqual) {
    Preferences p;
    p.simpleWindow = true;
    p.gamePlan = true;
    p.morningSummaryChoice = MorningSummaryChannel::slack;
    p.fixTracker = FixTracker{FiledIssue::Tracker::github, QStringLiteral("acme/api"), QStringLiteral("API")};
    // The time has a fraction and the name below has a letter outside ASCII, so a loss in either
    // would break the equality.
    p.learned = {Learned{QStringLiteral("p"), QStringLiteral("Ann"), Learned::Kind::fewer, Timestamp{1.25}}};
    p.meetingDays = DayNumbers{2, 4};
    p.firstName = QStringLiteral("Zoë");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(Preferences::load(), p);
}

TEST_F(PreferencesStorage, AValueThatCannotBeWrittenFailsTheSaveAndKeepsTheStoredOne) {
    Preferences good;
    good.firstName = QStringLiteral("Ann");
    ASSERT_TRUE(good.save());
    // The good save comes first, so that there is a stored document for the failing save to spoil.
    const QByteArray before = readFile(UserDefaults::standardFilePath());

    Preferences bad = good;
    // JSON has no way to write NaN. The save is refused as a whole, and the log names the setting
    // at fault.
    bad.triageThreshold = std::numeric_limits<double>::quiet_NaN();
    LogCapture log;
    EXPECT_FALSE(bad.save());
    EXPECT_TRUE(log.all().contains(QStringLiteral("not saving settings"))) << log.all().toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("triageThreshold"))) << log.all().toStdString();
    EXPECT_EQ(readFile(UserDefaults::standardFilePath()), before);
}

// A stored document that fails is copied aside before the next save replaces
// it, once per distinct document, never over another file.
TEST_F(PreferencesStorage, UnreadableSettingsAreKeptAsideNotLost) {
    // The port given as text makes the document fail, although the accounts beside it are well
    // formed. Those are what a later save would lose without a copy.
    const QByteArray bad = R"({"googleAccounts":["me@x.com"],"hookPort":"47321"})";
    store(bad);
    // The names carry the time in seconds. Taking this second and the next two makes the copy run
    // into an existing file even if the clock moves on during the test.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Earlier copies under the names this one would take are left alone.
    for (qint64 s = now; s <= now + 2; ++s)
        writeFile(folder() + QStringLiteral("/preferences-unreadable-%1.json").arg(s),
                  "earlier " + QByteArray::number(s));

    EXPECT_EQ(Preferences::load(), Preferences::defaults());
    EXPECT_EQ(Preferences::load(), Preferences::defaults()); // the same document: no second copy
    QStringList names = copies();
    // Three planted files and one copy, although the document was loaded twice.
    ASSERT_EQ(names.size(), 4);
    QStringList fresh;
    for (const QString& n : names) {
        const QByteArray bytes = readFile(folder() + QLatin1Char('/') + n);
        // A planted file must still hold the second from its own name. The text before that number
        // is eight characters long, which is what mid(8) skips.
        if (bytes.startsWith("earlier "))
            EXPECT_EQ(
                n, QStringLiteral("preferences-unreadable-%1.json").arg(QString::fromLatin1(bytes.mid(8))));
        else
            fresh << n;
    }
    ASSERT_EQ(fresh.size(), 1);
    // The plain name is taken, and the numbering of further names starts at 2.
    EXPECT_TRUE(fresh.first().endsWith(QStringLiteral("-2.json"))) << fresh.first().toStdString();
    // The copy holds the user's settings, so it is as private as the defaults file itself.
    EXPECT_EQ(test::fileMode(folder() + QLatin1Char('/') + fresh.first()), 0600u);
    EXPECT_EQ(readFile(folder() + QLatin1Char('/') + fresh.first()), bad);

    // Saving replaces the stored document; the copy stays.
    ASSERT_TRUE(Preferences::defaults().save());
    EXPECT_EQ(Preferences::load(), Preferences::defaults());
    // The save finds its document already kept aside and adds no further copy.
    EXPECT_EQ(copies().size(), 4);
    EXPECT_EQ(readFile(folder() + QLatin1Char('/') + fresh.first()), bad);

    // Another bad document gets a copy of its own.
    store("[1]");
    EXPECT_EQ(Preferences::load(), Preferences::defaults());
    EXPECT_EQ(copies().size(), 5);
}

TEST_F(PreferencesStorage, SettingsThatCannotBeKeptAsideAreNotSavedOver) {
    const QByteArray bad = R"({"demoMode":"no"})";
    store(bad);
    // Every name a copy could take now is taken.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Fills 100 names for each of three seconds: the plain one for i = 1, then those ending in -2
    // to -100.
    for (qint64 s = now; s <= now + 2; ++s)
        for (int i = 1; i <= 100; ++i)
            writeFile(folder() + QStringLiteral("/preferences-unreadable-%1%2.json")
                                     .arg(s)
                                     .arg(i > 1 ? QStringLiteral("-%1").arg(i) : QString()),
                      "x");
    LogCapture log;
    // This load has to come before the save: it finds the document unreadable and fails to copy
    // it, and the save below is then refused.
    EXPECT_EQ(Preferences::load(), Preferences::defaults());
    EXPECT_TRUE(log.all().contains(QStringLiteral("couldn't be kept aside"))) << log.all().toStdString();
    EXPECT_FALSE(Preferences::defaults().save());
    // The stored document is the last one left of these settings, so it must still be there byte
    // for byte.
    EXPECT_EQ(*defaults().dataValue(QString::fromLatin1(kPreferencesKey)), bad);
}

TEST_F(PreferencesStorage, StoredValueOfAnotherKindGivesTheDefaults) {
    // As bytes, "{}" would be a good document. Stored as text it is the wrong kind of value, which
    // is logged and gives the defaults.
    ASSERT_TRUE(defaults().set(QString::fromLatin1(kPreferencesKey), QStringLiteral("{}")));
    LogCapture log;
    EXPECT_EQ(Preferences::load(), Preferences::defaults());
    EXPECT_FALSE(log.empty());
}

// ---- the user defaults file --------------------------------------------------

using UserDefaultsTest = test::TempHome;

TEST_F(UserDefaultsTest, ValuesKeepTheirTypes) {
    UserDefaults d = UserDefaults::standard();
    // The length is given because the first byte is zero and would end the text: two bytes and
    // then seven characters make nine.
    const QByteArray bytes("\x00\xff{\"a\":1}", 9);
    ASSERT_TRUE(d.set({{QStringLiteral("b"), true},
                       {QStringLiteral("i"), qint64(9007199254740993LL)},
                       {QStringLiteral("whole"), 5.0},
                       {QStringLiteral("x"), 5.5},
                       {QStringLiteral("t"), QStringLiteral("Zoë")},
                       {QStringLiteral("d"), bytes}}));
    UserDefaults other(UserDefaults::standardFilePath()); // a second handle on the same file agrees
    EXPECT_EQ(other.boolValue(QStringLiteral("b")), true);
    // This number is 2^53 + 1, which a double cannot hold: passed through one, it would come back
    // as 9007199254740992.
    EXPECT_EQ(other.integerValue(QStringLiteral("i")), 9007199254740993LL);
    // A whole number set as a double reads back as an integer and as a double. 5.5 reads as a
    // double only, and asking for it as an integer is a type miss below.
    EXPECT_EQ(other.integerValue(QStringLiteral("whole")), 5);
    EXPECT_EQ(other.doubleValue(QStringLiteral("whole")), 5.0);
    EXPECT_EQ(other.doubleValue(QStringLiteral("x")), 5.5);
    EXPECT_EQ(other.textValue(QStringLiteral("t")), QStringLiteral("Zoë"));
    EXPECT_EQ(other.dataValue(QStringLiteral("d")), bytes);

    struct Miss {
        DefaultsRead<bool> read;
        DefaultsMiss why;
    };
    // A missing key and a value of another kind are told apart. Nothing is converted: neither a
    // number nor a text reads as true or false.
    const Miss misses[] = {
        {other.boolValue(QStringLiteral("nothing")), DefaultsMiss::noValue},
        {other.boolValue(QStringLiteral("i")), DefaultsMiss::otherType},
        {other.boolValue(QStringLiteral("t")), DefaultsMiss::otherType},
        {other.boolValue(QStringLiteral("d")), DefaultsMiss::otherType},
    };
    for (const Miss& m : misses) {
        ASSERT_FALSE(m.read);
        EXPECT_EQ(m.read.error(), m.why);
    }
    EXPECT_EQ(other.integerValue(QStringLiteral("x")).error(), DefaultsMiss::otherType);
    EXPECT_EQ(other.textValue(QStringLiteral("d")).error(), DefaultsMiss::otherType);
    EXPECT_EQ(other.dataValue(QStringLiteral("t")).error(), DefaultsMiss::otherType);
    // The same holds the other way: true does not read as the number 1.
    EXPECT_EQ(other.integerValue(QStringLiteral("b")).error(), DefaultsMiss::otherType);

    // A number that is not finite is refused, and the file stays as it was.
    const QByteArray before = readFile(d.filePath());
    EXPECT_FALSE(d.set(QStringLiteral("x"), std::numeric_limits<double>::infinity()));
    EXPECT_EQ(readFile(d.filePath()), before);

    ASSERT_TRUE(d.remove(QStringLiteral("b")));
    EXPECT_EQ(d.boolValue(QStringLiteral("b")).error(), DefaultsMiss::noValue);
    // Removing a key that is not there succeeds, and so does clearing when the file is already
    // gone.
    EXPECT_TRUE(d.remove(QStringLiteral("b")));
    ASSERT_TRUE(d.clear());
    EXPECT_FALSE(QFile::exists(d.filePath()));
    EXPECT_EQ(d.textValue(QStringLiteral("t")).error(), DefaultsMiss::noValue);
    EXPECT_TRUE(d.clear());
}

// A value set soon reads back at once from every handle on the file and
// reaches the file on the worker; a set() or remove() of the key after it
// wins, whenever the worker runs.
TEST_F(UserDefaultsTest, AValueSetSoonReadsBackAtOnceAndAWriteAfterItWins) {
    UserDefaults d = UserDefaults::standard();
    UserDefaults other(UserDefaults::standardFilePath());
    // Looks into the file itself, past the handles, because a handle also answers with values that
    // are still waiting. A key that is not in the file gives an undefined value.
    const auto inFile = [&d](const char* key) {
        return QJsonDocument::fromJson(readFile(d.filePath())).object().value(QLatin1String(key));
    };
    ASSERT_TRUE(d.set(QStringLiteral("b"), true));
    ASSERT_TRUE(d.setSoon(QStringLiteral("n"), qint64(7)));
    // Read before the wait, and through the other handle, so values still waiting must be shared
    // between handles on the same file.
    EXPECT_EQ(other.integerValue(QStringLiteral("n")), 7);
    UserDefaults::waitForWrites();
    EXPECT_EQ(inFile("n").toInteger(), 7);
    EXPECT_EQ(inFile("b").toBool(), true);

    ASSERT_TRUE(d.setSoon(QStringLiteral("n"), qint64(8)));
    ASSERT_TRUE(d.setSoon(QStringLiteral("gone"), qint64(1)));
    // Both values may still be waiting when the other handle sets one key and removes the other. A
    // late write of 8, or of "gone", would undo that.
    ASSERT_TRUE(other.set(QStringLiteral("n"), qint64(9)));
    ASSERT_TRUE(other.remove(QStringLiteral("gone")));
    UserDefaults::waitForWrites();
    EXPECT_EQ(d.integerValue(QStringLiteral("n")), 9);
    EXPECT_EQ(inFile("n").toInteger(), 9);
    EXPECT_EQ(d.integerValue(QStringLiteral("gone")).error(), DefaultsMiss::noValue);
    EXPECT_TRUE(inFile("gone").isUndefined());

    // A number that is not finite is refused here too; clear() drops what
    // is waiting.
    EXPECT_FALSE(d.setSoon(QStringLiteral("x"), std::numeric_limits<double>::quiet_NaN()));
    // The refused value must not be left waiting either, where a read would find it.
    EXPECT_EQ(d.value(QStringLiteral("x")).error(), DefaultsMiss::noValue);
    ASSERT_TRUE(d.setSoon(QStringLiteral("n"), qint64(10)));
    ASSERT_TRUE(d.clear());
    EXPECT_EQ(d.value(QStringLiteral("n")).error(), DefaultsMiss::noValue);
    // Without this wait the check below could pass just because the worker had not yet run. A
    // write left over from before clear() would bring the file back.
    UserDefaults::waitForWrites();
    EXPECT_FALSE(QFile::exists(d.filePath()));
}

// While the start is held the value waits for its end, read back already;
// a quit before that end writes it all the same.
TEST_F(UserDefaultsTest, AValueSetSoonDuringTheStartIsWrittenAfterItOrAtTheQuit) {
    UserDefaults d = UserDefaults::standard();
    const auto inFile = [&d](const char* key) {
        return QJsonDocument::fromJson(readFile(d.filePath())).object().value(QLatin1String(key));
    };
    // From here to startIsOver() a value set soon is held back from the file.
    holdWhileStarting();
    ASSERT_TRUE(d.setSoon(QStringLiteral("n"), qint64(1)));
    // Lets any work already given to the pool finish, so the key missing from the file below means
    // the write was held and not merely slow.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(d.integerValue(QStringLiteral("n")), 1);
    EXPECT_TRUE(inFile("n").isUndefined());
    startIsOver();
    UserDefaults::waitForWrites();
    EXPECT_EQ(inFile("n").toInteger(), 1);

    holdWhileStarting();
    ASSERT_TRUE(d.setSoon(QStringLiteral("n"), qint64(2)));
    // Called while the start is still held, as at a quit: it has to write the waiting value itself
    // and not wait for a start that may not end.
    UserDefaults::waitForWrites();
    EXPECT_EQ(inFile("n").toInteger(), 2);
    // Ends the hold, which is shared by the process and would otherwise reach into later tests.
    startIsOver();
}

TEST_F(UserDefaultsTest, JsonValuesOfNoKnownKindReadAsAnotherType) {
    UserDefaults d = UserDefaults::standard();
    // Bytes are stored as an object whose one key, "data", holds Base64. "bad" is not valid Base64
    // and "two" has a second key, so neither counts as bytes, while "ok" gives "AB".
    writeFile(d.filePath(),
              R"({"n":null,"a":[1],"o":{"x":1},"bad":{"data":"!!"},"two":{"data":"QUI=","x":1},)"
              R"("ok":{"data":"QUI="}})");
    for (const char* key : {"n", "a", "o", "bad", "two"}) {
        const auto v = d.value(QLatin1String(key));
        ASSERT_FALSE(v) << key;
        EXPECT_EQ(v.error(), DefaultsMiss::otherType) << key;
    }
    EXPECT_EQ(d.dataValue(QStringLiteral("ok")), QByteArray("AB"));
    // Values of unknown kinds are kept by later writes.
    ASSERT_TRUE(d.set(QStringLiteral("b"), false));
    EXPECT_TRUE(
        QJsonDocument::fromJson(readFile(d.filePath())).object().value(QStringLiteral("a")).isArray());
}

// A file past what is read back would be set aside, every value with it, at
// the next start: such a write is refused and the file saved before stays.
TEST_F(UserDefaultsTest, AWriteTooLargeToReadBackKeepsTheFileSavedBefore) {
    UserDefaults d = UserDefaults::standard();
    ASSERT_TRUE(d.set(QStringLiteral("b"), true));
    const QByteArray before = readFile(d.filePath());
    LogCapture log;
    // As Base64 it passes the 16 MiB a defaults file is read back at.
    EXPECT_FALSE(d.set(QStringLiteral("d"), QByteArray(qsizetype(12) << 20, 'x')));
    EXPECT_TRUE(log.all().contains(QStringLiteral("Brenvix: failed to save user defaults: "))) << log.all().toStdString();
    EXPECT_EQ(readFile(d.filePath()), before);
    // The handle must also go on answering from the saved values after the refused write.
    EXPECT_EQ(d.boolValue(QStringLiteral("b")), true);
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsMovedAsideNotWrittenOver) {
    UserDefaults d = UserDefaults::standard();
    // The first document breaks off before its closing braces. The second is valid JSON, but an
    // array where an object is needed. Both count as unreadable.
    for (const QByteArray& damaged :
         {QByteArray("{\"preferences\": {\"data\": \"e30=\""), QByteArray("[true]")}) {
        writeFile(d.filePath(), damaged);
        LogCapture log;
        // The read itself moves the file away and then finds no value, so the write below starts a
        // new file.
        EXPECT_EQ(d.boolValue(QStringLiteral("b")).error(), DefaultsMiss::noValue);
        EXPECT_TRUE(log.all().contains(
            QStringLiteral("user defaults file unreadable, moved to defaults-unreadable-")))
            << log.all().toStdString();
        EXPECT_FALSE(QFile::exists(d.filePath()));
        ASSERT_TRUE(d.set(QStringLiteral("b"), true));
        EXPECT_EQ(d.boolValue(QStringLiteral("b")), true);
    }
    const QStringList aside =
        QDir(d.folder()).entryList({QStringLiteral("defaults-unreadable-*.json")}, QDir::Files, QDir::Name);
    // Both files can be moved within moments of each other, so two names show that the second move
    // did not replace the first.
    ASSERT_EQ(aside.size(), 2);
    QList<QByteArray> kept;
    for (const QString& n : aside)
        kept << readFile(d.folder() + QLatin1Char('/') + n);
    EXPECT_TRUE(kept.contains(QByteArray("[true]")));
    EXPECT_TRUE(kept.contains(QByteArray("{\"preferences\": {\"data\": \"e30=\"")));
}

} // namespace
} // namespace brx
