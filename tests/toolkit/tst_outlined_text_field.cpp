/*
 * Drives OutlinedTextField widgets with simulated keys and clicks and checks what a user would
 * notice: the error label, the clear button, the text, the focus and the height. init() builds a
 * window and layout before each test function or data row and cleanup() destroys them, so no field
 * lives on into the next case. Tests that depend on visibility, focus or layout pass their fields
 * to add(), which places them in that window. The validation tests share requireName() as their
 * validator, alone or through a FormValidator.
 */
#include "toolkit/form_validator.h"
#include "toolkit/outlined_text_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A returned string is the error to show; nullopt accepts the text. isEmpty() does not trim, so
// three spaces count as a name.
std::optional<QString> requireName(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Breeder name is required");
    return std::nullopt;
}

} // namespace

// Lets the enum travel as a data column, whose values are stored by metatype. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(OutlinedTextField::InputKind)

class TestOutlinedTextField : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void validationMessageShowsUnderTheField_data();
    void validationMessageShowsUnderTheField();
    void messageStaysWhileTypingUntilValidatedAgain();
    void formValidatesEveryFieldAndFocusesTheFirstFailure();
    void enterKey_data();
    void enterKey();
    void inputKindsMarkTheEditor_data();
    void inputKindsMarkTheEditor();
    void clearButtonPresentOnlyWithText();
    void multiLineFieldIsTallerByItsLines();

private:
    // Hands the field to the window's layout, which makes m_window its owner: fields are created
    // with new and not deleted by the tests.
    OutlinedTextField *add(OutlinedTextField *field);

    std::unique_ptr<QWidget> m_window;
    // Belongs to m_window, so it is valid only between init() and cleanup().
    QVBoxLayout *m_layout = nullptr;
};

OutlinedTextField *TestOutlinedTextField::add(OutlinedTextField *field)
{
    m_layout->addWidget(field);
    // A widget added to the layout of a visible window is otherwise shown only when events are
    // next processed, and the callers check visibility before that.
    field->show();
    return field;
}

void TestOutlinedTextField::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 600);
    m_layout = new QVBoxLayout(m_window.get());
    m_window->show();
    // Focus and geometry can be relied on only once the window is exposed. A failure here makes Qt
    // Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestOutlinedTextField::cleanup()
{
    m_window.reset();
}

void TestOutlinedTextField::validationMessageShowsUnderTheField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QString() << QStringLiteral("Breeder name is required");
    QTest::newRow("spaces pass, untrimmed") << QStringLiteral("   ") << QString();
    QTest::newRow("a name") << QStringLiteral("Anna") << QString();
}

void TestOutlinedTextField::validationMessageShowsUnderTheField()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto *field = new OutlinedTextField(QStringLiteral("Breeder Name *"));
    field->setValidator(requireName);
    add(field);
    // An empty string sends no key, so the "empty" row validates an untouched field.
    QTest::keyClicks(field->editor(), typed);

    // The row's message doubles as the expected verdict: no message means validate() must return
    // true.
    QCOMPARE(field->validate(), message.isEmpty());

    // Found by object name. The label is there even without an error; only its visibility changes.
    auto *shown = field->findChild<QLabel *>(QStringLiteral("errorText"));
    QCOMPARE(field->errorText(), message);
    QCOMPARE(shown->isVisible(), !message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(shown->text(), message);
        // geometry() is relative to the label's parent and mapTo() to the field, so both are
        // heights in the field as long as the label is its direct child.
        QVERIFY(shown->geometry().top() > field->editor()->mapTo(field, QPoint(0, 0)).y());
    }
}

void TestOutlinedTextField::messageStaysWhileTypingUntilValidatedAgain()
{
    auto *field = new OutlinedTextField(QStringLiteral("Breeder Name *"));
    field->setValidator(requireName);
    add(field);
    QVERIFY(!field->validate());

    // "A" already satisfies the validator, yet the old message must stay: validate() clears it,
    // not the keystroke.
    QTest::keyClicks(field->editor(), QStringLiteral("A"));
    QCOMPARE(field->errorText(), QStringLiteral("Breeder name is required"));

    QVERIFY(field->validate());
    QVERIFY(field->errorText().isEmpty());
    QVERIFY(!field->findChild<QLabel *>(QStringLiteral("errorText"))->isVisible());
}

void TestOutlinedTextField::formValidatesEveryFieldAndFocusesTheFirstFailure()
{
    auto *valid =
        new OutlinedTextField(QStringLiteral("Email"), OutlinedTextField::InputKind::Email);
    auto *firstEmpty = new OutlinedTextField(QStringLiteral("Name *"));
    auto *secondEmpty = new OutlinedTextField(QStringLiteral("Breed Name *"));
    for (OutlinedTextField *field : {valid, firstEmpty, secondEmpty}) {
        field->setValidator(requireName);
        add(field);
    }
    valid->setText(QStringLiteral("anna@example.org"));
    FormValidator form;
    form.addField(valid);
    form.addField(firstEmpty);
    form.addField(secondEmpty);

    // Two of the three fields are empty. The messages checked below show that validation goes on
    // past the first failure.
    QVERIFY(!form.validate());

    QVERIFY(valid->errorText().isEmpty());
    QVERIFY(!firstEmpty->errorText().isEmpty());
    QVERIFY(!secondEmpty->errorText().isEmpty());
    // Retried while events run, because an editor gains focus only in an active window and
    // activation may come late.
    QTRY_VERIFY(firstEmpty->editor()->hasFocus());

    firstEmpty->setText(QStringLiteral("Anna"));
    secondEmpty->setText(QStringLiteral("Sheltie"));
    // Errors left from the failed round must not block the next one.
    QVERIFY(form.validate());
}

