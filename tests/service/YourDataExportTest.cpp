// The export file: what goes into it (the user's own cards, the about-me
// text only when written, briefs of open cards, questions oldest first) and
// how it is written (every key sorted, dates as UTC text at every depth,
// plain slashes, nothing written when a value has no JSON form).

#include "service/YourDataExport.h"
#include "foundation/CodecDates.h"
#include "foundation/JsonWriter.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AboutYouFile.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/ThreadBrief.h"
#include "service/YourData.h"
#include "tests/support/Async.h"
#include "tests/support/Files.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::your_data_export_test {
namespace {

// Checks the bytes data::exportData builds from a model, the file data::saveExport writes from the
// same records, and the date text both contain. Most tests build an ExportWorld, which fixes the
// clock at this moment and holds records that must stay out next to those that belong; they then
// change the model, export and parse the result. Key order and slashes are checked on the raw
// text, because parsing would hide both. The last test drives the date writer directly, without a
// model.
const Timestamp kNow = Timestamp::fromUnixSeconds(1772787600); // 2026-03-06T09:00:00Z

// Channel and text are the same for every question, so ts and the time asked are what tells two of
// them apart.
SlackQuestion question(const QString& ts, double askedAt) {
    SlackQuestion q;
    q.channel = QStringLiteral("C1");
    q.ts = ts;
    q.text = QStringLiteral("Any news?");
    q.askedAt = Timestamp{askedAt};
    return q;
}

ThreadBrief brief(const QString& messageId) {
    ThreadBrief b;
    b.messageId = messageId;
    b.messages = 2;
    return b;
}

// A model with one card of the user's, one sample card, one done card,
// briefs for all three and for a card that is gone, and two Slack
// questions kept newest first.
struct ExportWorld {
    // Members are initialised in the order declared, so the owner has to stand above the reference
    // bound to its model.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    ExportWorld() {
        test::setNow(model, kNow);
        // The full card supplies the nested fields and dates that the format tests read. Its
        // status and sample flag are set here because they decide whether the card and its brief
        // are exported.
        Loop mine = test::fullLoop(1);
        mine.id = QStringLiteral("mine");
        mine.status = Loop::Status::open;
        mine.isDemo = false;
        mine.link = Url(QStringLiteral("https://mail.example.com/a/b?c=d"));
        Loop sample = test::loop(QStringLiteral("sample"));
        sample.isDemo = true;
        Loop done = test::loop(QStringLiteral("done"));
        done.status = Loop::Status::done;
        // The user's open card comes first on purpose: later tests spoil or rename loops[0] and
        // read the first exported card.
        coreState(model).setLoops({mine, sample, done});
        // Briefs are keyed by card id. Of these four only "mine" may be exported: "sample" is a
        // demo card, "done" is not open and "gone" has no card.
        sourcesState(model).mutateThreadBriefs([](ThreadBriefs& t) {
            for (const char* id : {"mine", "sample", "done", "gone"})
                t.briefs[QString::fromLatin1(id)] = brief(QStringLiteral("m-") + QString::fromLatin1(id));
        });
        // The keys run against the times: "a" was asked at 2000 and "b" at 1000. An export in key
        // order would give 2.0 before 1.0 and fail the test.
        sourcesState(model).slackQuestions[QStringLiteral("a")] = question(QStringLiteral("2.0"), 2000);
        sourcesState(model).slackQuestions[QStringLiteral("b")] = question(QStringLiteral("1.0"), 1000);
    }

    // A failed export marks the test as failed but does not stop it; the caller gets an empty
    // object and its own checks go on.
    QJsonObject exported() {
        const std::expected<QByteArray, QString> bytes = data::exportData(model);
        EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().toStdString());
        return bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonObject();
    }
};

TEST(YourDataExport, HoldsTheUsersOwnRecordsOnly) {
    ExportWorld w;
    const QJsonObject file = w.exported();
    // The list is exact, so a section added to the export has to be added here too. There is no
    // aboutYou key because this world never sets that text.
    EXPECT_EQ(file.keys(), (QStringList{"cards", "exportedAt", "history", "howCardsEnded", "prepSteps", "settings",
                                        "slackQuestions", "threadBriefs", "writing"}));
    QStringList cards;
    for (const QJsonValue& c : file.value(u"cards").toArray())
        cards << c.toObject().value(u"id").toString();
    EXPECT_EQ(cards, (QStringList{"mine", "done"}));
    EXPECT_EQ(file.value(u"threadBriefs").toObject().keys(), QStringList{"mine"});
    QStringList asked;
    for (const QJsonValue& q : file.value(u"slackQuestions").toArray())
        asked << q.toObject().value(u"ts").toString();
    EXPECT_EQ(asked, (QStringList{"1.0", "2.0"}));
    EXPECT_EQ(file.value(u"prepSteps"), QJsonObject());

    // Only samples and no open card: empty list and empty map, still there.
    coreState(w.model).setLoops({test::loop(QStringLiteral("s"))});
    // The briefs set up by the world are still in the model, but no open card of the user's is
    // left to match them.
    coreState(w.model).mutateLoops([](std::vector<Loop>& loops) { loops[0].isDemo = true; });
    const QJsonObject empty = w.exported();
    // A missing key would read as undefined, which does not equal an empty array, so this also
    // proves that the key is there.
    EXPECT_EQ(empty.value(u"cards"), QJsonArray());
    EXPECT_EQ(empty.value(u"threadBriefs"), QJsonObject());
}

