#pragma once

// The first page of the first run: what Brenvix does for a newcomer, or a
// welcome back for a user whose Gmail the service already reads, with the
// agreement to the service's terms for that user.

#include "service/ServicePage.h"
#include "foundation/Url.h"
#include "windows/OnboardingPageView.h"

#include <QString>
#include <QUrl>
#include <QVariantList>
#include <optional>
#include <vector>

namespace brx::windows {

// The welcome page's text for a user whose Gmail the service already reads.
QString welcomeBackDetail();

// "Welcome back, <name>. Your list is here.": the first word of the service
// account's name when it has one, else the stored first name; without a name
// left after trimming, "Welcome back. Your list is here.".
QString welcomeBackTitle(const std::optional<QString>& accountName, const QString& firstName);

// One thing Brenvix does, as the plain welcome page lists it; the tint is a
// palette colour's name ("sea", "dusk", "seaglass").
struct Benefit {
    QString symbol;
    QString tint;
    QString title;
    QString detail;
    friend bool operator==(const Benefit&, const Benefit&) = default;
};
// Four for a newcomer, three for a returning user.
const std::vector<Benefit>& benefits(bool returning);

class OnboardingWelcome : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    // The service reads the user's Gmail already.
    Q_PROPERTY(bool returning READ returning NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The text under the title, in the look the flow is drawn in.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // [{symbol, tint, title, detail}] in the plain look; none in glass.
    Q_PROPERTY(QVariantList benefits READ benefitRows NOTIFY changed)
    // The agreement line, for a returning user only.
    Q_PROPERTY(bool agreementShown READ returning NOTIFY changed)
    Q_PROPERTY(QString agreementLead READ agreementLead CONSTANT)
    Q_PROPERTY(QString termsTitle READ termsTitle CONSTANT)
    Q_PROPERTY(QString termsHelp READ termsHelp CONSTANT)
    Q_PROPERTY(QString agreementAnd READ agreementAnd CONSTANT)
    Q_PROPERTY(QString privacyTitle READ privacyTitle CONSTANT)
    Q_PROPERTY(QString privacyHelp READ privacyHelp CONSTANT)
    // Sizes and distances, in pixels.
    Q_PROPERTY(QVariantMap layout READ layout NOTIFY changed)

  public:
    using OnboardingPageView::OnboardingPageView;

    bool returning() const;
    QString title() const;
    QString detail() const;
    QVariantList benefitRows() const;
    QString agreementLead() const { return QStringLiteral("By continuing, you agree to Brenvix's"); }
    QString termsTitle() const { return QStringLiteral("Terms"); }
    QString termsHelp() const { return QStringLiteral("Read Brenvix's Terms in your browser"); }
    QString agreementAnd() const { return QStringLiteral("and"); }
    QString privacyTitle() const { return QStringLiteral("Privacy Policy"); }
    QString privacyHelp() const { return QStringLiteral("Read Brenvix's Privacy Policy in your browser"); }
    QVariantMap layout() const;

    // Open the service's terms and privacy pages in the browser; false when
    // the desktop took neither.
    Q_INVOKABLE bool openTerms() const;
    Q_INVOKABLE bool openPrivacy() const;

  private:
    bool openServicePage(const QString& page) const;
};

} // namespace brx::windows
