#include "pages/animals/animals_page.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "database_fixture.h"
#include "pages/animals/animal_list_model.h"
#include "pages/animals/animal_row_delegate.h"
#include "pages/animals/sort_menu.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

struct Seed
{
    QString name;
    QString sex = QStringLiteral("f");
    QString dateOfBirth = QStringLiteral("2020-01-01T00:00:00.000");
    std::optional<QString> photoPath = std::nullopt;
};

void insert(const QList<Seed> &animals)
{
    for (const Seed &animal : animals) {
        execute(
            QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath)"
                           " VALUES (?, ?, ?, 0, 0, ?)"),
            {animal.name, animal.sex, animal.dateOfBirth, sqlValueOrNull(animal.photoPath)});
    }
}

// The page as the window holds it: the home page of a navigation stack.
struct OpenPage
{
    std::unique_ptr<NavigationStack> stack;
    Animals *page;

    QListView *list() const { return page->findChild<QListView *>(QStringLiteral("animalList")); }
    QLabel *emptyText() const { return page->findChild<QLabel *>(QStringLiteral("emptyText")); }
    OutlinedTextField *search() const
    {
        return page->findChild<OutlinedTextField *>(QStringLiteral("searchField"));
    }
    SortMenu *sortMenu() const { return page->findChild<SortMenu *>(); }
    QAbstractButton *addButton() const
    {
        return page->findChild<FloatingActionButton *>(QStringLiteral("addAnimalButton"));
    }

    QStringList names() const
    {
        QStringList shown;
        const QAbstractItemModel *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toString());
        return shown;
    }
    QString subtitle(int row) const
    {
        return list()->model()->index(row, 0).data(AnimalListModel::SubtitleRole).toString();
    }
    void type(const QString &text) const { QTest::keyClicks(search()->editor(), text); }
    void chooseSort(AnimalSortKey key) const { sortMenu()->entry(key)->trigger(); }
    void clickRow(int row) const
    {
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

OpenPage openPage(const Animals::EditorFactory &editor = {})
{
    auto *page = new Animals;
    if (editor)
        page->setEditorFactory(editor);
    OpenPage open{std::make_unique<NavigationStack>(page), page};
    open.stack->resize(480, 720);
    open.stack->show();
    TransientMessages::of(page)->setTimeScale(0.01);
    if (!QTest::qWaitFor([page] { return !page->isLoading(); }, 10000))
        qWarning("the animal list did not finish loading");
    return open;
}

// An editor that tells which animal it was opened for.
struct EditorDouble
{
    QStringList openedFor;

    Animals::EditorFactory factory()
    {
        return [this](const Animal *animal) {
            openedFor.append(animal ? animal->name : QStringLiteral("<new>"));
            auto *editor = new QWidget;
            editor->setObjectName(QStringLiteral("editorDouble"));
            return editor;
        };
    }
};

} // namespace

Q_DECLARE_METATYPE(AnimalSortKey)

class TestAnimalsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyRegisterSaysSo();
    void rowShowsSexAndDateOfBirth_data();
    void rowShowsSexAndDateOfBirth();
    void searchFiltersByLowerCasedName_data();
    void searchFiltersByLowerCasedName();
    void clearingANoMatchSearchShowsAllInTheCurrentOrder();
    void sortMenu_data();
    void sortMenu();
    void namesDifferingOnlyInCaseSortTogether();
    void photoBox();
    void failedLoadIsSilent_data();
    void failedLoadIsSilent();
    void closedEditorReloadsWithTheSameSearchAndOrder();
    void failedReloadKeepsTheList();
    void withoutAnEditorNothingOpens();

private:
    QTemporaryDir m_folder;
};

void TestAnimalsPage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

void TestAnimalsPage::init()
{
    execute(QStringLiteral("DELETE FROM Animals"));
}