TEST(YourDataExport, AboutYouOnlyWhenWritten) {
    QString crlf = aboutYouTemplate();
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    // The trailing blanks and line break are part of the test: the text is compared whole, so
    // trimming it on export would fail.
    const QString changed = aboutYouTemplate() + QStringLiteral("\nI work late.  \n");
    const struct {
        const char* what;
        QString text;
        bool kept;
    } cases[] = {
        {"the template", aboutYouTemplate(), false},
        {"the template with CR LF", crlf, false},
        {"blanks and line breaks", QStringLiteral(" \n\t\r\n "), false},
        {"a changed template, kept whole", changed, true},
    };
    for (const auto& c : cases) {
        ExportWorld w;
        listState(w.model).setAboutYou(c.text);
        const QJsonObject file = w.exported();
        // Unwritten text leaves the key out altogether instead of giving an empty string.
        EXPECT_EQ(file.contains(u"aboutYou"), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(file.value(u"aboutYou").toString(), c.text) << c.what;
        }
    }
}

// Every object's keys in the indented text, checked in the order written:
// a key line opens at the depth of its object.
void expectKeysSortedAtEveryDepth(const QByteArray& text) {
    // Matches a quoted name at the start of a line, escaped characters included, followed by a
    // colon and a space. String values inside lists lack that ending and are not taken for keys.
    static const QRegularExpression keyLine(QStringLiteral(R"re(^\s*"((?:[^"\\]|\\.)*)": )re"));
    // A stack with the last key seen at each open level. A new level starts with an empty string,
    // which sorts before any key that is not empty.
    std::vector<QString> last{QString()};
    int keys = 0;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        const QString t = line.trimmed();
        // The order of the three steps matters: a closing line drops its level first, a key is
        // then compared within its own object, and only after that does an opening bracket add a
        // level. For "cards": [ the key is compared with its siblings before the list opens. An
        // empty {} on a key's line neither adds nor drops a level.
        if (t.startsWith(u'}') || t.startsWith(u']')) last.pop_back();
        const QRegularExpressionMatch m = keyLine.match(line);
        if (m.hasMatch()) {
            ++keys;
            // Strictly less, so a key written twice in one object fails as well.
            EXPECT_LT(last.back(), m.captured(1)) << "key " << m.captured(1).toStdString();
            last.back() = m.captured(1);
        }
        if (t.endsWith(u'{') || t.endsWith(u'[')) last.push_back(QString());
    }
    // Without this floor the check would pass on text in which the pattern matched nothing.
    EXPECT_GT(keys, 100);
}

TEST(YourDataExport, WrittenSortedWithReadableDatesAndSlashes) {
    ExportWorld w;
    Activity entry;
    entry.id = QStringLiteral("h1");
    // The earliest moment the model uses falls in year 0, so it shows that years are padded to
    // four digits.
    entry.at = Timestamp{kDistantPast.seconds};
    entry.title = QStringLiteral("Sent");
    listState(w.model).setActivity({entry});
    const std::expected<QByteArray, QString> bytes = data::exportData(w.model);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().toStdString();
    expectKeysSortedAtEveryDepth(*bytes);
    // Looked up in the bytes, since a parser turns an escaped slash back into a plain one.
    EXPECT_TRUE(bytes->contains("\"https://mail.example.com/a/b?c=d\"")) << "slashes escaped";

    const QJsonObject file = QJsonDocument::fromJson(*bytes).object();
    EXPECT_EQ(file.value(u"exportedAt").toString(), u"2026-03-06T09:00:00Z");
    EXPECT_EQ(file.value(u"history").toArray().at(0).toObject().value(u"at").toString(), u"0000-12-30T00:00:00Z");
    const QJsonObject card = file.value(u"cards").toArray().at(0).toObject();
    // Whole seconds and a closing Z: a fraction, an offset or a plain number does not match.
    const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)"));
    for (const char* key : {"receivedAt", "closedAt", "sendAt"})
        EXPECT_TRUE(iso.match(card.value(QLatin1StringView(key)).toString()).hasMatch()) << key;
    // Inside a list of intervals inside the card.
    const QJsonValue slot = card.value(u"offeredSlots").toArray().at(0).toObject().value(u"start");
    EXPECT_TRUE(iso.match(slot.toString()).hasMatch()) << "offeredSlots[0].start";
}

TEST(YourDataExport, AValueWithoutJsonFormFailsAndWritesNothing) {
    // Each case spoils one field of the first card, which is exported. 4e11 seconds is more than
    // 12,000 years after 2001, well past the last year that can be written.
    const struct {
        const char* what;
        std::function<void(Loop&)> spoil;
        const char* reason;
    } cases[] = {
        {"a rank that is not a number", [](Loop& l) { l.rank = std::numeric_limits<double>::quiet_NaN(); },
         "not a finite number"},
        {"a date after the year 9999", [](Loop& l) { l.receivedAt = Timestamp{4e11}; }, "years 0000 to 9999"},
    };
    for (const auto& c : cases) {
        ExportWorld w;
        coreState(w.model).mutateLoops([&](std::vector<Loop>& loops) { c.spoil(loops[0]); });
        const std::expected<QByteArray, QString> bytes = data::exportData(w.model);
        ASSERT_FALSE(bytes.has_value()) << c.what;
        EXPECT_TRUE(bytes.error().contains(QLatin1StringView(c.reason))) << c.what << ": " << bytes.error().toStdString();
    }
}

// Saving copies the records when it is asked and writes them on the
// export's worker: the file holds the bytes of that moment, whatever the
// model does meanwhile, owner-only; a value without JSON form leaves no file.
TEST(YourDataExport, SavedFromTheMomentItWasAskedOwnerOnly) {
    QTemporaryDir dir;
    ExportWorld w;
    // The clock stands still at kNow, so exportedAt is the same in both exports and the file can
    // be compared byte for byte.
    const std::expected<QByteArray, QString> expected = data::exportData(w.model);
    ASSERT_TRUE(expected.has_value());
    const QString path = dir.filePath(QStringLiteral("out.json"));
    // A QCoro task starts running when it is called, so the records are copied before the next
    // statement renames the card.
    QCoro::Task<std::optional<QString>> saving = data::saveExport(w.model, path);
    coreState(w.model).mutateLoops(
        [](std::vector<Loop>& loops) { loops[0].title = QStringLiteral("Changed later"); });
    EXPECT_EQ(test::finish(std::move(saving)), std::nullopt);
    EXPECT_EQ(test::contents(path), *expected);
    // The mask keeps the permission bits only; 0600 is read and write for the owner and nothing
    // for anyone else.
    EXPECT_EQ(test::fileMode(path) & 0777, 0600u);

    coreState(w.model).mutateLoops([](std::vector<Loop>& loops) { loops[0].rank = std::nan(""); });
    // A second path, because out.json already exists and could not show that nothing was written.
    const QString spoilt = dir.filePath(QStringLiteral("nan.json"));
    const std::optional<QString> failed = test::finish(data::saveExport(w.model, spoilt));
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->contains(u"not a finite number")) << failed->toStdString();
    EXPECT_FALSE(QFile::exists(spoilt));
}

// The moments of the export's text form: floored to the second, in UTC,
// within the four-digit years.
TEST(YourDataExport, DatesToTheSecond) {
    // Seconds count from the start of 2001 in UTC. Flooring shows below zero: -0.5 becomes -1, the
    // last second of 2000, where cutting off the fraction would give 2001. Year 0 opens at
    // -63145526400 and one second earlier is refused; 252423993599.5 still falls in the last
    // second of 9999 and the next full second is refused.
    const struct {
        double seconds;
        std::optional<QString> text;
    } rows[] = {
        {0, QStringLiteral("2001-01-01T00:00:00Z")},
        {0.999, QStringLiteral("2001-01-01T00:00:00Z")},
        {-0.5, QStringLiteral("2000-12-31T23:59:59Z")},
        {kDistantPast.seconds, QStringLiteral("0000-12-30T00:00:00Z")},
        {-63113904000.0, QStringLiteral("0001-01-01T00:00:00Z")},
        {-63145526400.0, QStringLiteral("0000-01-01T00:00:00Z")},
        {-63145526401.0, std::nullopt},
        {252423993599.0 + 0.5, QStringLiteral("9999-12-31T23:59:59Z")},
        {252423993600.0, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    // As the export writes a moment: a string, or a failed document.
    const auto written = [](Timestamp t) -> std::optional<QString> {
        // Nothing refers to this object again; it has to stay alive while writeDate runs for the
        // moment to come out as text.
        const codec::DatesAsText asText;
        JsonWriter w;
        codec::writeDate(w, t);
        if (w.failed())
            return std::nullopt;
        // The brackets turn the lone string into a whole JSON document. A moment written as a
        // number would read back as an empty string and fail the comparison.
        return QJsonDocument::fromJson("[" + w.takeText() + "]").array().at(0).toString();
    };
    for (const auto& r : rows)
        EXPECT_EQ(written(Timestamp{r.seconds}), r.text) << r.seconds;
}

} // namespace
} // namespace brx::your_data_export_test
