/*
 * Builds the animal list page and keeps it in step with the database. A coroutine loads the
 * register and hands the result to the model, whose reset and layout signals decide whether the
 * list or a centred text is shown and keep the scroll position over a layout change. Rows and
 * buttons open their pages through one launcher, whose closing signal starts the next load. The
 * coefficients of inbreeding are refreshed beside each load and reach the model separately. The
 * load checks after its wait that the page still exists before it touches a member.
 */
#include "animals_page.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "l10n/inbreeding_texts.h"
#include "l10n/check_phrases.h"
#include "pages/animals/animal_list_model.h"
#include "pages/animals/animal_row_delegate.h"
#include "pages/animals/coi_column.h"
#include "pages/animals/pedigree_batch_action.h"
#include "pages/animals/photo_thumbnails.h"
#include "pages/animals/sort_menu.h"
#include "pages/register_check/register_check_icon.h"
#include "pages/register_check/register_check_page.h"
#include "pages/unreadable_records.h"
#include "register_list/register_list.h"
#include "toolkit/detached_task.h"
#include "toolkit/editor_launcher.h"
#include "toolkit/field_outline.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/theme.h"
#include "toolkit/title_bar.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

// The initialisers run in the order the header declares the members, so the thumbnails exist
// before the delegate that is given them. The two buttons declared last are made in the body, so
// buildProblemText(), called from the initialisers, must not use them.
Animals::Animals(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database), m_model(new AnimalListModel(this)),
      m_coiColumn(new CoiColumn(database, this)),
      m_thumbnails(new PhotoThumbnails(AnimalRowDelegate::photoSide,
                                       AnimalRowDelegate::photoCornerRadius, this)),
      m_rowDelegate(new AnimalRowDelegate(m_thumbnails, this)), m_sortMenu(new SortMenu(this)),
      m_editorLauncher(new EditorLauncher(this)), m_body(new QStackedWidget), m_list(new QListView),
      m_emptyText(new QLabel), m_problemText(buildProblemText())
{
    setObjectName(QStringLiteral("animalsPage"));
    setAutoFillBackground(true);
    const ColorScheme &scheme = Theme::scheme();

    auto *titleBar = new TitleBar(QStringLiteral("Animals"));
    IconButton *sortButton = titleBar->addAction(Icons::Shape::Sort, QStringLiteral("Sort By"));
    sortButton->setObjectName(QStringLiteral("sortButton"));
    sortButton->setMenu(m_sortMenu);
    m_trialMatingButton =
        titleBar->addAction(Icons::Shape::Pedigree, InbreedingTexts::current().trialMating);
    m_trialMatingButton->setObjectName(QStringLiteral("trialMatingButton"));
    m_trialMatingButton->hide();
    // The factory is read at the click, so setting another one later needs no new connection.
    connect(m_trialMatingButton, &QAbstractButton::clicked, this, [this] {
        if (m_trialMatingFactory)
            m_editorLauncher->open(m_trialMatingFactory);
    });
    IconButton *printButton =
        titleBar->addAction(Icons::Shape::Document, QStringLiteral("Print Pedigrees"));
    // The model holds the order: the next one is worked out from its present order and the chosen
    // key, and the menu is then given the result so that both agree.
    connect(m_sortMenu, &SortMenu::keyChosen, this, [this](AnimalSortKey key) {
        m_model->setOrder(m_model->order().afterChoosing(key));
        m_sortMenu->setOrder(m_model->order());
    });
    IconButton *checkButton = titleBar->addAction(registerCheckIcon(scheme.onSurfaceVariant),
                                                  checkPhrase(CheckPhrase::Title));
    checkButton->setObjectName(QStringLiteral("checkRegisterButton"));
    // Through the editor launcher: one page at a time, and the list reloads after it.
    connect(checkButton, &QAbstractButton::clicked, this, [this] {
        // Reads m_editorFactory when the page is built, so a factory set after this constructor is
        // the one passed on.
        m_editorLauncher->open(
            [this] { return new RegisterCheckPage(m_database, m_editorFactory); });
    });

    m_model->setCoiColumn(m_coiColumn);
    // The figures arrive later than the rows, so the model is told of them by a signal of their
    // own.
    connect(m_coiColumn, &CoiColumn::computed, m_model, &AnimalListModel::coiChanged);

    m_list->setObjectName(QStringLiteral("animalList"));
    m_list->setAccessibleName(QStringLiteral("Animals"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_rowDelegate);
    // The view may take one row's height for all of them, so the delegate must give every row the
    // same size.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // The scroll bar then counts in pixels, which the arithmetic in restoreTopRow() relies on.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMouseTracking(true);
    // Lets the page's own background show behind the rows.
    m_list->viewport()->setAutoFillBackground(false);
    // Repaints the whole visible part rather than working out which rows show the new photo.
    connect(m_thumbnails, &PhotoThumbnails::ready, m_list->viewport(),
            qOverload<>(&QWidget::update));
    // Styles that activate on a single click report a click twice; the open editor guard
    // keeps it to one editor.
    const auto openRow = [this](const QModelIndex &index) {
        openEditor(m_model->animalAt(index.row()));
    };
    // Connects to the list's selection model, which setModel() creates, so it must come after that
    // call.
    auto *batch = new PedigreeBatchAction(m_list, m_model, printButton, m_database);
    connect(m_list, &QAbstractItemView::clicked, this, [batch, openRow](const QModelIndex &index) {
        if (!batch->isSelectingClick())
            openRow(index);
    });
    connect(m_list, &QAbstractItemView::activated, this, openRow);

    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(Typography::font(Typography::Role::BodyLarge));

    m_body->addWidget(m_list);
    m_body->addWidget(m_emptyText);
    // A reset invalidates persistent indexes, so the scroll position is kept only over a layout
    // change.
    connect(m_model, &QAbstractItemModel::modelReset, this, &Animals::showRows);
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &Animals::rememberTopRow);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        showRows();
        restoreTopRow();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(buildSearchField());
    layout->addWidget(m_problemText);
    layout->addWidget(m_body, 1);

    // Left out of the layout because it lies over the list and takes no room from it.
    m_addButton =
        new FloatingActionButton(Icons::icon(Icons::Shape::Add, scheme.onPrimaryContainer),
                                 QStringLiteral("Add New Animal"), this);
    m_addButton->setObjectName(QStringLiteral("addAnimalButton"));
    m_addButton->hide();
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });

    connect(m_editorLauncher, &EditorLauncher::editorClosed, this, &Animals::reload);

    // Gives the body and the problem text a definite state, since the load started next ends only
    // later.
    showRows();
    reload();
}

