// Renders the toolkit's widgets into PNG files, one per screen, to look at them:
//     toolkit_gallery <output folder>
#include "toolkit/button.h"
#include "toolkit/card.h"
#include "toolkit/confirm_deletion.h"
#include "toolkit/date_field.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/icons.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_bar.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/progress_indicator.h"
#include "toolkit/theme.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextStream>
#include <QVBoxLayout>

#include <memory>

namespace {

// Returns the form without a parent. The layout is installed on the form, so widgets added to it
// become its children, and the form itself gets an owner when the caller adds it to a layout.
QWidget *settingsForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    auto *heading = new QLabel(QStringLiteral("Breeder Information"));
    QFont headingFont = Typography::font(Typography::Role::TitleLarge);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    auto *name = new OutlinedTextField(QStringLiteral("Breeder Name *"));
    // Puts the field into its error state, so the picture shows one field with a message next to
    // others without.
    name->setErrorText(QStringLiteral("Breeder name is required"));
    layout->addWidget(name);
    auto *email =
        new OutlinedTextField(QStringLiteral("Email"), OutlinedTextField::InputKind::Email);
    email->setText(QStringLiteral("anna@example.org"));
    layout->addWidget(email);
    layout->addWidget(
        new OutlinedTextField(QStringLiteral("Phone"), OutlinedTextField::InputKind::Phone));
    auto *address =
        new OutlinedTextField(QStringLiteral("Address"), OutlinedTextField::InputKind::MultiLine);
    address->setHint(
        QStringLiteral("Enter full address (street, city, state, postal code, country)"));
    // The line break gives the multi-line field two lines of content.
    address->setText(QStringLiteral("Main Street 1\n12345 Springfield"));
    layout->addWidget(address);
    layout->addWidget(new Button(QStringLiteral("Save Settings")));
    // Takes up the height left over, so the fields stay together at the top instead of spreading
    // over the page.
    layout->addStretch();
    return form;
}

// Builds a whole application window: title bar, page and navigation bar. main() calls it again for
// each dialog picture, because a dialog opened on a window would otherwise show up in later
// pictures of it.
std::unique_ptr<QWidget> homeScreen()
{
    auto window = std::make_unique<QWidget>();
    window->resize(480, 860);
    window->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new TitleBar(QStringLiteral("Breeder Settings"));
    bar->addAction(Icons::Shape::Sort, QStringLiteral("Sort By"));
    layout->addWidget(bar);
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(settingsForm());
    // The button gets the page as its parent but isn't added to the layout, so the layout keeps no
    // room for it and it can lie over the form. It is created after the form was added, which puts
    // it above the form in the stacking order.
    new FloatingActionButton(Icons::icon(Icons::Shape::Add, Theme::scheme().onPrimaryContainer),
                             QStringLiteral("Add New Animal"), page);
    // The stretch of 1 gives the page the spare height; the bars above and below it have a stretch
    // of 0.
    layout->addWidget(page, 1);
    const ColorScheme &scheme = Theme::scheme();
    auto *navigation = new NavigationBar;
    navigation->addDestination(
        Icons::icon(Icons::Shape::Star, scheme.onSurfaceVariant, scheme.onSecondaryContainer),
        QStringLiteral("Animals"));
    navigation->addDestination(
        Icons::icon(Icons::Shape::PawPrints, scheme.onSurfaceVariant, scheme.onSecondaryContainer),
        QStringLiteral("Breeds"));
    navigation->addDestination(
        Icons::icon(Icons::Shape::Gear, scheme.onSurfaceVariant, scheme.onSecondaryContainer),
        QStringLiteral("Settings"));
    // Counts from 0, so 2 is the third destination, Settings, which fits the form shown. The
    // destinations have to be added first.
    navigation->setSelectedIndex(2);
    layout->addWidget(navigation);
    return window;
}

