#include "pages/animal_details/animal_details.h"

#include "database/database_helper.h"
#include "database/models/breed.h"
#include "pages/animal_details/custom_field_inputs.h"
#include "pages/animal_details/parent_search_field.h"
#include "pages/animal_details/pedigree_actions.h"
#include "pages/animal_details/photo_section.h"
#include "pages/breeds/offered_breeds.h"
#include "toolkit/button.h"
#include "toolkit/date_field.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/detached_task.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>

namespace {

struct SexChoice
{
    const char *code;
    const char *label;
    const char *objectName;
};

// Left to right, as the form shows them.
constexpr SexChoice sexChoices[] = {
    {"u", "Unknown", "sexUnknown"},
    {"m", "Male", "sexMale"},
    {"f", "Female", "sexFemale"},
};

QCoro::Task<QList<Animal>> searchParents(DatabaseHelper &database, QString text, QString sex)
{
    if (text.isEmpty())
        co_return QList<Animal>();
    co_return co_await database.searchAnimals(text, sex);
}

// The name of the animal with this id, or none when no row has it.
QCoro::Task<std::optional<QString>> nameOfAnimal(DatabaseHelper &database, qint64 id)
{
    const std::optional<Animal> animal = co_await database.animal(id);
    if (!animal)
        co_return std::nullopt;
    co_return animal->name;
}

QLabel *sectionTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setFont(Typography::font(Typography::Role::TitleLarge));
    return title;
}

} // namespace

AnimalDetails::AnimalDetails(DatabaseHelper &database, const std::optional<Animal> &animal,
                             QWidget *parent)
    : QWidget(parent), m_database(database),
      _state(animal ? AnimalDetailsState(*animal) : AnimalDetailsState()), _titleBar(new TitleBar),
      _pedigreeActions(new PedigreeActions(this, _state, database)),
      _pedigreeButton(_titleBar->addAction(Icons::Shape::Document, QStringLiteral("Pedigree"))),
      _scrollArea(new QScrollArea)
{
    setObjectName(QStringLiteral("animalDetails"));
    setAutoFillBackground(true);
    _pedigreeButton->setObjectName(QStringLiteral("pedigreeButton"));
    connect(_pedigreeButton, &QAbstractButton::clicked, _pedigreeActions,
            &PedigreeActions::_showPedigreeOptions);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_titleBar);
    _scrollArea->setObjectName(QStringLiteral("formScrollArea"));
    _scrollArea->setFrameShape(QFrame::NoFrame);
    _scrollArea->setWidgetResizable(true);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scrollArea->setWidget(buildForm());
    layout->addWidget(_scrollArea, 1);
    updateTitleBar();
    // The page takes the keyboard at the name, so typing starts there.
    setFocusProxy(_nameField->editor());

    // Dialogs belong to the window, so while one is open the focus is outside the page and
    // Ctrl+S (like Escape, see keyPressEvent) reaches the dialog alone.
    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &AnimalDetails::savePressed);

    // Started from the event loop, once the page is on its stack: a failing statement can end
    // a load before its first suspension, and the message belongs in the page's window.
    QMetaObject::invokeMethod(
        this,
        [this, withRecord = animal.has_value()] {
            if (withRecord)
                runDetached(_loadInitialParentNames(),
                            QStringLiteral("Looking up the parents' names"));
            runDetached(_loadBreeds(), QStringLiteral("Loading the breeds"));
        },
        Qt::QueuedConnection);
}

AnimalDetails::~AnimalDetails() = default;

