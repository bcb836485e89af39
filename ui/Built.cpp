#include "ui/Built.h"

namespace brx::shell {

namespace {

QString notInThisVersion(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(" isn't available in this version yet.");
}

} // namespace

std::optional<QString> notBuiltYet(Unbuilt what) {
    switch (what) {
    case Unbuilt::ask: return std::nullopt; // built: the Ask palette
    case Unbuilt::policyReview: return std::nullopt; // built: the data-sharing sheet
    case Unbuilt::googleSetup: return std::nullopt; // built: the Google setup guide
    case Unbuilt::connectOther: return notInThisVersion("Connecting this here");
    }
    return std::nullopt;
}

std::optional<QString> connectingNotBuiltYet(const QString& provider) {
    if (provider == u"google")
        return std::nullopt;
    // Built: Slack's and Linear's sheets take what the user pastes,
    // GitHub's signs in with a code (and says so when the build has no
    // client id for it), and the meeting notes sign in in the browser.
    if (provider == u"slack" || provider == u"github" || provider == u"linear" || provider == u"granola")
        return std::nullopt;
    return notBuiltYet(Unbuilt::connectOther);
}

} // namespace brx::shell
