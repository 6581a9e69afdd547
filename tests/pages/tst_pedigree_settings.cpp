/*
 * Drives the settings page as a user would and checks what ends up in the pedigree preferences.
 * The database and the two platform doubles are set up once, while each case gets an emptied
 * register, a new folder and a new preferences file. The cases steer the doubles through raw
 * pointers, open a page with openPage, operate its fields or buttons, and then read the
 * preferences or open a second page. The rule for the first paper size is tested without a page,
 * by calling settleFirstPaper directly.
 */
#include "pages/settings/pedigree_section.h"
#include "pages/settings/settings_page.h"

#include "pedigree/pedigree_preferences.h"
#include "platform/image_picker.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"
#include "folders_double.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Stands in for the system's image dialog: it returns whatever the case has put into answer, and
// an empty answer means that the user cancelled.
class ImagePickerDouble final : public ImagePicker
{
public:
    std::optional<QString> answer;

    QCoro::Task<std::optional<QString>> pickImage(QWidget *) override
    {
        // The const copy keeps answer intact for a later call, because co_return may move out of a
        // local or member that is not const.
        const std::optional<QString> file = answer;
        co_return file;
    }
};

// Returns null when the page has no such field, so a caller can check the result before using it.
QComboBox *combo(QWidget *page, const char *name)
{
    auto *field = page->findChild<DropdownField *>(QString::fromLatin1(name));
    return field ? field->comboBox() : nullptr;
}

QString logoLabel(QWidget *page)
{
    return page->findChild<QLabel *>(QStringLiteral("logoLabel"))->text();
}

} // namespace

// Both types are used as test data columns, and QTest can store and fetch only types known to the
// meta-type system.
Q_DECLARE_METATYPE(PaperSize)
Q_DECLARE_METATYPE(std::optional<PaperSize>)

class TestPedigreeSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void choicesAreKeptAndShownAgain();
    void onlyAPageHandedPreferencesShowsTheSection();
    void firstPaperFollowsTheRegisterAndTheLocale_data();
    void firstPaperFollowsTheRegisterAndTheLocale();
    void chosenLogoIsCopiedAndKept();
    void logoThatCannotBeUsedIsRefused_data();
    void logoThatCannotBeUsedIsRefused();

private:
    std::unique_ptr<SettingsPage> openPage();

    // Holds the database opened in initTestCase, so it has to last for the whole run, unlike
    // m_folder, which init replaces before each case.
    QTemporaryDir m_databases;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Empty until init has made the preferences for the case.
    std::optional<PedigreePreferences> m_preferences;
    // PlatformServices owns both doubles; these pointers only let the cases set their answers.
    FoldersDouble *m_folders = nullptr;
    ImagePickerDouble *m_picker = nullptr;
};

// Each raw pointer is taken before the double is moved away, since the unique_ptr is null
// afterwards.
void TestPedigreeSettings::initTestCase()
{
    QVERIFY(m_databases.isValid());
    openDatabaseIn(m_databases.path());
    auto folders = std::make_unique<FoldersDouble>();
    m_folders = folders.get();
    PlatformServices::setStandardFolders(std::move(folders));
    auto picker = std::make_unique<ImagePickerDouble>();
    m_picker = picker.get();
    PlatformServices::setImagePicker(std::move(picker));
}

// Undoes what the former case left behind: register rows, files, stored choices and the picker's
// answer. Assigning the new temporary folder also deletes the former one.
void TestPedigreeSettings::init()
{
    clearRegister();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_folders->documents = m_folder->filePath(QStringLiteral("Documents"));
    m_preferences = PedigreePreferences::inFile(m_folder->filePath(QStringLiteral("kestrova.ini")));
    // Stores a paper size up front, so the cases that open a page start from Letter and not from
    // an undecided paper.
    m_preferences->setPaper(PaperSize::Letter);
    m_picker->answer.reset();
}

// Opens a page on the preferences of the case and returns it once it has loaded. Loading goes on
// in the event loop, so fields looked up earlier might not be filled yet. A timeout ends the run
// with qFatal because QVERIFY returns without a value and cannot be used in a function that
// returns one.
std::unique_ptr<SettingsPage> TestPedigreeSettings::openPage()
{
    auto page = std::make_unique<SettingsPage>(testDatabase(), m_preferences);
    page->resize(600, 1200);
    page->show();
    TransientMessages::of(page.get())->setTimeScale(0.01);
    if (!QTest::qWaitFor([&] { return !page->isLoading(); }, 10000))
        qFatal("the settings page did not finish loading within 10 seconds");
    return page;
}

