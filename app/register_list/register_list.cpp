#include "register_list/register_list.h"

#include "database/database_helper.h"
#include "database/off_thread.h"

#include <utility>

QCoro::Task<RegisterList> loadRegisterList(DatabaseHelper &database)
{
    DecodedRecords<Animal> decoded = co_await database.animals();
    RegisterList loaded;
    loaded.unreadable = decoded.unreadable;
    loaded.firstError = std::move(decoded.firstError);
    // Sorting a large register takes longer than a frame: it is done on the thread pool.
    auto built = offThread([records = std::move(decoded.records)]() mutable {
        return AnimalStore::build(std::move(records));
    });
    loaded.store = co_await std::move(built);
    co_return loaded;
}
