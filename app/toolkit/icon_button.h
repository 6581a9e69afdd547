#pragma once

#include <QToolButton>

// A round 40 by 40 button that shows only an icon; its tooltip says what it does. A menu set on
// it opens on click.
class IconButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconButton)

public:
    IconButton(const QIcon &icon, const QString &toolTip, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
