#pragma once

#include <QIcon>
#include <QWidget>

#include <vector>

// The bar of destinations at the bottom of the home page: each an icon over a label, the
// selected one marked. Clicking a destination selects it and tells so, also when it was selected
// already.
class NavigationBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationBar)

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // Returns the index of the new destination. Icons from Icons::icon() with a selected colour
    // draw the marked destination in it.
    int addDestination(const QIcon &icon, const QString &label);

    int count() const;
    QString label(int index) const;
    int selectedIndex() const;
    void setSelectedIndex(int index);
    // Selects the destination and tells so, as a click on it does.
    void chooseDestination(int index);
    QRect destinationRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void destinationSelected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Destination
    {
        QIcon icon;
        QString label;
    };

    int destinationAt(const QPoint &position) const;

    std::vector<Destination> m_destinations;
    int m_selected = 0;
    int m_pressed = -1;
    int m_hovered = -1;
};