Animals::~Animals() = default;

// Hands each change of text to the model before announcing it through searchTextChanged, because
// direct connections run in the order they were made. Needs m_model to exist already.
QWidget *Animals::buildSearchField()
{
    const ColorScheme &scheme = Theme::scheme();
    auto *searchField = new OutlinedTextField(QStringLiteral("Search by Name"));
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setHint(QStringLiteral("Type to filter animals..."));
    searchField->setLeadingIcon(Icons::icon(Icons::Shape::Search, scheme.onSurfaceVariant));
    searchField->setClearButtonEnabled(true);
    connect(searchField, &OutlinedTextField::textChanged, m_model, &AnimalListModel::setSearchText);
    connect(searchField, &OutlinedTextField::textChanged, this, &Animals::searchTextChanged);

    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    constexpr int margin = 16;
    // The field keeps room above its box for the floating label; the margin counts from the box.
    layout->setContentsMargins(margin, margin - FieldOutline::labelRoom, margin, margin);
    layout->addWidget(searchField);
    return area;
}

// Returns a label without a parent; adding it to the page's layout gives it one. Its text can be
// selected, so that a message can be copied, and it stays hidden until showRows() has a problem to
// show.
QLabel *Animals::buildProblemText()
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("loadProblem"));
    label->setWordWrap(true);
    label->setContentsMargins(16, 0, 16, 12);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(Typography::font(Typography::Role::BodyMedium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().error);
    label->setPalette(palette);
    label->hide();
    return label;
}