// The inner block destroys the first page before the second opens, so the second can show the
// choices only if they were stored.
void TestPedigreeSettings::choicesAreKeptAndShownAgain()
{
    {
        auto page = openPage();
        QComboBox *paper = combo(page.get(), "paperField");
        QComboBox *generations = combo(page.get(), "generationsField");
        QVERIFY(paper && generations);
        QCOMPARE(paper->currentText(), QStringLiteral("Letter (11 × 8.5 in)"));
        QCOMPARE(generations->currentData().toInt(), 3);

        // Chosen from the keyboard, as a user tabbing through the form would.
        paper->setFocus();
        // One step down goes from Letter to A4; the two steps below take the generations from 3 to
        // 5.
        QTest::keyClick(paper, Qt::Key_Down);
        generations->setFocus();
        QTest::keyClick(generations, Qt::Key_Down);
        QTest::keyClick(generations, Qt::Key_Down);
        auto *coi = page->findChild<QCheckBox *>(QStringLiteral("printCoiBox"));
        QVERIFY(coi && !coi->isChecked());
        coi->setFocus();
        QTest::keyClick(coi, Qt::Key_Space);
        // Read while the page is still open: each choice is stored as it is made, without a save
        // button or closing the page.
        const PedigreeOptions stored = m_preferences->options();
        QCOMPARE(stored.paper, PaperSize::A4);
        QCOMPARE(stored.generations, 5);
        QVERIFY(stored.printCoi);
    }
    auto again = openPage();
    QCOMPARE(combo(again.get(), "paperField")->currentData().toInt(), int(PaperSize::A4));
    QCOMPARE(combo(again.get(), "generationsField")->currentData().toInt(), 5);
    QVERIFY(again->findChild<QCheckBox *>(QStringLiteral("printCoiBox"))->isChecked());
}

// A page made without preferences has no pedigree section. With no preferences bound, the current
// options fall back to Letter and 3 generations.
void TestPedigreeSettings::onlyAPageHandedPreferencesShowsTheSection()
{
    SettingsPage page(testDatabase());
    QVERIFY(!page.findChild<PedigreeSection *>());
    QVERIFY(!PedigreePreferences::bound());
    QCOMPARE(currentPedigreeOptions().paper, PaperSize::Letter);
    QCOMPARE(currentPedigreeOptions().generations, 3);
}

// The rows fix the order of the rule: a stored choice wins, then a register with animals gets
// Letter, and only an empty register follows the locale.
void TestPedigreeSettings::firstPaperFollowsTheRegisterAndTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("hasAnimals");
    QTest::addColumn<std::optional<PaperSize>>("chosenBefore");
    QTest::addColumn<PaperSize>("expected");

    QTest::newRow("new register, US")
        << "en_US" << false << std::optional<PaperSize>() << PaperSize::Letter;
    QTest::newRow("new register, Germany")
        << "de_DE" << false << std::optional<PaperSize>() << PaperSize::A4;
    QTest::newRow("new register, Britain")
        << "en_GB" << false << std::optional<PaperSize>() << PaperSize::A4;
    QTest::newRow("register with animals, Germany")
        << "de_DE" << true << std::optional<PaperSize>() << PaperSize::Letter;
    QTest::newRow("chosen before, new register, US")
        << "en_US" << false << std::optional(PaperSize::A4) << PaperSize::A4;
    QTest::newRow("chosen before, animals, Germany")
        << "de_DE" << true << std::optional(PaperSize::A4) << PaperSize::A4;
}