void TestAnimalsPage::emptyRegisterSaysSo()
{
    const OpenPage open = openPage();

    QCOMPARE(open.list()->model()->rowCount(), 0);
    QVERIFY(open.emptyText()->isVisible());
    QVERIFY(!open.list()->isVisible());
    QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals found."));
}

void TestAnimalsPage::rowShowsSexAndDateOfBirth_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("dateOfBirth");
    QTest::addColumn<QString>("subtitle");

    QTest::newRow("male") << "m"
                          << "2021-03-07T00:00:00.000"
                          << "Male, 03-07-2021";
    QTest::newRow("female") << "f"
                            << "1999-12-31T00:00:00.000"
                            << "Female, 12-31-1999";
    QTest::newRow("unknown") << "u"
                             << "2021-11-02T00:00:00.000"
                             << "Unknown, 11-02-2021";
    QTest::newRow("date alone") << "f"
                                << "2022-04-09"
                                << "Female, 04-09-2022";
}

void TestAnimalsPage::rowShowsSexAndDateOfBirth()
{
    QFETCH(QString, sex);
    QFETCH(QString, dateOfBirth);
    QFETCH(QString, subtitle);
    insert({{QStringLiteral("Bella"), sex, dateOfBirth}});

    const OpenPage open = openPage();

    QCOMPARE(open.names(), QStringList{QStringLiteral("Bella")});
    QCOMPARE(open.subtitle(0), subtitle);
    QVERIFY(open.list()->isVisible());
}

void TestAnimalsPage::searchFiltersByLowerCasedName_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("upper case finds any case")
        << "BEL" << QStringList{"Bella", "Isabel", "Mira Belle"};
    QTest::newRow("leading space needs a space before the rest")
        << " bel" << QStringList{"Mira Belle"};
    QTest::newRow("trailing space is kept") << "bel " << QStringList{};
    QTest::newRow("accented upper case") << "ÉL" << QStringList{"Élan"};
    QTest::newRow("percent is no wildcard") << "%" << QStringList{};
}

void TestAnimalsPage::searchFiltersByLowerCasedName()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    insert({{QStringLiteral("Mira Belle")},
            {QStringLiteral("Abe")},
            {QStringLiteral("Isabel")},
            {QStringLiteral("Élan")},
            {QStringLiteral("Bella")}});
    const OpenPage open = openPage();

    open.type(search);

    QCOMPARE(open.names(), shown);
    QCOMPARE(open.emptyText()->isVisible(), shown.isEmpty());
    if (shown.isEmpty())
        QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals match your search."));
}

void TestAnimalsPage::clearingANoMatchSearchShowsAllInTheCurrentOrder()
{
    insert({{QStringLiteral("Bella")}, {QStringLiteral("Abe")}, {QStringLiteral("Cleo")}});
    const OpenPage open = openPage();
    open.chooseSort(AnimalSortKey::Name);
    auto *clear = open.search()->findChild<QAbstractButton *>(QStringLiteral("clearButton"));
    QVERIFY(!clear->isVisible());

    open.type(QStringLiteral("zz"));
    QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals match your search."));
    QVERIFY(clear->isVisible());

    QTest::mouseClick(clear, Qt::LeftButton);

    QCOMPARE(open.search()->text(), QString());
    QVERIFY(!clear->isVisible());
    QCOMPARE(open.names(), (QStringList{"Cleo", "Bella", "Abe"}));
}