// Puts the single controls on one window, several of them in more than one state: buttons of four
// kinds, a date field with only a placeholder and one with a date.
std::unique_ptr<QWidget> controlsScreen()
{
    auto window = std::make_unique<QWidget>();
    window->resize(480, 860);
    window->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    auto *search = new OutlinedTextField(QStringLiteral("Search by Name"));
    search->setHint(QStringLiteral("Type to filter animals..."));
    search->setLeadingIcon(Icons::icon(Icons::Shape::Search, Theme::scheme().onSurfaceVariant));
    search->setClearButtonEnabled(true);
    // With text in the field, the picture shows the hint replaced by content and gives the clear
    // button something to clear.
    search->setText(QStringLiteral("Bel"));
    layout->addWidget(search);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new Button(QStringLiteral("Filled")));
    buttons->addWidget(new Button(QStringLiteral("Tonal"), Button::Kind::Tonal));
    buttons->addWidget(new Button(QStringLiteral("Outlined"), Button::Kind::Outlined));
    buttons->addWidget(new Button(QStringLiteral("Delete"), Button::Kind::Danger));
    layout->addLayout(buttons);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Plain drop-down"), QStringLiteral("Sheltie")});
    layout->addWidget(combo);
    auto *breed = new DropdownField(QStringLiteral("Breed"));
    // The items go into the combo box inside the field; the field itself adds the label.
    breed->comboBox()->addItems({QStringLiteral("No Breed"), QStringLiteral("Sheltie")});
    layout->addWidget(breed);
    auto *birth = new DateField(QStringLiteral("Date of Birth *"));
    birth->setPlaceholder(QStringLiteral("Click to select"));
    layout->addWidget(birth);
    auto *chosen = new DateField(QStringLiteral("Show date"));
    chosen->setDisplayText(QStringLiteral("03/07/2021"));
    layout->addWidget(chosen);
    auto *radios = new QHBoxLayout;
    auto *male = new QRadioButton(QStringLiteral("Male"));
    // Radio buttons with the same parent widget exclude each other. The row layout is no widget,
    // so the parent is the window, and further radio buttons put straight into this window would
    // join the same group.
    male->setChecked(true);
    radios->addWidget(male);
    radios->addWidget(new QRadioButton(QStringLiteral("Female")));
    radios->addWidget(new QRadioButton(QStringLiteral("Unknown")));
    layout->addLayout(radios);
    auto *check = new QCheckBox(QStringLiteral("Include in Pedigree"));
    check->setChecked(true);
    layout->addWidget(check);
    auto *card = new Card;
    auto *cardLayout = new QVBoxLayout(card);
    auto *cardTitle = new QLabel(QStringLiteral("Bella"));
    cardTitle->setFont(Typography::font(Typography::Role::TitleMedium));
    cardLayout->addWidget(cardTitle);
    cardLayout->addWidget(new QLabel(QStringLiteral("Female, 03-07-2021")));
    layout->addWidget(card);
    auto *progress = new ProgressIndicator;
    // With an alignment the indicator keeps its own size in the middle; without one the layout
    // would stretch it across the window.
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Asked for while building the screen, since save() shows and grabs the window in one go and
    // leaves no later moment for it.
    TransientMessages::of(window.get())->showMessage(QStringLiteral("Settings saved successfully"));
    return window;
}

// Draws the shapes in a grid seven across, each at 24 pixels with the 64 pixel version beneath it,
// so that small and large renderings can be compared.
std::unique_ptr<QWidget> iconSheet()
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    auto *grid = new QGridLayout(window.get());
    grid->setSpacing(16);
    int index = 0;
    // Walks the enumeration by number, which relies on Star being the first shape, Folder the
    // last, and no gaps between them. A shape added after Folder stays off the sheet until this
    // bound is moved. The separate index starts the grid at 0 whatever number Star has.
    for (int value = static_cast<int>(Icons::Shape::Star);
         value <= static_cast<int>(Icons::Shape::Folder); ++value, ++index) {
        const QIcon icon = Icons::icon(static_cast<Icons::Shape>(value), Theme::scheme().onSurface);
        auto *small = new QLabel;
        small->setPixmap(icon.pixmap(QSize(24, 24)));
        auto *large = new QLabel;
        large->setPixmap(icon.pixmap(QSize(64, 64)));
        // A shape takes two grid rows, hence the doubling: index 9 gives 9 / 7 = 1 and 9 % 7 = 2,
        // so its small icon is in row 2 and its large one in row 3, both in column 2.
        grid->addWidget(small, (index / 7) * 2, index % 7, Qt::AlignCenter);
        grid->addWidget(large, (index / 7) * 2 + 1, index % 7, Qt::AlignCenter);
    }
    window->adjustSize();
    return window;
}

