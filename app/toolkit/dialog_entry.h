#pragma once

#include <QAbstractButton>

// One clickable row of a dialog's list: a leading icon, a title and an optional second line.
class DialogEntry final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogEntry)

public:
    DialogEntry(const QIcon &icon, const QString &title, const QString &subtitle,
                QWidget *parent = nullptr);

    QString subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_subtitle;
};
