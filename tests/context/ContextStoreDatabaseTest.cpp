/*
 * Tests the SQLite wrapper on small databases that each test opens for itself: reading one value,
 * the state of a statement after a failed use, and opening a database from its serialized bytes.
 * Failures arrive as exceptions that carry the SQLite code, or 0 when the text holds no statement.
 */
#include "context/ContextDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brx {
namespace {

// NULL rows are stepped over instead of ending the search: in rowid order the values are NULL, 7,
// 9 and the answer is 7. No row and nothing but NULL both give nullopt.
TEST(ContextDatabase, ScalarGivesTheFirstValueThatIsNotNull) {
    auto db = ContextDatabase::open();
    db->execute("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (NULL), (7), (9);");
    struct Case {
        const char* sql;
        std::optional<qint64> value;
    } cases[] = {
        {"SELECT n FROM t WHERE n > 100", std::nullopt},
        {"SELECT n FROM t WHERE n IS NULL", std::nullopt},
        {"SELECT n FROM t ORDER BY rowid", 7},
        {"SELECT n FROM t ORDER BY n DESC", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->scalar(c.sql), c.value) << c.sql;
}

TEST(ContextDatabase, AFailedUseLeavesTheStatementResetAndCleared) {
    auto db = ContextDatabase::open();
    db->execute("CREATE TABLE t(s TEXT)");
    // One parameter too many: the binding fails, the next use starts clean.
    const char* insert = "INSERT INTO t VALUES (?1)";
    try {
        db->run(insert, {QStringLiteral("a"), QStringLiteral("b")});
        ADD_FAILURE() << "binding past the parameters did not fail";
    } catch (const ContextDatabase::Failure& failure) {
        EXPECT_EQ(failure.code, SQLITE_RANGE);
        EXPECT_TRUE(failure.description().startsWith(QLatin1String("SQLite 25: ")));
    }
    EXPECT_EQ(sqlite3_bind_parameter_count(db->prepare(insert)), 1);
    EXPECT_EQ(sqlite3_stmt_busy(db->prepare(insert)), 0);
    // The stored text ends at the embedded NUL, which is why the row is found as 'be' below.
    db->run(insert, {QString::fromUtf8("be\0fore", 7)});
    // Resetting a statement keeps its bindings in SQLite, so they have to be cleared as well;
    // otherwise this run would insert the previous text again instead of NULL.
    db->run(insert);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE s = 'be'"), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE s IS NULL"), 1);
    // Text that makes no statement fails too, with code 0.
    try {
        db->prepare("");
        ADD_FAILURE() << "an empty statement did not fail";
    } catch (const ContextDatabase::Failure& failure) {
        EXPECT_EQ(failure.code, 0);
    }
}

TEST(ContextDatabase, AnImageOpensAsTheDatabaseItHolds) {
    auto db = ContextDatabase::open();
    db->execute("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (5);");
    sqlite3_int64 size = 0;
    // With NOCOPY the pointer leads into the connection's own memory. It is not freed here, and db
    // must stay open and unchanged while the bytes are read.
    unsigned char* bytes = sqlite3_serialize(db->handle(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
    ASSERT_NE(bytes, nullptr);
    auto copy = ContextDatabase::open(QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(size)));
    EXPECT_EQ(copy->scalar("SELECT n FROM t"), 5);
    // It grows in its own memory.
    copy->execute("INSERT INTO t SELECT n + 1 FROM t; INSERT INTO t SELECT n + 2 FROM t;");
    // Each insert doubles the rows: 5, then 5 and 6, then 5 to 8.
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM t"), 4);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t"), 1);
}

} // namespace
} // namespace brx
