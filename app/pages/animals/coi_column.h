#pragma once

#include "inbreeding/inbreeding_register.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class DatabaseHelper;

// Every listed animal's coefficient of inbreeding, for the animal list to show and sort by. The
// figures are computed on the thread pool, so the list shows at once and the numbers follow;
// after a reload only what changed is recomputed: an animal whose parents changed and its
// descendants, and animals added since.
class CoiColumn final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoiColumn)

public:
    explicit CoiColumn(DatabaseHelper &database, QObject *parent = nullptr);
    ~CoiColumn() override;

    // Whether figures are there to show, from the first computation on.
    bool isComputed() const { return m_computed != nullptr; }
    // Whether a computation has not finished yet.
    bool isComputing() const { return m_running > 0; }
    // The animal's coefficient over all generations; none before the first computation, for an
    // animal on or below a loop, and for an id the computation did not see.
    std::optional<double> coi(qint64 id) const;

    // Reads the parent links afresh and brings the figures up to date with them.
    void refresh();

signals:
    // New figures are there; a failure keeps the last ones and is written to standard output.
    void computed();

private:
    // The figures keep the parent ids as stored, by ascending id: what a later load is compared
    // with. The list keeps its own copy of the coefficients in single precision, so none is kept
    // here beside the figures' own.
    struct Computed
    {
        InbreedingRegister figures;
    };

    QCoro::Task<> _compute();
    // The figures for `links`: those of `previous` brought up to date where they allow it.
    static std::shared_ptr<const Computed> update(std::shared_ptr<const Computed> previous,
                                                  std::vector<ParentLink> links);

    DatabaseHelper &m_database;
    std::shared_ptr<const Computed> m_computed;
    int m_running = 0;
};
