#pragma once

#include <QWidget>

// A row of the breed list: the name, the description under it when there is one, and a red
// delete button at the end. A click anywhere else on the row opens it, when it is openable.
class BreedRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BreedRow)

public:
    BreedRow(const QString &name, const QString &description, QWidget *parent = nullptr);

    void setOpenable(bool openable);

signals:
    void openRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool _openable = false;
};
