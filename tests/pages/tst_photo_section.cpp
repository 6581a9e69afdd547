/*
 * Exercises the photo section of an animal's details: choosing, copying, showing, removing and
 * dropping a photo, and what the user is told when that fails. Doubles for the folders and both
 * pickers are installed once and reset before each case. openSection builds a window around a new
 * section, gives it a predictable clock and collects its messages, so the names of copies can be
 * compared exactly. Some cases go through clicks and the dialog, others call the section's
 * coroutines directly, and most then check the stored path, the files on disk and the messages
 * together.
 */
#include "pages/animal_details/photo_section.h"

#include "pages/animal_details/photo_box.h"
#include "platform/file_picker.h"
#include "platform/image_picker.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "toolkit/dialog_entry.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/theme.h"
#include "toolkit/transient_messages.h"

#include "async_call.h"
#include "folders_double.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

// Answers as the user would: a file, or nothing for a cancelled dialog; or fails to open.
struct PickerAnswer
{
    std::optional<QString> file;
    // Takes precedence over file: the doubles throw before they look at it.
    bool fails = false;
    // Counts failed calls too, and goes back to zero when init assigns a new answer.
    int calls = 0;
};

// Since pickImage is a coroutine, its exception is held in the task and comes out where the caller
// awaits it, not at the call itself.
class ImagePickerDouble final : public ImagePicker
{
public:
    PickerAnswer answer;

    QCoro::Task<std::optional<QString>> pickImage(QWidget *) override
    {
        ++answer.calls;
        if (answer.fails)
            throw std::runtime_error("the photo library is not available");
        // A copy: QCoro 0.8 moves from any non-const lvalue named in co_return.
        const std::optional<QString> file = answer.file;
        co_return file;
    }
};

// Works like the image double, and also records the filters of the latest call so that a case can
// compare them.
class FilePickerDouble final : public FilePicker
{
public:
    PickerAnswer answer;
    QList<FileFilter> filters;

    QCoro::Task<std::optional<QString>> pickFile(QWidget *, QString,
                                                 QList<FileFilter> offered) override
    {
        ++answer.calls;
        filters = offered;
        if (answer.fails)
            throw std::runtime_error("the open dialog is not available");
        const std::optional<QString> file = answer.file;
        co_return file;
    }
};

// The instant 2023-11-14 22:13:20.123456 UTC, and 333 microseconds later.
const std::chrono::system_clock::time_point firstReading{
    std::chrono::microseconds(1700000000123456)};
// Two readings of the clock make up the name: milliseconds of the first, 1700000000123456 / 1000 =
// 1700000000123, and microseconds of the second, 1700000000123456 + 333 = 1700000000123789.
const QString namePrefix = QStringLiteral("1700000000123_1700000000123789");

// Reads firstReading, then 333 microseconds later, and keeps advancing by that much.
PhotoClock steppingClock()
{
    // Shared, so that copies of the returned clock go on from one common position instead of each
    // starting again at firstReading.
    auto next = std::make_shared<std::chrono::system_clock::time_point>(firstReading);
    return [next] {
        const auto reading = *next;
        *next += std::chrono::microseconds(333);
        return reading;
    };
}

void writeImage(const QString &path, const QColor &color)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color);
    // The format is given explicitly because some cases write to names with no extension or with
    // one that is not PNG. A failed QVERIFY leaves only this helper; the case is marked as failed
    // but its code runs on.
    QVERIFY(image.save(path, "PNG"));
}

// Returns empty bytes when the file cannot be opened.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps a window and its section together for the length of a case. The section is a child of the
// window and dies with it, so the raw pointer holds only as long as this struct does. The
// accessors search anew at each call because widgets such as the dialog come and go.
struct OpenSection
{
    std::unique_ptr<QWidget> window;
    PhotoSection *section;

