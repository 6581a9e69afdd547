#include "my_app.h"

#include "l10n/app_localizations.h"
#include "main/database_damage_banner.h"
#include "main/my_home_page.h"
#include "toolkit/color_scheme.h"
#include "toolkit/leave_guard.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/theme.h"
#include "toolkit/toolkit_translations.h"

#include <QGuiApplication>
#include <QVBoxLayout>

namespace {

const QString applicationTitle = QStringLiteral("Kestrova");

// Chooses the language among the supported ones and translates the toolkit's own texts into it;
// the application's own texts stay English.
std::unique_ptr<AppLocalizations> applyLanguage(const QStringList &preferredLanguages)
{
    const QLocale locale = AppLocalizations::resolveLocale(preferredLanguages);
    QLocale::setDefault(locale);
    ToolkitTranslations::install(locale);
    return AppLocalizationsDelegate().load(locale);
}

} // namespace

MyApp::MyApp(DatabaseHelper &database, const QStringList &preferredLanguages, QWidget *parent)
    : QWidget(parent), m_localizations(applyLanguage(preferredLanguages)),
      m_damageBanner(new DatabaseDamageBanner(this))
{
    QGuiApplication::setApplicationDisplayName(applicationTitle);
    setWindowTitle(applicationTitle);
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));

    m_navigationStack =
        new NavigationStack(new MyHomePage(MyHomePage::defaultDestinations(database)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_damageBanner);
    layout->addWidget(m_navigationStack, 1);
}

MyApp::~MyApp() = default;

void MyApp::showDatabaseDamage(const QString &databaseFile, const QString &findings)
{
    m_damageBanner->showDamage(databaseFile, findings);
}

QCoro::Task<bool> MyApp::mayClose()
{
    auto *guard = dynamic_cast<LeaveGuard *>(m_navigationStack->currentPage());
    if (guard == nullptr)
        co_return true;
    co_return co_await guard->mayLeave();
}
