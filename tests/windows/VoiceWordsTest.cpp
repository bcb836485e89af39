#include "windows/pages/VoiceWords.h"
#include "foundation/Timestamp.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brx::windows::voice_words_test {
namespace {

DictationWord word(const char* heard, const char* write, bool learned = false) {
    DictationWord w;
    w.heard = QString::fromUtf8(heard);
    w.write = QString::fromUtf8(write);
    if (learned)
        w.learned = Timestamp{800000000};
    return w;
}

// The stored words as "heard>write".
QStringList stored(const AppModel& model) {
    QStringList out;
    for (const DictationWord& w : coreState(model).prefs().dictationWords)
        out.push_back(w.heard + QLatin1Char('>') + w.write);
    return out;
}

QStringList groupNames(const VoiceWordsState& words) {
    QStringList out;
    for (const VoiceWordGroup& g : words.groups()->rows())
        out.push_back(g.id);
    return out;
}

struct Words : testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    VoiceWordsState words{model};
    void store(std::vector<DictationWord> list) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.dictationWords = std::move(list); });
        QCoreApplication::processEvents();
    }
};

TEST_F(Words, TheAddRowStoresTrimmedTextsOnlyWhenItMayAndStartsAgain) {
    words.setFocus(VoiceWordsState::WriteField);
    words.setWrite(QStringLiteral("   "));
    EXPECT_FALSE(words.showsHeard());
    words.setWrite(QStringLiteral("  kubectl "));
    EXPECT_TRUE(words.showsHeard());
    words.submitWrite();
    EXPECT_EQ(words.focus(), VoiceWordsState::HeardField);
    EXPECT_TRUE(stored(model).isEmpty());

    // The heard form equal to the word adds nothing and keeps both fields.
    words.setHeard(QStringLiteral(" kubectl"));
    words.addFromFields();
    EXPECT_TRUE(stored(model).isEmpty());
    EXPECT_EQ(words.write(), QStringLiteral("  kubectl "));
    EXPECT_EQ(words.focus(), VoiceWordsState::HeardField);

    words.setHeard(QStringLiteral(" cube control\n"));
    words.addFromFields();
    EXPECT_EQ(stored(model), QStringList{"cube control>kubectl"});
    EXPECT_TRUE(words.write().isEmpty());
    EXPECT_TRUE(words.heard().isEmpty());
    EXPECT_EQ(words.focus(), VoiceWordsState::WriteField);

    // A heard form differing from the word only in case may be added.
    words.setWrite(QStringLiteral("GitHub"));
    words.setHeard(QStringLiteral("github"));
    EXPECT_TRUE(words.canAdd());
}

// A heard form belongs to one written word whatever its case: adding it
// elsewhere moves it and an emptied group goes; removing takes every case.
TEST_F(Words, AHeardFormMovesBetweenWordsAndGoesInEveryCase) {
    store({word("Cube Control", "kubeadm"), word("cube cuddle", "kubectl")});
    EXPECT_EQ(groupNames(words), (QStringList{"kubeadm", "kubectl"}));
    words.setWrite(QStringLiteral("kubectl"));
    words.setHeard(QStringLiteral("cube control"));
    words.addFromFields();
    EXPECT_EQ(stored(model), (QStringList{"cube cuddle>kubectl", "cube control>kubectl"}));
    EXPECT_EQ(groupNames(words), QStringList{"kubectl"});
    EXPECT_EQ(words.groups()->rows()[0].accessibleName, QStringLiteral("kubectl, fixes cube cuddle, cube control"));

    store({word("cube control", "kubectl"), word("CUBE CONTROL", "kubectl"), word("cube cuddle", "kubectl")});
    words.remove(QStringLiteral("Cube Control"));
    EXPECT_EQ(stored(model), QStringList{"cube cuddle>kubectl"});
}

TEST_F(Words, TheHeardAsFieldAddsOnceAndClosesAsItShould) {
    store({word("cube cuddle", "kubectl"), word("jason", "JSON")});
    const auto openOn = [&] {
        for (const VoiceWordGroup& g : words.groups()->rows())
            if (g.open)
                return g.id;
        return QString();
    };
    words.openAdding(QStringLiteral("kubectl"));
    EXPECT_EQ(words.focus(), VoiceWordsState::MoreField);
    words.setMore(QStringLiteral("cube cattle"));
    // Another group's button discards the unsaved text.
    words.openAdding(QStringLiteral("JSON"));
    EXPECT_EQ(openOn(), QStringLiteral("JSON"));
    EXPECT_TRUE(words.more().isEmpty());

    // The group's own word adds nothing and closes the field.
    words.setMore(QStringLiteral("JSON "));
    words.addAnotherHeard(QStringLiteral("JSON"));
    EXPECT_EQ(stored(model).size(), 2);
    EXPECT_TRUE(openOn().isEmpty());

    words.openAdding(QStringLiteral("kubectl"));
    words.setMore(QStringLiteral(" cube cattle "));
    words.addAnotherHeard(QStringLiteral("kubectl"));
    EXPECT_EQ(stored(model).last(), QStringLiteral("cube cattle>kubectl"));
    EXPECT_TRUE(openOn().isEmpty());

    // Focus leaving closes an empty field and keeps one with text.
    words.openAdding(QStringLiteral("kubectl"));
    words.setFocus(VoiceWordsState::WriteField);
    EXPECT_TRUE(openOn().isEmpty());
    words.openAdding(QStringLiteral("kubectl"));
    words.setMore(QStringLiteral("cu"));
    words.setFocus(VoiceWordsState::NoField);
    EXPECT_EQ(openOn(), QStringLiteral("kubectl"));
    words.closeAdding();
    EXPECT_TRUE(openOn().isEmpty());
}

