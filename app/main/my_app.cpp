#include "my_app.h"

#include "l10n/app_localizations.h"
#include "main/appearance_choice.h"
#include "main/database_damage_banner.h"
#include "main/my_home_page.h"
#include "pages/settings/appearance_section.h"
#include "pages/settings/settings_page.h"
#include "platform/system_appearance.h"
#include "toolkit/leave_guard.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/theme.h"
#include "toolkit/toolkit_translations.h"

#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>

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
    : MyApp(database, std::unique_ptr<AppearanceChoice>(), preferredLanguages, parent)
{}

MyApp::MyApp(DatabaseHelper &database, AppearanceChoice appearance,
             const QStringList &preferredLanguages, QWidget *parent)
    : MyApp(database, std::make_unique<AppearanceChoice>(std::move(appearance)), preferredLanguages,
            parent)
{}

MyApp::MyApp(DatabaseHelper &database, std::unique_ptr<AppearanceChoice> appearance,
             const QStringList &preferredLanguages, QWidget *parent)
    : QWidget(parent), m_database(database), m_appearance(std::move(appearance)),
      m_localizations(applyLanguage(preferredLanguages)), m_layout(new QVBoxLayout(this))
{
    QGuiApplication::setApplicationDisplayName(applicationTitle);
    setWindowTitle(applicationTitle);
    // Widgets copy the scheme's colours when they are built, so it comes before any of them.
    applyAppearance();

    m_damageBanner = new DatabaseDamageBanner(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_damageBanner);
    buildPages(0);
    if (m_appearance && m_appearance->system) {
        connect(m_appearance->system.get(), &SystemAppearance::changed, this,
                &MyApp::followSystemAppearance);
    }
}

void MyApp::applyAppearance()
{
    m_shownBrightness = m_appearance ? m_appearance->brightness() : ColorScheme::Brightness::Light;
    Theme::apply(Theme::schemeFor(m_shownBrightness));
}

void MyApp::rebuildInNewAppearance()
{
    m_systemAppearanceWaiting = false;
    applyAppearance();
    m_damageBanner->applyTextColour();
    buildPages(m_homePage->selectedIndex());
}

void MyApp::followSystemAppearance()
{
    m_systemAppearanceWaiting = m_appearance->brightness() != m_shownBrightness;
    applyWaitingSystemAppearance();
}

// The pages are built anew in other colours: a pushed page, the settings' form or an open dialog
// would lose what was typed or started there, so a change of the desktop's setting waits for them.
void MyApp::applyWaitingSystemAppearance()
{
    if (!m_systemAppearanceWaiting || m_navigationStack->depth() > 0 ||
        qobject_cast<SettingsPage *>(m_homePage->currentPage())) {
        return;
    }
    const QList<ModalDialog *> dialogs = window()->findChildren<ModalDialog *>();
    const auto open = std::find_if(dialogs.begin(), dialogs.end(),
                                   [](const ModalDialog *dialog) { return dialog->isOpen(); });
    if (open != dialogs.end()) {
        connect(*open, &QObject::destroyed, this, &MyApp::applyWaitingSystemAppearance,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    rebuildInNewAppearance();
}

void MyApp::buildPages(int selectedIndex)
{
    const auto completeSettings = [this](SettingsPage &page) {
        if (!m_appearance)
            return;
        AppearanceSection *section = page.addAppearanceSection(m_appearance->preferences);
        // Queued: the pages, this section among them, are replaced, which must not happen
        // inside the section's own signal.
        connect(section, &AppearanceSection::appearanceChosen, this,
                &MyApp::rebuildInNewAppearance, Qt::QueuedConnection);
    };
    m_homePage = new MyHomePage(MyHomePage::defaultDestinations(m_database, completeSettings),
                                selectedIndex);
    auto *stack = new NavigationStack(m_homePage);
    if (m_navigationStack) {
        delete m_layout->replaceWidget(m_navigationStack, stack);
        delete m_navigationStack;
    } else {
        m_layout->addWidget(stack, 1);
    }
    m_navigationStack = stack;
    // Queued, as the stack or home page that signals may be the one a rebuild replaces.
    connect(stack, &NavigationStack::currentPageChanged, this,
            &MyApp::applyWaitingSystemAppearance, Qt::QueuedConnection);
    connect(m_homePage, &MyHomePage::pageChanged, this, &MyApp::applyWaitingSystemAppearance,
            Qt::QueuedConnection);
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