QWidget *AnimalDetails::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("animalForm"));
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(16, 16, 16, 16);
    formLayout->setSpacing(16);

    formLayout->addWidget(sectionTitle(QStringLiteral("Animal Information")));
    _photoSection = new PhotoSection(_state);
    formLayout->addWidget(_photoSection);

    _nameField = new OutlinedTextField(QStringLiteral("Name *"));
    _nameField->setObjectName(QStringLiteral("nameField"));
    _nameField->setText(_state._name);
    // Checked as typed, not trimmed: a name of spaces is a name.
    _nameField->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("Name is required");
        return std::nullopt;
    });
    connect(_nameField, &OutlinedTextField::textChanged, this,
            [this](const QString &text) { _state._name = text; });
    _formKey.addField(_nameField);
    formLayout->addWidget(_nameField);

    formLayout->addWidget(buildSexBox());

    _dateOfBirthField = new DateField(QStringLiteral("Date of Birth *"));
    _dateOfBirthField->setObjectName(QStringLiteral("dateOfBirthField"));
    _dateOfBirthField->setPlaceholder(QStringLiteral("Click to select"));
    connect(_dateOfBirthField, &QAbstractButton::clicked, this,
            [this] { runDetached(_selectDate(), QStringLiteral("Picking the date of birth")); });
    showDateOfBirth();
    formLayout->addWidget(_dateOfBirthField);

    _breedField = new DropdownField(QStringLiteral("Breed"));
    _breedField->setObjectName(QStringLiteral("breedField"));
    connect(_breedField->comboBox(), &QComboBox::activated, this, &AnimalDetails::breedChosen);
    _breedField->comboBox()->installEventFilter(this);
    showBreeds();
    formLayout->addWidget(_breedField);

    _customFieldInputs = new CustomFieldInputs(m_database, _state);
    connect(_customFieldInputs, &CustomFieldInputs::inputsChanged, this, [this] {
        for (QComboBox *dropdown : _customFieldInputs->findChildren<QComboBox *>())
            dropdown->installEventFilter(this);
        updateTabOrder();
    });
    formLayout->addWidget(_customFieldInputs);

    formLayout->addWidget(sectionTitle(QStringLiteral("Parents")));
    _sireField =
        _buildSearchableDropdown(QStringLiteral("Sire (Father)"), &AnimalDetailsState::_sireId,
                                 &AnimalDetailsState::_sireSearchController,
                                 &AnimalDetailsState::_sireResults, QStringLiteral("m"));
    _sireField->setObjectName(QStringLiteral("sireField"));
    formLayout->addWidget(_sireField);
    _damField =
        _buildSearchableDropdown(QStringLiteral("Dam (Mother)"), &AnimalDetailsState::_damId,
                                 &AnimalDetailsState::_damSearchController,
                                 &AnimalDetailsState::_damResults, QStringLiteral("f"));
    _damField->setObjectName(QStringLiteral("damField"));
    formLayout->addWidget(_damField);

    _saveButton = new Button(QStringLiteral("Save Animal"));
    _saveButton->setObjectName(QStringLiteral("saveAnimalButton"));
    connect(_saveButton, &QAbstractButton::clicked, this, &AnimalDetails::savePressed);
    formLayout->addWidget(_saveButton);

    _cancelButton = new Button(QStringLiteral("Cancel"), Button::Kind::Outlined);
    _cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(_cancelButton, &QAbstractButton::clicked, this, &AnimalDetails::cancel);
    formLayout->addWidget(_cancelButton);
    formLayout->addStretch();

    updateTabOrder();
    return form;
}

QWidget *AnimalDetails::buildSexBox()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("sexBox"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("Sex *"));
    caption->setFont(Typography::font(Typography::Role::BodyLarge));
    layout->addWidget(caption);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(0);
    auto *group = new QButtonGroup(box);
    for (const SexChoice &choice : sexChoices) {
        auto *button = new QRadioButton(QString::fromLatin1(choice.label));
        button->setObjectName(QString::fromLatin1(choice.objectName));
        button->setFont(Typography::font(Typography::Role::BodyLarge));
        const QString code = QString::fromLatin1(choice.code);
        button->setChecked(_state._sex == code);
        connect(button, &QAbstractButton::toggled, this, [this, code](bool checked) {
            if (checked)
                _state._sex = code;
        });
        button->installEventFilter(this);
        group->addButton(button);
        // Equal cells; the button itself keeps its size, so a click beside its text does nothing.
        choices->addWidget(button, 1, Qt::AlignLeft);
        _sexChoices.append(button);
    }
    layout->addLayout(choices);
    return box;
}

