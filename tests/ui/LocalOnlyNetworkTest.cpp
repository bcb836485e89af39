#include "ui/LocalOnlyNetwork.h"

#include "tests/support/FakeHttpServer.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include <gtest/gtest.h>

namespace brx::shell {
namespace {

// An image in a view whose address is on the network (here a server on this
// machine, standing in for a mail's tracking picture) is never fetched.
TEST(LocalOnlyNetwork, ViewsFetchNothing) {
    test::FakeHttpServer server;
    QQmlEngine engine;
    restrictToLocalFiles(engine);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nImage { source: \"%1\" }")
                          .arg(server.url(QStringLiteral("/pixel.png")).toString())
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/test/Picture.qml")));
    const std::unique_ptr<QObject> image(component.create());
    ASSERT_TRUE(image) << component.errorString().toStdString();

    const int error = 3; // Image.Error
    QDeadlineTimer deadline(5000);
    while (image->property("status").toInt() != error && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(image->property("status").toInt(), error);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace brx::shell
