// Codex's trust in Brenvix's hooks: the hash of an entry against known
// vectors and its rules, the trust read from config.toml beside the hooks
// file, the switch that turns hooks off, and the token kept out of the
// commands' arguments.
#include "agents/CodexTrust.h"

#include "tests/support/Files.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::agents {
namespace {

// Checks how the trust hash of a Codex hook entry is computed, first against fixed values and then
// by rules that pair entries which must hash alike or have no hash. CodexConfigTest then works on
// a temporary home: it installs the hooks, writes a config.toml with hashes from entryHashes and
// reads the result through isTrusted and hooksTurnedOff. The last test looks at the snippet's
// command text alone. Entries that fail to parse are reported as test failures here, so a typing
// error in a test is not taken for a refused hash.
OrderedJSON json(const char* text) {
    auto v = OrderedJSON::parse(QByteArrayView(text));
    EXPECT_TRUE(v) << text;
    return v.value_or(OrderedJSON());
}

// An empty result means the entry has no hash at all. Without a matcher the hash is taken as for a
// group that has none.
std::optional<QString> hashOf(const char* event, const char* entry, std::optional<QString> matcher = std::nullopt) {
    return CodexTrust::trustHash(QString::fromLatin1(event), matcher, json(entry));
}

TEST(CodexTrust, HashesEqualTheKnownVectors) {
    const char* echo = R"({"type": "command", "command": "echo hi"})";
    EXPECT_EQ(hashOf("Stop", echo), QStringLiteral("sha256:f2aa169c7a1cf9b7cc9b61ce5ecec0315e0f7d13ac35935b1aa74440f9a839f8"));
    EXPECT_EQ(hashOf("SessionEnd", echo),
              QStringLiteral("sha256:c6e3af8b1627dcaa3a876a10d15499bd53226a6b955017999d0eaabae8e2fd46"));
    // An entry with the token in its header argument, as other installers write it.
    const char* permission =
        R"({"type": "command", "command": "curl -sS --max-time 590 -X POST -H 'Content-Type: application/json' -H 'X-Brenvix-Token: T' --data-binary @- http://127.0.0.1:47321/hooks/codex || true", "timeout": 600, "statusMessage": "Waiting for your answer in Brenvix"})";
    // The matcher goes into the hash for this event, so the known value holds only with ".*"
    // passed.
    EXPECT_EQ(hashOf("PermissionRequest", permission, QStringLiteral(".*")),
              QStringLiteral("sha256:3d7ffb6f7df76ef928e8fa584ac444d9107974304b37ce374fc4d2af7eb7e68f"));
}

TEST(CodexTrust, HashRules) {
    // Two complete inputs whose hashes must be equal; the second is the normal form of the first.
    struct Same {
        const char* name;
        const char *event, *entry;
        std::optional<QString> matcher;
        const char *otherEvent, *otherEntry;
        std::optional<QString> otherMatcher;
    };
    const Same same[] = {
        {"a short event caps its timeout at 3", "SessionEnd", R"({"type": "command", "command": "x", "timeout": 30})", {},
         "SessionEnd", R"({"type": "command", "command": "x", "timeout": 3})", {}},
        {"a timeout of 0 counts as 1", "Stop", R"({"type": "command", "command": "x", "timeout": 0})", {}, "Stop",
         R"({"type": "command", "command": "x", "timeout": 1})", {}},
        {"Stop takes no matcher", "Stop", R"({"type": "command", "command": "x"})", QStringLiteral("m"), "Stop",
         R"({"type": "command", "command": "x"})", {}},
        {"async missing is false", "Stop", R"({"type": "command", "command": "x"})", {}, "Stop",
         R"({"type": "command", "command": "x", "async": false})", {}},
    };
    for (const Same& c : same) {
        SCOPED_TRACE(c.name);
        // Checked on its own because two entries without a hash would also compare equal below.
        EXPECT_TRUE(hashOf(c.event, c.entry, c.matcher));
        EXPECT_EQ(hashOf(c.event, c.entry, c.matcher), hashOf(c.otherEvent, c.otherEntry, c.otherMatcher));
    }
    // The counterpart of the Stop row above: for PermissionRequest a matcher must change the hash.
    EXPECT_NE(hashOf("PermissionRequest", R"({"type": "command", "command": "x"})", QStringLiteral("m")),
              hashOf("PermissionRequest", R"({"type": "command", "command": "x"})"));

    // Each entry has one thing that rules out a hash: another type, a command that is not a
    // string, an extra additionalContextLimit, a timeout that is text or a fraction, a wrong type
    // for async or statusMessage, or an unknown event. No hash is better than one for an entry
    // read only in part.
    const std::pair<const char*, const char*> none[] = {
        {"Stop", R"({"type": "http", "command": "x"})"},
        {"Stop", R"({"type": "command", "command": 3})"},
        {"Stop", R"({"type": "command", "command": "x", "additionalContextLimit": 10})"},
        {"Stop", R"({"type": "command", "command": "x", "timeout": "30"})"},
        {"Stop", R"({"type": "command", "command": "x", "timeout": 1.5})"},
        {"Stop", R"({"type": "command", "command": "x", "async": "yes"})"},
        {"Stop", R"({"type": "command", "command": "x", "statusMessage": 1})"},
        {"Unknown", R"({"type": "command", "command": "x"})"},
    };
    for (const auto& [event, entry] : none)
        EXPECT_EQ(hashOf(event, entry), std::nullopt) << entry;

    // Escaped as the JSON writer escapes: control characters, not "/" or é.
    const QString hash = *CodexTrust::trustHash(QStringLiteral("Stop"), std::nullopt,
                                                OrderedJSON::makeObject({{QStringLiteral("type"), OrderedJSON::string(QStringLiteral("command"))},
                                                                         {QStringLiteral("command"), OrderedJSON::string(QStringLiteral("a\"\t\x01/\u00e9"))}}));
    EXPECT_EQ(hash, QStringLiteral("sha256:") +
                        CodexTrust::hex(QCryptographicHash::hash(
                            QStringLiteral("{\"event_name\":\"stop\",\"hooks\":[{\"async\":false,\"command\":\"a\\\"\\t\\u0001/\u00e9\","
                                           "\"timeout\":600,\"type\":\"command\"}]}")
                                .toUtf8(),
                            QCryptographicHash::Sha256)));
}

class CodexConfigTest : public ::testing::Test {
  protected:
    // Must stay above hooksFile and target: members are initialised in the order they are
    // declared, and both paths are built from this folder.
    QTemporaryDir home;
    QString hooksFile = home.filePath(QStringLiteral(".codex/hooks.json"));
    HookInstaller::Target target{hooksFile, CodexTrust::snippet(47321, home.filePath(QStringLiteral("header"))),
                                 HookInstaller::isCodexHook, std::nullopt, false, QStringLiteral("TOKEN-9")};
    void config(const QByteArray& toml) { test::put(home.filePath(QStringLiteral(".codex/config.toml")), toml); }
    // The lines of config.toml that trust every entry of ours, but the
    // `wrong` one.
    QByteArray trusting(int wrong = -1) {
        // Builds one table per entry from the hashes of the file as it is now, so it must be
        // called after the install. The key is quoted because it contains a path with dots. With
        // the default of -1 no index matches and every hash is right; otherwise the entry at that
        // index, counted from 0, gets a false one.
        QByteArray toml;
        int n = 0;
        const CodexTrust::EntryHashes entries = CodexTrust::entryHashes(target).value_or(CodexTrust::EntryHashes{});
        for (const auto& [key, hash] : entries)
            toml += "[hooks.state.\"" + key.toUtf8() + "\"]\ntrusted_hash = \"" +
                    (n++ == wrong ? QByteArray("sha256:0") : hash.value_or(QString()).toUtf8()) + "\"\n";
        return toml;
    }
};

// Three answers are told apart: nothing when there is no entry of ours to judge or the config
// cannot be read, false when trust is missing or wrong, and true when every hash matches. The
// steps build on each other, so their order matters.
TEST_F(CodexConfigTest, TrustedOnlyWhenConfigTrustsEveryEntryOfOurs) {
    EXPECT_EQ(CodexTrust::isTrusted(target), std::nullopt); // no file
    // A hook of the user's own under Stop. It must not count as one of ours, and it takes group 0
    // there, which shifts our group for that event.
    test::put(hooksFile, R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "echo mine"}]}]}})");
    EXPECT_EQ(CodexTrust::isTrusted(target), std::nullopt); // none of ours
    ASSERT_TRUE(HookInstaller::install(target, Timestamp::fromUnixSeconds(1780000000)));
    EXPECT_EQ(CodexTrust::isTrusted(target), false); // no config.toml
    config(trusting());
    EXPECT_EQ(CodexTrust::isTrusted(target), true);
    // Keys count groups from 0 in file order, the user's group before ours.
    QStringList keys;
    // The key starts with the path of the hooks file, which changes with the temporary folder, so
    // it is cut off before comparing.
    for (const auto& entry : CodexTrust::entryHashes(target).value_or(CodexTrust::EntryHashes{}))
        keys.append(entry.first.mid(hooksFile.size()));
    // After the path come the event, the group and the hook within the group. Ours is group 1
    // under stop because the user's group is already there, and group 0 under the other three
    // events.
    EXPECT_EQ(keys.join(u' ').toStdString(),
              ":stop:1:0 :permission_request:0:0 :user_prompt_submit:0:0 :interrupt:0:0");
    // Index 2 is the user_prompt_submit entry; a single wrong hash among four is enough to lose
    // trust.
    config(trusting(2));
    EXPECT_EQ(CodexTrust::isTrusted(target), false);
    // A config that cannot be parsed gives no answer, unlike a missing one, which gives false.
    config("not = toml = here");
    EXPECT_EQ(CodexTrust::isTrusted(target), std::nullopt);
}

