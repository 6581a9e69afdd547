#pragma once

#include <QCoroTask>

class AppHost;

// The application's start-up: database first, then the shell. It catches nothing, so a failure
// ends it before anything of the application is shown.
QCoro::Task<> runStartUp(AppHost &host);

// Runs the start-up as the engine's entry point does. What the start-up lets through is printed
// on standard output, and the window shows a page that says the database could not be opened
// instead of the shell, so it stays closable.
void startApplication(AppHost &host);
