/*
 * Takes one NeedsYouList through a fixed series of row lists and checks after each that it shows
 * the same ids in the same order. A fatal model tester watches its signals throughout, while spies
 * count resets, moves and changes of emptiness for the checks at the end.
 */
#include "shell/NeedsYouList.h"

#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using Rows = std::vector<NeedsYouList::Row>;

Rows rows(std::initializer_list<const char*> ids) {
    Rows out;
    for (const char* id : ids)
        out.push_back({QString::fromLatin1(id), QStringLiteral("Title of ") + QString::fromLatin1(id)});
    return out;
}

std::vector<QString> shown(const NeedsYouList& list) {
    std::vector<QString> ids;
    for (int i = 0; i < list.rowCount(); ++i)
        ids.push_back(list.data(list.index(i), NeedsYouList::IdRole).toString());
    return ids;
}

// Rows come, go and move by row signals that keep every view consistent,
// never by a reset.
TEST(NeedsYouList, FollowsTheListRowByRow) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    NeedsYouList list(model);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&list, &QAbstractItemModel::rowsMoved);
    QSignalSpy emptied(&list, &NeedsYouList::emptyChanged);

    // The second list drops b, adds d and brings c before a, and the last one clears the rows.
    const std::vector<Rows> steps{rows({"a", "b", "c"}), rows({"c", "a", "d"}), rows({"d", "b", "c", "a"}), rows({})};
    for (const Rows& step : steps) {
        list.follow(step);
        std::vector<QString> want;
        for (const NeedsYouList::Row& r : step)
            want.push_back(r.id);
        EXPECT_EQ(shown(list), want);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GT(moves.count(), 0);
    // Once when the first step fills the new list and once when the last clears it; the steps
    // between never leave it empty.
    EXPECT_EQ(emptied.count(), 2);
}

} // namespace
} // namespace brx
