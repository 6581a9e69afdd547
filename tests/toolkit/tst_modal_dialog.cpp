/*
 * Opens ModalDialog and confirmDeletion over a small window and ends them in each way a user or
 * caller can, checking the answer that comes back. exec shows the dialog at once and hands back an
 * awaitable, which TaskResult holds until isReady; an empty optional means the dialog was closed
 * without an answer. The helpers find the open dialog's buttons and its scrim by searching the
 * window's children, so the tests need no access to the dialog's inner parts. Before each test
 * init builds a window whose line edit has the focus and serves as the opener.
 */
#include "task_result.h"
#include "toolkit/confirm_deletion.h"
#include "toolkit/modal_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The ways a dialog can be ended from outside; a data row picks one and conclude carries it out.
enum class Outcome
{
    AnswerButton,
    ScrimClick,
    Escape
};

// Returns the first visible button with exactly this text, or null. Hidden buttons are skipped, so
// one that is not on screen cannot be clicked by mistake.
QPushButton *buttonWithText(QWidget *window, const QString &text)
{
    const auto buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

// Null means that no dialog is open: a scrim that still exists but is hidden does not count.
QWidget *openScrim(QWidget *window)
{
    const auto scrims = window->findChildren<QWidget *>(QStringLiteral("dialogScrim"));
    for (QWidget *scrim : scrims) {
        if (scrim->isVisible()) {
            return scrim;
        }
    }
    return nullptr;
}

// Ends the open dialog of `window` in the way the outcome names.
void conclude(QWidget *window, Outcome outcome, const QString &answerButton)
{
    switch (outcome) {
    case Outcome::AnswerButton:
        // The button must be on screen at this point, as the lookup gives null otherwise.
        QTest::mouseClick(buttonWithText(window, answerButton), Qt::LeftButton);
        break;
    case Outcome::ScrimClick:
        // The point is close to the scrim's top left corner, where it has to miss the dialog.
        QTest::mouseClick(openScrim(window), Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Outcome::Escape:
        // Goes to whatever has the focus, so it also relies on the dialog having taken the focus
        // when it opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    }
}

} // namespace

// Needed for the Outcome columns of the data tables; it has to stand at global scope, after the
// enum and outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class TestModalDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void clickOnTheDialogItselfKeepsItOpen();
    void plainButtonLeavesClosingToTheCaller();
    void entryAnswersWithItsValue();
    void titleKeepsToOneLineWhileItFits_data();
    void titleKeepsToOneLineWhileItFits();
    void wideDialogGrowsWithinTheWindow_data();
    void wideDialogGrowsWithinTheWindow();
    void tabStaysInsideTheDialog();
    void focusReturnsAfterClosing();
    void confirmDeletion_data();
    void confirmDeletion();
    void textIsShownAsTyped();
    void windowGoingAwayReleasesTheOpener();

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through its layout, so it is gone once the window is reset.
    QLineEdit *m_pageField = nullptr;
};

void TestModalDialog::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 500);
    auto *layout = new QVBoxLayout(m_window.get());
    m_pageField = new QLineEdit;
    layout->addWidget(m_pageField);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Gives the page a focus owner, which the dialog takes over and has to restore.
    m_pageField->setFocus();
}

void TestModalDialog::cleanup()
{
    m_window.reset();
}

void TestModalDialog::outcomes_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("answered");

    QTest::newRow("answer button") << Outcome::AnswerButton << true;
    QTest::newRow("click on the scrim") << Outcome::ScrimClick << false;
    QTest::newRow("Escape") << Outcome::Escape << false;
}

void TestModalDialog::outcomes()
{
    QFETCH(Outcome, outcome);
    QFETCH(bool, answered);
    // The dialog is expected to delete itself after closing; the QPointer turns null when it does.
    QPointer<ModalDialog> dialog = new ModalDialog(m_pageField);
    dialog->setTitle(QStringLiteral("Pick"));
    dialog->setContent(new QLineEdit);
    dialog->addAnswerButton(QStringLiteral("Forty-two"), 42);
    TaskResult<std::optional<QVariant>> answer(dialog->exec());
    QVERIFY(dialog->isOpen());
    QVERIFY(openScrim(m_window.get()));
    // The scrim has to cover the whole window, or parts of the page would stay clickable.
    QCOMPARE(openScrim(m_window.get())->geometry(), m_window->rect());

    conclude(m_window.get(), outcome, QStringLiteral("Forty-two"));

    QTRY_VERIFY(answer.isReady());
    QCOMPARE(answer.value().has_value(), answered);
    if (answered) {
        QCOMPARE(*answer.value(), QVariant(42));
    }
    // The scrim must be hidden by the time the answer is there, while the deletion of the dialog
    // may take further turns of the event loop.
    QVERIFY(!openScrim(m_window.get()));
    QTRY_VERIFY(dialog.isNull());
}

