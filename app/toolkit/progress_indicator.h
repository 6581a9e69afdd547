#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A spinning arc that shows that something is under way. It turns only while it is visible.
class ProgressIndicator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressIndicator)

public:
    explicit ProgressIndicator(QWidget *parent = nullptr);

    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation m_animation;
};