void TestAnimalsPage::sortMenu_data()
{
    QTest::addColumn<QList<AnimalSortKey>>("choices");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<AnimalSortKey>("arrowKey");
    QTest::addColumn<Qt::SortOrder>("arrow");

    const auto name = AnimalSortKey::Name;
    const auto dob = AnimalSortKey::DateOfBirth;
    // Code units after lower-casing: digits and spaces before letters, accents after z.
    const QStringList byName{"10 Pip", "abe", "Bob", "Zed", "Émile"};
    QStringList byNameReversed = byName;
    std::reverse(byNameReversed.begin(), byNameReversed.end());
    const QStringList byBirth{"Zed", "Émile", "abe", "10 Pip", "Bob"};
    QStringList byBirthReversed = byBirth;
    std::reverse(byBirthReversed.begin(), byBirthReversed.end());

    QTest::newRow("at first") << QList<AnimalSortKey>{} << byName << name << Qt::AscendingOrder;
    QTest::newRow("name flips") << QList{name} << byNameReversed << name << Qt::DescendingOrder;
    QTest::newRow("name twice") << QList{name, name} << byName << name << Qt::AscendingOrder;
    QTest::newRow("date of birth") << QList{dob} << byBirth << dob << Qt::AscendingOrder;
    QTest::newRow("date of birth twice")
        << QList{dob, dob} << byBirthReversed << dob << Qt::DescendingOrder;
    QTest::newRow("another key starts ascending")
        << QList{name, dob} << byBirth << dob << Qt::AscendingOrder;
    QTest::newRow("back to name, ascending")
        << QList{dob, dob, name} << byName << name << Qt::AscendingOrder;
}

void TestAnimalsPage::sortMenu()
{
    QFETCH(QList<AnimalSortKey>, choices);
    QFETCH(QStringList, shown);
    QFETCH(AnimalSortKey, arrowKey);
    QFETCH(Qt::SortOrder, arrow);
    // Dates of birth close together: the same day a minute apart, and across a year's end.
    insert({{QStringLiteral("Bob"), "m", "2021-06-01T00:01:00.000"},
            {QStringLiteral("Zed"), "m", "2019-12-31T00:00:00.000"},
            {QStringLiteral("abe"), "f", "2020-03-04T00:00:00.000"},
            {QStringLiteral("Émile"), "u", "2020-01-01T00:00:00.000"},
            {QStringLiteral("10 Pip"), "f", "2021-06-01T00:00:00.000"}});
    const OpenPage open = openPage();

    for (AnimalSortKey choice : choices)
        open.chooseSort(choice);

    QCOMPARE(open.names(), shown);
    const AnimalSortKey otherKey =
        arrowKey == AnimalSortKey::Name ? AnimalSortKey::DateOfBirth : AnimalSortKey::Name;
    QCOMPARE(open.sortMenu()->arrowOn(arrowKey), std::optional(arrow));
    QCOMPARE(open.sortMenu()->arrowOn(otherKey), std::optional<Qt::SortOrder>());
}

void TestAnimalsPage::namesDifferingOnlyInCaseSortTogether()
{
    insert({{QStringLiteral("bob")},
            {QStringLiteral("Carl")},
            {QStringLiteral("alan")},
            {QStringLiteral("BOB")},
            {QStringLiteral("Bob")}});
    const OpenPage open = openPage();

    const QStringList shown = open.names();

    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.first(), QStringLiteral("alan"));
    QCOMPARE(shown.last(), QStringLiteral("Carl"));
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(shown[row].toLower(), QStringLiteral("bob"));
}

void TestAnimalsPage::photoBox()
{
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString photo = m_folder.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(photo));
    const QString notAnImage = m_folder.filePath(QStringLiteral("notes.png"));
    QFile notes(notAnImage);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    insert({{QStringLiteral("A with photo"), "f", "2020-01-01", photo},
            {QStringLiteral("B deleted photo"), "f", "2020-01-01",
             m_folder.filePath(QStringLiteral("gone.png"))},
            {QStringLiteral("C unreadable photo"), "f", "2020-01-01", notAnImage},
            {QStringLiteral("D no photo")}});
    const OpenPage open = openPage();
    QCOMPARE(open.names().size(), 4);

    const auto photoCentre = [&](int row) {
        const QRect rowRect = open.list()->visualRect(open.list()->model()->index(row, 0));
        const QImage shot = open.list()->viewport()->grab().toImage();
        return shot.pixelColor(AnimalRowDelegate::photoRect(rowRect).center());
    };
    QTRY_COMPARE(photoCentre(0), QColor(Qt::red));
    const QColor background = photoCentre(3);
    QCOMPARE(photoCentre(1), background);
    QCOMPARE(photoCentre(2), background);
}

