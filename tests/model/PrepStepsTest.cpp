#include "model/records/PrepKey.h"
#include "model/PrepStepsChanges.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/PrepStepsFile.h"
#include "model/records/PrepTarget.h"
#include "state/JSONFileStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedFolderHome.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>

namespace brx::prepStepsTest {
namespace {

const Timestamp kNow{800000000};
const Person kAnn{QStringLiteral("Ann Lee"), QStringLiteral("Ann@Example.COM"), std::nullopt};
const Person kAcme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")};
const Person kNamed{QStringLiteral("Kim Park"), std::nullopt, std::nullopt};

QString repeated(const char* piece, int times) { return QString::fromUtf8(piece).repeated(times); }

class PrepStepsTest : public test::SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder(&PrepStepsFile::location);
        model = makeModel(test::modelEnv(folder_));
        test::setNow(*model, kNow);
    }
    void TearDown() override {
        model.reset();
        SealedFolderHome::TearDown();
    }
    const TextMap<PrepSteps>& stored() const { return dayState(*model).prepSteps(); }
    ModelHolder model;
};

// Keys and tags of targets: the person's key behind "prep:", the agent work
// id of that key as the tag, the same in every run.
TEST(PrepTargetKey, KeysAndTags) {
    Meeting m;
    m.id = QStringLiteral("ev42");
    EXPECT_EQ(prepKey(PrepTarget::forMeeting(m)), QStringLiteral("prep:ev42"));
    EXPECT_EQ(prepKey(PrepTarget::forPerson(kAcme)), QStringLiteral("prep:org:acme.com"));
    EXPECT_EQ(prepKey(PrepTarget::forPerson(kAnn)), QStringLiteral("prep:ann@example.com"));
    EXPECT_EQ(prepKey(PrepTarget::forPerson(kNamed)), QStringLiteral("prep:name:kim park"));
    // The same person reached with another letter case has one key.
    Person shouting = kAnn;
    shouting.email = QStringLiteral("ANN@example.com");
    EXPECT_EQ(prepKey(PrepTarget::forPerson(shouting)), prepKey(PrepTarget::forPerson(kAnn)));

    const QString tag = prepTag(PrepTarget::forMeeting(m));
    EXPECT_EQ(tag.size(), 16);
    EXPECT_TRUE(tag.startsWith(QStringLiteral("brenvix-")));
    for (QChar c : tag.mid(8)) EXPECT_TRUE(c.isDigit() || (c >= u'a' && c <= u'f')) << tag.toStdString();
    // SHA-256("prep:ev42"), first four bytes: fixed across runs.
    EXPECT_EQ(tag, QStringLiteral("brenvix-") + QString::fromLatin1(QCryptographicHash::hash("prep:ev42",
                                                    QCryptographicHash::Sha256).left(4).toHex()));
    EXPECT_NE(tag, prepTag(PrepTarget::forPerson(kAnn)));
}

// What the user saves is cleaned and cut before it is stored, and a save
// that changes nothing stores nothing.
TEST_F(PrepStepsTest, SavingCleansCutsAndSkipsEqualTexts) {
    EXPECT_TRUE(prep::setPrepSteps(*model, QStringLiteral("  Check their plan\n\n"), kAnn));
    ASSERT_EQ(stored().count(QStringLiteral("ann@example.com")), 1u);
    EXPECT_EQ(stored().at(QStringLiteral("ann@example.com")), (PrepSteps{QStringLiteral("Check their plan"), kNow}));

    // The same text with other white space around it, later: nothing moves.
    test::setNow(*model, kNow + 60);
    EXPECT_FALSE(prep::setPrepSteps(*model, QStringLiteral("\tCheck their plan "), kAnn));
    EXPECT_EQ(stored().at(QStringLiteral("ann@example.com")).updatedAt, kNow);

    // 1,200 characters keep their first 1,000, without the trailing blank
    // the cut leaves; a character of many marks counts once but the code
    // units are capped too.
    EXPECT_TRUE(prep::setPrepSteps(*model, repeated("abcd ", 240), kAcme));
    EXPECT_EQ(stored().at(QStringLiteral("org:acme.com")).text, repeated("abcd ", 200).trimmed());
    EXPECT_TRUE(prep::setPrepSteps(*model, QStringLiteral("a") + repeated("\u0301", 10000), kAcme));
    EXPECT_LE(stored().at(QStringLiteral("org:acme.com")).text.size(), kPrepStepsCodeUnitLimit);

    // Clearing keeps the entry with an empty text and a fresh time; blanks
    // and invisibles for an owner without steps store nothing.
    EXPECT_TRUE(prep::setPrepSteps(*model, QStringLiteral(" \u200B\n"), kAnn));
    EXPECT_EQ(stored().at(QStringLiteral("ann@example.com")), (PrepSteps{QString(), kNow + 60}));
    EXPECT_EQ(prep::prepStepsText(*model, kAnn), QString());
    EXPECT_FALSE(prep::setPrepSteps(*model, QStringLiteral("\u2060  "), kNamed));
    EXPECT_EQ(stored().count(QStringLiteral("name:kim park")), 0u);
    EXPECT_EQ(prep::prepStepsText(*model, kNamed), QString());

    // Every change is on disk, sealed, and read back by the next run.
    EXPECT_FALSE(test::contents(path_).contains("acme"));
    const TextMap<PrepSteps> before = stored();
    model.reset();
    OwnedModel againOwned(test::modelEnv(folder_));
    AppModel& again = *againOwned;
    EXPECT_EQ(dayState(again).prepSteps(), before);
}