// A written word added or taken away is a row inserted or removed, the
// other rows kept, so the view fades that row alone in or out.
TEST_F(Words, AWordComesAndGoesAsItsOwnRow) {
    store({word("cube cuddle", "kubectl"), word("post gress", "Postgres")});
    QSignalSpy inserted(words.groups(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(words.groups(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(words.groups(), &QAbstractItemModel::modelReset);
    words.setWrite(QStringLiteral("JSON"));
    words.setHeard(QStringLiteral("jason"));
    words.addFromFields();
    EXPECT_EQ(groupNames(words), (QStringList{"kubectl", "Postgres", "JSON"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    words.remove(QStringLiteral("cube cuddle"));
    EXPECT_EQ(groupNames(words), (QStringList{"Postgres", "JSON"}));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(reset.count(), 0);
}

// The chips as "heard", a leaving one marked.
QStringList shownChips(const HeardChipRows& chips) {
    QStringList out;
    for (const HeardChipRow& chip : chips.rows())
        out.push_back(chip.id + (chip.leaving ? QStringLiteral(" leaving") : QString()));
    return out;
}

// A heard form added to a shown word is a chip inserted; one taken away
// stays where it stood, marked leaving, until its fade ends. A word that
// comes back shows its chips with none leaving.
TEST_F(Words, AHeardFormComesAndGoesAsItsOwnChip) {
    store({word("cube cuddle", "kubectl"), word("cube control", "kubectl")});
    HeardChipRows* chips = words.groups()->rows()[0].chips;
    ASSERT_NE(chips, nullptr);
    QSignalSpy inserted(chips, &QAbstractItemModel::rowsInserted);
    words.openAdding(QStringLiteral("kubectl"));
    words.setMore(QStringLiteral("cube cattle"));
    words.addAnotherHeard(QStringLiteral("kubectl"));
    EXPECT_EQ(shownChips(*chips), (QStringList{"cube cuddle", "cube control", "cube cattle"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 2);

    words.remove(QStringLiteral("cube control"));
    EXPECT_EQ(shownChips(*chips), (QStringList{"cube cuddle", "cube control leaving", "cube cattle"}));
    EXPECT_EQ(words.groups()->rows()[0].accessibleName, QStringLiteral("kubectl, fixes cube cuddle, cube cattle"));
    chips->exitEnded(QStringLiteral("cube cuddle"));
    EXPECT_EQ(chips->rowCount(), 3) << "a chip that stays does not go";
    chips->exitEnded(QStringLiteral("cube control"));
    EXPECT_EQ(shownChips(*chips), (QStringList{"cube cuddle", "cube cattle"}));

    store({});
    store({word("jason", "kubectl")});
    ASSERT_EQ(words.groups()->rowCount(), 1);
    EXPECT_EQ(shownChips(*words.groups()->rows()[0].chips), QStringList{"jason"});
}

TEST_F(Words, TheLearnedNoteShowsWhileALearnedEntryIsLeft) {
    EXPECT_EQ(words.groups()->rowCount(), 0);
    EXPECT_FALSE(words.showsLearnedNote());
    store({word("cube cuddle", "kubectl", true), word("jason", "JSON")});
    EXPECT_TRUE(words.showsLearnedNote());
    words.remove(QStringLiteral("cube cuddle"));
    EXPECT_FALSE(words.showsLearnedNote());
}

// The program below adds a word and then idles until it is killed; the
// word must be in the settings file when it starts again.
constexpr const char* kChildFile = "BRENVIX_VOICE_WORDS_FILE";

TEST(VoiceWordsChild, AddsAWordAndIdles) {
    const QString file = qEnvironmentVariable(kChildFile);
    if (file.isEmpty())
        GTEST_SKIP() << "run by VoiceWordsSaving";
    UserDefaults defaults(file);
    AppModelEnv env;
    env.defaults = &defaults;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    VoiceWordsState words(model);
    words.setWrite(QStringLiteral("kubectl"));
    words.setHeard(QStringLiteral("cube control"));
    words.addFromFields();
    QTest::qWait(60000);
}

TEST(VoiceWordsSaving, AWordAddedIsThereAfterTheProcessIsKilled) {
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("defaults.json"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFile), file);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=VoiceWordsChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QTest::qWait(2000);
    child.kill();
    child.waitForFinished();
    UserDefaults defaults(file);
    const Preferences again = Preferences::load(defaults);
    ASSERT_EQ(again.dictationWords.size(), 1u);
    EXPECT_EQ(again.dictationWords[0].heard, QStringLiteral("cube control"));
    EXPECT_EQ(again.dictationWords[0].write, QStringLiteral("kubectl"));
}

} // namespace
} // namespace brx::windows::voice_words_test
