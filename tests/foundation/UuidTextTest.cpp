/*
 * Checks that ids have one upper-case text form, that new ids already come in it, and that
 * comparing ids ignores case.
 */
#include "foundation/UuidText.h"

#include <QSet>

#include <gtest/gtest.h>

namespace brx::uuidTextTest {
namespace {

TEST(UuidText, OneUpperCaseFormWhateverTheIdWasWrittenWith) {
    const QString upper = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    // Braces around a UUID are dropped. Text that is not a UUID, such as "entry-7b", is kept and
    // only upper-cased.
    const struct {
        const char* id;
        QString text;
    } cases[] = {
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", upper},
        {"{3f2504e0-4F89-11d3-9a0c-0305E82C3301}", upper},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", upper},
        {"entry-7b", QStringLiteral("ENTRY-7B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(uuidText(QString::fromLatin1(c.id)), c.text);
    }
    const QString fresh = newUuidText();
    EXPECT_EQ(fresh, fresh.toUpper());
    EXPECT_EQ(uuidText(QUuid::fromString(fresh)), fresh);
    // New ids are random ones (version 4, RFC 4122's variant), each its own,
    // past the many drawn at a time.
    QSet<QString> made;
    for (int i = 0; i < 2000; ++i) {
        const QUuid id = QUuid::fromString(newUuidText());
        ASSERT_EQ(id.version(), QUuid::Random);
        ASSERT_EQ(id.variant(), QUuid::DCE);
        // A set drops repeats, so its size equals the number of draws only if no id came twice.
        made.insert(uuidText(id));
    }
    EXPECT_EQ(made.size(), 2000);
    EXPECT_TRUE(sameUuidText(QStringLiteral("activity:") + upper, QStringLiteral("activity:") + upper.toLower()));
    // The first 35 of 36 characters: a mere prefix is not the same id.
    EXPECT_FALSE(sameUuidText(upper, upper.left(35)));
}

} // namespace
} // namespace brx::uuidTextTest