TEST_F(CodexConfigTest, HooksTurnedOffByTheProfileFirst) {
    // The chosen profile's features win over the general ones, in both directions. Within a table,
    // codex_hooks is read only if hooks is absent: a hooks value that is not a boolean still keeps
    // codex_hooks from counting. Broken TOML and an empty file both read as not turned off.
    const std::pair<const char*, bool> rows[] = {
        {"", false},
        {"[features]\nhooks = false", true},
        {"[features]\ncodex_hooks = false", true},
        {"[features]\nhooks = 'no'\ncodex_hooks = false", false},
        {"profile = 'work'\n[features]\nhooks = false\n[profiles.work.features]\nhooks = true", false},
        {"profile = 'work'\n[features]\nhooks = true\n[profiles.work.features]\ncodex_hooks = false", true},
        {"[features\nhooks = false", false},
    };
    for (const auto& [toml, off] : rows) {
        config(toml);
        EXPECT_EQ(CodexTrust::hooksTurnedOff(target), off) << toml;
    }
}

TEST(CodexTrust, TheSnippetsCommandsReadTheTokenFromItsFile) {
    // The folder contains a space, so the path has to be quoted in the shell command. The count of
    // 4 means each hook's command has the same ending, with curl reading its header from the file
    // after the @.
    const QString snippet = CodexTrust::snippet(47321, QStringLiteral("/home/a b/.config/Brenvix/hook-token-header"));
    EXPECT_EQ(snippet.count(QStringLiteral("-H @'/home/a b/.config/Brenvix/hook-token-header' --data-binary @- "
                                           "http://127.0.0.1:47321/hooks/codex || true")),
              4);
    for (const char* limit : {"--max-time 590 ", "--max-time 5 ", "--max-time 1 "})
        EXPECT_TRUE(snippet.contains(QString::fromLatin1(limit))) << limit;
    // Not even the header's name may appear, which shows that the whole header line comes from the
    // file and not from an argument that a process list could show.
    EXPECT_FALSE(snippet.contains(QStringLiteral("X-Brenvix-Token")));
}

} // namespace
} // namespace brx::agents