// Shows the scheme's colours as labelled tiles, four to a row. The list is written by hand, so a
// role added to ColorScheme needs an entry here to appear.
std::unique_ptr<QWidget> swatches()
{
    const ColorScheme &s = Theme::scheme();
    const QList<std::pair<QString, QColor>> roles{
        {QStringLiteral("primary"), s.primary},
        {QStringLiteral("onPrimary"), s.onPrimary},
        {QStringLiteral("primaryContainer"), s.primaryContainer},
        {QStringLiteral("onPrimaryContainer"), s.onPrimaryContainer},
        {QStringLiteral("secondary"), s.secondary},
        {QStringLiteral("secondaryContainer"), s.secondaryContainer},
        {QStringLiteral("tertiary"), s.tertiary},
        {QStringLiteral("tertiaryContainer"), s.tertiaryContainer},
        {QStringLiteral("error"), s.error},
        {QStringLiteral("errorContainer"), s.errorContainer},
        {QStringLiteral("surface"), s.surface},
        {QStringLiteral("onSurface"), s.onSurface},
        {QStringLiteral("surfaceVariant"), s.surfaceVariant},
        {QStringLiteral("onSurfaceVariant"), s.onSurfaceVariant},
        {QStringLiteral("surfaceContainer"), s.surfaceContainer},
        {QStringLiteral("surfaceContainerHighest"), s.surfaceContainerHighest},
        {QStringLiteral("outline"), s.outline},
        {QStringLiteral("outlineVariant"), s.outlineVariant},
        {QStringLiteral("inverseSurface"), s.inverseSurface},
        {QStringLiteral("inversePrimary"), s.inversePrimary},
    };
    auto window = std::make_unique<QWidget>();
    auto *grid = new QGridLayout(window.get());
    int index = 0;
    for (const auto &[name, color] : roles) {
        // The name of a QColor is its #rrggbb form, which serves both as the caption and, below,
        // as a style sheet colour.
        auto *swatch = new QLabel(name + QStringLiteral("\n") + color.name());
        swatch->setFixedSize(150, 64);
        swatch->setAlignment(Qt::AlignCenter);
        // This is HSL lightness, halfway between the strongest and weakest channel, not the
        // perceived lightness of LchColor. For #3F51B5 it is (181 + 63) / 2 / 255, about 0.48, so
        // the caption is white.
        const bool dark = color.lightnessF() < 0.5;
        swatch->setStyleSheet(
            QStringLiteral("background: %1; color: %2;")
                .arg(color.name(), dark ? QStringLiteral("white") : QStringLiteral("black")));
        grid->addWidget(swatch, index / 4, index % 4);
        ++index;
    }
    window->adjustSize();
    return window;
}

// Shows the window and writes its picture to the folder as name.png, replacing a file of that
// name. The folder has to exist, as nothing here creates it.
void save(QWidget *window, const QDir &folder, const QString &name)
{
    window->show();
    // Runs the events waiting after show(), such as layout and queued calls, so the grab sees the
    // window settled. main() has no event loop of its own, so this is where events get handled.
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    // Grabbing renders the window together with its child widgets, so a dialog laid over it as a
    // child is in the picture. The .png ending selects the format.
    window->grab().save(path);
    QTextStream(stdout) << path << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before any widget or pixmap. It also takes Qt's own options out of argc and
    // argv, so after "-platform offscreen out" the folder is still argv[1] below.
    QApplication application(argc, argv);
    // Comes before the screens are built, because they read Theme::scheme() while building and put
    // its colours into their icons.
    Theme::apply(ColorScheme::fromSeed(QColor::fromRgba(Theme::defaultSeed)));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    // The windows live until main() returns. They are declared after the application, so they are
    // destroyed before it, as Qt requires of widgets.
    auto home = homeScreen();
    save(home.get(), folder, QStringLiteral("home"));
    auto controls = controlsScreen();
    save(controls.get(), folder, QStringLiteral("controls"));
    auto icons = iconSheet();
    save(icons.get(), folder, QStringLiteral("icons"));
    auto colours = swatches();
    save(colours.get(), folder, QStringLiteral("colours"));

    auto deletion = homeScreen();
    // Nobody answers the question: the call returns with the dialog still open, and the picture is
    // taken in that state. The result is declared after its window, so it goes first at the end.
    auto confirmation =
        confirmDeletion(deletion.get(), QStringLiteral("Delete Breed"),
                        QStringLiteral("Are you sure you want to delete \"Sheltie\"? This will:\n"
                                       "• Reset all animals of this breed to \"No Breed\"\n"
                                       "• Delete all custom field values for these animals\n"
                                       "• Delete all custom field definitions for this breed"));
    save(deletion.get(), folder, QStringLiteral("confirm_deletion"));

    auto options = homeScreen();
    auto *dialog = new ModalDialog(options.get());
    dialog->setTitle(QStringLiteral("Pedigree Options"));
    const QColor iconColor = Theme::scheme().onSurfaceVariant;
    // This entry passes an empty third argument where the next one has a line of explanation, so
    // the picture shows both forms.
    dialog->addEntry(Icons::icon(Icons::Shape::OpenExternal, iconColor),
                     QStringLiteral("Open Existing Pedigree"), {}, 0);
    dialog->addEntry(Icons::icon(Icons::Shape::Refresh, iconColor),
                     QStringLiteral("Generate New Pedigree"),
                     QStringLiteral("This will replace the existing file"), 1);
    // Unlike QDialog::exec(), this doesn't block until there is an answer; otherwise the save
    // below would never be reached.
    auto optionsAnswer = dialog->exec();
    save(options.get(), folder, QStringLiteral("entries_dialog"));

    auto picker = homeScreen();
    // Opens on 7 March 2021 with a range from 2000 to 2100. The chosen date is not waited for, and
    // the program ends with the picker still open.
    auto picked = DatePickerDialog::pick(picker.get(), QDate(2021, 3, 7), QDate(2000, 1, 1),
                                         QDate(2100, 1, 1));
    save(picker.get(), folder, QStringLiteral("date_picker"));
    return 0;
}
