/*
 * The embedding interface of the Kestrova UI engine.
 *
 * A host program describes where the application's files lie, creates a view controller
 * (which starts the engine and the application library inside it), places the view's native
 * window inside its own top-level window, shows that window once the first frame has been
 * drawn, and runs the message loop. Plain C, so that a host needs nothing of Qt; the same
 * declarations serve the Windows host and the Linux host.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(KESTROVA_ENGINE_BUILDING)
#define KV_ENGINE_API __declspec(dllexport)
#else
#define KV_ENGINE_API __declspec(dllimport)
#endif
#else
#define KV_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Native handles. On Windows they are the system's own handle types (HWND, HMONITOR), so a
 * host passes them without casts; on Linux they are opaque windows and screens of the engine. */
#if defined(_WIN32)
typedef struct HWND__ *KvNativeWindow;
typedef struct HMONITOR__ *KvMonitor;
#else
typedef struct KvNativeWindowHandle *KvNativeWindow;
typedef struct KvMonitorHandle *KvMonitor;
#endif

typedef struct KvEngine KvEngine;
typedef struct KvViewController KvViewController;
typedef struct KvView KvView;
typedef struct KvPluginRegistrar KvPluginRegistrar;

/* Where the application's files lie. Relative paths are resolved against the folder of the
 * running program. Every string is UTF-8 and is copied by KvEngineCreate. */
typedef struct {
    const char *assetsPath;
    const char *icuDataPath;
    const char *appLibraryPath;
    int entrypointArgc;
    const char *const *entrypointArgv;
} KvEngineProperties;

typedef void (*KvCallback)(void *userData);

/* The DPI of a monitor (96 when it cannot be told). */
KV_ENGINE_API unsigned KvGetDpiForMonitor(KvMonitor monitor);

/* Creates an engine from a project description; nothing runs yet. NULL on failure. */
KV_ENGINE_API KvEngine *KvEngineCreate(const KvEngineProperties *properties);

/* Destroys an engine that was never handed to a view controller. */
KV_ENGINE_API bool KvEngineDestroy(KvEngine *engine);

/* Creates a view of the given size in physical pixels and runs the engine in it: the
 * application library is loaded, its plugin registration runs, then its main entry point.
 * The controller owns the engine from then on. NULL when the engine cannot run (for example
 * when the application library is missing or lacks its entry points); the engine is then
 * destroyed. */
KV_ENGINE_API KvViewController *KvViewControllerCreate(int width, int height, KvEngine *engine);

/* Shuts the view and its engine down. */
KV_ENGINE_API void KvViewControllerDestroy(KvViewController *controller);

KV_ENGINE_API KvEngine *KvViewControllerGetEngine(KvViewController *controller);
KV_ENGINE_API KvView *KvViewControllerGetView(KvViewController *controller);

/* Schedules a frame even when nothing has changed. */
KV_ENGINE_API void KvViewControllerForceRedraw(KvViewController *controller);

/* Offers a message of the host's top-level window to the engine first. Returns true when the
 * engine handled it; *result then holds the message's result. The engine holds WM_CLOSE back
 * while the application asks whether the window may close, and posts it again once it agrees. */
KV_ENGINE_API bool KvViewControllerHandleTopLevelWindowMessage(KvViewController *controller,
                                                              KvNativeWindow window,
                                                              uint32_t message, uintptr_t wparam,
                                                              intptr_t lparam, intptr_t *result);

/* The native child window that shows the view. */
KV_ENGINE_API KvNativeWindow KvViewGetNativeWindow(KvView *view);

/* A registrar through which a native plugin of the host binds itself to the engine. */
KV_ENGINE_API KvPluginRegistrar *KvEngineGetPluginRegistrar(KvEngine *engine,
                                                           const char *pluginName);

/* Runs callback once, after the next frame has been drawn. Frames are drawn whether or not
 * the view is visible, so a host may wait for this before it shows its window. */
KV_ENGINE_API void KvEngineSetNextFrameCallback(KvEngine *engine, KvCallback callback,
                                                void *userData);

/* Makes fonts installed or removed while the engine runs available to it. */
KV_ENGINE_API void KvEngineReloadSystemFonts(KvEngine *engine);

/* Re-attaches the engine's own output streams after the host has reopened standard output
 * and standard error (for example on a newly allocated console). */
KV_ENGINE_API void KvEngineResyncOutputStreams(void);

#if !defined(_WIN32)
/* Linux has no single native toolkit, so the engine also lends the Linux host its top-level
 * window and message loop. The host follows the same steps as on Windows with these in place
 * of the system's window functions.
 *
 * Physical pixels here are the window system's pixels; a monitor's DPI counts them per logical
 * inch (the screen's logical DPI times its device pixel ratio), so a host that scales by DPI/96
 * gets the sizes it would get on Windows. */

/* The screen nearest to a point of the desktop. */
KV_ENGINE_API KvMonitor KvMonitorFromPoint(int x, int y);

/* A hidden top-level window; x, y, width and height in physical pixels, the size being the
 * window's outer size. NULL on failure. */
KV_ENGINE_API KvNativeWindow KvWindowCreate(const char *title, int x, int y, int width,
                                            int height);
KV_ENGINE_API void KvWindowDestroy(KvNativeWindow window);
KV_ENGINE_API void KvWindowShow(KvNativeWindow window);
KV_ENGINE_API void KvWindowGetClientSize(KvNativeWindow window, int *width, int *height);

/* Makes child the content of window, covering its client area from now on. */
KV_ENGINE_API void KvWindowEmbedContent(KvNativeWindow window, KvNativeWindow child);

/* Runs callback when the user closes the window, once the application in its content has
 * agreed (it may ask the user first and keep the window open). The engine destroys the window
 * afterwards, so the host forgets its handle in the callback and does not pass it to
 * KvWindowDestroy. */
KV_ENGINE_API void KvWindowSetClosedCallback(KvNativeWindow window, KvCallback callback,
                                             void *userData);

/* SIGINT and SIGTERM then close the window as the user's close does, without the application's
 * say: a process told to end ends. */
KV_ENGINE_API void KvWindowCloseOnTerminationSignals(KvNativeWindow window);

/* Runs the message loop until KvPostQuit; returns the exit code given there. */
KV_ENGINE_API int KvRunMessageLoop(void);
KV_ENGINE_API void KvPostQuit(int exitCode);
#endif

#ifdef __cplusplus
}
#endif
