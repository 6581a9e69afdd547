#pragma once

#include <QCoroTask>
#include <QString>

// Starts task without anyone awaiting it. An exception stored in an un-awaited task would be
// lost, so one that ends task is caught here and written to standard output after `what`
// ("Loading the animals failed: …").
void runDetached(QCoro::Task<> task, QString what);
