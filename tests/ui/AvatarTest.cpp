/*
 * Checks the initials drawn from a name, which photo addresses may be fetched, and which bytes
 * decode to a picture. The address rule is tested by itself and then through a photo object
 * pointed at a local server, whose request list shows whether anything was sent. Decoding is
 * tested without any network.
 */
#include "tests/support/FakeHttpServer.h"
#include "ui/Avatar.h"

#include <QBuffer>
#include <QImage>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(AvatarInitials, FirstLettersOfTheFirstTwoPieces) {
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"Ana Lima", "AL"},
        {"ana", "A"},
        {"Mary Ann van Dyke", "MA"},
        {"first.last@example.com", "FL"},
        {"  jo   ", "J"},
        {"", ""},
        {". . .", ""},
        {"zoë\tö", "Z"}, // a tab does not split
        {"émile zola", "ÉZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(avatarInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST(AvatarPhoto, FetchesOnlyHttpsAddresses) {
    EXPECT_TRUE(AvatarPhoto::isPhotoAddress(QUrl(QStringLiteral("https://x.example/p.png"))));
    for (const char* bad : {"http://x.example/p.png", "file:///etc/passwd", "data:image/png;base64,AAAA", "qrc:/a.png",
                            "https:///nohost.png", "javascript:alert(1)"})
        EXPECT_FALSE(AvatarPhoto::isPhotoAddress(QUrl(QString::fromLatin1(bad)))) << bad;

    // A plain-http photo is never asked for, even from this machine.
    test::FakeHttpServer server;
    // The server really listens, so an empty request list means the address was refused, not that
    // the connection failed. Events are processed first to let a wrongly started request show
    // itself.
    AvatarPhoto photo;
    photo.setSource(server.url(QStringLiteral("/p.png")).toString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(photo.loaded());
}

TEST(AvatarPhoto, DecodesPicturesAndRefusesOthers) {
    QImage red(8, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // Bytes that aren't a picture give a null image.
    EXPECT_EQ(AvatarPhoto::decodePhoto(png).size(), QSize(8, 4));
    EXPECT_TRUE(AvatarPhoto::decodePhoto("<html>not a picture</html>").isNull());
}

} // namespace
} // namespace brx
