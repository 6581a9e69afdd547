/*
 * The native file-selection plugin: a library of its own that serves the application's open
 * dialogs. The host binds it to the engine once, through the engine's registrar for it.
 */
#pragma once

#include <kestrova/engine.h>

#if defined(FILE_SELECTOR_PLUGIN_BUILDING)
#define FILE_SELECTOR_PLUGIN_API __declspec(dllexport)
#else
#define FILE_SELECTOR_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The name under which the host asks the engine for the plugin's registrar. */
#define FILE_SELECTOR_PLUGIN_NAME "file_selector"

FILE_SELECTOR_PLUGIN_API void FileSelectorPluginRegisterWithRegistrar(KvPluginRegistrar *registrar);

/* The registrar the plugin is bound to; NULL until it has been registered. */
FILE_SELECTOR_PLUGIN_API KvPluginRegistrar *FileSelectorPluginGetRegistrar(void);

#ifdef __cplusplus
}
#endif
