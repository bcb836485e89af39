/*
 * Checks how mail is judged to be automated, and on what ground. A message starts as a plain
 * question sent to a list address and gains a trait such as a header, a label or a footer; the
 * reason text then tells which step decided. An empty reason means the message is kept. Further
 * tests cover group mail that names the user, which is kept despite its list header, and the signs
 * of a reply or a forward.
 */
#include "google/AutomatedMail.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::str;

const TextSet kOwn{QStringLiteral("me@x.com")};

// Without further traits this message is kept. Its only recipient is a list and not the user,
// which the tests on group mail need until one of them adds the user in cc.
EmailMessage mail(const char* from, HeaderMap headers = {}, const char* body = "Could you look at this?") {
    EmailMessage m;
    m.from = {QString(), QString::fromUtf8(from)};
    m.headers = std::move(headers);
    m.body = QString::fromUtf8(body);
    m.subject = QStringLiteral("Question");
    m.to = {{QString(), QStringLiteral("list@lists.y.com")}};
    return m;
}

// Runs the verdict for the user called Mo. The flag and the reason must agree on each call: kept
// exactly when the reason is empty. The tests can then compare the reason alone.
QString reasonOf(const EmailMessage& m, bool keepList = false, bool skipFooter = false) {
    const AutomatedVerdict v = automatedVerdict(m, kOwn, QStringLiteral("Mo"), keepList, skipFooter);
    EXPECT_EQ(v.keep, v.reason.isEmpty());
    return v.reason;
}

TEST(AutomatedMail, VerdictStepsInOrder) {
    // Carries a list header too, yet the reason is the sender: the user's own address is looked at
    // before the list.
    EmailMessage own = mail("me@x.com", {{"list-id", "<news.x.com>"}});
    EXPECT_EQ(str(reasonOf(own)), "from you");

    EmailMessage social = mail("a@y.com");
    social.labelIds = {"CATEGORY_SOCIAL"};
    EXPECT_EQ(str(reasonOf(social)), "Gmail category");
    // Labels for updates and forums are no ground by themselves, even together.
    social.labelIds = {"CATEGORY_UPDATES", "CATEGORY_FORUMS"};
    EXPECT_EQ(str(reasonOf(social)), "");

    EmailMessage invite = mail("a@y.com");
    invite.isCalendarInvite = true;
    EXPECT_EQ(str(reasonOf(invite)), "calendar invitation");

    EXPECT_EQ(str(reasonOf(mail("a@y.com", {{"auto-submitted", "auto-replied"}}))), "automated");
    // The value "No", in whatever case, marks mail that a person sent.
    EXPECT_EQ(str(reasonOf(mail("a@y.com", {{"auto-submitted", "No"}}))), "");
    // The part before the @ must match as a whole, without regard to case; a longer one that
    // merely starts with the same word is kept.
    EXPECT_EQ(str(reasonOf(mail("Notifications@y.com"))), "automated sender");
    EXPECT_EQ(str(reasonOf(mail("notifications-team@y.com"))), "");
    // The reply address counts both from the raw header, where a name stands around it, and from
    // the parsed field set below.
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", {{"reply-to", "Jane <no-reply@y.com>"}}))), "no-reply address");
    EmailMessage replyTo = mail("jane@y.com");
    replyTo.replyTo = EmailAddress{QString(), QStringLiteral("donotreply@y.com")};
    EXPECT_EQ(str(reasonOf(replyTo)), "no-reply address");

    const EmailMessage list = mail("jane@y.com", {{"list-id", "<team.y.com>"}});
    EXPECT_EQ(str(reasonOf(list)), "mailing list");
    // The first flag lets list mail through; the second, used further down, turns off the footer
    // step.
    EXPECT_EQ(str(reasonOf(list, true)), "");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", {{"precedence", "List"}}))), "bulk mail");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", {{"precedence", "first-class"}}))), "");

    const char* newsletter = "Our news.\n\nTo unsubscribe, click here.";
    EXPECT_EQ(str(reasonOf(mail("news@y.com", {}, newsletter))), "unsubscribe footer");
    EXPECT_EQ(str(reasonOf(mail("news@y.com", {}, newsletter), false, true)), "");
    // The header's presence is enough to spare the message from the footer step, even with an
    // empty value.
    EXPECT_EQ(str(reasonOf(mail("news@y.com", {{"in-reply-to", ""}}, newsletter))), "");
    // The word is followed by 700 other characters, so it is not part of a footer at the end.
    const QString early = QStringLiteral("unsubscribe ") + QString(700, u'x');
    EmailMessage longText = mail("news@y.com");
    longText.body = early;
    EXPECT_EQ(str(reasonOf(longText)), "");
    // With an empty body the snippet is searched instead, and its typographic apostrophe is
    // accepted.
    EmailMessage curly = mail("news@y.com", {}, "");
    curly.snippet = QString::fromUtf8("You\u2019re receiving this because you signed up");
    EXPECT_EQ(str(reasonOf(curly)), "unsubscribe footer");
}

