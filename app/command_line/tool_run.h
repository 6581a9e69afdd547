#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

// The exit codes every tool shares; a tool may add its own above them.
inline constexpr int toolSucceeded = 0;
inline constexpr int toolFailed = 1;
inline constexpr int toolMisused = 2;

// One line on standard output, and one on standard error, in UTF-8.
void say(const QString &line);
void complain(const QString &line);

// Runs command on the application's event loop and returns the exit code it yields. When it
// throws, the program ends with toolFailed after one line "program: what went wrong" on standard
// error; scripts read one line, so line breaks in the message become "; ".
int runTool(const QString &program, std::function<QCoro::Task<int>()> command);
