#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QWidget>

#include <memory>

class AppLocalizations;
class DatabaseDamageBanner;
class DatabaseHelper;
class NavigationStack;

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
    ~MyApp() override;

    const AppLocalizations &localizations() const { return *m_localizations; }
    NavigationStack *navigationStack() const { return m_navigationStack; }

    // Shows, above every page for the rest of the run, that the database file is damaged, with
    // what SQLite found in it.
    void showDatabaseDamage(const QString &databaseFile, const QString &findings);

    // Whether the window may close now: the page on top is asked first when it holds edits.
    QCoro::Task<bool> mayClose();

private:
    std::unique_ptr<AppLocalizations> m_localizations;
    DatabaseDamageBanner *m_damageBanner;
    NavigationStack *m_navigationStack;
};
