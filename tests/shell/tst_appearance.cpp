/*
 * Starts the whole app with a chosen appearance and checks the colours that result, in the theme,
 * in the palettes of pages and in painted pixels. The stored choice comes from a settings file of
 * the test's own, and the desktop's setting from a double that a test can change while the app
 * runs. A choice made in the settings rebuilds the pages at once, while a change of the desktop's
 * setting waits until no page, form or dialog is open. Since pages are replaced, the helpers look
 * them up afresh on each call.
 */
#include "main/appearance_choice.h"
#include "main/my_app.h"

#include "database/database_helper.h"
#include "main/my_home_page.h"
#include "platform/system_appearance.h"
#include "toolkit/appearance_preferences.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_bar.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/theme.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// Test data travels in QVariant, so types that Qt does not know must be declared before a column
// can hold them.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<Appearance>)
Q_DECLARE_METATYPE(Appearance)

// What the window shows when the desktop's setting changes.
enum class OpenWhenChanged { Nothing, PushedPage, SettingsPage, Dialog };
Q_DECLARE_METATYPE(OpenWhenChanged)

namespace {

// Stands in for the desktop. An answer without a value means that the desktop's setting cannot be
// read.
class SystemAppearanceDouble final : public SystemAppearance
{
public:
    explicit SystemAppearanceDouble(std::optional<bool> answer) : m_answer(answer) {}
    std::optional<bool> prefersDark() const override { return m_answer; }

    // The desktop's setting changed to `answer`.
    void change(std::optional<bool> answer)
    {
        // Stored before the signal goes out, because a listener may ask prefersDark() from within
        // it and would otherwise get the old answer.
        m_answer = answer;
        emit changed();
    }

private:
    std::optional<bool> m_answer;
};

// The expected colour comes from the theme's own schemes, so the tests hold when a scheme is
// recoloured.
QColor surfaceOf(bool dark)
{
    return Theme::schemeFor(dark ? ColorScheme::Brightness::Dark : ColorScheme::Brightness::Light)
        .surface;
}

MyHomePage *homeOf(const MyApp &app)
{
    // Null when the home page is of another type.
    return qobject_cast<MyHomePage *>(app.navigationStack()->home());
}

void clickDestination(const MyApp &app, int index)
{
    // A real click on the middle of the destination, whose rectangle is in the bar's own
    // coordinates.
    auto *bar = app.findChild<NavigationBar *>(u"navigationBar"_s);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->destinationRect(index).center());
}

// Null as long as the current page has no such button, so tests wait for it after opening the
// settings.
QRadioButton *choiceButton(const MyApp &app, const QString &name)
{
    QWidget *page = homeOf(app)->currentPage();
    return page ? page->findChild<QRadioButton *>(name) : nullptr;
}

// What the page shows in its empty margin, left of the centred form.
QColor shownBackground(QWidget *page)
{
    // Reads a painted pixel four from the left edge at half height. This shows a page that has the
    // new palette but still paints its background in the old colour.
    return page->grab().toImage().pixelColor(4, page->height() / 2);
}

// The place of the settings in the navigation bar; the list of animals is at 0.
constexpr int settingsIndex = 2;

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startsInTheStoredChoiceOrTheSystems_data();
    void startsInTheStoredChoiceOrTheSystems();
    void choiceInSettingsIsStoredAndRepaintsAtOnce_data();
    void choiceInSettingsIsStoredAndRepaintsAtOnce();
    void choicesSpeakTheChosenLanguage_data();
    void choicesSpeakTheChosenLanguage();
    void followsTheDesktopOnceNothingWouldBeLost_data();
    void followsTheDesktopOnceNothingWouldBeLost();
    void aFixedChoiceIgnoresTheDesktop();

private:
    // The first form fixes the desktop's answer for the whole test; the second takes a double that
    // the test keeps in order to change it later.
    AppearanceChoice choice(std::optional<bool> systemDark) const;
    AppearanceChoice choice(std::shared_ptr<const SystemAppearance> system) const;

    // Declared before the database, so it is destroyed after it and the folder is not removed from
    // under an open database.
    QTemporaryDir m_folder;
    std::unique_ptr<DatabaseHelper> m_database;
    QString m_settingsFile;
};

void TestAppearance::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_database = std::make_unique<DatabaseHelper>(m_folder.filePath(u"pedigree.db"_s));
}