// Tab enters the sex choices at the chosen one, as in desktop radio groups. The wheel over a
// drop-down scrolls the form rather than choosing entries: a breed chosen in passing would
// delete a saved animal's breed details at once.
bool AnimalDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)) {
        QCoreApplication::sendEvent(_scrollArea->verticalScrollBar(), event);
        return true;
    }
    if (event->type() == QEvent::FocusIn && _sexChoices.contains(watched)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            for (QRadioButton *choice : std::as_const(_sexChoices)) {
                if (choice->isChecked() && choice != watched) {
                    choice->setFocus(reason);
                    break;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape that nothing in the form took (an open list of parents closes first) leaves the page
// as "Cancel" does.
void AnimalDetails::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The title, and the actions that need a stored animal, follow _animalId.
void AnimalDetails::updateTitleBar()
{
    _titleBar->setTitle(_state._animalId ? QStringLiteral("Edit Animal")
                                         : QStringLiteral("New Animal"));
    // A pedigree is of a stored animal: a new one must be saved first.
    _pedigreeButton->setVisible(_state._animalId.has_value());
}

void AnimalDetails::showDateOfBirth()
{
    _dateOfBirthField->setDisplayText(
        _state._dateOfBirth ? _state._dateOfBirth->toString(QStringLiteral("MM/dd/yyyy"))
                            : QString());
}

void AnimalDetails::showBreeds()
{
    QComboBox *comboBox = _breedField->comboBox();
    comboBox->clear();
    comboBox->addItem(QStringLiteral("No Breed"));
    int shown = 0;
    for (const Breed &breed : std::as_const(_state._breeds)) {
        comboBox->addItem(breed.name, breed.id ? QVariant(*breed.id) : QVariant());
        if (breed.id && breed.id == _state._breedId)
            shown = comboBox->count() - 1;
    }
    // A breed id that matches no breed shows as "No Breed" and stays as it is.
    comboBox->setCurrentIndex(shown);
}

void AnimalDetails::breedChosen(int index)
{
    const QVariant value = _breedField->comboBox()->itemData(index);
    const std::optional<qint64> breedId =
        value.isValid() ? std::optional(value.toLongLong()) : std::nullopt;
    // Choosing the breed the animal has already would delete its values for nothing.
    if (breedId == _state._breedId)
        return;
    _state._breedId = breedId;
    runDetached(_customFieldInputs->breedChanged(), QStringLiteral("Changing the breed"));
}

// Inputs built after the form would otherwise come last in the Tab order; the order is the
// form's, top to bottom.
void AnimalDetails::updateTabOrder()
{
    QList<QWidget *> stops;
    for (QWidget *photoStop : _photoSection->findChildren<QWidget *>()) {
        if (photoStop->focusPolicy() & Qt::TabFocus)
            stops.append(photoStop);
    }
    stops.append(_nameField->editor());
    for (QRadioButton *choice : std::as_const(_sexChoices))
        stops.append(choice);
    stops.append({_dateOfBirthField, _breedField->comboBox()});
    stops.append(_customFieldInputs->tabStops());
    for (ParentSearchField *parent : {_sireField, _damField}) {
        stops.append(parent->findChild<OutlinedTextField *>()->editor());
        stops.append(parent->findChild<QListWidget *>());
    }
    stops.append({_saveButton, _cancelButton});
    for (qsizetype index = 1; index < stops.size(); ++index)
        setTabOrder(stops[index - 1], stops[index]);
}

ParentSearchField *
AnimalDetails::_buildSearchableDropdown(const QString &label, qint64 AnimalDetailsState::*parentId,
                                        QString AnimalDetailsState::*searchText,
                                        QList<Animal> AnimalDetailsState::*results,
                                        const QString &sex)
{
    auto *field = new ParentSearchField(label, [&database = m_database, sex](QString text) {
        return searchParents(database, std::move(text), sex);
    });
    field->setText(_state.*searchText);
    connect(field, &ParentSearchField::parentChosen, this,
            [this, parentId, searchText](const Animal &animal) {
                _state.*parentId = animal.id.value_or(0);
                _state.*searchText = animal.name;
            });
    connect(field, &ParentSearchField::textEdited, this,
            [this, searchText](const QString &text) { _state.*searchText = text; });
    connect(field, &ParentSearchField::resultsChanged, this,
            [this, results](const QList<Animal> &found) { _state.*results = found; });
    return field;
}

QCoro::Task<> AnimalDetails::_loadInitialParentNames()
{
    struct Parent
    {
        qint64 id;
        ParentSearchField *field;
        QString AnimalDetailsState::*text;
    };
    QPointer self(this);
    const std::array parents{
        Parent{_state._sireId, _sireField, &AnimalDetailsState::_sireSearchController},
        Parent{_state._damId, _damField, &AnimalDetailsState::_damSearchController}};
    DatabaseHelper &database = m_database;
    for (const Parent &parent : parents) {
        if (parent.id <= 0)
            continue;
        auto lookedUp = attempt(nameOfAnimal(database, parent.id));
        WorkOutcome<std::optional<QString>> name = co_await std::move(lookedUp);
        // A failed lookup leaves the field empty and the id chosen, and skips the dam's.
        if (!self || name.hasFailed())
            co_return;
        if (const std::optional<QString> &found = name.value()) {
            _state.*parent.text = *found;
            parent.field->setText(*found);
        }
    }
}

void AnimalDetails::savePressed()
{
    if (_isSaving || !_formKey.validate())
        return;
    runDetached(_saveAnimal(), QStringLiteral("Saving the animal"));
}

void AnimalDetails::cancel()
{
    if (NavigationStack *stack = NavigationStack::of(this); stack && stack->currentPage() == this)
        stack->pop();
}

QCoro::Task<> AnimalDetails::_loadBreeds()
{
    auto loaded = whileBusy(this, QStringLiteral("Error loading breeds: "), m_database.breeds());
    std::optional<DecodedRecords<Breed>> decoded = co_await std::move(loaded);
    if (!decoded)
        co_return;
    OfferedBreeds offered = offeredBreeds(std::move(*decoded));
    if (offered.unreadable)
        showTransientMessage(this, *offered.unreadable);
    _state._breeds = std::move(offered.breeds);
    showBreeds();
    if (_state._breedId)
        co_await _customFieldInputs->_loadCustomFields();
}

QCoro::Task<> AnimalDetails::_selectDate()
{
    QPointer self(this);
    const std::optional<QDate> picked =
        co_await DatePickerDialog::pick(this, _state._dateOfBirth.value_or(QDate::currentDate()),
                                        QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (!self || !picked)
        co_return;
    _state._dateOfBirth = *picked;
    showDateOfBirth();
}

QCoro::Task<> AnimalDetails::_saveAnimal()
{
    if (_state._name.isEmpty())
        co_return;
    if (!_state._sex) {
        showTransientMessage(this, QStringLiteral("Please select a sex"));
        co_return;
    }
    if (!_state._dateOfBirth) {
        showTransientMessage(this, QStringLiteral("Please select a date of birth"));
        co_return;
    }

    // Everything the save writes is taken now, so edits made while it runs wait for the next.
    // The save runs to its end when the page is closed meanwhile.
    const Animal animal = _state.animal();
    const QList<CustomValue> values =
        _state._breedId ? _customFieldInputs->valuesToSave() : QList<CustomValue>();
    auto saved =
        whileBusy(this, QStringLiteral("Error saving animal: "),
                  m_database.saveAnimal(animal, values), [this](bool busy) { _isSaving = busy; });
    const std::optional<qint64> id = co_await std::move(saved);
    if (!id)
        co_return;
    _state._animalId = id;
    updateTitleBar();
    showTransientMessage(this, QStringLiteral("Animal saved successfully"));
    if (NavigationStack *stack = NavigationStack::of(this); stack && stack->currentPage() == this)
        stack->pop(true);
}
