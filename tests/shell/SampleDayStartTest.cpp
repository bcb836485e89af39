// A start on the sample day, as a newcomer meets it: the main window opens
// over the sample cards, the pointer passes over each of them, and the log
// holds no warning of the views.
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LogCapture.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brx::sample_day_start_test {
namespace {

// The visible items of `root` and under it whose view is `type`.
void findViews(QQuickItem* root, const char* type, std::vector<QQuickItem*>& out) {
    if (!root->isVisible())
        return;
    if (QByteArray(root->metaObject()->className()).startsWith(type))
        out.push_back(root);
    for (QQuickItem* child : root->childItems())
        findViews(child, type, out);
}

class SampleDayStart : public test::MainWindowTest {};

TEST_F(SampleDayStart, LogsNoWarningOfTheViews) {
    test::useSampleDay(model);
    test::LogCapture log;
    ASSERT_TRUE(open());
    window->resize(1240, 820);
    test::settleWindow();

    std::vector<QQuickItem*> cards;
    findViews(window->contentItem(), "CardFrame", cards);
    ASSERT_FALSE(cards.empty()) << "the sample cards are drawn";
    for (QQuickItem* card : cards) {
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        if (!window->contentItem()->contains(centre))
            continue;
        QTest::mouseMove(window, centre.toPoint());
        test::settleWindow();
    }
    QTest::mouseMove(window, QPoint(window->width() - 4, window->height() - 4));
    test::settleWindow();

    QStringList warnings;
    for (const QString& line : log.take())
        if (line.contains(QLatin1String(".qml")) || line.contains(QLatin1String("QML")))
            warnings << line;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::sample_day_start_test
