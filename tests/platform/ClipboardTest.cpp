/*
 * Fills the clipboard with HTML, text and a private format, copies a plain text over it and checks
 * that just the new text is left.
 */
#include "platform/Clipboard.h"

#include <QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(ClipboardTest, CopyReplacesEveryFormatByPlainText) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* before = new QMimeData;
    before->setHtml(QStringLiteral("<b>old</b>"));
    before->setText(QStringLiteral("old"));
    before->setData(QStringLiteral("application/x-brenvix-test"), "x");
    // The clipboard takes ownership of the data, so the test does not delete it.
    clipboard->setMimeData(before);

    copyTextToClipboard(QStringLiteral("Résumé the session ✓"));
    const QMimeData* now = clipboard->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(), QStringLiteral("Résumé the session ✓"));
    EXPECT_FALSE(now->hasHtml());
    EXPECT_FALSE(now->hasFormat(QStringLiteral("application/x-brenvix-test")));
}

} // namespace
} // namespace brx
