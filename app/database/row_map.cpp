#include "database/row_map.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Rows per block: large enough that allocations are rare, small enough that one row kept
// alone keeps little else alive.
constexpr qsizetype rowsPerBlock = 64;
constexpr qsizetype textBytesPerRow = 64;
// How much memory of released blocks is kept for the next result.
constexpr size_t recycledBytesLimit = 32 * 1024 * 1024;

using RowMapDetail::Cell;
using RowMapDetail::Kind;

} // namespace

void RowStorage::append(const SqlValue &value)
{
    if (const auto *integer = std::get_if<qint64>(&value)) {
        cells.push_back({*integer, 0, Kind::Integer});
    } else if (const auto *text = std::get_if<QString>(&value)) {
        const QByteArray bytes = text->toUtf8();
        appendText(bytes.constData(), bytes.size());
    } else {
        cells.emplace_back();
    }
}

void RowStorage::appendText(const char *text, qsizetype size)
{
    cells.push_back({qint64(utf8.size()), qint32(size), Kind::Text});
    utf8.append(text, size_t(size));
}

size_t RowStorage::capacityBytes() const
{
    return cells.capacity() * sizeof(Cell) + utf8.capacity();
}

namespace {

// Keeps the buffers of released blocks for the next result. Reading many rows costs most in
// fresh pages taken from the system, which a large table read again would otherwise take
// anew every time. Bounded, so that little stays held once the rows are gone.
class BlockRecycler
{
public:
    // Never destroyed: rows may still be released while static objects are torn down.
    static BlockRecycler &instance()
    {
        static auto *recycler = new BlockRecycler;
        return *recycler;
    }

    std::shared_ptr<RowStorage> take(const QList<QString> &columns)
    {
        RowStorage *storage = nullptr;
        {
            const std::lock_guard lock(_mutex);
            if (!_released.empty()) {
                storage = _released.back();
                _released.pop_back();
                _bytes -= storage->capacityBytes();
            }
        }
        if (!storage) {
            storage = new RowStorage;
        }
        storage->columns = columns;
        storage->cells.reserve(size_t(rowsPerBlock * columns.size()));
        storage->utf8.reserve(size_t(rowsPerBlock * textBytesPerRow));
        return std::shared_ptr<RowStorage>(storage,
                                           [](RowStorage *released) { instance().give(released); });
    }

private:
    void give(RowStorage *storage)
    {
        storage->columns = {};
        storage->cells.clear();
        storage->utf8.clear();
        {
            const std::lock_guard lock(_mutex);
            if (_bytes + storage->capacityBytes() <= recycledBytesLimit) {
                _bytes += storage->capacityBytes();
                _released.push_back(storage);
                return;
            }
        }
        delete storage;
    }

    std::mutex _mutex;
    std::vector<RowStorage *> _released;
    size_t _bytes = 0;
};

} // namespace

RowMap::RowMap(std::initializer_list<std::pair<QString, SqlValue>> entries)
{
    for (const auto &[column, value] : entries) {
        insert(column, value);
    }
}

SqlValue RowMap::value(const QString &column) const
{
    const qsizetype index = keys().indexOf(column);
    return index < 0 ? SqlValue{} : valueAt(index);
}

bool RowMap::contains(const QString &column) const
{
    return keys().contains(column);
}

void RowMap::insert(const QString &column, const SqlValue &value)
{
    detach();
    const qsizetype index = _storage->columns.indexOf(column);
    if (index < 0) {
        _storage->columns.append(column);
        _storage->append(value);
        return;
    }
    // The new value goes to the end and its cell takes the old one's place; a replaced text's
    // bytes stay behind unused, which costs little in rows of a few columns.
    _storage->append(value);
    _storage->cells[size_t(index)] = _storage->cells.back();
    _storage->cells.pop_back();
}

SqlValue RowMap::valueAt(qsizetype index) const
{
    const Cell &cell = _storage->cells[size_t(_first + index)];
    switch (cell.kind) {
    case Kind::Integer:
        return cell.integerOrOffset;
    case Kind::Text:
        return QString::fromUtf8(_storage->utf8.data() + cell.integerOrOffset, cell.size);
    case Kind::Null:
        break;
    }
    return {};
}

const QList<QString> &RowMap::noColumns()
{
    static const QList<QString> none;
    return none;
}

bool operator==(const RowMap &left, const RowMap &right)
{
    return left.keys() == right.keys() &&
           std::equal(
               left.begin(), left.end(), right.begin(),
               [](const RowMap::Entry &a, const RowMap::Entry &b) { return a.value == b.value; });
}

void RowMap::detach()
{
    if (!_storage) {
        _storage = std::make_shared<RowStorage>();
        return;
    }
    const bool alone = _storage.use_count() == 1 && _first == 0 &&
                       qsizetype(_storage->cells.size()) == _storage->columns.size();
    if (alone) {
        return;
    }
    auto own = std::make_shared<RowStorage>();
    own->columns = _storage->columns;
    for (qsizetype index = 0; index < own->columns.size(); ++index) {
        own->append(valueAt(index));
    }
    _storage = std::move(own);
    _first = 0;
}

RowMapBuilder::RowMapBuilder(QList<QString> columns)
    : _columns(std::move(columns)), _block(BlockRecycler::instance().take(_columns))
{}

void RowMapBuilder::appendNull()
{
    _block->cells.emplace_back();
}

void RowMapBuilder::appendInteger(qint64 value)
{
    _block->cells.push_back({value, 0, Kind::Integer});
}

void RowMapBuilder::appendText(const char *utf8, qsizetype size)
{
    _block->appendText(utf8, size);
}

RowMap RowMapBuilder::takeRow()
{
    RowMap row(_block, _rowStart);
    _rowStart = qsizetype(_block->cells.size());
    if (_rowStart >= rowsPerBlock * _columns.size()) {
        _block = BlockRecycler::instance().take(_columns);
        _rowStart = 0;
    }
    return row;
}