void TestAppearance::init()
{
    // Named after the data row, with spaces replaced: "the list alone" becomes the_list_alone.ini.
    // A test without rows has no tag and gets ".ini".
    m_settingsFile = m_folder.filePath(
        u"%1.ini"_s.arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    // Starts each row with nothing stored, even if an earlier test used a file of the same name.
    QFile::remove(m_settingsFile);
}

AppearanceChoice TestAppearance::choice(std::optional<bool> systemDark) const
{
    return choice(std::make_shared<SystemAppearanceDouble>(systemDark));
}

AppearanceChoice TestAppearance::choice(std::shared_ptr<const SystemAppearance> system) const
{
    return {AppearancePreferences::inFile(m_settingsFile), std::move(system)};
}

void TestAppearance::startsInTheStoredChoiceOrTheSystems_data()
{
    QTest::addColumn<std::optional<Appearance>>("stored");
    QTest::addColumn<std::optional<bool>>("systemDark");
    QTest::addColumn<bool>("dark");

    const std::optional<Appearance> none;
    QTest::newRow("nothing stored, light system") << none << std::optional(false) << false;
    // With nothing stored the app is light even on a dark desktop; the desktop counts only once
    // System has been chosen.
    QTest::newRow("nothing stored, dark system") << none << std::optional(true) << false;
    QTest::newRow("nothing stored, unreadable system") << none << std::optional<bool>() << false;
    QTest::newRow("System, dark system")
        << std::optional(Appearance::System) << std::optional(true) << true;
    QTest::newRow("Light over a dark system")
        << std::optional(Appearance::Light) << std::optional(true) << false;
    QTest::newRow("Dark over a light system")
        << std::optional(Appearance::Dark) << std::optional(false) << true;
}

void TestAppearance::startsInTheStoredChoiceOrTheSystems()
{
    QFETCH(std::optional<Appearance>, stored);
    QFETCH(std::optional<bool>, systemDark);
    QFETCH(bool, dark);
    // Must come before the app is built. Without a stored value the file is not written at all,
    // which is the case the first rows are about.
    if (stored)
        AppearancePreferences::inFile(m_settingsFile).setAppearance(*stored);

    MyApp app(*m_database, choice(systemDark), {u"en-GB"_s});
    app.resize(1000, 700);
    app.show();

    // The theme alone could be right while a page keeps other colours, so the palette of the page
    // on show is checked as well.
    QCOMPARE(Theme::scheme().surface, surfaceOf(dark));
    QWidget *list = homeOf(app)->currentPage();
    QCOMPARE(list->palette().color(QPalette::Window), surfaceOf(dark));

    clickDestination(app, settingsIndex);
    QTRY_VERIFY(choiceButton(app, u"appearanceSystem"_s));
    // Nothing stored checks the Light button, in keeping with the light start, and not the System
    // one.
    const QString checked = !stored || *stored == Appearance::Light ? u"appearanceLight"_s
                            : *stored == Appearance::Dark           ? u"appearanceDark"_s
                                                                    : u"appearanceSystem"_s;
    QVERIFY(choiceButton(app, checked)->isChecked());
}

void TestAppearance::choiceInSettingsIsStoredAndRepaintsAtOnce_data()
{
    QTest::addColumn<std::optional<bool>>("systemDark");
    QTest::addColumn<Appearance>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Appearance>("after");
    QTest::addColumn<bool>("dark");

    // Each row ends in the opposite brightness from the one it starts in, so the test can expect
    // !dark before the click and dark after it. "Back to a dark system" starts in a stored Light
    // and turns dark on choosing System.
    QTest::newRow("Dark on a light system") << std::optional(false) << Appearance::System
                                            << u"appearanceDark"_s << Appearance::Dark << true;
    QTest::newRow("Light on a dark system") << std::optional(true) << Appearance::System
                                            << u"appearanceLight"_s << Appearance::Light << false;
    QTest::newRow("back to a dark system") << std::optional(true) << Appearance::Light
                                           << u"appearanceSystem"_s << Appearance::System << true;
    // Without an answer from the desktop, System comes out light.
    QTest::newRow("back to an unreadable system")
        << std::optional<bool>() << Appearance::Dark << u"appearanceSystem"_s << Appearance::System
        << false;
}

void TestAppearance::choiceInSettingsIsStoredAndRepaintsAtOnce()
{
    QFETCH(std::optional<bool>, systemDark);
    QFETCH(Appearance, before);
    QFETCH(QString, button);
    QFETCH(Appearance, after);
    QFETCH(bool, dark);
    // Kept to read the file again after the click and see what the app has written.
    const AppearancePreferences stored = AppearancePreferences::inFile(m_settingsFile);
    stored.setAppearance(before);

    MyApp app(*m_database, choice(systemDark), {u"en-GB"_s});
    app.resize(1000, 700);
    app.show();
    QCOMPARE(Theme::scheme().surface, surfaceOf(!dark));
    clickDestination(app, settingsIndex);
    QTRY_VERIFY(choiceButton(app, button) && choiceButton(app, button)->isVisible());
    // A QPointer turns null when its widget is deleted, which is how the test knows that the page
    // was replaced and not merely recoloured.
    const QPointer<QWidget> oldPage = homeOf(app)->currentPage();
    QCOMPARE(shownBackground(oldPage), surfaceOf(!dark));

    QTest::mouseClick(choiceButton(app, button), Qt::LeftButton);

    // Read without waiting: the choice is stored by the time the click has been handled.
    QCOMPARE(stored.appearance(), after);
    // The pages are built anew, in the new colours, with the settings page still shown.
    QTRY_VERIFY(!oldPage);
    QCOMPARE(homeOf(app)->selectedIndex(), settingsIndex);
    QWidget *page = homeOf(app)->currentPage();
    QCOMPARE(page->objectName(), u"settingsPage"_s);
    QCOMPARE(Theme::scheme().surface, surfaceOf(dark));
    QCOMPARE(page->palette().color(QPalette::Window), surfaceOf(dark));
    // The new settings page may need time to fill as the first one did, and its button is a
    // different object from the one clicked.
    QTRY_VERIFY(choiceButton(app, button) && choiceButton(app, button)->isVisible());
    QVERIFY(choiceButton(app, button)->isChecked());
    QCOMPARE(shownBackground(page), surfaceOf(dark));
    // The damage banner outlives the pages; its text follows the new colours.
    auto *advice = app.findChild<QLabel *>(u"damageAdvice"_s);
    QCOMPARE(advice->palette().color(QPalette::WindowText), Theme::scheme().onErrorContainer);

    // Kept when the page is built again, by a visit elsewhere and by the next start.
    clickDestination(app, 0);
    QTRY_COMPARE(homeOf(app)->selectedIndex(), 0);
    QCOMPARE(homeOf(app)->currentPage()->palette().color(QPalette::Window), surfaceOf(dark));
    clickDestination(app, settingsIndex);
    QTRY_VERIFY(choiceButton(app, button));
    QVERIFY(choiceButton(app, button)->isChecked());

    // A second app over the same settings file plays the part of the next start.
    MyApp restarted(*m_database, choice(systemDark), {u"en-GB"_s});
    QCOMPARE(Theme::scheme().surface, surfaceOf(dark));
}

void TestAppearance::choicesSpeakTheChosenLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("English") << u"en-GB"_s << QStringList{u"System"_s, u"Light"_s, u"Dark"_s};
    QTest::newRow("Spanish") << u"es-ES"_s << QStringList{u"Sistema"_s, u"Claro"_s, u"Oscuro"_s};
    QTest::newRow("French") << u"fr-FR"_s << QStringList{u"Système"_s, u"Clair"_s, u"Sombre"_s};
    // German uses the same word as English for System, so its other two texts are what tells the
    // languages apart.
    QTest::newRow("German") << u"de-DE"_s << QStringList{u"System"_s, u"Hell"_s, u"Dunkel"_s};
}

void TestAppearance::choicesSpeakTheChosenLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);

    MyApp app(*m_database, choice(false), {language});
    app.resize(1000, 700);
    app.show();
    clickDestination(app, settingsIndex);
    QTRY_VERIFY(choiceButton(app, u"appearanceDark"_s));
    QStringList shown;
    // In the order of the expected texts: system, light, dark.
    for (const QString &name : {u"appearanceSystem"_s, u"appearanceLight"_s, u"appearanceDark"_s})
        shown << choiceButton(app, name)->text();
    QCOMPARE(shown, texts);
}

void TestAppearance::followsTheDesktopOnceNothingWouldBeLost_data()
{
    QTest::addColumn<OpenWhenChanged>("open");

    QTest::newRow("the list alone") << OpenWhenChanged::Nothing;
    QTest::newRow("a page over the list") << OpenWhenChanged::PushedPage;
    QTest::newRow("the settings' form") << OpenWhenChanged::SettingsPage;
    QTest::newRow("a dialog over the list") << OpenWhenChanged::Dialog;
}

void TestAppearance::followsTheDesktopOnceNothingWouldBeLost()
{
    QFETCH(OpenWhenChanged, open);
    // Only the System choice follows the desktop, so it has to be stored before the app starts.
    AppearancePreferences::inFile(m_settingsFile).setAppearance(Appearance::System);
    const auto desktop = std::make_shared<SystemAppearanceDouble>(false);
    MyApp app(*m_database, choice(desktop), {u"en-GB"_s});
    app.resize(1000, 700);
    app.show();
    QCOMPARE(Theme::scheme().surface, surfaceOf(false));

    QPointer<QWidget> pushed;
    QPointer<ModalDialog> dialog;
    // Pushing a page and showing a dialog each return a task that finishes when the page or dialog
    // closes. The tasks are kept outside the switch to last until the end of the test, and are
    // optional because a row starts at most one.
    std::optional<QCoro::Task<QVariant>> pushing;
    std::optional<QCoro::Task<std::optional<QVariant>>> asking;
    switch (open) {
    case OpenWhenChanged::Nothing:
        break;
    case OpenWhenChanged::PushedPage:
        pushed = new QWidget;
        pushing = app.navigationStack()->push(pushed);
        break;
    case OpenWhenChanged::SettingsPage:
        clickDestination(app, settingsIndex);
        QTRY_VERIFY(choiceButton(app, u"appearanceSystem"_s));
        break;
    case OpenWhenChanged::Dialog:
        dialog = new ModalDialog(homeOf(app)->currentPage());
        dialog->setTitle(u"Export"_s);
        asking = dialog->exec();
        break;
    }
    // Taken after the switch, since opening the settings changes the current page. It is the page
    // that must first survive the change and later be replaced.
    const QPointer<QWidget> pageBefore = homeOf(app)->currentPage();

    // The signal reaches direct listeners before this call returns, so a rebuild done at once
    // would already show in the checks below.
    desktop->change(true);

    if (open != OpenWhenChanged::Nothing) {
        // Nothing is rebuilt under what is open.
        QCOMPARE(Theme::scheme().surface, surfaceOf(false));
        // The colours alone would not reveal a page rebuilt in the old scheme, so the page itself
        // must still exist.
        QVERIFY(pageBefore);
        switch (open) {
        case OpenWhenChanged::Nothing:
            break;
        case OpenWhenChanged::PushedPage:
            // Each case closes what it opened in the way a user's step would, and that must be
            // enough to bring in the waiting change without a second signal.
            app.navigationStack()->pop();
            break;
        case OpenWhenChanged::SettingsPage:
            clickDestination(app, 0);
            break;
        case OpenWhenChanged::Dialog:
            dialog->dismiss();
            break;
        }
    }
    // The change may be applied only after the closing has run its course, so the test waits. With
    // nothing open it arrives here directly.
    QTRY_COMPARE(Theme::scheme().surface, surfaceOf(true));
    QTRY_VERIFY(!pageBefore);
    // Every case ends on the list: three never left it, and the settings case has gone back to it.
    QCOMPARE(homeOf(app)->selectedIndex(), 0);
    QCOMPARE(homeOf(app)->currentPage()->palette().color(QPalette::Window), surfaceOf(true));

    // And back, at once now that nothing is open.
    desktop->change(false);
    // No waiting this time: the new colours must be in place when change() returns.
    QCOMPARE(Theme::scheme().surface, surfaceOf(false));
}

void TestAppearance::aFixedChoiceIgnoresTheDesktop()
{
    AppearancePreferences::inFile(m_settingsFile).setAppearance(Appearance::Light);
    // The desktop starts out light as well, so the change below is a real one that System would
    // have followed.
    const auto desktop = std::make_shared<SystemAppearanceDouble>(false);
    MyApp app(*m_database, choice(desktop), {u"en-GB"_s});
    app.resize(1000, 700);
    app.show();
    const QPointer<QWidget> page = homeOf(app)->currentPage();

    desktop->change(true);
    // Gives work that was queued by the signal a chance to run, so a late rebuild does not go
    // unnoticed.
    QCoreApplication::processEvents();

    QCOMPARE(Theme::scheme().surface, surfaceOf(false));
    // The page is still the same object, so it was not rebuilt in the same colours either.
    QVERIFY(page);
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
