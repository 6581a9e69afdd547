#pragma once

#include "toolkit/icons.h"

#include <QWidget>

#include <functional>

class IconButton;
class QHBoxLayout;
class QLabel;

// The bar at the top of a page: a back control (shown only on a page pushed on a navigation
// stack, where it pops that page), the title, and icon buttons for the page's actions.
class TitleBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleBar)

public:
    explicit TitleBar(const QString &title = {}, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

    // An icon button at the right end, after the ones added before. The caller connects it,
    // hides it, or gives it a menu.
    IconButton *addAction(Icons::Shape shape, const QString &toolTip);
    IconButton *addAction(const QIcon &icon, const QString &toolTip);

    IconButton *backButton() const { return m_back; }
    // What the back control does instead of popping the page: a page with unsaved work asks
    // first and pops itself.
    void setBackHandler(std::function<void()> handler);

signals:
    // The back control was pressed; the page has been popped already unless a back handler
    // took the press.
    void backClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    IconButton *m_back;
    QLabel *m_title;
    QHBoxLayout *m_actions;
    std::function<void()> m_backHandler;
};
