// The places of applications, the tables of page titles, and the item a page shows.

#include "capture/WhereYouArePlace.h"

#include "foundation/Text.h"
#include "platform/KnownApps.h"

#include <QStringList>
#include <QUrl>
#include <array>

namespace brx::windows {

namespace {

// What browsers add after the page's own title.
const std::array kBrowserSuffixes = {
    u" \u2014 Mozilla Firefox", u" - Mozilla Firefox", u" - Google Chrome", u" - Chromium", u" - Brave",
    u" - Microsoft\u200B Edge",  u" - Microsoft Edge",
};

struct PageRule {
    enum class Match { endsWith, startsWith };
    Match match;
    const char16_t* text;
    PlaceInFront place;
};

const std::array kPages = {
    PageRule{PageRule::Match::endsWith, u" - Gmail", PlaceInFront::at(LoopSource::gmail)},
    PageRule{PageRule::Match::endsWith, u" - Google Calendar", PlaceInFront::at(LoopSource::calendar)},
    PageRule{PageRule::Match::startsWith, u"Google Calendar - ", PlaceInFront::at(LoopSource::calendar)},
    PageRule{PageRule::Match::startsWith, u"Meet - ", PlaceInFront::meeting()},
    PageRule{PageRule::Match::startsWith, u"Meet \u2013 ", PlaceInFront::meeting()},
    PageRule{PageRule::Match::endsWith, u"Google Meet", PlaceInFront::meeting()},
    PageRule{PageRule::Match::endsWith, u" - Slack", PlaceInFront::at(LoopSource::slack)},
    PageRule{PageRule::Match::endsWith, u" \u00B7 GitHub", PlaceInFront::at(LoopSource::github)},
    PageRule{PageRule::Match::endsWith, u" - Linear", PlaceInFront::at(LoopSource::linear)},
};

bool isRepoPart(QStringView part) {
    if (part.isEmpty() || part == u"." || part == u"..") {
        return false;
    }
    for (const QChar c : part) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'.') {
            return false;
        }
    }
    return true;
}

// "… · Pull Request #7 · acme/widgets" → {acme, widgets, pull, 7}; issues
// likewise. Empty when the title names neither.
QStringList githubPath(const QString& title) {
    QStringList parts = title.split(QStringLiteral(" \u00B7 "));
    if (!parts.isEmpty() && parts.back() == QStringLiteral("GitHub")) {
        parts.removeLast();
    }
    if (parts.size() < 2) {
        return {};
    }
    const QStringList repo = parts.back().split(u'/');
    if (repo.size() != 2 || !isRepoPart(repo[0]) || !isRepoPart(repo[1])) {
        return {};
    }
    const QString& what = parts[parts.size() - 2];
    for (const auto& [label, word] : {std::pair{"Pull Request #", "pull"}, std::pair{"Issue #", "issues"}}) {
        const QLatin1String prefix(label);
        if (!what.startsWith(prefix)) {
            continue;
        }
        const QString number = what.mid(prefix.size());
        bool ok = false;
        const qulonglong n = number.toULongLong(&ok);
        if (ok && n > 0 && QString::number(n) == number) {
            return {repo[0], repo[1], QString::fromLatin1(word), number};
        }
    }
    return {};
}

QStringList pathOf(const QUrl& url) {
    return url.path().split(u'/', Qt::SkipEmptyParts);
}

} // namespace

PlaceInFront placeForApp(const QString& appId) {
    const std::optional<AppKind> kind = appKind(appId);
    if (!kind) {
        return PlaceInFront::nowhere();
    }
    switch (*kind) {
    case AppKind::slack: return PlaceInFront::at(LoopSource::slack);
    case AppKind::meetingNotes: return PlaceInFront::at(LoopSource::granola);
    case AppKind::mail: return PlaceInFront::at(LoopSource::gmail);
    case AppKind::calendar: return PlaceInFront::at(LoopSource::calendar);
    case AppKind::linear: return PlaceInFront::at(LoopSource::linear);
    case AppKind::gitHub: return PlaceInFront::at(LoopSource::github);
    case AppKind::callApp: return PlaceInFront::meeting();
    case AppKind::terminal:
    case AppKind::codeEditor:
    case AppKind::codingAgent:
    case AppKind::browser: break;
    }
    return PlaceInFront::nowhere();
}

