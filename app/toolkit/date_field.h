#pragma once

#include <QAbstractButton>
#include <QDate>

class QLabel;
class QLineEdit;

// A date in the outlined style of the text fields: typed as the field shows it ("MM/dd/yyyy"),
// or picked in the calendar that its icon, Alt+Down or F4 opens (clicked(); the page then opens
// the date picker). A typed date is checked when the field is left and by validate(); a date
// that does not read, or lies outside the range, shows a message under the box.
class DateField final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateField)

public:
    explicit DateField(const QString &label, QWidget *parent = nullptr);
    ~DateField() override;

    QString label() const { return m_label; }
    // Shown in grey while the field is empty.
    void setPlaceholder(const QString &placeholder);
    // The date as shown; an empty text shows the placeholder. Clears a message.
    void setDisplayText(const QString &text);
    QString displayText() const;
    // The dates a typed date may take; any when unset.
    void setRange(QDate first, QDate last);

    // Reads what was typed: emits dateEdited() when it changed the date and returns true, or
    // shows what is wrong and returns false. An empty field passes, as no date.
    bool validate();
    QString errorText() const;

    QLineEdit *editor() const { return m_editor; }
    QSize sizeHint() const override;

signals:
    // A date was typed (invalid when the field was emptied).
    void dateEdited(QDate date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setErrorText(const QString &message);
    QRect boxRect() const;

    QString m_label;
    QLineEdit *m_editor;
    QLabel *m_message;
    QDate m_first;
    QDate m_last;
    // The text last read or set, so leaving an unchanged field reads nothing.
    QString m_readText;
};