TEST(AutomatedMail, GroupMailThatNamesTheUser) {
    // With this header alone the verdict is "mailing list". A greeting with the name in any case,
    // an @ before it, or the capitalised name before a comma lifts that; the lower-case name
    // before a comma doesn't, nor does a longer name or a mail domain.
    const HeaderMap listHeaders{{"list-id", "<team.y.com>"}};
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", listHeaders, "Hi Mo, can you check?"))), "");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", listHeaders, "hey   Mo!"))), "");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", listHeaders, "Thanks @mo for this"))), "");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", listHeaders, "Done. Mo , please review"))), "");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", listHeaders, "Done. mo, please review"))), "mailing list");
    EXPECT_EQ(str(reasonOf(mail("jane@y.com", listHeaders, "Hi Moritz, and a@mo.com"))), "mailing list");

    EmailMessage direct = mail("jane@y.com", listHeaders, "Hi Mo, can you check?");
    // The user is now a direct recipient, matched without case, and being greeted by name no
    // longer lifts the list verdict.
    direct.cc = {{QString(), QStringLiteral("ME@x.com")}};
    EXPECT_EQ(str(reasonOf(direct)), "mailing list");

    // The forums label makes this group mail without a list header. With neither of them the same
    // greeting counts for nothing, and a blank name never matches.
    EmailMessage forum = mail("jane@y.com", {}, "Hi Mo");
    forum.labelIds = {"CATEGORY_FORUMS"};
    EXPECT_TRUE(namesUserInGroupMail(forum, QStringLiteral("Mo"), kOwn));
    EXPECT_FALSE(namesUserInGroupMail(forum, QStringLiteral("  "), kOwn));
    EXPECT_FALSE(namesUserInGroupMail(mail("jane@y.com", {}, "Hi Mo"), QStringLiteral("Mo"), kOwn));
    // Characters with a meaning in patterns are read literally.
    forum.body = QStringLiteral("Hello J.R, see above");
    EXPECT_TRUE(namesUserInGroupMail(forum, QStringLiteral("J.R"), kOwn));
    EXPECT_FALSE(namesUserInGroupMail(forum, QStringLiteral("J.r"), kOwn)); // the capitalised name keeps its case
    EXPECT_FALSE(namesUserInGroupMail(forum, QStringLiteral("J*"), kOwn));
}

TEST(AutomatedMail, ReplyOrForward) {
    EmailMessage m = mail("a@y.com");
    EXPECT_FALSE(isReplyOrForward(m));
    // The German reply prefix counts, also after leading blanks.
    m.subject = QStringLiteral("  AW: Termin");
    EXPECT_TRUE(isReplyOrForward(m));
    m.subject = QStringLiteral("Report");
    // A references header of whitespace alone is treated as absent; once filled, it marks a reply
    // whatever the subject says.
    m.references = QStringLiteral(" \n ");
    EXPECT_FALSE(isReplyOrForward(m));
    m.references = QStringLiteral("<a@b>");
    EXPECT_TRUE(isReplyOrForward(m));
    // Cleared so that only the forwarding line in the body can decide.
    m.references.reset();
    m.body = QStringLiteral("---------- Forwarded message ---------\nFrom: x");
    EXPECT_TRUE(isReplyOrForward(m));
}

} // namespace
} // namespace brx
