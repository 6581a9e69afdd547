/*
 * Drives the image and file pickers through a real dialog, once for each mix of gallery or file
 * picker, confirmed or cancelled. The pick is started first and stays pending while the test finds
 * the dialog among the parent's children, checks its one filter entry, points it at a temporary
 * folder and waits for the expected names. Only then is a name typed or the dialog rejected, and
 * the result awaited. The view, combo box and line edit are looked up by object name, so the test
 * relies on Qt's own widget dialog being shown rather than a native one.
 */
#include "platform/dialog_services.h"

#include "async_call.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// The files the dialog lists in its current folder, by name.
QStringList listedFiles(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    // An empty list rather than a failure, so that a polling caller simply tries again.
    if (!view)
        return {};
    QStringList names;
    const QAbstractItemModel *model = view->model();
    // Counted below the view's root index, because the model holds a whole folder tree and the
    // view shows one folder of it.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names.append(model->index(row, 0, view->rootIndex()).data().toString());
    // Sorted so that the comparison does not depend on the order the dialog shows.
    names.sort();
    return names;
}

} // namespace

class TestOpenDialogs : public QObject
{
    Q_OBJECT

private slots:
    void imageDialogs_data();
    void imageDialogs();
};

void TestOpenDialogs::imageDialogs_data()
{
    QTest::addColumn<bool>("gallery");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("shownFilter");
    QTest::addColumn<QStringList>("listed");

    const QString galleryFilter = QStringLiteral("Images");
    const QStringList galleryFiles{QStringLiteral("a.png"), QStringLiteral("b.jpeg"),
                                   QStringLiteral("c.webp"), QStringLiteral("d.tiff"),
                                   QStringLiteral("e.apng")};
    // Of the files made below, a.png and b.jpeg match these five patterns; c.webp, d.tiff and
    // e.apng are listed for the gallery alone.
    const QString filesFilter = QStringLiteral("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)");
    const QStringList browsedFiles{QStringLiteral("a.png"), QStringLiteral("b.jpeg")};
    QTest::newRow("gallery, chosen") << true << true << galleryFilter << galleryFiles;
    QTest::newRow("gallery, cancelled") << true << false << galleryFilter << galleryFiles;
    QTest::newRow("files, chosen") << false << true << filesFilter << browsedFiles;
    QTest::newRow("files, cancelled") << false << false << filesFilter << browsedFiles;
}

void TestOpenDialogs::imageDialogs()
{
    QFETCH(bool, gallery);
    QFETCH(bool, confirm);
    QFETCH(QString, shownFilter);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // f.txt and g.pdf are in neither expected list, so a filter that let everything through would
    // fail each row.
    for (const char *name : {"a.png", "b.jpeg", "c.webp", "d.tiff", "e.apng", "f.txt", "g.pdf"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QWidget parent;
    parent.show();
    DialogImagePicker imagePicker;
    DialogFilePicker filePicker;
    const FileFilter browsed{QStringLiteral("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"),
                             {QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                              QStringLiteral("*.jpeg"), QStringLiteral("*.jpg"),
                              QStringLiteral("*.png")}};

    // Not awaited yet, as the steps below need the dialog open. The parent and both pickers are
    // declared earlier and so outlive this pending call.
    AsyncCall<std::optional<QString>> pick(
        gallery ? imagePicker.pickImage(&parent)
                : filePicker.pickFile(&parent, QStringLiteral("Select Image"), {browsed}));

    QTRY_VERIFY_WITH_TIMEOUT(parent.findChild<QFileDialog *>(), 10000);
    auto *dialog = parent.findChild<QFileDialog *>();
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), shownFilter);
    dialog->setDirectory(folder.path());
    // The file system model fills in the background, so the list is polled until it matches.
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles(dialog), listed, 10000);

    if (confirm) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // A bare name is resolved against the dialog's folder, hence the full path expected at the
        // end.
        QTest::keyClicks(name, QStringLiteral("a.png"));
        QTest::keyClick(name, Qt::Key_Return);
    } else {
        dialog->reject();
    }

    AWAIT_SUCCESS(pick);
    if (confirm)
        QCOMPARE(pick.value(), std::optional(folder.filePath(QStringLiteral("a.png"))));
    else
        QCOMPARE(pick.value(), std::nullopt);
}

QTEST_MAIN(TestOpenDialogs)
#include "tst_open_dialogs.moc"
