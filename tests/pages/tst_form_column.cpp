/*
 * Opens three pages in turn, each at window widths of 1920, 1280 and 500, and measures where one
 * named text field lands. The data function crosses pages with widths into nine rows; the test
 * function builds the row's page in a navigation stack, shows it, waits for layout and compares
 * the gaps on either side of the field. The database is opened once beforehand, since each page is
 * constructed on it.
 */
#include "pages/animal_details/animal_details.h"
#include "pages/breed_details/breed_details.h"
#include "pages/settings/settings_page.h"

#include "animal_editor_fixture.h"
#include "database_fixture.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

class TestFormColumn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formsKeepToAReadableColumn_data();
    void formsKeepToAReadableColumn();

private:
    QTemporaryDir m_folder;
};

void TestFormColumn::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

void TestFormColumn::formsKeepToAReadableColumn_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("windowWidth");

    for (const int width : {1920, 1280, 500}) {
        const QByteArray suffix = ", " + QByteArray::number(width);
        QTest::newRow(("animal editor" + suffix).constData())
            << QStringLiteral("animal editor") << QStringLiteral("nameField") << width;
        QTest::newRow(("breed editor" + suffix).constData())
            << QStringLiteral("breed editor") << QStringLiteral("breedNameField") << width;
        QTest::newRow(("settings" + suffix).constData())
            << QStringLiteral("settings") << QStringLiteral("breederNameField") << width;
    }
}

// On a wide window a form is a centred column of at most 720 pixels; on a narrow one it fills
// the width as before.
void TestFormColumn::formsKeepToAReadableColumn()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(int, windowWidth);
    DatabaseHelper &database = testDatabase();
    // Factories rather than ready pages, so a row constructs only the page it names. The keys must
    // match the page column exactly, as at() throws for an unknown one.
    const std::map<QString, std::function<QWidget *()>> pages{
        {QStringLiteral("animal editor"),
         [&] {
             return new AnimalDetails(database);
         }},
        {QStringLiteral("breed editor"),
         [&] {
             return new BreedDetails(database);
         }},
        {QStringLiteral("settings"),
         [&] {
             return new SettingsPage(database);
         }},
    };
    NavigationStack window(pages.at(page)());
    window.resize(windowWidth, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *input = window.findChild<OutlinedTextField *>(field);
    QVERIFY2(input, qPrintable(field));
    QTRY_VERIFY(input->isVisible() && input->width() > 0);
    // The field sits inside nested widgets, so its origin is mapped to window coordinates before
    // the gaps are taken.
    const QRect shown(input->mapTo(&window, QPoint()), input->size());
    QVERIFY2(shown.width() <= 720, qPrintable(QString::number(shown.width())));
    const int leftGap = shown.left();
    // QRect::right() is left + width - 1, hence the extra 1: a 720 pixel field at 600 in a 1920
    // window has right() 1319 and a gap of 600.
    const int rightGap = window.width() - shown.right() - 1;
    if (windowWidth > 800) {
        // Centred, allowing for the scroll bar at the right.
        QVERIFY2(std::abs(leftGap - rightGap) <= 24,
                 qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
        // Without a lower bound a narrow centred field would pass too.
        QVERIFY(shown.width() >= 600);
    } else {
        QVERIFY2(leftGap <= 32 && rightGap <= 48,
                 qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
    }
}

QTEST_MAIN(TestFormColumn)
#include "tst_form_column.moc"
