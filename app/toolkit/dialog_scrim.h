#pragma once

#include <QWidget>

// The dimmed layer that covers a whole window under an open dialog and keeps the pointer away
// from what lies below. It centres its one child, the dialog, and tells when it is clicked
// beside it.
class DialogScrim final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogScrim)

public:
    explicit DialogScrim(QWidget *window);

    void setDialog(QWidget *dialog);
    // How wide the dialog may grow when the window has the room; 560 unless set.
    void setMaximumDialogWidth(int width);
    // Places the dialog again after its content changed size.
    void placeDialog();

signals:
    void clickedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_dialog = nullptr;
    int m_maximumDialogWidth;
};