    PhotoBox *box() const { return section->findChild<PhotoBox *>(); }
    QAbstractButton *removeButton() const
    {
        return section->findChild<QAbstractButton *>(QStringLiteral("removePhotoButton"));
    }
    QLabel *placeholderText() const
    {
        return box()->findChild<QLabel *>(QStringLiteral("photoPlaceholderText"));
    }
    QLabel *note() const { return box()->findChild<QLabel *>(QStringLiteral("photoNote")); }
    // Null while no dialog is open, which the cases use to wait for it to appear or disappear.
    ModalDialog *dialog() const { return window->findChild<ModalDialog *>(); }
    // Renders the box into an image and reads one pixel; the point counts from the top left corner
    // of the box.
    QColor shownAt(QPoint point) const { return box()->grab().toImage().pixelColor(point); }
};

} // namespace

class TestPhotoSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chosenImageIsCopiedAndShown_data();
    void chosenImageIsCopiedAndShown();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void copyNameFollowsTheRule_data();
    void copyNameFollowsTheRule();
    void copiesOfOneFileWithinOneMicrosecondDiffer();
    void failedCopyKeepsThePath_data();
    void failedCopyKeepsThePath();
    void failedPickerIsReportedOnce_data();
    void failedPickerIsReportedOnce();
    void removePhotoKeepsTheCopy();
    void unreadablePhotoShowsANote_data();
    void unreadablePhotoShowsANote();
    void droppedImageIsCopied();
    void droppedOtherFileIsRefused();
    // Last: it changes the application's theme.
    void emptyBoxFollowsTheScheme_data();
    void emptyBoxFollowsTheScheme();

private:
    OpenSection openSection();
    QString photoFolder() const;
    QStringList copies() const;
    QStringList messages() const;

    // Everything a case writes lies below this folder, which is replaced before the next case.
    std::unique_ptr<QTemporaryDir> m_folder;
    // PlatformServices owns the three doubles; these pointers serve only to set answers and read
    // calls.
    FoldersDouble *m_folders = nullptr;
    ImagePickerDouble *m_imagePicker = nullptr;
    FilePickerDouble *m_filePicker = nullptr;
    // The photo the section starts with, and the section last opened.
    std::optional<QString> m_startPhoto;
    // Becomes null by itself when the window of a case takes its section down.
    QPointer<PhotoSection> m_section;
    // A red PNG that init writes anew for each case, so a case may delete it or change its
    // permissions.
    QString m_source;
    // Texts in the order in which they were shown since openSection connected to them.
    QStringList m_messages;
};

// The doubles stay installed for the whole run. Each pointer is read before the move, which leaves
// the unique_ptr null.
void TestPhotoSection::initTestCase()
{
    auto folders = std::make_unique<FoldersDouble>();
    m_folders = folders.get();
    PlatformServices::setStandardFolders(std::move(folders));
    auto imagePicker = std::make_unique<ImagePickerDouble>();
    m_imagePicker = imagePicker.get();
    PlatformServices::setImagePicker(std::move(imagePicker));
    auto filePicker = std::make_unique<FilePickerDouble>();
    m_filePicker = filePicker.get();
    PlatformServices::setFilePicker(std::move(filePicker));
}

// Gives each case its own folder, source photo and clean doubles. Cases change these settings
// first and call openSection afterwards, since the section takes its starting photo on
// construction.
void TestPhotoSection::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The documents folder does not exist yet: the first copy creates it with the photo folder.
    m_folders->documents = m_folder->filePath(QStringLiteral("home/Documents"));
    QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("source"))));
    m_source = m_folder->filePath(QStringLiteral("source/red.png"));
    writeImage(m_source, Qt::red);
    // Clears the file, the failure flag and the call count in one step.
    m_imagePicker->answer = {};
    m_filePicker->answer = {};
    m_filePicker->filters.clear();
    m_startPhoto.reset();
    m_messages.clear();
}

