#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class DatabaseHelper;
class NavigationBar;
class SettingsPage;

// The home page: one destination page above the bar of destinations. The page of a destination
// is created when it is selected and dropped when another one is, so every visit loads afresh.
class MyHomePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyHomePage)

public:
    struct Destination
    {
        QString label;
        QIcon icon;
        std::function<QWidget *()> createPage;
    };

    // Animals, Breeds and Settings, whose pages and editors work on database. completeSettings,
    // where given, adds what the shell shows on each new settings page.
    static std::vector<Destination>
    defaultDestinations(DatabaseHelper &database,
                        std::function<void(SettingsPage &)> completeSettings = {});

    // Shows the destination at selectedIndex first.
    explicit MyHomePage(std::vector<Destination> destinations, int selectedIndex = 0,
                        QWidget *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void select(int index);
    QWidget *currentPage() const { return m_page; }

signals:
    // Another destination's page is shown.
    void pageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage();

    std::vector<Destination> m_destinations;
    int m_selectedIndex = 0;
    QWidget *m_pageArea;
    QWidget *m_page = nullptr;
    NavigationBar *m_navigationBar;
};