// An empty factory is accepted too and takes the add button and the pointing hand away again.
// openEditor() tests the factory as well, so a click on a row then does nothing.
void Animals::setEditorFactory(EditorFactory factory)
{
    m_editorFactory = std::move(factory);
    const bool openable = static_cast<bool>(m_editorFactory);
    m_addButton->setVisible(openable);
    m_rowDelegate->setOpenable(openable);
    m_list->setCursor(openable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Animals::setTrialMatingFactory(std::function<QWidget *()> factory)
{
    m_trialMatingFactory = std::move(factory);
    m_trialMatingButton->setVisible(static_cast<bool>(m_trialMatingFactory));
}

// A failed load with nothing listed says so where the empty register's text would be; any
// other problem stands above the list, so a damaged register never looks empty or whole.
void Animals::showRows()
{
    // Looks at what was loaded, not at what the search leaves. With 5 animals loaded and none
    // matching, a failed reload puts its problem above the text about the search; with 0 loaded,
    // the problem itself becomes the text.
    const bool failedEmpty = m_loadFailed && m_model->loadedCount() == 0;
    m_problemText->setText(m_loadProblem.value_or(QString()));
    m_problemText->setVisible(m_loadProblem && !failedEmpty);
    if (m_model->rowCount() > 0) {
        m_body->setCurrentWidget(m_list);
        return;
    }
    // Set on every pass that shows the text, since an earlier failure may have left the error
    // colour behind.
    QPalette palette = m_emptyText->palette();
    palette.setColor(QPalette::WindowText,
                     failedEmpty ? Theme::scheme().error : Theme::scheme().outline);
    m_emptyText->setPalette(palette);
    // A failed load always sets m_loadProblem, so it can be dereferenced here.
    if (failedEmpty)
        m_emptyText->setText(*m_loadProblem);
    else
        m_emptyText->setText(m_model->searchText().isEmpty()
                                 ? QStringLiteral("No animals found.")
                                 : QStringLiteral("No animals match your search."));
    m_body->setCurrentWidget(m_emptyText);
}

// Takes the row at the viewport's top left corner and the position of its top edge, for instance
// -20 when 20 pixels of it are scrolled out of sight. The index is persistent so that it can
// follow the animal to its new row.
void Animals::rememberTopRow()
{
    m_topRow = m_list->indexAt(QPoint(0, 0));
    m_topRowOffset = m_topRow.isValid() ? m_list->visualRect(m_topRow).top() : 0;
}

void Animals::restoreTopRow()
{
    // Nothing to hold on to: no row was at the top, or the remembered one has left the model.
    if (!m_topRow.isValid())
        return;
    // Lays the rows out now; otherwise the positions and the scroll range could still be those
    // from before the change.
    m_list->doItemsLayout();
    QScrollBar *scrollBar = m_list->verticalScrollBar();
    // Scrolls by the distance the row has moved: remembered at -20 and now at 480, it raises the
    // value by 480 + 20 = 500.
    scrollBar->setValue(scrollBar->value() + m_list->visualRect(m_topRow).top() - m_topRowOffset);
    m_topRow = QPersistentModelIndex();
}

// Counts itself as running before the first wait, so isLoading() holds from the start. Loads can
// overlap, hence a counter rather than a flag.
QCoro::Task<> Animals::_fetchAnimals()
{
    QPointer self(this);
    ++m_loadsRunning;
    auto loading = attempt(loadRegisterList(m_database));
    // The page may be destroyed during this wait, so the check that follows must stay ahead of any
    // use of a member.
    WorkOutcome<RegisterList> outcome = co_await std::move(loading);
    if (!self)
        co_return;

    // A load that fails as a whole keeps what the list showed before.
    m_loadFailed = outcome.hasFailed();
    if (m_loadFailed) {
        m_loadProblem = QStringLiteral("The animals could not be loaded: ") + outcome.failure();
    } else {
        RegisterList &loaded = outcome.value();
        m_loadProblem.reset();
        if (loaded.firstError)
            m_loadProblem =
                unreadableText(loaded.unreadable, u"animal", u"animals", *loaded.firstError);
        // Photos are looked for afresh, in case a file went or changed since the last load.
        m_thumbnails->clear();
        m_model->setStore(std::move(loaded.store));
    }
    // Called directly because a failed load leaves the model alone, so no signal from it would
    // bring the problem into view.
    showRows();
    // Lowered before the signal, so that a slot asking isLoading() no longer counts this load.
    --m_loadsRunning;
    emit loadFinished();
}

void Animals::reload()
{
    runDetached(_fetchAnimals(), QStringLiteral("Loading the animals"));
    // Queued behind the animals on the worker: the list shows first, the coefficients follow.
    m_coiColumn->refresh();
}

// Takes the animal by value and keeps that copy in the lambda, so the pointer given to the factory
// does not depend on the store, which a reload replaces. No animal becomes a null pointer, which
// asks for a new one.
void Animals::openEditor(std::optional<Animal> animal)
{
    if (!m_editorFactory)
        return;
    m_editorLauncher->open([this, animal] { return m_editorFactory(animal ? &*animal : nullptr); });
}
