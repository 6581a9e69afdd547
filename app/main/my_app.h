#pragma once

#include "toolkit/color_scheme.h"

#include <QCoroTask>
#include <QLocale>
#include <QWidget>

#include <memory>

class AppLocalizations;
struct AppearanceChoice;
class DatabaseDamageBanner;
class DatabaseHelper;
class MyHomePage;
class NavigationStack;
class QVBoxLayout;

// The root of the window's content: sets the application's title, colour theme and language,
// and holds the navigation stack with the home page at its bottom.
class MyApp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyApp)

public:
    // database: the register the pages work on. preferredLanguages: the user's languages, most
    // wanted first.
    explicit MyApp(DatabaseHelper &database,
                   const QStringList &preferredLanguages = QLocale::system().uiLanguages(),
                   QWidget *parent = nullptr);
    // With an appearance the colours follow it, and the settings page offers to change it: a
    // change rebuilds the pages in the new colours and keeps the settings page shown. With the
    // choice System, a change of the desktop's setting does the same once no form or dialog
    // that would lose its contents is shown.
    MyApp(DatabaseHelper &database, AppearanceChoice appearance,
          const QStringList &preferredLanguages = QLocale::system().uiLanguages(),
          QWidget *parent = nullptr);
    ~MyApp() override;

    const AppLocalizations &localizations() const { return *m_localizations; }
    NavigationStack *navigationStack() const { return m_navigationStack; }

    // Shows, above every page for the rest of the run, that the database file is damaged, with
    // what SQLite found in it.
    void showDatabaseDamage(const QString &databaseFile, const QString &findings);

    // Whether the window may close now: the page on top is asked first when it holds edits.
    QCoro::Task<bool> mayClose();

private:
    MyApp(DatabaseHelper &database, std::unique_ptr<AppearanceChoice> appearance,
          const QStringList &preferredLanguages, QWidget *parent);
    void applyAppearance();
    void rebuildInNewAppearance();
    void followSystemAppearance();
    void applyWaitingSystemAppearance();
    // Replaces the navigation stack with one whose home page shows destination selectedIndex.
    void buildPages(int selectedIndex);

    DatabaseHelper &m_database;
    std::unique_ptr<AppearanceChoice> m_appearance; // none: always light
    ColorScheme::Brightness m_shownBrightness = ColorScheme::Brightness::Light;
    bool m_systemAppearanceWaiting = false;
    std::unique_ptr<AppLocalizations> m_localizations;
    DatabaseDamageBanner *m_damageBanner;
    QVBoxLayout *m_layout;
    MyHomePage *m_homePage = nullptr;
    NavigationStack *m_navigationStack = nullptr;
};
