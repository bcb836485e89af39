// A part whose view comes from its file reads that file only when it is
// first needed, made with its values; later values reach it, and it is kept
// once made.
#include "tests/support/FilesAskedFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

// Works on real files in a temporary folder, so that a URL interceptor can tell whether the part's
// file was asked for. The host's properties stand in for a window's state and are changed from C++
// between the checks.
TEST(FirstNeedFile, ReadsItsFileAtTheFirstNeedAndGivesItsValuesThenAndAfter) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The inner scope closes the file, which flushes it to disk before the engine can read it.
        QFile part(folder.filePath(QStringLiteral("NoticePart.qml")));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        // A required property must have its value at creation: setting the label only after the
        // item was made would fail.
        part.write("import QtQuick\nItem { required property string label; property int count: 0 }\n");
    }
    QFile host(folder.filePath(QStringLiteral("Host.qml")));
    ASSERT_TRUE(host.open(QIODevice::WriteOnly));
    host.write(R"(import QtQuick
import Brenvix
Item {
    property bool needed: false
    property string label: "first"
    property int count: 1
    property alias place: place
    FirstNeedFile {
        id: place
        needed: parent.needed
        file: Qt.resolvedUrl("NoticePart.qml")
        values: ({ label: parent.label, count: parent.count })
    }
}
)");
    // Flushes the text; the object itself stays, as its file name is used below.
    host.close();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    test::FilesAskedFor files;
    // Must be in place before the component loads, or early requests would go unseen.
    engine.addUrlInterceptor(&files);
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list) warnings << e.toString();
    });
    QQmlComponent component(&engine, QUrl::fromLocalFile(host.fileName()));
    const std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* place = qvariant_cast<QObject*>(root->property("place"));
    ASSERT_TRUE(place);
    // Read anew at each call, because the item goes from null to made during the test.
    const auto item = [&] { return qvariant_cast<QQuickItem*>(place->property("item")); };

    // Lets any queued work run first, so a load that was merely postponed would show up here.
    QCoreApplication::processEvents();
    EXPECT_EQ(item(), nullptr);
    EXPECT_FALSE(files.asked(QStringLiteral("NoticePart.qml"))) << "read before it was needed";

    // Changed while no item exists: the item must start with "second", the value at the time of
    // need, and with the host's count of 1 instead of the part's default 0.
    root->setProperty("label", QStringLiteral("second"));
    root->setProperty("needed", true);
    // No events are processed in between, so the item has to be made within the setProperty call.
    ASSERT_NE(item(), nullptr);
    EXPECT_TRUE(files.asked(QStringLiteral("NoticePart.qml")));
    EXPECT_EQ(item()->property("label").toString(), QStringLiteral("second"));
    EXPECT_EQ(item()->property("count").toInt(), 1);
    EXPECT_TRUE(place->property("shown").toBool());

    // Later values reach the item; it stays once the need has gone.
    root->setProperty("count", 7);
    EXPECT_EQ(item()->property("count").toInt(), 7);
    QQuickItem* made = item();
    root->setProperty("needed", false);
    // Only shown follows the need; the same pointer proves that the item was neither destroyed nor
    // made again.
    EXPECT_EQ(item(), made);
    EXPECT_FALSE(place->property("shown").toBool());
    root->setProperty("needed", true);
    EXPECT_EQ(item(), made);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// Needed as it is made, the item comes with the host and stands shown.
TEST(FirstNeedFile, NeededFromTheStartItIsMadeWithItsHost) {
    // Here FirstNeedFile is itself the root, and the item is read straight after create(), with no
    // events run. The object name serves as a value that any QML object accepts, and shows that
    // the values arrived.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
FirstNeedFile {
    needed: true
    file: "qrc:/qt/qml/Brenvix/ui/qml/FirstNeedLoader.qml"
    values: ({ objectName: "made" })
}
)",
                      QUrl(QStringLiteral("file:///firstneedfile.qml")));
    const std::unique_ptr<QObject> place(component.create());
    ASSERT_TRUE(place) << component.errorString().toStdString();
    auto* made = qvariant_cast<QQuickItem*>(place->property("item"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("made"));
    EXPECT_TRUE(place->property("shown").toBool());
}

} // namespace
} // namespace brx
