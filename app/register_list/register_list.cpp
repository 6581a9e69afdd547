#include "register_list/register_list.h"

#include "database/database_helper.h"
#include "database/database_worker.h"

#include <QPromise>
#include <QThreadPool>

#include <utility>

QCoro::Task<RegisterList> loadRegisterList(DatabaseHelper &database)
{
    DecodedRecords<Animal> decoded = co_await database.animals();
    RegisterList loaded;
    loaded.unreadable = decoded.unreadable;
    loaded.firstError = std::move(decoded.firstError);
    // Sorting a large register takes longer than a frame: it is done on the thread pool.
    auto promise = std::make_shared<QPromise<std::shared_ptr<const AnimalStore>>>();
    QFuture<std::shared_ptr<const AnimalStore>> built = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, records = std::move(decoded.records)]() mutable {
        auto job = [&records] {
            return AnimalStore::build(std::move(records));
        };
        settle(*promise, job);
    });
    loaded.store = co_await awaitResult(std::move(built));
    co_return loaded;
}
