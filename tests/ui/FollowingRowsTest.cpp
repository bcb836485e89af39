#include "ui/FollowingRows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <algorithm>

namespace brx {
namespace {

struct LetterRow {
    QString id;
    QString text;
    friend bool operator==(const LetterRow&, const LetterRow&) = default;
};

class LetterRows : public FollowingRows<LetterRow> {
  public:
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole) return {};
        return rows_[std::size_t(index.row())].text;
    }
    QString ids() const {
        QString out;
        for (const LetterRow& row : rows_)
            out += row.id;
        return out;
    }
};

// One row per letter, its text the letter and `mark`.
std::vector<LetterRow> letterRows(const QString& ids, const QString& mark = {}) {
    std::vector<LetterRow> out;
    for (QChar c : ids)
        out.push_back({QString(c), QString(c) + mark});
    return out;
}

// The model, checked after every signal, and the signals it sent.
struct Followed {
    LetterRows rows;
    QAbstractItemModelTester tester{&rows, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy inserts{&rows, &QAbstractItemModel::rowsInserted};
    QSignalSpy removes{&rows, &QAbstractItemModel::rowsRemoved};
    QSignalSpy moves{&rows, &QAbstractItemModel::rowsMoved};
    QSignalSpy changes{&rows, &QAbstractItemModel::dataChanged};
    QSignalSpy resets{&rows, &QAbstractItemModel::modelReset};
};

// Rows come and go a run at a time: a run of new rows is one insert, a run
// of rows that went one removal, and nothing is reset.
TEST(FollowingRows, RowsComeAndGoARunAtATime) {
    struct Case {
        const char* before;
        const char* after;
        int inserts, removes, moves;
    };
    const Case cases[] = {
        {"", "abcdef", 1, 0, 0},
        {"ab", "xyzabuvw", 2, 0, 0},
        {"abcdefgh", "adh", 0, 2, 0},
        {"abcdef", "axybcz", 2, 1, 0},
        {"abcd", "dabc", 0, 0, 1},
        {"abcd", "", 0, 1, 0},
    };
    for (const Case& c : cases) {
        Followed f;
        f.rows.follow(letterRows(QString::fromLatin1(c.before)));
        f.inserts.clear();
        f.rows.follow(letterRows(QString::fromLatin1(c.after)));
        EXPECT_EQ(f.rows.ids(), QString::fromLatin1(c.after)) << c.before << " to " << c.after;
        EXPECT_EQ(f.inserts.count(), c.inserts) << c.before << " to " << c.after;
        EXPECT_EQ(f.removes.count(), c.removes) << c.before << " to " << c.after;
        EXPECT_EQ(f.moves.count(), c.moves) << c.before << " to " << c.after;
        EXPECT_EQ(f.resets.count(), 0) << c.before << " to " << c.after;
    }
}

// A list changed through and through (every other row going or coming
// back, or the order turned round) is reset once to its new rows, with
// their fresh texts; the next small change is told row by row again.
TEST(FollowingRows, AListChangedThroughAndThroughIsResetToItsNewRows) {
    QString all, everyOther;
    for (int i = 0; i < 300; ++i) {
        all += QChar(0x100 + i);
        if (i % 2 == 0) everyOther += QChar(0x100 + i);
    }
    QString turned = all;
    std::reverse(turned.begin(), turned.end());
    const std::pair<QString, QString> cases[] = {{all, everyOther}, {everyOther, all}, {all, turned}};
    for (const auto& [before, after] : cases) {
        Followed f;
        f.rows.follow(letterRows(before));
        f.rows.follow(letterRows(after, QStringLiteral(" new")));
        EXPECT_EQ(f.rows.ids(), after);
        EXPECT_TRUE(std::ranges::all_of(f.rows.rows(), [](const LetterRow& r) { return r.text.endsWith(u" new"); }));
        EXPECT_EQ(f.resets.count(), 1);
        f.rows.follow(letterRows(QStringLiteral("#") + after, QStringLiteral(" new")));
        EXPECT_EQ(f.rows.ids(), QStringLiteral("#") + after);
        EXPECT_EQ(f.resets.count(), 1);
        EXPECT_EQ(f.inserts.count(), 2);
    }
}

} // namespace
} // namespace brx
