/*
 * Keeps the sire's and dam's ids for the animal editor and pairs each with a search field limited
 * to one sex. An id changes in one way only: the field reports a chosen animal and the connected
 * handler stores its id. Text flows the other way at the start, when the names of parents already
 * set are looked up and put into the fields.
 */
#include "pages/animal_details/parent_fields.h"

#include "database/database_helper.h"
#include "pages/animal_details/parent_search_field.h"
#include "toolkit/detached_task.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace {

// Text and sex are taken by value because the coroutine may still run after the caller's strings
// are gone. Empty text is answered without a query.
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

} // namespace

// The fields are built in the initializer list by a member function that reads m_database, so that
// member must stay declared above them.
ParentFields::ParentFields(DatabaseHelper &database, qint64 sireId, qint64 damId, QWidget *parent)
    : QWidget(parent), m_database(database), _sireId(sireId), _damId(damId),
      m_sireField(_buildSearchableDropdown(QStringLiteral("Sire (Father)"), &ParentFields::_sireId,
                                           QStringLiteral("m"))),
      m_damField(_buildSearchableDropdown(QStringLiteral("Dam (Mother)"), &ParentFields::_damId,
                                          QStringLiteral("f")))
{
    setObjectName(QStringLiteral("parentFields"));
    m_sireField->setObjectName(QStringLiteral("sireField"));
    m_damField->setObjectName(QStringLiteral("damField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_sireField);
    layout->addWidget(m_damField);

    // From the event loop, once the editor is on its stack.
    if (_sireId > 0 || _damId > 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                runDetached(_loadInitialParentNames(),
                            QStringLiteral("Looking up the parents' names"));
            },
            Qt::QueuedConnection);
    }
}

// Finds the inputs by type, so it relies on each search field containing a text field and a result
// list. The list is included even while hidden.
QList<QWidget *> ParentFields::tabStops() const
{
    QList<QWidget *> stops;
    for (ParentSearchField *parent : {m_sireField, m_damField}) {
        stops.append(parent->findChild<OutlinedTextField *>()->editor());
        stops.append(parent->findChild<QListWidget *>());
    }
    return stops;
}

ParentSearchField *ParentFields::_buildSearchableDropdown(const QString &label,
                                                          qint64 ParentFields::*parentId,
                                                          const QString &sex)
{
    // The capture binds to the database helper itself, not to this widget, so a search does not
    // reach through a ParentFields that may be gone.
    auto *field = new ParentSearchField(label, [&database = m_database, sex](QString text) {
        return searchParents(database, std::move(text), sex);
    });
    // The member pointer lets one builder serve both ids. An animal without an id stores 0, the
    // value for no parent.
    connect(field, &ParentSearchField::parentChosen, this,
            [this, parentId](const Animal &animal) { this->*parentId = animal.id.value_or(0); });
    return field;
}

QCoro::Task<> ParentFields::_loadInitialParentNames()
{
    struct Parent
    {
        qint64 id;
        ParentSearchField *field;
    };
    QPointer self(this);
    const std::array parents{Parent{_sireId, m_sireField}, Parent{_damId, m_damField}};
    DatabaseHelper &database = m_database;
    for (const Parent &parent : parents) {
        if (parent.id <= 0)
            continue;
        auto lookedUp = attempt(nameOfAnimal(database, parent.id));
        WorkOutcome<std::optional<QString>> name = co_await std::move(lookedUp);
        // A failed lookup leaves the field empty and the id chosen, and skips the dam's.
        if (!self || name.hasFailed())
            co_return;
        // When no row has the id, the field stays empty and the loop goes on to the next parent.
        // Setting the text does not report a choice, so the stored id is unaffected.
        if (const std::optional<QString> &found = name.value())
            parent.field->setText(*found);
    }
}