void TestPedigreeSettings::firstPaperFollowsTheRegisterAndTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, hasAnimals);
    QFETCH(std::optional<PaperSize>, chosenBefore);
    QFETCH(PaperSize, expected);
    // A file of its own, because init has already stored a paper in the other one and nothing
    // would be left to decide.
    const PedigreePreferences preferences =
        PedigreePreferences::inFile(m_folder->filePath(QStringLiteral("fresh.ini")));
    if (chosenBefore)
        preferences.setPaper(*chosenBefore);
    if (hasAnimals) {
        execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) "
                               "VALUES ('Bella', 'f', '2021-03-07T00:00:00.000', 0, 0)"));
    }
    resultOf(settleFirstPaper(testDatabase(), preferences, QLocale(locale)));
    QVERIFY(preferences.hasPaper());
    QCOMPARE(preferences.options().paper, expected);

    // Decided once: animals added later do not move a new register back to Letter.
    execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) "
                           "VALUES ('Ranger', 'm', '2020-01-01T00:00:00.000', 0, 0)"));
    // For the new German register the first call stored A4. Ranger now makes it a register with
    // animals, which would give Letter if the rule were applied again.
    resultOf(settleFirstPaper(testDatabase(), preferences, QLocale(locale)));
    QCOMPARE(preferences.options().paper, expected);
}

// Follows a logo from the picker to its copy in the documents folder, then removes it through the
// page.
void TestPedigreeSettings::chosenLogoIsCopiedAndKept()
{
    const QString source = m_folder->filePath(QStringLiteral("Hillside Kennels logo.png"));
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QVERIFY(image.save(source));
    m_picker->answer = source;

    auto page = openPage();
    // The spy has to exist before the click, or it could miss the message.
    QSignalSpy shown(TransientMessages::of(page.get()), &TransientMessages::messageShown);
    QCOMPARE(logoLabel(page.get()), QStringLiteral("Kennel logo: none"));
    auto *choose = page->findChild<QPushButton *>(QStringLiteral("chooseLogoButton"));
    auto *remove = page->findChild<QPushButton *>(QStringLiteral("removeLogoButton"));
    QVERIFY(remove->isHidden());
    QTest::mouseClick(choose, Qt::LeftButton);
    // The pick runs as a coroutine, so the message may arrive only after further turns of the
    // event loop.
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Logo saved"));

    const QString kept = m_preferences->options().logoPath;
    QCOMPARE(QFileInfo(kept).absolutePath(),
             QDir(m_folders->documents).absoluteFilePath(QStringLiteral("animal_images")));
    QVERIFY(kept != source);
    QFile copy(kept);
    QFile original(source);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // Equal bytes show that the file was copied as it is and not decoded and saved again.
    QCOMPARE(copy.readAll(), original.readAll());
    QVERIFY(logoLabel(page.get()).endsWith(QFileInfo(kept).fileName()));

    QVERIFY(!remove->isHidden());
    // Removing takes effect within the click, so the checks below need no waiting.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_preferences->options().logoPath, QString());
    QCOMPARE(logoLabel(page.get()), QStringLiteral("Kennel logo: none"));
}

void TestPedigreeSettings::logoThatCannotBeUsedIsRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    // The extension fits but the content does not, so a check of the file name alone would let
    // this row through.
    QTest::newRow("not an image") << "logo.png" << QByteArray("a letter to the club, not a logo");
    QTest::newRow("missing") << "gone.png" << QByteArray();
}

// A logo path is stored first, so the case can tell a refused file, which keeps that path, from
// one that clears it. No file is needed at the earlier path, as only the stored text is compared.
void TestPedigreeSettings::logoThatCannotBeUsedIsRefused()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    const QString earlier = m_folder->filePath(QStringLiteral("earlier.png"));
    m_preferences->setLogoPath(earlier);
    const QString source = m_folder->filePath(fileName);
    if (!content.isEmpty()) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_picker->answer = source;

    auto page = openPage();
    QSignalSpy shown(TransientMessages::of(page.get()), &TransientMessages::messageShown);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("chooseLogoButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error choosing logo: ")), qPrintable(message));
    QVERIFY2(message.contains(source), qPrintable(message));
    QCOMPARE(m_preferences->options().logoPath, earlier);
    // The refusal may come before or after the folder is made; either way no copy may be left in
    // it.
    QVERIFY(!QFileInfo::exists(m_folders->documents + QStringLiteral("/animal_images")) ||
            QDir(m_folders->documents + QStringLiteral("/animal_images")).isEmpty());
}

QTEST_MAIN(TestPedigreeSettings)
#include "tst_pedigree_settings.moc"
