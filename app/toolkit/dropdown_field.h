#pragma once

#include <QWidget>

class QComboBox;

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
};
