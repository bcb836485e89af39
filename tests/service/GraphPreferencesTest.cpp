// The settings kept the same on every computer, and the mail judgments, in
// their exact JSON form.

#include "model/records/GraphPreferences.h"
#include "model/records/MailJudged.h"
#include "service/GraphFactBodies.h"
#include "state/Preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>

namespace brx {
namespace {

// Text that does not parse, or whose top level is no object, gives an empty list here, not a
// failure. The sort lets the caller compare with a plain sorted list.
QStringList keysOf(const QByteArray& json) {
    QStringList keys = QJsonDocument::fromJson(json).object().keys();
    keys.sort();
    return keys;
}

TEST(SyncedPreferencesCodec, RequiredKeysAndTheMorningSummary) {
    Preferences prefs;
    const std::optional<JSONValue> plain = service::jsonValueOf(syncedPreferencesOf(prefs));
    ASSERT_TRUE(plain.has_value());
    // Unset choices leave their keys out, while the time zone is written even for untouched
    // settings.
    EXPECT_FALSE(plain->find(QStringLiteral("morningSummary")));
    EXPECT_FALSE(plain->find(QStringLiteral("agreedPolicy")));
    EXPECT_FALSE(plain->find(QStringLiteral("meetingFrom")));
    EXPECT_TRUE(plain->find(QStringLiteral("timeZone")));
    prefs.morningSummaryChoice = MorningSummaryChannel::email;
    // The choice goes out as a word, so the enum's order does not matter to other computers.
    EXPECT_EQ(service::jsonValueOf(syncedPreferencesOf(prefs))->member(QStringLiteral("morningSummary")),
              JSONValue::string(QStringLiteral("email")));

    // Each of the eleven required keys is needed to read a pulled record.
    const QByteArray whole = encodeJson(syncedPreferencesOf(prefs)).value();
    // The complete record has to decode first. If it did not, the failures in the loop below would
    // prove nothing about the removed key.
    ASSERT_TRUE(decodeJson<SyncedPreferences>(whole).has_value());
    for (const char* key : {"firstName", "morningHour", "morningMinute", "shutdownHour", "shutdownMinute",
                            "triageThreshold", "notWaitingOn", "priorityPeople", "quietAgents", "sources",
                            "offersOpenTimes"}) {
        // Parsing the whole record afresh puts the key removed last time back, so one key is
        // missing per turn. Otherwise the removals would pile up and just the first key would be
        // tested.
        QJsonObject o = QJsonDocument::fromJson(whole).object();
        o.remove(QString::fromLatin1(key));
        EXPECT_FALSE(decodeJson<SyncedPreferences>(QJsonDocument(o).toJson()).has_value()) << key;
    }
    // A threshold that is no number makes no body.
    SyncedPreferences broken = syncedPreferencesOf(prefs);
    // JSON has no form for NaN, so both calls below must give no value.
    broken.triageThreshold = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(service::jsonValueOf(broken));
    EXPECT_FALSE(service::preferencesBody(broken));
    EXPECT_EQ(service::preferencesBody(syncedPreferencesOf(prefs)), service::jsonValueOf(syncedPreferencesOf(prefs)));
}

TEST(SyncedPreferencesCodec, PulledValuesWriteAsTheirFieldSays) {
    Preferences mine;
    mine.meetingFrom = 9;
    mine.workDays = {2, 3};
    mine.morningSummaryChoice = MorningSummaryChannel::slack;
    mine.neverFrom = {QStringLiteral("kept@x.com")};
    SyncedPreferences pulled = syncedPreferencesOf(Preferences{});
    pulled.firstName = QStringLiteral("Ana");
    // An absent value does not mean the same for all fields: the meeting hour is cleared by it,
    // while the work days and the never-from list stay as they are here.
    pulled.meetingFrom.reset();
    pulled.workDays.reset();
    pulled.neverFrom.reset();
    pulled.morningSummary = QStringLiteral("pigeon");
    pulled.timeZone = QStringLiteral("Asia/Tokyo");
    // The 7 differs from the local 3, so a pulled policy that leaked into the local consent
    // version would show below.
    pulled.agreedPolicy = 7;
    const qint64 version = 3;
    mine.dataSharingVersion = version;
    applySyncedPreferences(mine, pulled);
    EXPECT_EQ(mine.firstName, "Ana");
    EXPECT_FALSE(mine.meetingFrom);                        // cleared
    EXPECT_EQ(mine.workDays, (DayNumbers{2, 3}));          // kept
    EXPECT_EQ(mine.neverFrom, (TextList{"kept@x.com"}));   // kept
    EXPECT_EQ(mine.morningSummaryChoice, MorningSummaryChannel::slack); // unknown text ignored
    EXPECT_EQ(mine.dataSharingVersion, version);           // never written
    // The same record with a known word now changes the choice, which shows that the unknown word
    // alone was the obstacle.
    pulled.morningSummary = QStringLiteral("off");
    applySyncedPreferences(mine, pulled);
    EXPECT_EQ(mine.morningSummaryChoice, MorningSummaryChannel::off);
}

TEST(MailJudgedCodec, RawOutcomesAndPresentKeysOnly) {
    const MailJudged bare{MailJudged::Outcome::noReply, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, false};
    const QByteArray written = encodeJson(bare).value();
    // Empty optionals are left out, not written as null, but the star is written even when false.
    EXPECT_EQ(keysOf(written), (QStringList{"outcome", "starred"}));
    EXPECT_EQ(written, QByteArray(R"({"outcome":"no_reply","starred":false})"));
    EXPECT_EQ(decodeJson<MailJudged>(R"({"outcome":"no_reply","starred":true})")->outcome, MailJudged::Outcome::noReply);
    // The first uses the C++ spelling instead of no_reply, the second an unknown outcome, and the
    // third lacks the star key.
    for (const char* bad : {R"({"outcome":"noReply","starred":true})", R"({"outcome":"later","starred":true})",
                            R"({"outcome":"card"})"})
        EXPECT_FALSE(decodeJson<MailJudged>(QByteArray(bad)).has_value()) << bad;
}

} // namespace
} // namespace brx