void TestOutlinedTextField::enterKey_data()
{
    QTest::addColumn<OutlinedTextField::InputKind>("kind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("multi-line breaks the line")
        << OutlinedTextField::InputKind::MultiLine << QStringLiteral("Main St 1\nSpringfield");
    QTest::newRow("one line keeps one line")
        << OutlinedTextField::InputKind::Plain << QStringLiteral("Main St 1Springfield");
}

void TestOutlinedTextField::enterKey()
{
    QFETCH(OutlinedTextField::InputKind, kind);
    QFETCH(QString, expected);
    auto *field = new OutlinedTextField(QStringLiteral("Address"), kind);
    add(field);

    QTest::keyClicks(field->editor(), QStringLiteral("Main St 1"));
    // A QLineEdit answers Return with a signal and inserts nothing, so the words run together as
    // "Main St 1Springfield"; the multi-line editor puts a newline between them.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::keyClicks(field->editor(), QStringLiteral("Springfield"));

    QCOMPARE(field->text(), expected);
}

void TestOutlinedTextField::inputKindsMarkTheEditor_data()
{
    QTest::addColumn<OutlinedTextField::InputKind>("kind");
    // The flag travels as an int and is turned back into InputMethodHints in the test.
    QTest::addColumn<int>("hint");

    QTest::newRow("e-mail") << OutlinedTextField::InputKind::Email
                            << static_cast<int>(Qt::ImhEmailCharactersOnly);
    QTest::newRow("phone") << OutlinedTextField::InputKind::Phone
                           << static_cast<int>(Qt::ImhDialableCharactersOnly);
    QTest::newRow("web address") << OutlinedTextField::InputKind::WebAddress
                                 << static_cast<int>(Qt::ImhUrlCharactersOnly);
    QTest::newRow("number") << OutlinedTextField::InputKind::Number
                            << static_cast<int>(Qt::ImhFormattedNumbersOnly);
}

void TestOutlinedTextField::inputKindsMarkTheEditor()
{
    QFETCH(OutlinedTextField::InputKind, kind);
    QFETCH(int, hint);
    // Needs no window: hints, editor type and text can be read from a field that was never shown.
    OutlinedTextField field(QStringLiteral("Field"), kind);

    QVERIFY(field.editor()->inputMethodHints() & Qt::InputMethodHints(hint));
    QVERIFY(qobject_cast<QLineEdit *>(field.editor()));
    // Nothing typed is refused: the kinds only tell what is expected.
    field.setText(QStringLiteral("not a number @ all"));
    QCOMPARE(field.text(), QStringLiteral("not a number @ all"));
}

void TestOutlinedTextField::clearButtonPresentOnlyWithText()
{
    auto *field = new OutlinedTextField(QStringLiteral("Search by Name"));
    field->setClearButtonEnabled(true);
    add(field);
    auto *clear = field->findChild<QAbstractButton *>(QStringLiteral("clearButton"));
    QVERIFY(!clear->isVisible());

    QTest::keyClicks(field->editor(), QStringLiteral("Bel"));
    QVERIFY(clear->isVisible());

    // The button empties the text and, with nothing left to clear, hides itself.
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(field->text().isEmpty());
    QVERIFY(!clear->isVisible());
}

void TestOutlinedTextField::multiLineFieldIsTallerByItsLines()
{
    auto *oneLine = new OutlinedTextField(QStringLiteral("Name"));
    auto *fiveLines =
        new OutlinedTextField(QStringLiteral("Address"), OutlinedTextField::InputKind::MultiLine);
    add(oneLine);
    add(fiveLines);
    auto *editor = qobject_cast<QPlainTextEdit *>(fiveLines->editor());
    QVERIFY(editor);

    const int lineSpacing = editor->fontMetrics().lineSpacing();
    // With a line spacing of 17 pixels, for example, the editor must be 85 to 101 pixels high:
    // five lines fit, a sixth does not.
    QVERIFY(editor->height() >= 5 * lineSpacing);
    QVERIFY(editor->height() < 6 * lineSpacing);
    // Five lines against one make four extra. Asking for more than three leaves room for margins
    // that differ between the two editors.
    QVERIFY(fiveLines->sizeHint().height() > oneLine->sizeHint().height() + 3 * lineSpacing);
}

QTEST_MAIN(TestOutlinedTextField)
#include "tst_outlined_text_field.moc"
