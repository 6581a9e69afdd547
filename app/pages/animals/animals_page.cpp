#include "animals_page.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "pages/animals/animal_list_model.h"
#include "pages/animals/animal_row_delegate.h"
#include "pages/animals/animal_store.h"
#include "pages/animals/photo_thumbnails.h"
#include "pages/animals/sort_menu.h"
#include "pages/unreadable_records.h"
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

#include <QCoroFuture>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The register's animals, ready to list, and what the page says of rows it could not read.
struct LoadedAnimals
{
    std::shared_ptr<const AnimalStore> store;
    std::optional<QString> unreadable;
};

QCoro::Task<LoadedAnimals> loadAnimals(DatabaseHelper &database)
{
    DecodedRecords<Animal> decoded = co_await database.animals();
    LoadedAnimals loaded;
    if (decoded.firstError)
        loaded.unreadable = unreadableText(decoded.unreadable, QLatin1StringView("animal"),
                                           QLatin1StringView("animals"), *decoded.firstError);
    // Sorting a large register takes longer than a frame: it is done on the thread pool.
    QFuture<std::shared_ptr<const AnimalStore>> built =
        QtConcurrent::run(&AnimalStore::build, std::move(decoded.records));
    loaded.store = co_await std::move(built);
    co_return loaded;
}

} // namespace

