#pragma once

// Links of the application's own scheme, "brenvix": the widget's
// "brenvix://open" and "brenvix://card/<id>", and the sign-in hand-off
// "brenvix://signin?code=…". They come from other programs (the widget, the
// browser, a second start of this program), so they are read strictly.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// The longest link text taken from another program, in UTF-16 units.
inline constexpr qsizetype kAppLinkMaxLength = 2048;

// What a link of the scheme names.
struct AppLink {
    enum class Kind { open, card, signIn, other };
    Kind kind = Kind::open;
    // The card's id, percent-encoding removed (Kind::card only).
    QString cardId;
    // The link as it came.
    QString text;
};

// Reads `text` as a link of the scheme. None, with the reason in `why`, when
// it is too long, not a well-formed URL, of another scheme, or a card link
// whose id is empty, more than one path segment (slashes of the id are
// percent-encoded), badly percent-encoded, not UTF-8, holds control
// characters or a "." or ".." segment.
std::optional<AppLink> parseAppLink(const QString& text, QString* why = nullptr);

// What the application does with an incoming link: a card link opens that
// card when a loop has the id and is not done; anything else does nothing
// here (the window that took the link is already in front). A link that does
// not parse is refused with a log line.
void openLink(AppModel& model, const QString& text);

} // namespace brx::shell