bool isBrowser(const QString& appId) { return appKind(appId) == AppKind::browser; }

QString pageTitle(const QString& windowTitle) {
    for (const char16_t* suffix : kBrowserSuffixes) {
        const QStringView s(suffix);
        if (windowTitle.endsWith(s)) {
            return windowTitle.left(windowTitle.size() - s.size());
        }
    }
    return windowTitle;
}

PlaceInFront placeForPage(const QString& windowTitle) {
    const QString title = pageTitle(windowTitle);
    for (const PageRule& rule : kPages) {
        const QStringView text(rule.text);
        if (rule.match == PageRule::Match::endsWith ? title.endsWith(text) : title.startsWith(text)) {
            return rule.place;
        }
    }
    if (!githubPath(title).isEmpty()) {
        return PlaceInFront::at(LoopSource::github);
    }
    return PlaceInFront::nowhere();
}

QString subjectKey(const QString& subject) {
    QStringView rest(subject);
    for (;;) {
        qsizetype prefix = 0;
        for (const char* p : {"re:", "fwd:", "fw:"}) {
            if (rest.startsWith(QLatin1String(p), Qt::CaseInsensitive)) {
                prefix = qsizetype(qstrlen(p));
                break;
            }
        }
        if (prefix == 0) {
            break;
        }
        rest = rest.mid(prefix);
        while (!rest.isEmpty() && rest.front().isSpace()) {
            rest = rest.mid(1);
        }
    }
    return lowercased(rest.trimmed());
}

std::optional<Loop> itemOnPage(const QString& windowTitle, const std::vector<Loop>& items) {
    const QString title = pageTitle(windowTitle);
    const PlaceInFront place = placeForPage(windowTitle);
    if (place == PlaceInFront::at(LoopSource::gmail)) {
        // "<subject> - <account address> - Gmail"
        const QStringList parts = title.split(QStringLiteral(" - "));
        if (parts.size() <= 2 || !parts[parts.size() - 2].contains(u'@')) {
            return std::nullopt;
        }
        const QString key = subjectKey(parts.mid(0, parts.size() - 2).join(QStringLiteral(" - ")));
        if (key.isEmpty()) {
            return std::nullopt;
        }
        const Loop* found = nullptr;
        for (const Loop& item : items) {
            if (item.gmail && subjectKey(item.gmail->subject) == key) {
                if (found) {
                    return std::nullopt;
                }
                found = &item;
            }
        }
        return found ? std::optional(*found) : std::nullopt;
    }
    if (place == PlaceInFront::at(LoopSource::github)) {
        const QStringList path = githubPath(title);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        for (const Loop& item : items) {
            if (!item.link) {
                continue;
            }
            const QUrl link(item.link->text, QUrl::StrictMode);
            if (!link.isValid() || lowercased(link.host()) != QStringLiteral("github.com")) {
                continue;
            }
            const QStringList linkPath = pathOf(link);
            if (linkPath.size() >= 4 && linkPath.mid(0, 4) == path) {
                return item;
            }
        }
    }
    return std::nullopt;
}

std::optional<bool> noteTab(FrontTabState& state, const PlaceInFront& place, const std::optional<QString>& itemID) {
    const bool samePlace = place == state.lastPlace;
    const bool sameItem = state.lastItemID == itemID;
    std::optional<bool> report;
    if (place.kind == PlaceInFront::Kind::nowhere && !samePlace) {
        state.opened = false;
        state.lastPlace = place;
        report = false;
    } else if (samePlace && sameItem) {
        report = std::nullopt;
    } else if (!state.opened) {
        state.lastPlace = place;
        report = samePlace && !itemID;
    } else if (!samePlace) {
        state.opened = false;
        state.lastPlace = place;
        report = false;
    }
    state.lastItemID = itemID;
    return report;
}

} // namespace brx::windows