void TestModalDialog::clickOnTheDialogItselfKeepsItOpen()
{
    auto *dialog = new ModalDialog(m_pageField);
    dialog->setTitle(QStringLiteral("Delete Breed"));
    dialog->setText(QStringLiteral("Are you sure?"));
    TaskResult<std::optional<QVariant>> answer(dialog->exec());

    // The click is sent to the scrim itself, at a point 30 pixels inside the dialog's top left
    // corner, so only the position can tell that it was not a click outside.
    QTest::mouseClick(openScrim(m_window.get()), Qt::LeftButton, {},
                      dialog->geometry().topLeft() + QPoint(30, 30));

    QVERIFY(dialog->isOpen());
    QVERIFY(!answer.isReady());
    dialog->dismiss();
    QTRY_VERIFY(answer.isReady());
}

// A button from addButton carries no answer: clicking it only emits clicked, and the dialog stays
// open until the caller passes a value to finish.
void TestModalDialog::plainButtonLeavesClosingToTheCaller()
{
    auto *dialog = new ModalDialog(m_pageField);
    int saves = 0;
    connect(dialog->addButton(QStringLiteral("Save")), &QPushButton::clicked, this,
            [&saves] { ++saves; });
    TaskResult<std::optional<QVariant>> answer(dialog->exec());

    QTest::mouseClick(buttonWithText(m_window.get(), QStringLiteral("Save")), Qt::LeftButton);
    QCOMPARE(saves, 1);
    QVERIFY(dialog->isOpen());

    dialog->finish(QStringLiteral("saved"));
    QTRY_VERIFY(answer.isReady());
    QCOMPARE(*answer.value(), QVariant(QStringLiteral("saved")));
}

void TestModalDialog::entryAnswersWithItsValue()
{
    auto *dialog = new ModalDialog(m_pageField);
    dialog->setTitle(QStringLiteral("Pedigree Options"));
    dialog->addEntry({}, QStringLiteral("Open Existing Pedigree"), {}, QStringLiteral("open"));
    // The last argument is the answer that a click on this entry gives; the entry itself is
    // returned so that the test can click it.
    QWidget *generate = dialog->addEntry({}, QStringLiteral("Generate New Pedigree"),
                                         QStringLiteral("This will replace the existing file"),
                                         QStringLiteral("generate"));
    TaskResult<std::optional<QVariant>> answer(dialog->exec());

    QTest::mouseClick(generate, Qt::LeftButton);

    QTRY_VERIFY(answer.isReady());
    QCOMPARE(*answer.value(), QVariant(QStringLiteral("generate")));
}

void TestModalDialog::titleKeepsToOneLineWhileItFits_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("oneLine");

    QTest::newRow("short") << QStringLiteral("Delete?") << true;
    QTest::newRow("longer than the narrowest dialog")
        << QStringLiteral("Choose Image Source") << true;
    QTest::newRow("longer than the widest dialog")
        << QStringLiteral("A title far too long for any dialog this window could ever show")
        << false;
}

// Entries narrower than the title: the dialog widens for the title, up to its widest.
void TestModalDialog::titleKeepsToOneLineWhileItFits()
{
    QFETCH(QString, title);
    QFETCH(bool, oneLine);
    auto *dialog = new ModalDialog(m_pageField);
    dialog->setTitle(title);
    dialog->addEntry({}, QStringLiteral("Files"), {}, 1);
    TaskResult<std::optional<QVariant>> answer(dialog->exec());
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"));

    QTRY_VERIFY(label->isVisible() && label->height() > 0);
    // A label lower than two line spacings counts as one line: with a spacing of 16, a height up
    // to 31 is one line and 32 or more means the title has wrapped.
    const int lineHeight = label->fontMetrics().lineSpacing();
    QCOMPARE(label->height() < 2 * lineHeight, oneLine);
    // 560 is the widest a dialog gets unless setMaximumDialogWidth is called, as the first row of
    // the wide dialog test shows too.
    QVERIFY(dialog->width() <= 560);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(answer.isReady());
}

