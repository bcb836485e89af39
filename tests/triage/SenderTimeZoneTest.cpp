#include "triage/SenderTimeZone.h"
#include "triage/TimeZoneForOffset.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

EmailMessage mailFrom(const QString& address, Timestamp date, std::optional<QString> dateHeader) {
    EmailMessage m;
    m.from.email = address;
    m.date = date;
    if (dateHeader)
        m.headers[QStringLiteral("date")] = *dateHeader;
    return m;
}

// Winter in the north.
const Timestamp kJanuary = test::utc(2026, 1, 14, 15, 0);

TEST(SenderTimeZone, TheZoneOfTheirLatestMessageOrNone) {
    const test::ScopedTimeZone here("Europe/Berlin");
    const QString ann = QStringLiteral("ann@example.com");
    const std::vector<EmailMessage> thread{
        mailFrom(ann, kJanuary, QStringLiteral("Wed, 14 Jan 2026 07:00:00 -0800 (PST)")),
        mailFrom(QStringLiteral("me@example.com"), kJanuary, QStringLiteral("Wed, 14 Jan 2026 16:00:00 +0100")),
        mailFrom(QStringLiteral("ANN@Example.com"), kJanuary, QStringLiteral("Wed, 14 Jan 2026 10:00:00 -0500")),
    };
    // The latest of hers counts, matched in any letter case.
    EXPECT_EQ(day::senderTimeZone(thread, QStringLiteral("Ann@example.com")), QTimeZone("America/New_York"));
    // Our own offset gives our own zone.
    EXPECT_EQ(day::senderTimeZone(thread, QStringLiteral("me@example.com")), QTimeZone::systemTimeZone());
    // Never wrote; wrote without a readable Date header.
    EXPECT_EQ(day::senderTimeZone(thread, QStringLiteral("bo@example.com")), std::nullopt);
    const std::vector<EmailMessage> noDate{mailFrom(ann, kJanuary, std::nullopt)};
    EXPECT_EQ(day::senderTimeZone(noDate, ann), std::nullopt);
    const std::vector<EmailMessage> badDate{mailFrom(ann, kJanuary, QStringLiteral("yesterday"))};
    EXPECT_EQ(day::senderTimeZone(badDate, ann), std::nullopt);
}

TEST(TimeZoneForOffset, OwnZoneThenTheCountryDomainThenTheFirstCommonZone) {
    const QTimeZone berlin("Europe/Berlin");
    const Timestamp july = test::utc(2026, 7, 14, 15, 0);
    const struct {
        int offset;
        Timestamp at;
        const char* address;
        const char* zone; // none: no zone
    } cases[] = {
        {3600, kJanuary, "ann@example.jp", "Europe/Berlin"}, // ours shows it, whatever the domain
        {0, kJanuary, "ann@firm.co.uk", nullptr},            // no offset tells nothing, London's neither
        {3600, july, "ann@firm.co.uk", "Europe/London"},     // the domain's zone shows it
        {-18000, kJanuary, "ann@firm.co.uk", "America/New_York"}, // it does not: the first common zone
        {32400, kJanuary, "ann@example.kr", "Asia/Seoul"},   // the domain's before the common Tokyo
        {32400, kJanuary, "ann@example.com", "Asia/Tokyo"},
        {-18000, july, "ann@example.com", "America/Chicago"}, // daylight-saving time decides
        {36000, kJanuary, "ann@example.au", "Australia/Brisbane"}, // Sydney is at +11 then
        {19800, kJanuary, "", "Asia/Kolkata"},
        {13 * 3600 + 60, kJanuary, "ann@example.com", nullptr},
    };
    for (const auto& c : cases) {
        const auto zone = triage::timeZoneForOffset(c.offset, c.at, berlin, QString::fromLatin1(c.address));
        EXPECT_EQ(zone, c.zone ? std::optional(QTimeZone(c.zone)) : std::nullopt) << c.offset << " " << c.address;
    }
    EXPECT_EQ(triage::topLevelDomain(QStringLiteral("Ann@Firm.CO.UK.")), QStringLiteral("uk"));
    EXPECT_EQ(triage::topLevelDomain(QStringLiteral("..")), std::nullopt);
}

} // namespace
} // namespace brx
