#pragma once

#include <QColor>
#include <QIcon>

// The "Check Register" action's icon: a clipboard with a tick, drawn like the kit's icons.
QIcon registerCheckIcon(const QColor &color);
