// The setup guide without a window: the start of a wrong paste, the step
// numbers and the paste step's title, what the fields hold and give to the
// save (trimmed; a masked field's stored value kept while it is empty),
// when Save is allowed, the failure shown and cleared, and a save that
// answers after Cancel.

#include "windows/SetupGuide.h"

#include "tests/support/Async.h"
#include "tests/support/Gate.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx::setup_guide_test {
namespace {

using windows::SetupCancelled;
using windows::SetupGuideContent;
using windows::SetupGuideField;
using windows::SetupGuideModel;

const QString kEllipsis(QChar(0x2026));

// The start runs up to and including the first "_" or "-" among the first 12 characters. With no
// mark there, it is the first four characters and an ellipsis, so "abcdefghijkl_tail", whose mark
// is the 13th, gives "abcd…". The flag case is two code points that count as one character, which
// leaves room for "abc" after it.
TEST(SetupGuide, PastedStartNamesAWrongPasteByItsStart) {
    struct Case {
        QString text;
        QString start;
    };
    const Case cases[] = {
        {QStringLiteral("lin_api_0123456789abcdef"), QStringLiteral("lin_")},
        {QStringLiteral("xapp-1-A0123"), QStringLiteral("xapp-")},
        // The first mark wins, "_" and "-" alike.
        {QStringLiteral("ab-cd_ef"), QStringLiteral("ab-")},
        {QStringLiteral("ab_cd-ef"), QStringLiteral("ab_")},
        // The 12th character still counts; the 13th does not.
        {QStringLiteral("abcdefghijk_tail"), QStringLiteral("abcdefghijk_")},
        {QStringLiteral("abcdefghijkl_tail"), QStringLiteral("abcd") + kEllipsis},
        {QStringLiteral("A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5"), QStringLiteral("A1b2") + kEllipsis},
        {QStringLiteral("abc"), QStringLiteral("abc") + kEllipsis},
        {QString(), kEllipsis},
        // Characters as the user sees them: a flag is one.
        {QStringLiteral("\U0001F1E9\U0001F1EAabcdef"), QStringLiteral("\U0001F1E9\U0001F1EAabc") + kEllipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetupGuideModel::pastedStart(c.text), c.start) << c.text.toStdString();
}

// The host is shown in its ASCII form, so a name with a look-alike or accented letter is spelled
// out as "xn--…". A mailto address has no host and gets the general wording.
TEST(SetupGuide, LinkHelpNamesTheHostOrThisPage) {
    EXPECT_EQ(SetupGuideModel::linkHelp(QUrl(QStringLiteral("https://linear.app/settings/account/security"))),
              QStringLiteral("Open linear.app in your browser"));
    EXPECT_EQ(SetupGuideModel::linkHelp(QUrl(QStringLiteral("https://b\u00fccher.example/x"))),
              QStringLiteral("Open xn--bcher-kva.example in your browser"));
    EXPECT_EQ(SetupGuideModel::linkHelp(QUrl(QStringLiteral("mailto:someone"))),
              QStringLiteral("Open this page in your browser"));
}

// The last member is the field's check: nullopt accepts the value, a string is the problem to
// show. The check echoes what it was given, which lets a test see that it receives the trimmed
// value: " bad " must come back as "not ok: bad".
SetupGuideField plainField(const char* label) {
    return {QString::fromLatin1(label), QStringLiteral("…"), false, [](const QString& v) -> std::optional<QString> {
                if (v.startsWith(QStringLiteral("ok")))
                    return std::nullopt;
                return QStringLiteral("not ok: ") + v;
            }};
}

SetupGuideField secretField(const char* label) {
    SetupGuideField f = plainField(label);
    f.secret = true;
    return f;
}

// Leaves save unset, so a test that calls guide.save() has to set c.save before the content is
// moved into the model.
SetupGuideContent content(int steps, std::vector<SetupGuideField> fields, QStringList initial = {}) {
    SetupGuideContent c;
    c.title = QStringLiteral("Connect");
    for (int i = 0; i < steps; ++i)
        c.steps.push_back({QStringLiteral("Step %1").arg(i + 1), QStringLiteral("Detail"), {}});
    c.pasteDetail = QStringLiteral("Kept here.");
    c.fields = std::move(fields);
    c.initialValues = std::move(initial);
    return c;
}

TEST(SetupGuide, StepsAreNumberedAndThePasteStepSaysItOrThem) {
    struct Case {
        int steps;
        int fields;
        QString pasteTitle;
    };
    // The paste step is added after the given steps, so there is one row more than steps: with 3
    // steps the rows are numbered 1 to 4 and the fourth is the paste step. Its title says "it" for
    // exactly one field; none at all reads "them", like two.
    const Case cases[] = {
        {0, 1, QStringLiteral("Paste it here")},
        {3, 2, QStringLiteral("Paste them here")},
        {1, 0, QStringLiteral("Paste them here")},
    };
    for (const Case& c : cases) {
        SetupGuideModel guide(content(c.steps, std::vector<SetupGuideField>(size_t(c.fields), plainField("F"))));
        const QVariantList rows = guide.steps();
        ASSERT_EQ(rows.size(), c.steps + 1);
        for (int i = 0; i < int(rows.size()); ++i)
            EXPECT_EQ(rows[i].toMap().value(QStringLiteral("number")).toInt(), i + 1);
        EXPECT_EQ(rows.back().toMap().value(QStringLiteral("title")).toString(), c.pasteTitle);
        EXPECT_EQ(rows.back().toMap().value(QStringLiteral("detail")).toString(), QStringLiteral("Kept here."));
    }
}

TEST(SetupGuide, FieldsStartFromTheInitialValuesAndGiveTrimmedValues) {
    // Fewer initial values than fields: the rest start empty; more: ignored.
    SetupGuideModel fewer(content(0, {plainField("A"), plainField("B")}, {QStringLiteral("ok-a")}));
    EXPECT_EQ(fewer.value(0), QStringLiteral("ok-a"));
    EXPECT_EQ(fewer.value(1), QString());
    // The second field has no initial value, and one empty plain field is enough to forbid saving
    // even though the first is accepted.
    EXPECT_FALSE(fewer.canSave());
    SetupGuideModel more(content(0, {plainField("A")}, {QStringLiteral("ok-a"), QStringLiteral("ok-b")}));
    EXPECT_EQ(more.fields().size(), 1);
    EXPECT_TRUE(more.canSave());

    SetupGuideModel guide(content(0, {plainField("A")}));
    struct Case {
        QString typed;
        QString value;
        QString problem;
        bool canSave;
    };
    // An entry of nothing but whitespace trims to empty. That shows no problem line but still
    // forbids saving, so an empty problem alone does not mean that the field is ready.
    const Case cases[] = {
        {QStringLiteral("  ok-1\n"), QStringLiteral("ok-1"), QString(), true},
        {QStringLiteral("   \n "), QString(), QString(), false},
        {QStringLiteral(" bad "), QStringLiteral("bad"), QStringLiteral("not ok: bad"), false},
    };
    // The same guide takes all the cases in turn, so each edit must replace the value and the
    // problem left by the one before.
    for (const Case& c : cases) {
        guide.edit(0, c.typed);
        EXPECT_EQ(guide.value(0), c.value) << c.typed.toStdString();
        EXPECT_EQ(guide.problems().value(0), c.problem) << c.typed.toStdString();
        EXPECT_EQ(guide.canSave(), c.canSave) << c.typed.toStdString();
    }
    // A position outside the fields is dropped.
    guide.edit(3, QStringLiteral("ok"));
    EXPECT_EQ(guide.fieldCount(), 1);
}

TEST(SetupGuide, AMaskedFieldNeverShowsItsSecretAndKeepsTheStoredOneWhileEmpty) {
    SetupGuideContent c = content(0, {plainField("ID"), secretField("Secret")},
                                  {QStringLiteral("ok-id"), QStringLiteral("ok-stored-secret")});
    // Declared before the guide because the save function writes to it by reference and is kept
    // inside the guide.
    QStringList saved;
    c.save = [&](QStringList values, SetupCancelled) -> QCoro::Task<std::optional<QString>> {
        saved = values;
        // Answering with a refusal keeps the guide open, so the same guide can be saved again
        // further down.
        co_return QStringLiteral("refused");
    };
    SetupGuideModel guide(std::move(c));
    const QVariantList fields = guide.fields();
    EXPECT_EQ(fields[0].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("ok-id"));
    // The masked field's text stays empty although a value is stored. The placeholder "Saved" is
    // what tells the user so, and the stored value still counts for canSave().
    EXPECT_EQ(fields[1].toMap().value(QStringLiteral("text")).toString(), QString());
    EXPECT_EQ(guide.placeholders(), (QStringList{QStringLiteral("…"), QStringLiteral("Saved")}));
    ASSERT_TRUE(guide.canSave());

    guide.save();
    ASSERT_TRUE(test::spinUntil([&] { return !guide.busy(); }));
    EXPECT_EQ(saved, (QStringList{QStringLiteral("ok-id"), QStringLiteral("ok-stored-secret")}));

    // What is typed replaces it; Save takes it and the view is told to clear
    // the field, while the next try still has it.
    QSignalSpy taken(&guide, &SetupGuideModel::secretsTaken);
    guide.edit(1, QStringLiteral(" ok-typed "));
    guide.save();
    // Checked before waiting for the answer: the field is to be cleared when Save takes the
    // secret, not once the service has replied.
    EXPECT_EQ(taken.count(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return !guide.busy(); }));
    EXPECT_EQ(saved.value(1), QStringLiteral("ok-typed"));
    EXPECT_EQ(guide.placeholders().value(1), QStringLiteral("Pasted"));
    // Saved again without an edit in between. The view's field is clear by now, so the typed value
    // has to come from the guide and must not fall back to the stored one.
    guide.save();
    ASSERT_TRUE(test::spinUntil([&] { return !guide.busy(); }));
    EXPECT_EQ(saved.value(1), QStringLiteral("ok-typed"));
}

TEST(SetupGuide, AFailureShowsUntilTheNextSaveAndSuccessCloses) {
    test::Gate gate;
    std::optional<QString> answer = QStringLiteral("Slack didn't accept that.");
    int calls = 0;
    SetupGuideContent c = content(0, {plainField("A")}, {QStringLiteral("ok")});
    c.save = [&](QStringList, SetupCancelled) -> QCoro::Task<std::optional<QString>> {
        // Counted before the wait, so a second call would show up even while the first is still
        // held at the gate.
        ++calls;
        co_await test::GateWait{&gate};
        // A released gate is replaced with a fresh one, so the next save waits again and the test
        // can look at the guide before the answer arrives.
        gate = test::Gate{};
        // The answer is read only after the gate opens, which lets the test switch it from failure
        // to success between the two saves.
        co_return std::optional<QString>(answer);
    };
    SetupGuideModel guide(std::move(c));
    QSignalSpy dismissed(&guide, &SetupGuideModel::dismissed);

    guide.save();
    EXPECT_TRUE(guide.busy());
    // The field's value is still accepted here; it is the running save alone that forbids another.
    EXPECT_FALSE(guide.canSave());
    guide.save(); // while saving, another press does nothing
    EXPECT_EQ(calls, 1);
    gate.release();
    ASSERT_TRUE(test::spinUntil([&] { return !guide.busy(); }));
    EXPECT_EQ(guide.failed(), answer);
    EXPECT_TRUE(guide.canSave());

    answer.reset();
    guide.save();
    EXPECT_EQ(guide.failed(), std::nullopt); // gone before the save answers
    gate.release();
    ASSERT_TRUE(test::spinUntil([&] { return dismissed.count() == 1; }));
    EXPECT_EQ(calls, 2);
}

TEST(SetupGuide, CancelWhileSavingClosesAtOnceAndDropsTheLateAnswer) {
    // Both kinds of late answer are tried: a failure must not be shown in a guide that is already
    // closed, and a success must not dismiss it a second time.
    for (const std::optional<QString>& late : {std::optional<QString>(QStringLiteral("too late")),
                                               std::optional<QString>()}) {
        test::Gate gate;
        bool cancelledSeen = false;
        SetupGuideContent c = content(0, {plainField("A")}, {QStringLiteral("ok")});
        c.save = [&](QStringList, SetupCancelled cancelled) -> QCoro::Task<std::optional<QString>> {
            co_await test::GateWait{&gate};
            // Asked after the wait, so it reports a cancel that came while the save was under way.
            // A save function has to ask at this point, before it keeps anything, since cancelling
            // does not stop it.
            cancelledSeen = cancelled();
            co_return std::optional<QString>(late);
        };
        SetupGuideModel guide(std::move(c));
        QSignalSpy dismissed(&guide, &SetupGuideModel::dismissed);
        guide.save();
        guide.cancel();
        // The gate is still closed here, so the dismissal comes from cancel() itself and does not
        // wait for the save.
        EXPECT_EQ(dismissed.count(), 1);
        gate.release();
        // Gives the released save a turn to finish, so the checks below look at the guide after
        // the late answer has come in.
        QCoreApplication::processEvents();
        EXPECT_TRUE(cancelledSeen);
        EXPECT_EQ(guide.failed(), std::nullopt);
        EXPECT_EQ(dismissed.count(), 1);
    }
}

} // namespace
} // namespace brx::setup_guide_test
