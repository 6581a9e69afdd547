#pragma once

#include "database/row_map.h"
#include "database/sql_value.h"

#include <QTest>

// QCOMPARE shows rows and values as SQL literals: {id: 1, name: 'Bella'}.
char *toString(const RowMap &row);
namespace QTest {
template <> char *toString(const SqlValue &value);
} // namespace QTest
