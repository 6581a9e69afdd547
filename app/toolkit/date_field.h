#pragma once

#include <QAbstractButton>

// A box in the outlined style of the text fields, with a calendar icon at its right, that shows
// a date (as text the page formats) or a grey placeholder. A click anywhere on it emits
// clicked(); the page then opens the date picker.
class DateField final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateField)

public:
    explicit DateField(const QString &label, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    // Shown in grey while there is no date ("Click to select").
    void setPlaceholder(const QString &placeholder);
    // The date as shown; an empty text shows the placeholder.
    void setDisplayText(const QString &text);
    QString displayText() const { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleDescription();

    QString m_label;
    QString m_placeholder;
};
