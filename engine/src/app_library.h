#pragma once

#include "kestrova/app_entry.h"

#include <QString>

#include <stdexcept>

struct AppEntryPoints
{
    KvRegisterPluginsFunction registerPlugins;
    KvAppMainFunction appMain;
};

class AppLibraryError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Loads the application library at path and finds its entry points; throws AppLibraryError
// saying why when the file is missing, cannot be loaded or lacks an entry point.
//
// The library is never unloaded. Its code stays referenced after the view is gone: meta-objects
// and meta-types it registered with Qt, objects it keeps for the whole process (its database
// worker) and events still queued for its objects. Unloading it would leave Qt holding
// pointers into unmapped memory.
AppEntryPoints loadAppLibrary(const QString &path);
