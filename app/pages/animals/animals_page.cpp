#include "animals_page.h"

#include "database/database_helper.h"
#include "database/models/animal.h"
#include "pages/animals/animal_list_model.h"
#include "pages/animals/animal_row_delegate.h"
#include "pages/animals/photo_thumbnails.h"
#include "pages/animals/sort_menu.h"
#include "toolkit/editor_launcher.h"
#include "toolkit/field_outline.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/theme.h"
#include "toolkit/title_bar.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

Animals::Animals(QWidget *parent)
    : QWidget(parent), _model(new AnimalListModel(this)),
      _thumbnails(new PhotoThumbnails(AnimalRowDelegate::photoSide,
                                      AnimalRowDelegate::photoCornerRadius, this)),
      _rowDelegate(new AnimalRowDelegate(_thumbnails, this)), _sortMenu(new SortMenu(this)),
      _editorLauncher(new EditorLauncher(this)),
      _body(new QStackedWidget), _list(new QListView), _emptyText(new QLabel)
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
    QPalette emptyPalette = _emptyText->palette();
    emptyPalette.setColor(QPalette::WindowText, scheme.outline);
    _emptyText->setPalette(emptyPalette);

    _body->addWidget(_list);
    _body->addWidget(_emptyText);
    connect(_model, &QAbstractItemModel::modelReset, this, &Animals::showRows);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(buildSearchField());
    layout->addWidget(_body, 1);

    _addButton = new FloatingActionButton(Icons::icon(Icons::Shape::Add, scheme.onPrimaryContainer),
                                          QStringLiteral("Add New Animal"), this);
    _addButton->setObjectName(QStringLiteral("addAnimalButton"));
    _addButton->hide();
    connect(_addButton, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });

    connect(_editorLauncher, &EditorLauncher::editorClosed, this, [this] { _fetchAnimals(); });

    showRows();
    _fetchAnimals();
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

void Animals::setEditorFactory(EditorFactory factory)
{
    _editorFactory = std::move(factory);
    const bool openable = static_cast<bool>(_editorFactory);
    _addButton->setVisible(openable);
    _rowDelegate->setOpenable(openable);
    _list->setCursor(openable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Animals::showRows()
{
    if (_model->rowCount() > 0) {
        _body->setCurrentWidget(_list);
        return;
    }
    _emptyText->setText(_model->searchText().isEmpty()
                            ? QStringLiteral("No animals found.")
                            : QStringLiteral("No animals match your search."));
    _body->setCurrentWidget(_emptyText);
}

QCoro::Task<> Animals::_fetchAnimals()
{
    QPointer self(this);
    ++_loadsRunning;
    std::optional<QList<Animal>> animals;
    try {
        const QList<RowMap> rows =
            co_await DatabaseHelper::instance().queryAllRecords(QString::fromLatin1(Animal::table));
        QList<Animal> decoded;
        decoded.reserve(rows.size());
        for (const RowMap &row : rows)
            decoded.append(Animal::fromMap(row));
        animals = std::move(decoded);
    } catch (const std::exception &) {
        // A failed load is silent: the list keeps what it showed before.
    }
    if (!self)
        co_return;

    if (animals) {
        // Photos are looked for afresh, in case a file went or changed since the last load.
        _thumbnails->clear();
        _model->setAnimals(*animals);
    }
    --_loadsRunning;
    emit loadFinished();
}

void Animals::openEditor(std::optional<Animal> animal)
{
    if (!_editorFactory)
        return;
    _editorLauncher->open([this, animal] { return _editorFactory(animal ? &*animal : nullptr); });
}