void TestAnimalsPage::failedLoadIsSilent_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("repair");

    QTest::newRow("table missing") << "ALTER TABLE Animals RENAME TO HiddenAnimals"
                                   << "ALTER TABLE HiddenAnimals RENAME TO Animals";
    QTest::newRow("date of birth not a date")
        << "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId)"
           " VALUES ('Broken', 'f', 'last spring', 0, 0)"
        << "";
}

void TestAnimalsPage::failedLoadIsSilent()
{
    QFETCH(QString, breakage);
    QFETCH(QString, repair);
    insert({{QStringLiteral("Bella")}});
    execute(breakage);

    const OpenPage open = openPage();
    if (!repair.isEmpty())
        execute(repair);

    QCOMPARE(open.names(), QStringList());
    QCOMPARE(open.emptyText()->text(), QStringLiteral("No animals found."));
    auto *messages = TransientMessages::of(open.page);
    QCOMPARE(messages->currentMessage(), QString());
    QCOMPARE(messages->pendingMessages(), QStringList());
}

void TestAnimalsPage::closedEditorReloadsWithTheSameSearchAndOrder()
{
    insert({{QStringLiteral("Bella"), "f", "2020-05-01"},
            {QStringLiteral("Abe"), "m", "2018-01-01"},
            {QStringLiteral("Anna"), "f", "2019-01-01"}});
    EditorDouble editor;
    OpenPage open = openPage(editor.factory());
    open.type(QStringLiteral("a"));
    open.chooseSort(AnimalSortKey::DateOfBirth);
    open.chooseSort(AnimalSortKey::DateOfBirth);
    QCOMPARE(open.names(), (QStringList{"Bella", "Anna", "Abe"}));

    open.clickRow(1);
    QCOMPARE(editor.openedFor, QStringList{"Anna"});
    QCOMPARE(open.stack->depth(), 1);
    insert(
        {{QStringLiteral("Alma"), "f", "2019-06-01"}, {QStringLiteral("Zed"), "m", "2021-01-01"}});
    QSignalSpy loaded(open.page, &Animals::loadFinished);
    open.stack->pop();

    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(open.names(), (QStringList{"Bella", "Alma", "Anna", "Abe"}));
    QCOMPARE(open.search()->text(), QStringLiteral("a"));

    QVERIFY(open.addButton()->isVisible());
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    QCOMPARE(editor.openedFor, (QStringList{"Anna", "<new>"}));
}

void TestAnimalsPage::failedReloadKeepsTheList()
{
    insert({{QStringLiteral("Bella")}, {QStringLiteral("Abe")}});
    EditorDouble editor;
    OpenPage open = openPage(editor.factory());
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    QCOMPARE(open.stack->depth(), 1);
    execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId)"
                           " VALUES ('Broken', 'f', 'soon', 0, 0)"));
    QSignalSpy loaded(open.page, &Animals::loadFinished);
    open.stack->pop();

    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(open.names(), (QStringList{"Abe", "Bella"}));
    QCOMPARE(TransientMessages::of(open.page)->currentMessage(), QString());
}

void TestAnimalsPage::withoutAnEditorNothingOpens()
{
    insert({{QStringLiteral("Bella")}});
    const OpenPage open = openPage();

    QVERIFY(!open.addButton()->isVisible());
    open.clickRow(0);
    QTest::keyClick(open.list(), Qt::Key_Return);

    QCOMPARE(open.stack->depth(), 0);
}

QTEST_MAIN(TestAnimalsPage)
#include "tst_animals_page.moc"
