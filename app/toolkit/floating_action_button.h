#pragma once

#include <QAbstractButton>

// The page's main action as a button floating over the lower right corner of its parent, which it
// follows when the parent is resized.
class FloatingActionButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingActionButton)

public:
    enum class Shape
    {
        Rounded,
        Circular
    };

    FloatingActionButton(const QIcon &icon, const QString &toolTip, QWidget *parent);

    void setShape(Shape shape);
    Shape shape() const { return m_shape; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeInParent();

    Shape m_shape = Shape::Rounded;
};
