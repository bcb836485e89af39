#include "model/records/CommandCheck.h"

#include "foundation/Text.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace brx {

namespace {

// Web API hosts through which a command posts to Slack or sends mail.
constexpr const char* kSendingHosts[] = {
    "slack.com/api",       // Slack's web API
    "hooks.slack.com",     // Slack's incoming webhooks
    "api.sendgrid.com",    // SendGrid
    "api.mailgun.net",     // Mailgun
    "api.postmarkapp.com", // Postmark
    "api.resend.com",      // Resend
};

// Programs that send mail or drive other applications in the user's name.
constexpr const char* kSendingPrograms[] = {"mail",    "mailx", "sendmail", "mutt",
                                            "neomutt", "msmtp", "swaks",    "osascript"};

// gh pr and gh issue subcommands that write where others read.
constexpr const char* kGhWritingActions[] = {"comment", "review", "create", "close", "edit", "merge"};

// Words that run the command after them. Their options are set aside too,
// with the value of those that take one.
struct Wrapper {
    const char* name;
    std::initializer_list<const char*> optionsWithValue;
    bool takesAssignments = false; // env NAME=value ...
    bool takesOperand = false;     // timeout's duration
};

const Wrapper kWrappers[] = {
    {"env", {"-u", "--unset", "-C", "--chdir"}, true, false},
    {"xargs", {"-I", "-n", "-L", "-P", "-s", "-d", "-E", "-a"}, false, false},
    {"time", {"-f", "-o"}, false, false},
    {"exec", {"-a"}, false, false},
    {"nohup", {}, false, false},
    {"command", {}, false, false},
    {"builtin", {}, false, false},
    {"timeout", {"-s", "--signal", "-k", "--kill-after"}, false, true},
    {"nice", {"-n", "--adjustment"}, false, false},
};

bool isOneOf(QStringView word, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* w) { return word == QLatin1String(w); });
}

template <std::size_t N> bool isOneOf(QStringView word, const char* const (&list)[N]) {
    return std::any_of(std::begin(list), std::end(list),
                       [&](const char* w) { return word == QLatin1String(w); });
}

// NAME=value, as the shell reads a variable assignment before a command.
bool isAssignment(QStringView token) {
    const qsizetype eq = token.indexOf(u'=');
    if (eq <= 0) return false;
    for (qsizetype i = 0; i < eq; ++i) {
        const QChar c = token[i];
        const bool ok = c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (i > 0 && c >= u'0' && c <= u'9');
        if (!ok) return false;
    }
    return true;
}

// A command path counts by its last component, lowercased: /usr/bin/mail is
// mail.
QString baseName(QStringView token) {
    const qsizetype slash = token.lastIndexOf(u'/');
    return lowercased(slash < 0 ? token : token.mid(slash + 1));
}

const Wrapper* wrapperNamed(QStringView word) {
    for (const Wrapper& w : kWrappers)
        if (word == QLatin1String(w.name)) return &w;
    return nullptr;
}

bool commandSends(const QStringList& tokens) {
    const qsizetype n = tokens.size();
    qsizetype i = 0;
    while (i < n && isAssignment(tokens[i]))
        ++i;
    while (i < n) {
        const Wrapper* wrapper = wrapperNamed(baseName(tokens[i]));
        if (!wrapper) break;
        ++i;
        while (i < n) {
            const QString& t = tokens[i];
            if (t == u"--") {
                ++i;
                break;
            }
            if (t.startsWith(u'-') && t.size() > 1)
                i += isOneOf(t, wrapper->optionsWithValue) ? 2 : 1;
            else if (wrapper->takesAssignments && isAssignment(t))
                ++i;
            else
                break;
        }
        if (wrapper->takesOperand && i < n) ++i;
    }
    if (i >= n) return false;

    const QString program = baseName(tokens[i]);
    const auto arg = [&](qsizetype k) { return i + k < n ? lowercased(tokens[i + k]) : QString(); };
    if (program == u"gh") {
        if (arg(1) == u"pr" || arg(1) == u"issue") return isOneOf(arg(2), kGhWritingActions);
        return arg(1) == u"api" || arg(1) == u"release";
    }
    return isOneOf(program, kSendingPrograms);
}

} // namespace

bool commandSendsMessageAsYou(QStringView commandLine) {
    const QString lower = lowercased(commandLine);
    for (const char* host : kSendingHosts)
        if (lower.contains(QLatin1String(host))) return true;

    // Commands are cut at ";", "&&", "||", "|", "&" and line breaks.
    QStringList tokens;
    QString token;
    auto endToken = [&] {
        if (!token.isEmpty()) tokens.append(token);
        token.clear();
    };
    for (const QChar c : commandLine) {
        if (c == u';' || c == u'&' || c == u'|' || c == u'\n' || c == u'\r') {
            endToken();
            if (commandSends(tokens)) return true;
            tokens.clear();
        } else if (c.isSpace()) {
            endToken();
        } else {
            token.append(c);
        }
    }
    endToken();
    return commandSends(tokens);
}

} // namespace brx
