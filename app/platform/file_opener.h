#pragma once

#include <QCoroTask>
#include <QString>

// Opens a file in the application the system associates with its type.
class FileOpener
{
public:
    virtual ~FileOpener() = default;

    // Completes once the system has accepted the request; throws std::runtime_error, with a text
    // for the user, when it refuses it. Whether a viewer then shows the file is the system's
    // affair.
    virtual QCoro::Task<> openFile(QString path) = 0;
};
