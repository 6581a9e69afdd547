#include "pages/animal_details/animal_details.h"

#include "database/database_helper.h"
#include "database/models/breed.h"
#include "pages/animal_details/custom_field_inputs.h"
#include "pages/animal_details/editor_questions.h"
#include "pages/animal_details/inbreeding_section.h"
#include "pages/animal_details/parent_fields.h"
#include "pages/animal_details/pedigree_actions.h"
#include "pages/animal_details/photo_section.h"
#include "pages/breeds/offered_breeds.h"
#include "toolkit/form_column.h"
#include "toolkit/button.h"
#include "toolkit/date_field.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/detached_task.h"
#include "toolkit/icon_button.h"
#include "toolkit/icons.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTime>
#include <QVBoxLayout>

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

// The dates of birth the picker offers, and a typed one may take.
const QDate firstBirthDate(2000, 1, 1);
const QDate lastBirthDate(2100, 1, 1);

QLabel *sectionTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setFont(Typography::font(Typography::Role::TitleLarge));
    return title;
}

} // namespace

AnimalDetails::AnimalDetails(DatabaseHelper &database, const std::optional<Animal> &animal,
                             QWidget *parent)
    : QWidget(parent), m_database(database), _animalId(animal ? animal->id : std::nullopt),
      _name(animal ? animal->name : QString()),
      _sex(animal ? std::optional(animal->sex) : std::nullopt),
      _dateOfBirth(animal && animal->dateOfBirth.isValid()
                       ? std::optional(animal->dateOfBirth.date())
                       : std::nullopt),
      _breedId(animal ? animal->breedId : std::nullopt), m_titleBar(new TitleBar),
      m_pedigreeButton(m_titleBar->addAction(Icons::Shape::Document, QStringLiteral("Pedigree"))),
      m_pedigreeActions(new PedigreeActions(this, m_pedigreeButton, database,
                                            animal ? animal->pedigreePath : std::nullopt,
                                            [this] { return this->animal(); })),
      m_scrollArea(new QScrollArea)
{
    setObjectName(QStringLiteral("animalDetails"));
    setAutoFillBackground(true);
    m_pedigreeButton->setObjectName(QStringLiteral("pedigreeButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    m_scrollArea->setObjectName(QStringLiteral("formScrollArea"));
    // The keyboard goes to the controls it scrolls, never to the area itself: a stop there would
    // be a nameless one for a screen reader.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(FormColumn::centred(buildForm(animal)));
    layout->addWidget(m_scrollArea, 1);
    m_unchanged = this->animal();
    m_titleBar->setBackHandler([this] { leave(); });
    connect(m_pedigreeActions, &PedigreeActions::animalStored, this, [this](const Animal &stored) {
        m_unchanged = stored;
        m_storedByPedigree = true;
        updateTitleBar();
    });
    updateTitleBar();
    // The page takes the keyboard at the name, so typing starts there.
    setFocusProxy(m_nameField->editor());

    // Dialogs belong to the window, so while one is open the focus is outside the page and
    // Ctrl+S (like Escape, see keyPressEvent) reaches the dialog alone.
    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &AnimalDetails::savePressed);

    // Started from the event loop, once the page is on its stack: a failing statement can end
    // a load before its first suspension, and the message belongs in the page's window.
    QMetaObject::invokeMethod(
        this, [this] { runDetached(_loadBreeds(), QStringLiteral("Loading the breeds")); },
        Qt::QueuedConnection);
}

AnimalDetails::~AnimalDetails() = default;

Animal AnimalDetails::animal() const
{
    const QDateTime dateOfBirth =
        _dateOfBirth ? QDateTime(*_dateOfBirth, QTime(0, 0)) : QDateTime();
    return Animal(_animalId, _name, m_parentFields->sireId(), m_parentFields->damId(),
                  _sex.value_or(QString()), dateOfBirth, m_photoSection->photoPath(),
                  m_pedigreeActions->pedigreePath(), _breedId);
}

QWidget *AnimalDetails::buildForm(const std::optional<Animal> &animal)
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("animalForm"));
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(16, 16, 16, 16);
    formLayout->setSpacing(16);

    formLayout->addWidget(sectionTitle(QStringLiteral("Animal Information")));
    m_photoSection = new PhotoSection(animal ? animal->photoPath : std::nullopt);
    formLayout->addWidget(m_photoSection);

    m_nameField = new OutlinedTextField(QStringLiteral("Name *"));
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setText(_name);
    // Checked as typed, not trimmed: a name of spaces is a name.
    m_nameField->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("Name is required");
        return std::nullopt;
    });
    connect(m_nameField, &OutlinedTextField::textChanged, this, [this](const QString &text) {
        _name = text;
        updateTitleBar();
    });
    m_formKey.addField(m_nameField);
    formLayout->addWidget(m_nameField);

    formLayout->addWidget(buildSexBox());

    m_dateOfBirthField = new DateField(QStringLiteral("Date of Birth *"));
    m_dateOfBirthField->setObjectName(QStringLiteral("dateOfBirthField"));
    m_dateOfBirthField->setPlaceholder(QStringLiteral("MM/DD/YYYY"));
    m_dateOfBirthField->setRange(firstBirthDate, lastBirthDate);
    connect(m_dateOfBirthField, &QAbstractButton::clicked, this,
            [this] { runDetached(_selectDate(), QStringLiteral("Picking the date of birth")); });
    connect(m_dateOfBirthField, &DateField::dateEdited, this, [this](QDate date) {
        _dateOfBirth = date.isValid() ? std::optional(date) : std::nullopt;
        updateTitleBar();
    });
    showDateOfBirth();
    formLayout->addWidget(m_dateOfBirthField);

    m_breedField = new DropdownField(QStringLiteral("Breed"));
    m_breedField->setObjectName(QStringLiteral("breedField"));
    connect(m_breedField->comboBox(), &QComboBox::activated, this, &AnimalDetails::breedChosen);
    m_breedField->comboBox()->installEventFilter(this);
    showBreeds();
    formLayout->addWidget(m_breedField);

    m_customFieldInputs = new CustomFieldInputs(m_database);
    connect(m_customFieldInputs, &CustomFieldInputs::inputsChanged, this, [this] {
        for (QComboBox *dropdown : m_customFieldInputs->findChildren<QComboBox *>())
            dropdown->installEventFilter(this);
        updateTabOrder();
    });
    formLayout->addWidget(m_customFieldInputs);

    formLayout->addWidget(sectionTitle(QStringLiteral("Parents")));
    m_parentFields = new ParentFields(m_database, animal ? animal->sireId.value_or(0) : 0,
                                      animal ? animal->damId.value_or(0) : 0);
    formLayout->addWidget(m_parentFields);

    if (_animalId) {
        m_inbreedingSection = new InbreedingSection(
            m_database, *_animalId,
            [&database = m_database](const Animal &a) { return new AnimalDetails(database, a); });
        formLayout->addWidget(m_inbreedingSection);
    }

    m_saveButton = new Button(QStringLiteral("Save Animal"));
    m_saveButton->setObjectName(QStringLiteral("saveAnimalButton"));
    connect(m_saveButton, &QAbstractButton::clicked, this, &AnimalDetails::savePressed);
    formLayout->addWidget(m_saveButton);

    m_cancelButton = new Button(QStringLiteral("Cancel"), Button::Kind::Outlined);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QAbstractButton::clicked, this, &AnimalDetails::cancel);
    formLayout->addWidget(m_cancelButton);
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
        button->setChecked(_sex == code);
        connect(button, &QAbstractButton::toggled, this, [this, code](bool checked) {
            if (checked) {
                _sex = code;
                updateTitleBar();
            }
        });
        button->installEventFilter(this);
        group->addButton(button);
        // Equal cells; the button itself keeps its size, so a click beside its text does nothing.
        choices->addWidget(button, 1, Qt::AlignLeft);
        m_sexChoices.append(button);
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
        QCoreApplication::sendEvent(m_scrollArea->verticalScrollBar(), event);
        return true;
    }
    if (event->type() == QEvent::FocusIn && m_sexChoices.contains(watched)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            for (QRadioButton *choice : std::as_const(m_sexChoices)) {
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
// as the back control does.
void AnimalDetails::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The title, and the actions that need a stored animal, follow _animalId.
void AnimalDetails::updateTitleBar()
{
    if (m_storedByPedigree && hasChanges())
        m_storedByPedigree = false;
    m_titleBar->setTitle(!_animalId           ? QStringLiteral("New Animal")
                         : m_storedByPedigree ? QStringLiteral("Edit Animal (saved)")
                                              : QStringLiteral("Edit Animal"));
    // A pedigree is of a stored animal: a new one must be saved first.
    m_pedigreeButton->setVisible(_animalId.has_value());
}

void AnimalDetails::showDateOfBirth()
{
    m_dateOfBirthField->setDisplayText(
        _dateOfBirth ? _dateOfBirth->toString(QStringLiteral("MM/dd/yyyy")) : QString());
}

void AnimalDetails::showBreeds()
{
    QComboBox *comboBox = m_breedField->comboBox();
    comboBox->clear();
    comboBox->addItem(QStringLiteral("No Breed"));
    int shown = 0;
    for (const Breed &breed : std::as_const(m_breeds)) {
        comboBox->addItem(breed.name, breed.id ? QVariant(*breed.id) : QVariant());
        if (breed.id && breed.id == _breedId)
            shown = comboBox->count() - 1;
    }
    // A breed id that matches no breed shows as "No Breed" and stays as it is.
    comboBox->setCurrentIndex(shown);
}

// The drop-down shows _breedId again after a breed change was called off.
void AnimalDetails::showBreedChoice()
{
    QComboBox *comboBox = m_breedField->comboBox();
    const int found = _breedId ? comboBox->findData(QVariant(*_breedId)) : 0;
    comboBox->setCurrentIndex(std::max(found, 0));
}

// A closed drop-down changes its choice on arrow keys and typed letters too, each time with
// `activated`: every way of choosing comes here.
void AnimalDetails::breedChosen(int)
{
    if (m_isChangingBreed)
        return;
    runDetached(changeBreed(), QStringLiteral("Changing the breed"));
}

QCoro::Task<> AnimalDetails::changeBreed()
{
    QPointer self(this);
    const auto chosenBreed = [this]() -> std::optional<qint64> {
        const QVariant value = m_breedField->comboBox()->currentData();
        return value.isValid() ? std::optional(value.toLongLong()) : std::nullopt;
    };
    // Choosing the breed the animal has already would delete its values for nothing.
    if (chosenBreed() == _breedId)
        co_return;

    if (_animalId) {
        m_isChangingBreed = true;
        auto counted = whileBusy(this, QStringLiteral("Error changing breed: "),
                                 m_database.customValues(*_animalId));
        const std::optional<QList<CustomValue>> stored = co_await std::move(counted);
        if (!self)
            co_return;
        bool change = stored.has_value();
        if (stored && !stored->isEmpty()) {
            change = co_await confirmBreedChange(this, stored->size());
            if (!self)
                co_return;
        }
        m_isChangingBreed = false;
        if (!change) {
            showBreedChoice();
            co_return;
        }
        if (chosenBreed() == _breedId)
            co_return;
    }
    _breedId = chosenBreed();
    updateTitleBar();
    co_await m_customFieldInputs->breedChanged(_breedId, _animalId);
}

// Inputs built after the form would otherwise come last in the Tab order; the order is the
// form's, top to bottom.
void AnimalDetails::updateTabOrder()
{
    QList<QWidget *> stops;
    for (QWidget *photoStop : m_photoSection->findChildren<QWidget *>()) {
        if (photoStop->focusPolicy() & Qt::TabFocus)
            stops.append(photoStop);
    }
    stops.append(m_nameField->editor());
    for (QRadioButton *choice : std::as_const(m_sexChoices))
        stops.append(choice);
    stops.append({m_dateOfBirthField->editor(), m_breedField->comboBox()});
    stops.append(m_customFieldInputs->tabStops());
    stops.append(m_parentFields->tabStops());
    if (m_inbreedingSection)
        stops.append(m_inbreedingSection->tabStops());
    stops.append({m_saveButton, m_cancelButton});
    for (qsizetype index = 1; index < stops.size(); ++index)
        setTabOrder(stops[index - 1], stops[index]);
}

void AnimalDetails::savePressed()
{
    if (m_isSaving)
        return;
    // Ctrl+S leaves the focus where it is: a date being typed is read now. Every field shows
    // its message at once.
    const bool datesRead = m_dateOfBirthField->validate() & m_customFieldInputs->validate();
    if (!m_formKey.validate() || !datesRead)
        return;
    runDetached(_saveAnimal(), QStringLiteral("Saving the animal"));
}

bool AnimalDetails::hasChanges() const
{
    return (m_unchanged && animal().toMap() != m_unchanged->toMap()) ||
           m_customFieldInputs->hasChanges();
}

// Escape and the back control: edits are given up only when the user says so.
void AnimalDetails::leave()
{
    if (!hasChanges()) {
        cancel();
        return;
    }
    runDetached(leaveUnlessKept(), QStringLiteral("Asking to discard the changes"));
}

QCoro::Task<> AnimalDetails::leaveUnlessKept()
{
    QPointer self(this);
    const bool discard = co_await mayLeave();
    if (self && discard)
        cancel();
}

QCoro::Task<bool> AnimalDetails::mayLeave()
{
    if (!hasChanges())
        co_return true;
    // The question covers the window and takes Escape, but the window's close can still come
    // while one is open: what is open is given up first, as Escape would, so one is answered.
    for (ModalDialog *open : window()->findChildren<ModalDialog *>()) {
        if (open->isOpen())
            open->dismiss();
    }
    co_return co_await confirmDiscard(this);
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
    m_breeds = std::move(offered.breeds);
    showBreeds();
    if (_breedId)
        co_await m_customFieldInputs->_loadCustomFields(_breedId, _animalId);
}

QCoro::Task<> AnimalDetails::_selectDate()
{
    QPointer self(this);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(
        this, _dateOfBirth.value_or(QDate::currentDate()), firstBirthDate, lastBirthDate);
    if (!self || !picked)
        co_return;
    _dateOfBirth = *picked;
    showDateOfBirth();
    updateTitleBar();
}

QCoro::Task<> AnimalDetails::_saveAnimal()
{
    if (_name.isEmpty())
        co_return;
    if (!_sex) {
        showTransientMessage(this, QStringLiteral("Please select a sex"));
        co_return;
    }
    if (!_dateOfBirth) {
        showTransientMessage(this, QStringLiteral("Please select a date of birth"));
        co_return;
    }

    // Everything the save writes is taken now, so edits made while it runs wait for the next.
    // The save runs to its end when the page is closed meanwhile.
    auto saved = whileBusy(this, QStringLiteral("Error saving animal: "),
                           m_database.saveAnimal(animal(), m_customFieldInputs->valuesToSave()),
                           [this](bool busy) { m_isSaving = busy; });
    const std::optional<qint64> id = co_await std::move(saved);
    if (!id)
        co_return;
    _animalId = id;
    updateTitleBar();
    showTransientMessage(this, QStringLiteral("Animal saved successfully"));
    if (NavigationStack *stack = NavigationStack::of(this); stack && stack->currentPage() == this)
        stack->pop(true);
}
