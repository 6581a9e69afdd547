/*
 * Shows one destination's page at a time above a navigation bar. A choice in the bar goes to
 * select(), which has showPage() delete the old page and call the new destination's factory, and
 * then announces the change. What must outlive a page is held outside it: the register in the
 * database, which the factories keep by reference and which must outlive them, and the list's
 * search text in a string that the factories share.
 */
#include "my_home_page.h"

#include "database/models/animal.h"
#include "database/models/breed.h"
#include "pages/animal_details/animal_details.h"
#include "pages/animals/animals_page.h"
#include "pages/breed_details/breed_details.h"
#include "pages/breeds/breeds_page.h"
#include "pages/settings/settings_page.h"
#include "pages/trial_mating/trial_mating_page.h"
#include "toolkit/icons.h"
#include "toolkit/navigation_bar.h"
#include "toolkit/theme.h"

#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

// The animal list, whose rows and "+" open the animal editor, and whose title bar opens the
// Trial Mating page, whose common ancestors open the editor too. It keeps its search text in
// listSearch, which the settings page's export reads once the list is gone.
QWidget *animalList(DatabaseHelper &database, const std::shared_ptr<QString> &listSearch)
{
    auto *page = new Animals(database);
    // Drops the text of an earlier visit, which the settings page would otherwise still read
    // although the new list has not reported a search.
    listSearch->clear();
    QObject::connect(page, &Animals::searchTextChanged, page,
                     [listSearch](const QString &text) { *listSearch = text; });
    // A null animal opens the editor with an empty optional; otherwise the editor is handed a
    // copy.
    page->setEditorFactory([&database](const Animal *animal) {
        return new AnimalDetails(database, animal ? std::optional<Animal>(*animal) : std::nullopt);
    });
    page->setTrialMatingFactory([&database] {
        return new TrialMatingPage(database, [&database](const Animal &animal) {
            return new AnimalDetails(database, animal);
        });
    });
    return page;
}

// The breed list, whose rows and "+" open the breed editor.
QWidget *breedList(DatabaseHelper &database)
{
    auto *page = new BreedsPage(database);
    page->setEditorFactory([&database](const Breed *breed) {
        return new BreedDetails(database, breed ? std::optional<Breed>(*breed) : std::nullopt);
    });
    return page;
}

} // namespace

std::vector<MyHomePage::Destination>
MyHomePage::defaultDestinations(DatabaseHelper &database,
                                std::function<void(SettingsPage &)> completeSettings)
{
    // The icons are made in the colours of the scheme applied now, so a theme change needs new
    // destinations, not just a repaint.
    const ColorScheme &scheme = Theme::scheme();
    const auto icon = [&](Icons::Shape shape) {
        return Icons::icon(shape, scheme.onSurfaceVariant, scheme.onSecondaryContainer);
    };
    // The closures share ownership, so the text survives the list's deletion. After a search for
    // "rex", Settings reads "rex", also by way of Breeds; going back to Animals empties it.
    const auto listSearch = std::make_shared<QString>();
    return {
        {QStringLiteral("Animals"), icon(Icons::Shape::Star),
         [&database, listSearch] {
             return animalList(database, listSearch);
         }},
        {QStringLiteral("Breeds"), icon(Icons::Shape::PawPrints),
         [&database] {
             return breedList(database);
         }},
        {QStringLiteral("Settings"), icon(Icons::Shape::Gear),
         [&database, listSearch, completeSettings] {
             // The preferences are looked up when the page is created, so they must be bound by
             // then; start-up binds them before it builds MyApp.
             auto *page = new SettingsPage(database, PedigreePreferences::bound());
             page->setListSearchText([listSearch] { return *listSearch; });
             // Calling an empty std::function would throw.
             if (completeSettings)
                 completeSettings(*page);
             return page;
         }},
    };
}

// Needs at least one destination, because showPage() indexes the vector without a check.
MyHomePage::MyHomePage(std::vector<Destination> destinations, int selectedIndex, QWidget *parent)
    : QWidget(parent), m_destinations(std::move(destinations)), m_pageArea(new QWidget),
      m_navigationBar(new NavigationBar)
{
    // An index out of range falls back to the first destination: with three of them, 3 or -1
    // leaves 0.
    if (selectedIndex > 0 && selectedIndex < int(m_destinations.size()))
        m_selectedIndex = selectedIndex;
    setObjectName(QStringLiteral("homePage"));
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_navigationBar->setObjectName(QStringLiteral("navigationBar"));
    // The bar reports positions that select() uses as indexes into m_destinations, so both must
    // keep the same order.
    for (const Destination &destination : m_destinations)
        m_navigationBar->addDestination(destination.icon, destination.label);
    connect(m_navigationBar, &NavigationBar::destinationSelected, this, &MyHomePage::select);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageArea, 1);
    layout->addWidget(m_navigationBar);

    showPage();
}

void MyHomePage::select(int index)
{
    // Choosing the destination already shown keeps its page and what was entered there.
    if (index == m_selectedIndex || index < 0 || index >= int(m_destinations.size()))
        return;
    m_selectedIndex = index;
    showPage();
    // Emitted last, so that a listener calling currentPage() gets the new page. The first page,
    // shown by the constructor, is not announced.
    emit pageChanged();
}

void MyHomePage::showPage()
{
    // Null on the first call, which delete ignores. The old page goes at once, so select() must
    // not be called from inside one of that page's own signals.
    delete m_page;
    m_page = m_destinations[m_selectedIndex].createPage();
    m_pageArea->layout()->addWidget(m_page);
    // Also marks the right entry when the index came from code, such as the constructor's
    // selectedIndex, and not from the bar.
    m_navigationBar->setSelectedIndex(m_selectedIndex);
}

// The page area is filled with the primary container colour; a page with a background of its
// own draws over it.
void MyHomePage::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    // A scheme without a valid primary container colour falls back to its primary colour.
    painter.fillRect(m_pageArea->geometry(),
                     scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary);
}
