#pragma once

#include <QWidget>

// What the window shows when the database could not be opened at start: the file, the error
// and what to do about it, so the user can act on it; the window stays closable.
class StartUpErrorPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartUpErrorPage)

public:
    StartUpErrorPage(const QString &databasePath, const QString &error, const QString &advice,
                     QWidget *parent = nullptr);
};
