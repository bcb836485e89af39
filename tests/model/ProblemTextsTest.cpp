/*
 * Checks the functions that turn errors into sentences for the user, and Slack events and send
 * attempts into keys. Inputs are plain strings and records, so no model or clock is set up, and
 * results are compared exactly, down to spaces and full stops. The permission sentence ties two
 * tests together: one expects it as the output for a Google error, another feeds it back in and
 * expects it to be recognised as a sign-in problem. Rewording it on one side alone would break
 * that link.
 */
#include "model/ProblemTexts.h"
#include "model/records/SlackMessageEvent.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

const QString kNotTicked = QStringLiteral(
    "Brenvix can't send from your Gmail. That permission wasn't ticked when you connected Google. "
    "Reconnect in Settings \u2192 Accounts and tick it.");

// A missing permission is replaced by a fixed sentence and a lost connection by a short one. Other
// text is trimmed and loses a closing promise to retry, unless that promise is the whole message.
TEST(ProblemTexts, DescribeGoogleError) {
    struct Case {
        const char* what;
        RequestError error;
        // No value means there is nothing to show: text made only of blanks gives nullopt, not an
        // empty string.
        std::optional<QString> expected;
    };
    // A failure on the way there reads as its own text.
    const auto other = [](const char* text) { return RequestError{HttpError{HttpError::Kind::cannotConnect, text}}; };
    // Most rows share the kind cannotConnect, whether they end as offline or not, so for those the
    // wording has to decide. The connectionLost row pairs another kind with another sentence and
    // must still read as offline.
    for (const Case& c : {
             // The marker is found inside a JSON body here and as the bare body in the next row,
             // so the body need not be valid JSON.
             Case{"scope marker", APIError::http("Gmail", 403, "{\"reason\":\"ACCESS_TOKEN_SCOPE_INSUFFICIENT\"}"), kNotTicked},
             Case{"permission marker", APIError::http("Gmail", 403, "insufficientPermissions"), kNotTicked},
             Case{"offline", other("  The Internet connection appears to be offline.\n"), "You're offline."},
             Case{"lost", other("The network connection was lost."), "You're offline."},
             Case{"connection lost", RequestError{HttpError{HttpError::Kind::connectionLost, "The connection to x was lost."}},
                  "You're offline."},
             Case{"retry sentence dropped", other("Google asked Brenvix to slow down. It will try again shortly."),
                  "Google asked Brenvix to slow down."},
             Case{"busy service", other("Gmail is busy right now. Brenvix will try again shortly."),
                  "Gmail is busy right now."},
             Case{"keyring retry dropped",
                  other("Brenvix couldn't read the Google sign-in from the keyring; it may be locked. It will try again."),
                  "Brenvix couldn't read the Google sign-in from the keyring; it may be locked."},
             Case{"one sentence kept whole", other("We will try again shortly."), "We will try again shortly."},
             Case{"trimmed", other("  Something broke.  "), "Something broke."},
             Case{"blank", other(" \n "), std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describeGoogleError(c.error), c.expected);
    }
    // A 403 without either marker reads like any other failure.
    const RequestError plain403 = APIError::http("Gmail", 403, "forbidden");
    // Compared with describe() instead of a fixed sentence, so the general wording can change
    // without touching this test.
    EXPECT_EQ(describeGoogleError(plain403), describe(plain403).trimmed());
}

// What nothing tries again by itself says what the user can do instead.
TEST(ProblemTexts, ARetryPromiseGivesWayToWhatTheUserCanDo) {
    // An empty howTo stands for the call without a second argument, whose ending is "Try again."
    // Text that makes no promise, or consists of nothing else, must come back unchanged.
    const struct {
        QString text;
        QString howTo;
        QString expected;
    } cases[] = {
        {"Google is having trouble. Brenvix will try again shortly.", {}, "Google is having trouble. Try again."},
        {"Brenvix couldn't read the Google sign-in from the keyring; it may be locked. It will try again.", {},
         "Brenvix couldn't read the Google sign-in from the keyring; it may be locked. Try again."},
        {"Linear is having trouble. Brenvix will try again shortly.", "Delete it there.",
         "Linear is having trouble. Delete it there."},
        {"Google returned 400: bad", {}, "Google returned 400: bad"},
        {"We will try again shortly.", {}, "We will try again shortly."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.howTo.isEmpty() ? tryAgainByHand(c.text) : tryAgainByHand(c.text, c.howTo), c.expected)
            << c.text.toStdString();
}

TEST(ProblemTexts, ProblemSourceAndSignIn) {
    struct Case {
        QString text;
        std::optional<SetupSheet> sheet;
        bool signIn;
    };
    // The sheet and the sign-in flag are separate answers from one text. When a text names both
    // Slack and GitHub, Slack wins. Matching minds capitals: "google Sign-In needs renewing" is
    // not taken for a sign-in problem.
    for (const Case& c : {
             Case{"Lost connection to Slack.", SetupSheet::slack, false},
             Case{"Fix it in Accounts \u2192 Slack or Accounts \u2192 GitHub.", SetupSheet::slack, false},
             Case{"GitHub didn't accept the token.", SetupSheet::github, false},
             Case{"See Accounts \u2192 GitHub.", SetupSheet::github, false},
             Case{"Linear didn't accept the key.", SetupSheet::linear, false},
             Case{"See Accounts \u2192 Linear.", SetupSheet::linear, false},
             Case{"Google sign-in needs renewing for a@x.com.", std::nullopt, true},
             Case{kNotTicked, std::nullopt, true},
             Case{"google Sign-In needs renewing", std::nullopt, false},
         }) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(problemSource(c.text), c.sheet);
        EXPECT_EQ(isGoogleSignInProblem(c.text), c.signIn);
    }
}

TEST(ProblemTexts, UnsureSendKey) {
    // Addresses are put in lower case and sorted, so Zoe, listed first, ends up after adam. The
    // same people in another order or case therefore lead to the same key.
    EXPECT_EQ(unsureSendKey("recap", {"Zoe@X.com", "adam@y.com"}), QStringLiteral("recap:adam@y.com,zoe@x.com"));
    // With no recipients the colon stays, and the key is still well formed.
    EXPECT_EQ(unsureSendKey("handoff", {}), QStringLiteral("handoff:"));
}

TEST(ProblemTexts, SlackKeys) {
    struct Case {
        const char* what;
        QString channelType;
        std::optional<QString> threadTs;
        QString conversation;
        QString reply;
    };
    // The two keys differ only for threads outside channels. With thread 90.0 in a direct message,
    // the conversation key stays "slack:C1:" for the whole chat, while the reply key
    // "slack:C1:90.0" names the thread. A channel message without a thread uses its own time,
    // 100.1.
    for (const Case& c : {
             Case{"channel, no thread", "channel", std::nullopt, "slack:C1:100.1", "slack:C1:100.1"},
             Case{"channel thread", "channel", "90.0", "slack:C1:90.0", "slack:C1:90.0"},
             Case{"direct message", "im", std::nullopt, "slack:C1:", "slack:C1:"},
             Case{"thread in a direct message", "im", "90.0", "slack:C1:", "slack:C1:90.0"},
             Case{"thread in a group message", "mpim", "90.0", "slack:C1:", "slack:C1:90.0"},
         }) {
        SCOPED_TRACE(c.what);
        // Channel and time are the same for every row, so a difference in the keys comes from the
        // channel type or the thread.
        SlackMessageEvent e;
        e.channel = QStringLiteral("C1");
        e.channelType = c.channelType;
        e.ts = QStringLiteral("100.1");
        e.threadTs = c.threadTs;
        EXPECT_EQ(slackConversationKey(e), c.conversation);
        EXPECT_EQ(slackReplyKey(e), c.reply);
    }
}

} // namespace
} // namespace brx