Animals::Animals(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database), _model(new AnimalListModel(this)),
      _thumbnails(new PhotoThumbnails(AnimalRowDelegate::photoSide,
                                      AnimalRowDelegate::photoCornerRadius, this)),
      _rowDelegate(new AnimalRowDelegate(_thumbnails, this)), _sortMenu(new SortMenu(this)),
      _editorLauncher(new EditorLauncher(this)), _body(new QStackedWidget), _list(new QListView),
      _emptyText(new QLabel), _problemText(buildProblemText())
{
    setObjectName(QStringLiteral("animalsPage"));
    setAutoFillBackground(true);
    const ColorScheme &scheme = Theme::scheme();

    auto *titleBar = new TitleBar(QStringLiteral("Animals"));
    IconButton *sortButton = titleBar->addAction(Icons::Shape::Sort, QStringLiteral("Sort By"));
    sortButton->setObjectName(QStringLiteral("sortButton"));
    sortButton->setMenu(_sortMenu);
    connect(_sortMenu, &SortMenu::keyChosen, this, [this](AnimalSortKey key) {
        _model->setOrder(_model->order().afterChoosing(key));
        _sortMenu->setOrder(_model->order());
    });

    _list->setObjectName(QStringLiteral("animalList"));
    _list->setModel(_model);
    _list->setItemDelegate(_rowDelegate);
    _list->setUniformItemSizes(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setMouseTracking(true);
    _list->viewport()->setAutoFillBackground(false);
    connect(_thumbnails, &PhotoThumbnails::ready, _list->viewport(), qOverload<>(&QWidget::update));
    // Styles that activate on a single click report a click twice; the open editor guard
    // keeps it to one editor.
    const auto openRow = [this](const QModelIndex &index) {
        openEditor(_model->animalAt(index.row()));
    };
    connect(_list, &QAbstractItemView::clicked, this, openRow);
    connect(_list, &QAbstractItemView::activated, this, openRow);

    _emptyText->setObjectName(QStringLiteral("emptyText"));
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _emptyText->setFont(Typography::font(Typography::Role::BodyLarge));

    _body->addWidget(_list);
    _body->addWidget(_emptyText);
    connect(_model, &QAbstractItemModel::modelReset, this, &Animals::showRows);
    connect(_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &Animals::rememberTopRow);
    connect(_model, &QAbstractItemModel::layoutChanged, this, [this] {
        showRows();
        restoreTopRow();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(buildSearchField());
    layout->addWidget(_problemText);
    layout->addWidget(_body, 1);

    _addButton = new FloatingActionButton(Icons::icon(Icons::Shape::Add, scheme.onPrimaryContainer),
                                          QStringLiteral("Add New Animal"), this);
    _addButton->setObjectName(QStringLiteral("addAnimalButton"));
    _addButton->hide();
    connect(_addButton, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });

    connect(_editorLauncher, &EditorLauncher::editorClosed, this, &Animals::reload);

    showRows();
    reload();
}

Animals::~Animals() = default;

QWidget *Animals::buildSearchField()
{
    const ColorScheme &scheme = Theme::scheme();
    auto *searchField = new OutlinedTextField(QStringLiteral("Search by Name"));
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setHint(QStringLiteral("Type to filter animals..."));
    searchField->setLeadingIcon(Icons::icon(Icons::Shape::Search, scheme.onSurfaceVariant));
    searchField->setClearButtonEnabled(true);
    connect(searchField, &OutlinedTextField::textChanged, _model, &AnimalListModel::setSearchText);

    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    constexpr int margin = 16;
    // The field keeps room above its box for the floating label; the margin counts from the box.
    layout->setContentsMargins(margin, margin - FieldOutline::labelRoom, margin, margin);
    layout->addWidget(searchField);
    return area;
}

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

void Animals::setEditorFactory(EditorFactory factory)
{
    _editorFactory = std::move(factory);
    const bool openable = static_cast<bool>(_editorFactory);
    _addButton->setVisible(openable);
    _rowDelegate->setOpenable(openable);
    _list->setCursor(openable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// A failed load with nothing listed says so where the empty register's text would be; any
// other problem stands above the list, so a damaged register never looks empty or whole.
void Animals::showRows()
{
    const bool failedEmpty = _loadFailed && _model->loadedCount() == 0;
    _problemText->setText(_loadProblem.value_or(QString()));
    _problemText->setVisible(_loadProblem && !failedEmpty);
    if (_model->rowCount() > 0) {
        _body->setCurrentWidget(_list);
        return;
    }
    QPalette palette = _emptyText->palette();
    palette.setColor(QPalette::WindowText,
                     failedEmpty ? Theme::scheme().error : Theme::scheme().outline);
    _emptyText->setPalette(palette);
    if (failedEmpty)
        _emptyText->setText(*_loadProblem);
    else
        _emptyText->setText(_model->searchText().isEmpty()
                                ? QStringLiteral("No animals found.")
                                : QStringLiteral("No animals match your search."));
    _body->setCurrentWidget(_emptyText);
}

void Animals::rememberTopRow()
{
    _topRow = _list->indexAt(QPoint(0, 0));
    _topRowOffset = _topRow.isValid() ? _list->visualRect(_topRow).top() : 0;
}

void Animals::restoreTopRow()
{
    if (!_topRow.isValid())
        return;
    _list->doItemsLayout();
    QScrollBar *scrollBar = _list->verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + _list->visualRect(_topRow).top() - _topRowOffset);
    _topRow = QPersistentModelIndex();
}

QCoro::Task<> Animals::_fetchAnimals()
{
    QPointer self(this);
    ++_loadsRunning;
    auto loading = attempt(loadAnimals(m_database));
    WorkOutcome<LoadedAnimals> outcome = co_await std::move(loading);
    if (!self)
        co_return;

    // A load that fails as a whole keeps what the list showed before.
    _loadFailed = outcome.hasFailed();
    if (_loadFailed) {
        _loadProblem = QStringLiteral("The animals could not be loaded: ") + outcome.failure();
    } else {
        _loadProblem = outcome.value().unreadable;
        // Photos are looked for afresh, in case a file went or changed since the last load.
        _thumbnails->clear();
        _model->setStore(std::move(outcome.value().store));
    }
    showRows();
    --_loadsRunning;
    emit loadFinished();
}

void Animals::reload()
{
    runDetached(_fetchAnimals(), QStringLiteral("Loading the animals"));
}

void Animals::openEditor(std::optional<Animal> animal)
{
    if (!_editorFactory)
        return;
    _editorLauncher->open([this, animal] { return _editorFactory(animal ? &*animal : nullptr); });
}
