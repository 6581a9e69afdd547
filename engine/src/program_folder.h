#pragma once

#include <QString>

// The running program's file and folder, found without an application object.
QString programFilePath();
QString programFolder();

// path itself when absolute; otherwise path taken inside the program's folder.
QString resolveAgainstProgramFolder(const QString &path);