void TestPhotoSection::cleanup()
{
    // Folders made unwritable by a case must be removable again.
    if (m_folder)
        QFile::setPermissions(m_folder->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Builds the window, waits until it is active and only then begins to collect messages. It throws
// on failure because QVERIFY cannot be used in a function that returns a value.
OpenSection TestPhotoSection::openSection()
{
    auto window = std::make_unique<QWidget>();
    auto *section = new PhotoSection(m_startPhoto);
    m_section = section;
    // Set before anything can be copied, so the first copy already gets the name in namePrefix.
    section->setClock(steppingClock());
    auto *layout = new QVBoxLayout(window.get());
    // Adding the section to the layout makes the window its parent and so its owner.
    layout->addWidget(section);
    layout->addStretch();
    window->resize(480, 640);
    window->show();
    window->activateWindow();
    // Keyboard focus depends on an active window, and some cases send keys to the widget that has
    // the focus.
    if (!QTest::qWaitForWindowActive(window.get()))
        throw std::runtime_error("the window did not become active");
    connect(TransientMessages::of(section), &TransientMessages::messageShown, this,
            [this](const QString &text) { m_messages.append(text); });
    return {std::move(window), section};
}

QString TestPhotoSection::photoFolder() const
{
    return QDir(m_folders->documents).filePath(QStringLiteral("animal_images"));
}

// Sorted by name, so copies whose microseconds rise come in that order. The list is empty when the
// folder does not exist.
QStringList TestPhotoSection::copies() const
{
    return QDir(photoFolder()).entryList(QDir::Files, QDir::Name);
}

QStringList TestPhotoSection::messages() const
{
    return m_messages;
}

void TestPhotoSection::chosenImageIsCopiedAndShown_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("byKeyboard");

    QTest::newRow("gallery, click") << "Choose from Gallery" << false;
    QTest::newRow("files, enter") << "Browse Files" << true;
}

// Goes the whole way from the empty box through the dialog and a picker to the shown photo. Both
// pickers would deliver the same file, so the call counts must tell that only one was asked.
void TestPhotoSection::chosenImageIsCopiedAndShown()
{
    QFETCH(QString, entry);
    QFETCH(bool, byKeyboard);
    m_imagePicker->answer.file = m_source;
    m_filePicker->answer.file = m_source;
    const OpenSection open = openSection();
    QSignalSpy changed(open.section, &PhotoSection::photoPathChanged);
    QVERIFY(open.placeholderText()->isVisible());
    QCOMPARE(open.placeholderText()->text(), QStringLiteral("Tap to add photo"));
    QVERIFY(!open.removeButton()->isVisible());

    if (byKeyboard) {
        open.box()->setFocus();
        QTest::keyClick(open.box(), Qt::Key_Return);
    } else {
        QTest::mouseClick(open.box(), Qt::LeftButton);
    }
    // The dialog opens after the click has been handled, so it is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(open.dialog() && open.dialog()->isVisible(), 10000);
    QCOMPARE(open.dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Choose Image Source"));
    QStringList entries;
    DialogEntry *chosen = nullptr;
    for (DialogEntry *offered : open.dialog()->findChildren<DialogEntry *>()) {
        entries.append(offered->text());
        if (offered->text() == entry)
            chosen = offered;
    }
    // Compares the order of the entries as well as their texts.
    QCOMPARE(entries,
             (QStringList{QStringLiteral("Choose from Gallery"), QStringLiteral("Browse Files")}));
    QTest::mouseClick(chosen, Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(m_section->photoPath().has_value(), 10000);
    // The section stores its path with the platform's separators, so the expected path is
    // converted before the comparison.
    const QString expected =
        QDir::toNativeSeparators(QDir(photoFolder()).filePath(namePrefix + QStringLiteral(".png")));
    QCOMPARE(*m_section->photoPath(), expected);
    QCOMPARE(contentOf(expected), contentOf(m_source));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_imagePicker->answer.calls + m_filePicker->answer.calls, 1);
    if (entry == QStringLiteral("Browse Files")) {
        // The user sees the first text, while the list of patterns is what the dialog filters by;
        // both have to name the same five extensions.
        const FileFilter images{QStringLiteral("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"),
                                {QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                                 QStringLiteral("*.jpeg"), QStringLiteral("*.jpg"),
                                 QStringLiteral("*.png")}};
        QCOMPARE(m_filePicker->filters, QList<FileFilter>{images});
    }
    // The photo fills the box and is cut to its rounded corners.
    QTRY_VERIFY_WITH_TIMEOUT(open.box()->isShowingPhoto(), 10000);
    // The point at 100, 100 lies inside the photo, while 1, 1 lies in the corner that the rounding
    // cuts off.
    QCOMPARE(open.shownAt({100, 100}), QColor(Qt::red));
    QVERIFY(open.shownAt({1, 1}) != QColor(Qt::red));
    QVERIFY(!open.placeholderText()->isVisible());
    QVERIFY(open.removeButton()->isVisible());
    QCOMPARE(messages(), QStringList());
}

void TestPhotoSection::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("entry");

    QTest::newRow("gallery cancelled") << "Choose from Gallery";
    QTest::newRow("file dialog cancelled") << "Browse Files";
    // An empty entry stands for leaving the dialog with Escape, before a picker is asked.
    QTest::newRow("choice dismissed") << "";
}

// Whether the user backs out of the dialog or of a picker, the former path has to stay, with no
// signal and no message. That path needs no file behind it, as only its text is compared.
void TestPhotoSection::cancelChangesNothing()
{
    QFETCH(QString, entry);
    m_startPhoto = QStringLiteral("/photos/former.jpg");
    const OpenSection open = openSection();
    QSignalSpy changed(open.section, &PhotoSection::photoPathChanged);

    QTest::mouseClick(open.box(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(open.dialog() && open.dialog()->isVisible(), 10000);
    if (entry.isEmpty()) {
        // Sent to whichever widget has the focus, as a real key press would be, so it works only
        // if the dialog has taken the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!open.dialog(), 10000);
    } else {
        for (DialogEntry *offered : open.dialog()->findChildren<DialogEntry *>()) {
            if (offered->text() == entry)
                QTest::mouseClick(offered, Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_imagePicker->answer.calls + m_filePicker->answer.calls, 1,
                                  10000);
    }
    // Lets events still waiting be handled first, since the checks below expect that nothing has
    // changed.
    QCoreApplication::processEvents();

    QCOMPARE(m_section->photoPath(), std::optional(QStringLiteral("/photos/former.jpg")));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(messages(), QStringList());
    // The photo folder is created only for a copy, so cancelling must not leave an empty one
    // behind.
    QVERIFY(!QFileInfo::exists(photoFolder()));
    if (entry.isEmpty())
        QCOMPARE(m_imagePicker->answer.calls + m_filePicker->answer.calls, 0);
}

// The extension starts at the last dot of the file name, keeps its capitals, and does not count a
// dot that begins the name.
void TestPhotoSection::copyNameFollowsTheRule_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("extension");

    QTest::newRow("capitals kept") << "IMG_0042.JPG"
                                   << ".JPG";
    QTest::newRow("last dot counts") << "bella.final.jpeg"
                                     << ".jpeg";
    QTest::newRow("no extension") << "bella"
                                  << "";
    QTest::newRow("only a leading dot") << ".bella"
                                        << "";
    QTest::newRow("leading dot and extension") << ".bella.png"
                                               << ".png";
    // Looking for the last dot in the whole path would find the one in the folder and give
    // .2023/bella as the extension.
    QTest::newRow("dotted folder, no extension") << "show.2023/bella"
                                                 << "";
    QTest::newRow("dotted folder") << "show.2023/bella.gif"
                                   << ".gif";
}

// Calls the copying step on its own, with the same clock readings for each row, so only the
// extension of the copy differs.
void TestPhotoSection::copyNameFollowsTheRule()
{
    QFETCH(QString, source);
    QFETCH(QString, extension);
    const QString path = m_folder->filePath(QStringLiteral("source/") + source);
    // Some rows put the source into a subfolder that has to exist before the image can be written.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeImage(path, Qt::blue);
    const OpenSection open = openSection();

    AsyncCall<std::optional<QString>> copy(open.section->_saveImageToAppStorage(path));

    AWAIT_SUCCESS(copy);
    const QString expected =
        QDir::toNativeSeparators(QDir(photoFolder()).filePath(namePrefix + extension));
    QCOMPARE(copy.value(), std::optional(expected));
    QCOMPARE(copies(), QStringList{namePrefix + extension});
    QCOMPARE(contentOf(expected), contentOf(path));
    // Copying alone leaves the editor's photo to the caller.
    QCOMPARE(m_section->photoPath(), std::nullopt);
}

// With a clock that stands still, both copies would be called 1700000000123_1700000000123456.png.
// The second finds that name taken and counts the microseconds up to 1700000000123457, so the
// first copy is not overwritten.
void TestPhotoSection::copiesOfOneFileWithinOneMicrosecondDiffer()
{
    m_imagePicker->answer.file = m_source;
    const OpenSection open = openSection();
    // Replaces the stepping clock from openSection before the first copy is made.
    open.section->setClock([] { return firstReading; });

    AsyncCall<void> first(open.section->_pickImage());
    // The first copy has to be finished before the second starts, so that its name is already
    // taken on disk.
    AWAIT_SUCCESS(first);
    const std::optional<QString> firstCopy = m_section->photoPath();
    AsyncCall<void> second(open.section->_pickImage());
    AWAIT_SUCCESS(second);

    QCOMPARE(copies(), (QStringList{QStringLiteral("1700000000123_1700000000123456.png"),
                                    QStringLiteral("1700000000123_1700000000123457.png")}));
    QVERIFY(firstCopy);
    QVERIFY(m_section->photoPath() != firstCopy);
    QCOMPARE(contentOf(*firstCopy), contentOf(m_source));
    QCOMPARE(contentOf(*m_section->photoPath()), contentOf(m_source));
}

// Each reason is a part of the message that only has to occur somewhere in it, so the paths around
// it may vary.
void TestPhotoSection::failedCopyKeepsThePath_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    QTest::newRow("vanished source") << "vanished"
                                     << "no longer exists";
    QTest::newRow("source is a folder") << "folder"
                                        << "is a folder";
    QTest::newRow("unreadable source") << "unreadable"
                                       << "cannot be read";
    QTest::newRow("documents folder unknown") << "no documents"
                                              << "documents folder cannot be found";
    QTest::newRow("documents folder is a file") << "documents file"
                                                << "cannot be created";
    QTest::newRow("unwritable documents folder") << "unwritable documents"
                                                 << "cannot be created";
}

// Breaks one thing per row, either at the source or at the documents folder, and expects the same
// outcome: one message, the former path, no signal and no copy.
void TestPhotoSection::failedCopyKeepsThePath()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const bool needsPermissions =
        fault == QStringLiteral("unreadable") || fault == QStringLiteral("unwritable documents");
    // Root may read and write regardless of permission bits, so these two faults could not be
    // produced.
    if (needsPermissions && geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");

    QString source = m_source;
    if (fault == QStringLiteral("vanished")) {
        QVERIFY(QFile::remove(m_source));
    } else if (fault == QStringLiteral("folder")) {
        // A folder with the name of an image, which the extension alone would not give away.
        source = m_folder->filePath(QStringLiteral("source/album.jpg"));
        QVERIFY(QDir().mkpath(source));
    } else if (fault == QStringLiteral("unreadable")) {
        // Takes away the right to read but leaves the file in place, which sets this row apart
        // from the vanished one.
        QVERIFY(QFile::setPermissions(m_source, QFile::WriteOwner));
    } else if (fault == QStringLiteral("no documents")) {
        // An empty path is how the folders double says that there is no documents folder.
        m_folders->documents.clear();
    } else if (fault == QStringLiteral("documents file")) {
        m_folders->documents = m_folder->filePath(QStringLiteral("Documents"));
        QFile file(m_folders->documents);
        // Opening for writing creates the file, and no photo folder can be made below a file.
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (fault == QStringLiteral("unwritable documents")) {
        m_folders->documents = m_folder->filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(m_folders->documents));
        // The folder can still be listed and entered; only creating something in it fails.
        QVERIFY(QFile::setPermissions(m_folders->documents, QFile::ReadOwner | QFile::ExeOwner));
    }
    m_startPhoto = QStringLiteral("/photos/former.jpg");
    m_imagePicker->answer.file = source;
    const OpenSection open = openSection();
    QSignalSpy changed(open.section, &PhotoSection::photoPathChanged);

    AsyncCall<void> pick(open.section->_pickImage());

    // The coroutine has to end normally: it turns the failure into a message and lets no exception
    // out to its caller.
    AWAIT_SUCCESS(pick);
    QTRY_COMPARE_WITH_TIMEOUT(messages().size(), 1, 10000);
    QVERIFY2(messages().first().startsWith(QStringLiteral("Error saving image: ")),
             qPrintable(messages().first()));
    QVERIFY2(messages().first().contains(reason), qPrintable(messages().first()));
    QCOMPARE(m_section->photoPath(), std::optional(QStringLiteral("/photos/former.jpg")));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(copies(), QStringList());
    // cleanup restores only the outermost folder, so the documents folder inside it gets its
    // rights back here.
    if (needsPermissions)
        QFile::setPermissions(m_folders->documents,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPhotoSection::failedPickerIsReportedOnce_data()
{
    QTest::addColumn<bool>("gallery");
    QTest::addColumn<QString>("message");

    QTest::newRow("gallery") << true << "Error picking image: the photo library is not available";
    QTest::newRow("files") << false << "Error picking image: the open dialog is not available";
}

// Both pickers fail with different texts, so the message also shows which one was asked. Comparing
// the whole list proves that there was one message and not two.
void TestPhotoSection::failedPickerIsReportedOnce()
{
    QFETCH(bool, gallery);
    QFETCH(QString, message);
    m_imagePicker->answer.fails = true;
    m_filePicker->answer.fails = true;
    m_startPhoto = QStringLiteral("/photos/former.jpg");
    const OpenSection open = openSection();

    AsyncCall<void> pick(gallery ? open.section->_pickImage()
                                 : open.section->_pickImageFromFiles());

    AWAIT_SUCCESS(pick);
    QTRY_COMPARE_WITH_TIMEOUT(messages(), QStringList{message}, 10000);
    QCOMPARE(m_section->photoPath(), std::optional(QStringLiteral("/photos/former.jpg")));
}

// Removing clears the path and the display but leaves the copied file on disk.
void TestPhotoSection::removePhotoKeepsTheCopy()
{
    m_imagePicker->answer.file = m_source;
    const OpenSection open = openSection();
    AsyncCall<void> pick(open.section->_pickImage());
    AWAIT_SUCCESS(pick);
    const QString copy = *m_section->photoPath();
    QTRY_VERIFY_WITH_TIMEOUT(open.box()->isShowingPhoto(), 10000);
    // Created after the pick, so the one signal it counts comes from the removal.
    QSignalSpy changed(open.section, &PhotoSection::photoPathChanged);

    QTest::mouseClick(open.removeButton(), Qt::LeftButton);

    QCOMPARE(m_section->photoPath(), std::nullopt);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!open.removeButton()->isVisible());
    QVERIFY(!open.box()->isShowingPhoto());
    QVERIFY(open.placeholderText()->isVisible());
    QVERIFY(!open.note()->isVisible());
    QVERIFY(QFileInfo::exists(copy));
}

void TestPhotoSection::unreadablePhotoShowsANote_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("not an image") << QByteArray("this is no picture");
    // Empty content means that no file is written at all.
    QTest::newRow("file gone") << QByteArray();
}

// A photo that cannot be shown keeps its path and its remove button, so the reference is not lost
// silently and the user can still clear it.
void TestPhotoSection::unreadablePhotoShowsANote()
{
    QFETCH(QByteArray, content);
    const QString path = m_folder->filePath(QStringLiteral("source/broken.png"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_startPhoto = path;

    const OpenSection open = openSection();

    // Loading may finish after the section is shown, so the note is waited for; the other checks
    // rely on that having happened.
    QTRY_VERIFY_WITH_TIMEOUT(open.note()->isVisible(), 10000);
    QVERIFY(!open.note()->text().isEmpty());
    QVERIFY(open.placeholderText()->isVisible());
    QVERIFY(!open.box()->isShowingPhoto());
    QVERIFY(open.removeButton()->isVisible());
    QCOMPARE(m_section->photoPath(), std::optional(path));
}

// Sends the drag events straight to the box, which needs no real pointer or window system. Enter
// comes before drop, as it would in a real drag.
void TestPhotoSection::droppedImageIsCopied()
{
    const OpenSection open = openSection();
    QSignalSpy changed(open.section, &PhotoSection::photoPathChanged);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_source)});
    const QPoint centre = open.box()->rect().center();

    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the box has handled the event, so the answer can be read at once;
    // the copying after the drop runs on and is waited for.
    QCoreApplication::sendEvent(open.box(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(open.box(), &drop);

    QTRY_VERIFY_WITH_TIMEOUT(m_section->photoPath().has_value(), 10000);
    // The same name as for a picked file shows that a dropped one is copied by the same rule.
    QCOMPARE(copies(), QStringList{namePrefix + QStringLiteral(".png")});
    QCOMPARE(changed.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(open.box()->isShowingPhoto(), 10000);
}

void TestPhotoSection::droppedOtherFileIsRefused()
{
    const QString notes = m_folder->filePath(QStringLiteral("source/notes.txt"));
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Closing leaves an empty text file, so there is a real file to offer.
    file.close();
    const OpenSection open = openSection();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(notes)});

    QDragEnterEvent enter(open.box()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // Cleared beforehand, so an accepted event could only come from the handling below.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(open.box(), &enter);

    QVERIFY(!enter.isAccepted());
}

void TestPhotoSection::emptyBoxFollowsTheScheme_data()
{
    QTest::addColumn<ColorScheme::Brightness>("brightness");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");

    // Only computed here, not applied; the dark row takes its colours from the scheme, while the
    // light row has fixed greys.
    const ColorScheme dark = Theme::schemeFor(ColorScheme::Brightness::Dark);
    QTest::newRow("light") << ColorScheme::Brightness::Light << QColor(0xee, 0xee, 0xee)
                           << QColor(0x75, 0x75, 0x75);
    QTest::newRow("dark") << ColorScheme::Brightness::Dark << dark.surfaceContainerHighest
                          << dark.onSurfaceVariant;
}

// The theme belongs to the whole application, so it is set before the section is built and put
// back to light at the end.
void TestPhotoSection::emptyBoxFollowsTheScheme()
{
    QFETCH(ColorScheme::Brightness, brightness);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    Theme::apply(Theme::schemeFor(brightness));

    const OpenSection open = openSection();

    // A point near the left edge, where the fill of the empty box is expected.
    QCOMPARE(open.shownAt({20, 100}), fill);
    // The colour is looked up in the style sheet by its name in the form #757575, since drawn text
    // has blended edges and no reliable pixel to read.
    QVERIFY2(open.placeholderText()->styleSheet().contains(text.name()),
             qPrintable(open.placeholderText()->styleSheet()));
    Theme::apply(Theme::schemeFor(ColorScheme::Brightness::Light));
}

QTEST_MAIN(TestPhotoSection)
#include "tst_photo_section.moc"
