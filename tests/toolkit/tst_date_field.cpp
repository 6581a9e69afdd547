/*
 * Drives a DateField with mouse and key events and watches two signals: clicked, which asks for
 * the calendar, and dateEdited, which reports a date that was read. Typed text is read when the
 * focus leaves the field or validate() is called, not on each key. Text set by the program is
 * accepted as it is until the user changes it. Tests that depend on focus or on what lies under
 * the pointer first wait until their window is exposed.
 */
#include "toolkit/date_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestDateField : public QObject
{
    Q_OBJECT

private slots:
    void iconAndKeysOpenTheCalendar_data();
    void iconAndKeysOpenTheCalendar();
    void typedDatesAreReadOnLeaving_data();
    void typedDatesAreReadOnLeaving();
    void setTextIsKeptUntilEdited();
};

void TestDateField::iconAndKeysOpenTheCalendar_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("opens");

    QTest::newRow("click on the calendar icon") << QStringLiteral("icon") << true;
    QTest::newRow("Alt+Down") << QStringLiteral("alt down") << true;
    QTest::newRow("F4") << QStringLiteral("f4") << true;
    // The text takes the click and the keys, for typing.
    QTest::newRow("click on the text") << QStringLiteral("text") << false;
    QTest::newRow("space key") << QStringLiteral("space") << false;
}

void TestDateField::iconAndKeysOpenTheCalendar()
{
    QFETCH(QString, how);
    QFETCH(bool, opens);
    QWidget window;
    auto *field = new DateField(QStringLiteral("Date of Birth *"), &window);
    field->setPlaceholder(QStringLiteral("MM/DD/YYYY"));
    // No layout is involved, so the size is set by hand. The fractions passed to clickAt below
    // refer to this width of 400.
    field->resize(400, field->sizeHint().height());
    window.resize(400, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(field, &QAbstractButton::clicked);

    // A click goes to what lies under the pointer, as the window system sends it.
    const auto clickAt = [field](double across) {
        const QPoint point(static_cast<int>(field->width() * across), field->height() / 2);
        // Finds the innermost child at the point, or null where the field itself is hit. The event
        // needs coordinates relative to its receiver, hence the mapping.
        QWidget *target = field->childAt(point);
        QTest::mouseClick(target ? target : field, Qt::LeftButton, {},
                          target ? target->mapFrom(field, point) : point);
    };
    if (how == QLatin1StringView("icon")) {
        // About 12 pixels from the right edge, over the icon; 0.2 below is 80 pixels from the
        // left, over the text.
        clickAt(0.97);
    } else if (how == QLatin1StringView("text")) {
        clickAt(0.2);
        QTRY_VERIFY(field->editor()->hasFocus());
    } else {
        // Focus given to the field must end up in its editor, which then receives the keys. The
        // field has to pick out the ones that open the calendar and leave the space to the text.
        field->setFocus();
        QVERIFY(field->editor()->hasFocus());
        if (how == QLatin1StringView("alt down"))
            QTest::keyClick(field->editor(), Qt::Key_Down, Qt::AltModifier);
        else if (how == QLatin1StringView("f4"))
            QTest::keyClick(field->editor(), Qt::Key_F4);
        else
            QTest::keyClick(field->editor(), Qt::Key_Space);
    }

    // Exactly one signal, so an event handled by both the editor and the field would be noticed.
    QCOMPARE(clicked.count(), opens ? 1 : 0);
}

void TestDateField::typedDatesAreReadOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("read");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    const QString like = QStringLiteral("Enter a date like 03/07/2021");
    QTest::newRow("as shown") << "03/07/2021" << QDate(2021, 3, 7) << "03/07/2021" << QString();
    QTest::newRow("without zeros") << "3/7/2021" << QDate(2021, 3, 7) << "03/07/2021" << QString();
    QTest::newRow("spaces around")
        << " 12/31/2099 " << QDate(2099, 12, 31) << "12/31/2099" << QString();
    // Text that can't be read stays as typed, so the user can correct it.
    QTest::newRow("day first") << "31/12/2021" << QDate() << "31/12/2021" << like;
    QTest::newRow("no such day") << "02/30/2021" << QDate() << "02/30/2021" << like;
    QTest::newRow("two-digit year") << "03/07/21" << QDate() << "03/07/21" << like;
    QTest::newRow("words") << "yesterday" << QDate() << "yesterday" << like;
    // This date and the one in the next row each lie one day outside the range; they are real
    // dates and so get the message that names the bounds.
    QTest::newRow("before the range")
        << "12/31/1999" << QDate() << "12/31/1999"
        << QStringLiteral("Enter a date from 01/01/2000 to 01/01/2100");
    QTest::newRow("after the range")
        << "01/02/2100" << QDate() << "01/02/2100"
        << QStringLiteral("Enter a date from 01/01/2000 to 01/01/2100");
}

void TestDateField::typedDatesAreReadOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QWidget window;
    auto *field = new DateField(QStringLiteral("Date of Birth *"), &window);
    field->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    // Gives Tab somewhere to go; the field reads its text on losing the focus.
    auto *after = new QLineEdit(&window);
    after->move(0, 100);
    window.resize(400, 160);
    field->resize(400, field->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy edited(field, &DateField::dateEdited);

    field->setFocus();
    QTest::keyClicks(field->editor(), typed);
    QCOMPARE(edited.count(), 0); // nothing is read while typing
    QTest::keyClick(field->editor(), Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());

    QCOMPARE(field->displayText(), shown);
    QCOMPARE(field->errorText(), message);
    // isVisibleTo asks whether the label would show if the field did, so only hiding below the
    // field counts. The label is found by its object name, which has to stay the same.
    QCOMPARE(field->findChild<QLabel *>(QStringLiteral("errorText"))->isVisibleTo(field),
             !message.isEmpty());
    // Text that can't be read sends no signal at all, not one with an invalid date.
    QCOMPARE(edited.count(), read.isValid() ? 1 : 0);
    if (read.isValid())
        QCOMPARE(edited.at(0).at(0).toDate(), read);
    QCOMPARE(field->validate(), message.isEmpty());

    // Emptied, the field holds no date and says nothing; it tells so if it held one.
    field->setFocus();
    // Deleted by key, so it counts as an edit by the user. For a valid row the count goes from 1
    // to 2: the validate() above adds nothing, and emptying reports an invalid QDate. For the
    // other rows it stays at 0.
    field->editor()->selectAll();
    QTest::keyClick(field->editor(), Qt::Key_Delete);
    QVERIFY(field->validate());
    QCOMPARE(field->errorText(), QString());
    QCOMPARE(edited.count(), read.isValid() ? 2 : 0);
    if (read.isValid())
        QCOMPARE(edited.last().at(0).toDate(), QDate());
}

void TestDateField::setTextIsKeptUntilEdited()
{
    DateField field(QStringLiteral("Weaned"));
    QSignalSpy edited(&field, &DateField::dateEdited);
    field.setDisplayText(QStringLiteral("spring 2020"));

    QVERIFY(field.validate());
    QCOMPARE(field.displayText(), QStringLiteral("spring 2020"));
    QCOMPARE(edited.count(), 0);

    // A single typed character makes the whole text the user's own, and "spring 2020!" is then
    // judged as a date and refused.
    QTest::keyClicks(field.editor(), QStringLiteral("!"));
    QVERIFY(!field.validate());
}

QTEST_MAIN(TestDateField)
#include "tst_date_field.moc"
