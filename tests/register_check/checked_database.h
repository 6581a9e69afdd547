#pragma once

#include "database/database_helper.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A register in a folder of its own, created with the application's schema and seeded by a few
// statements, for the check to look through.
class CheckedDatabase
{
public:
    CheckedDatabase();

    bool isValid() const { return m_helper != nullptr; }
    QString folder() const { return m_folder.path(); }
    QString path() const;
    DatabaseHelper &helper() { return *m_helper; }

    // Runs the statements; "%DIR%" in them stands for the folder.
    void seed(const QString &statements);
    // Writes a small file at the path below the folder, making its folders.
    void writeFile(const QString &relativePath);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<DatabaseHelper> m_helper;
};

// What the check finds in database, each group's heading and then its findings indented by
// two blanks, in English.
QStringList checkedLines(DatabaseHelper &database);