namespace {

// Content that asks for a width of its own, as a table does.
class SizedContent final : public QWidget
{
public:
    // The size is only a hint to the layout, so the dialog remains free to give the content less
    // room.
    explicit SizedContent(QSize size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

void TestModalDialog::wideDialogGrowsWithinTheWindow_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("contentWidth");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // A maximum of 0 leaves the dialog at its default, which cuts content 800 wide down to a
    // dialog of 560.
    QTest::newRow("usual dialog, wide content") << 0 << 800 << 1200 << 560 << 560;
    // The dialog must come out wider than its 700 of content, because of its own margins, yet stay
    // below the 960 allowed.
    QTest::newRow("wide dialog, its content's width") << 960 << 700 << 1200 << 701 << 959;
    QTest::newRow("wide dialog, content wider still") << 900 << 1100 << 1200 << 900 << 900;
    // Here the window is the limit: the dialog stays 48 pixels narrower than it, and 700 - 48 is
    // 652.
    QTest::newRow("wide dialog, narrow window") << 960 << 800 << 700 << 652 << 652;
}

// The content scrolls sideways where the dialog cannot be as wide as it.
void TestModalDialog::wideDialogGrowsWithinTheWindow()
{
    QFETCH(int, maximum);
    QFETCH(int, contentWidth);
    QFETCH(int, windowWidth);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    m_window->resize(windowWidth, 500);
    auto *dialog = new ModalDialog(m_pageField);
    dialog->setTitle(QStringLiteral("Import"));
    if (maximum > 0)
        dialog->setMaximumDialogWidth(maximum);
    dialog->setContent(new SizedContent(QSize(contentWidth, 40)));
    TaskResult<std::optional<QVariant>> answer(dialog->exec());
    // The width is polled because the layout may settle only after exec has returned; the message
    // gives the width last seen.
    QTRY_VERIFY2(dialog->isVisible() && dialog->width() >= lowest && dialog->width() <= highest,
                 qPrintable(QString::number(dialog->width())));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(answer.isReady());
}

void TestModalDialog::tabStaysInsideTheDialog()
{
    auto *dialog = new ModalDialog(m_pageField);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QLineEdit);
    dialog->setContent(content);
    dialog->addAnswerButton(QStringLiteral("OK"), true);
    TaskResult<std::optional<QVariant>> answer(dialog->exec());
    QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));

    // Six presses are more than the three stops added above, so the focus has to wrap around at
    // the end instead of moving on to the page's field.
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    }
    dialog->dismiss();
}

void TestModalDialog::focusReturnsAfterClosing()
{
    // The field must really hold the focus before the dialog opens, or its return would prove
    // nothing.
    QTRY_VERIFY(m_pageField->hasFocus());
    auto *dialog = new ModalDialog(m_pageField);
    dialog->setContent(new QLineEdit);
    TaskResult<std::optional<QVariant>> answer(dialog->exec());
    QTRY_VERIFY(!m_pageField->hasFocus());

    dialog->dismiss();

    QTRY_VERIFY(m_pageField->hasFocus());
}

void TestModalDialog::confirmDeletion_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirmed");

    QTest::newRow("Delete") << Outcome::AnswerButton << QStringLiteral("Delete") << true;
    QTest::newRow("Cancel") << Outcome::AnswerButton << QStringLiteral("Cancel") << false;
    // conclude looks at the button text only for AnswerButton, so it stays empty in these rows.
    QTest::newRow("click outside") << Outcome::ScrimClick << QString() << false;
    QTest::newRow("Escape") << Outcome::Escape << QString() << false;
}

void TestModalDialog::confirmDeletion()
{
    QFETCH(Outcome, outcome);
    QFETCH(QString, button);
    QFETCH(bool, confirmed);
    // The leading :: picks the free function, which the test method of the same name would hide.
    // Its answer is a plain bool, so Cancel, a click outside and Escape all come back as false.
    TaskResult<bool> answer(
        ::confirmDeletion(m_pageField, QStringLiteral("Delete Custom Field"),
                          QStringLiteral("Are you sure you want to delete \"Coat\"?")));
    auto *deleteButton =
        qobject_cast<Button *>(buttonWithText(m_window.get(), QStringLiteral("Delete")));
    // The cast gives null for a missing button as well as for one that is not a toolkit Button,
    // whose kind is checked next.
    QVERIFY(deleteButton);
    QCOMPARE(deleteButton->kind(), Button::Kind::Danger);
    QVERIFY(buttonWithText(m_window.get(), QStringLiteral("Cancel")));

    conclude(m_window.get(), outcome, button);

    QTRY_VERIFY(answer.isReady());
    QCOMPARE(answer.value(), confirmed);
}

void TestModalDialog::textIsShownAsTyped()
{
    // Holds both a tag and an entity: a label that guessed its format could show this as rich
    // text, with the markup gone and the entity turned into a plain ampersand.
    const QString name = QStringLiteral("<b>Shel</b>tie &amp; co");
    TaskResult<bool> answer(::confirmDeletion(m_pageField, QStringLiteral("Delete Breed"),
                                              QStringLiteral("Are you sure you want to delete \"") +
                                                  name + QStringLiteral("\"?")));
    auto *text = m_window->findChild<QLabel *>(QStringLiteral("dialogText"));
    QVERIFY(text);
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QVERIFY(text->text().contains(name));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(answer.isReady());
}

void TestModalDialog::windowGoingAwayReleasesTheOpener()
{
    auto *dialog = new ModalDialog(m_pageField);
    TaskResult<std::optional<QVariant>> answer(dialog->exec());

    // Destroys the page field and the window while the dialog is open. The awaiting side must
    // still be released, with an empty optional; cleanup then resets a pointer that is already
    // null, which does nothing.
    m_window.reset();

    QTRY_VERIFY(answer.isReady());
    QVERIFY(!answer.value().has_value());
}

QTEST_MAIN(TestModalDialog)
#include "tst_modal_dialog.moc"
