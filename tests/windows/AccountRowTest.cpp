// How a settings row draws each kind of connection state.

#include "windows/AccountRow.h"

#include "model/Problems.h"

#include <gtest/gtest.h>

namespace brx::account_row_test {
namespace {

using windows::AccountRowFace;
using Kind = windows::ConnectionState::Kind;

TEST(AccountRowFaces, DotDetailAndSpokenValueByKind) {
    struct Case {
        Kind kind;
        AccountRowFace face;
    };
    const Case cases[] = {
        {Kind::working, {AccountRowFace::Dot::seaglass, false, 1, QStringLiteral("Working")}},
        {Kind::problem, {AccountRowFace::Dot::dusk, true, 6, QStringLiteral("Needs attention")}},
        {Kind::waiting, {AccountRowFace::Dot::ring, false, 1, QStringLiteral("Waiting to connect")}},
        {Kind::off, {AccountRowFace::Dot::none, false, 1, QStringLiteral("Not connected")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windows::accountRowFace(c.kind), c.face) << int(c.kind);

    // A kind from QML out of range draws as off, not as something it is not.
    windows::AccountRowLook look;
    look.setKind(1);
    EXPECT_TRUE(look.detailWraps());
    look.setKind(9);
    EXPECT_FALSE(look.dotShown());
    EXPECT_EQ(look.spoken(), u"Not connected");
}

TEST(AccountRowStates, ThePlaceOfTheRowIsLeftOutOfItsTexts) {
    const windows::ConnectionState plain =
        windows::connectionState(Kind::off, QStringLiteral("Connect Linear in Settings → Accounts, then pick a team"));
    EXPECT_EQ(plain.detail, u"Connect Linear, then pick a team");
    EXPECT_EQ(plain.fullDetail, plain.detail);

    // A problem's row shows its advice too, unless all the advice says is
    // to reconnect; the tool tip holds the whole text.
    const struct {
        const char* text;
        const char* detail;
        const char* full;
    } problems[] = {
        {"Google sign-in needs renewing. Reconnect in Settings → Accounts.", "Gmail needs you to sign in again",
         "Google sign-in needs renewing. Reconnect."},
        {"Gmail stopped answering. Check your network, then try again.",
         "Gmail stopped answering. Check your network, then try again.",
         "Gmail stopped answering. Check your network, then try again."},
        {"Lost connection to Slack. Reconnect it in Settings → Accounts to keep your messages coming.",
         "Lost connection to Slack. Reconnect it to keep your messages coming.",
         "Lost connection to Slack. Reconnect it to keep your messages coming."},
    };
    for (const auto& p : problems) {
        SCOPED_TRACE(p.text);
        const windows::ConnectionState problem =
            windows::problemState(Problem{QString::fromUtf8(p.text), Timestamp{1}});
        EXPECT_EQ(problem.kind, Kind::problem);
        EXPECT_EQ(problem.detail, QString::fromUtf8(p.detail));
        EXPECT_EQ(problem.fullDetail, QString::fromUtf8(p.full));
    }
}

} // namespace
} // namespace brx::account_row_test
