#include "toolkit/date_field.h"

#include <QSignalSpy>
#include <QTest>

class TestDateField : public QObject
{
    Q_OBJECT

private slots:
    void clickOrKeyAnywhereOpens_data();
    void clickOrKeyAnywhereOpens();
};

void TestDateField::clickOrKeyAnywhereOpens_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<double>("across");

    QTest::newRow("click on the text") << false << 0.2;
    QTest::newRow("click on the calendar icon") << false << 0.97;
    QTest::newRow("space key") << true << 0.0;
}

void TestDateField::clickOrKeyAnywhereOpens()
{
    QFETCH(bool, byKeyboard);
    QFETCH(double, across);
    DateField field(QStringLiteral("Date of Birth *"));
    field.setPlaceholder(QStringLiteral("Click to select"));
    field.resize(400, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy clicked(&field, &QAbstractButton::clicked);

    if (byKeyboard) {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Space);
    } else {
        QTest::mouseClick(&field, Qt::LeftButton, {},
                          QPoint(static_cast<int>(field.width() * across), field.height() / 2));
    }

    QCOMPARE(clicked.count(), 1);
    QVERIFY(field.displayText().isEmpty());
}

QTEST_MAIN(TestDateField)
#include "tst_date_field.moc"
