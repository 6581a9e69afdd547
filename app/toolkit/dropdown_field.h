#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// A drop-down in the outlined box of the text fields, its label on the border. The entries and
// the choice are those of comboBox(): addItem(text, data), currentData(), activated(index).
class DropdownField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropdownField)

public:
    explicit DropdownField(const QString &label, QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_comboBox; }
    QString label() const { return m_label; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QComboBox *m_comboBox;
    // Never shown: the field paints its label. On Linux a drop-down's name is its choice, and a
    // screen reader finds the label through this one's buddy relation.
    QLabel *m_spokenLabel;
};