// Facts from the user's other computers: the id must be the owner's graph
// id, the text within the limits, the time finite, not far in the future,
// and strictly later than the stored one.
TEST_F(PrepStepsTest, FactsTakeOnlyNewerSoundSteps) {
    const QString owner = QStringLiteral("ann@example.com");
    const QString id = PrepStepsFact::graphID(owner);
    EXPECT_EQ(id.size(), 29);
    EXPECT_TRUE(id.startsWith(QStringLiteral("prep:")));
    ASSERT_TRUE(prep::setPrepSteps(*model, QStringLiteral("mine"), kAnn)); // at kNow

    struct Row {
        const char* what;
        PrepStepsFact fact;
        QString id;
        bool taken;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Row rows[] = {
        {"another owner's id", {owner, QStringLiteral("x"), kNow + 10}, PrepStepsFact::graphID(QStringLiteral("org:a.com")), false},
        {"the same time", {owner, QStringLiteral("x"), kNow}, id, false},
        {"an earlier time", {owner, QStringLiteral("x"), kNow - 1}, id, false},
        {"1,001 characters", {owner, repeated("x", 1001), kNow + 10}, id, false},
        {"a time of 1e308", {owner, QStringLiteral("x"), Timestamp{1e308}}, id, false},
        {"an infinite time", {owner, QStringLiteral("x"), Timestamp{inf}}, id, false},
        {"a day and a second ahead", {owner, QStringLiteral("x"), kNow + 86401}, id, false},
        {"10,000 combining marks", {owner, QStringLiteral("a") + repeated("\u0301", 10000), kNow + 10}, id, false},
        {"1,000 characters, a millisecond later", {owner, repeated("y", 1000), kNow + 0.001}, id, true},
        {"a later empty text", {owner, QString(), kNow + 5}, id, true},
    };
    for (const Row& row : rows) {
        const TextMap<PrepSteps> before = stored();
        EXPECT_EQ(prep::applyPrepStepsFact(*model, row.fact, row.id), row.taken) << row.what;
        if (row.taken) {
            EXPECT_EQ(stored().at(owner), (PrepSteps{row.fact.text, row.fact.updatedAt})) << row.what;
        } else {
            EXPECT_EQ(stored(), before) << row.what;
        }
    }

    // An owner without local steps takes the fact, without its invisibles.
    const QString kim = QStringLiteral("name:kim park");
    EXPECT_TRUE(prep::applyPrepStepsFact(
        *model, {kim, QStringLiteral("Ask \u200Babout\u202E it"), kNow - 100}, PrepStepsFact::graphID(kim)));
    EXPECT_EQ(stored().at(kim).text, QStringLiteral("Ask about it"));
    EXPECT_EQ(stored().at(kim).updatedAt, kNow - 100);
}

// The push lists every entry, empty ones too, by owner key.
TEST_F(PrepStepsTest, FactsForThePushComeInKeyOrder) {
    EXPECT_TRUE(prep::prepStepsFacts(*model).empty());
    prep::setPrepSteps(*model, QStringLiteral("b"), kAcme);
    prep::setPrepSteps(*model, QStringLiteral("c"), kNamed);
    prep::setPrepSteps(*model, QStringLiteral("a"), kAnn);
    prep::setPrepSteps(*model, QString(), kAnn);
    const auto facts = prep::prepStepsFacts(*model);
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[0].second.owner, QStringLiteral("ann@example.com"));
    EXPECT_EQ(facts[0].second.text, QString());
    EXPECT_EQ(facts[1].second.owner, QStringLiteral("name:kim park"));
    EXPECT_EQ(facts[2].second.owner, QStringLiteral("org:acme.com"));
    for (const auto& [id, fact] : facts) EXPECT_EQ(id, PrepStepsFact::graphID(fact.owner));
}

// A file the app can't read is set aside under the label's name and the
// steps start empty; an entry missing a field spoils the file.
TEST_F(PrepStepsTest, AnUnreadableFileIsSetAside) {
    model.reset();
    EXPECT_TRUE(PrepStepsFile::load(folder_).empty()); // no file: no log either
    ASSERT_TRUE(JSONFileStore::write(R"({"ann@example.com":{"text":"x"}})", path_, QStringLiteral("prep steps")));
    test::LogCapture log;
    OwnedModel againOwned(test::modelEnv(folder_));
    AppModel& again = *againOwned;
    EXPECT_TRUE(dayState(again).prepSteps().empty());
    const QStringList left = files().filter(QStringLiteral("prep"));
    ASSERT_EQ(left.size(), 1) << files().join(u' ').toStdString();
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("prep steps-unreadable-"))) << left[0].toStdString();
    EXPECT_TRUE(left[0].endsWith(QStringLiteral(".json")));
}

} // namespace
} // namespace brx::prepStepsTest
