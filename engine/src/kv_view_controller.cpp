#include "kv_view_controller.h"

#include "app_library.h"
#include "engine_view.h"
#include "kv_engine.h"
#include "native_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>

KvViewController::KvViewController(QSize physicalSize, std::unique_ptr<KvEngine> engine)
    : _engine(std::move(engine))
{
    const AppEntryPoints entryPoints = loadAppLibrary(_engine->appLibraryPath());

    // The host counts physical pixels; widgets are sized in device-independent ones.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    auto view = std::make_unique<EngineView>((QSizeF(physicalSize) / ratio).toSize());
    QObject::connect(view.get(), &EngineView::frameDrawn, view.get(),
                     [engine = _engine.get()] { engine->reportFrameDrawn(); });

    entryPoints.registerPlugins();
    entryPoints.appMain(view.get(), _engine->entrypointArgc(), _engine->entrypointArgv());
    // Kept once the application has started; an entry point that throws takes the view with it.
    _view = view.release();
}

KvViewController::~KvViewController()
{
    if (!_view) {
        return;
    }
    QObject::disconnect(_view, &EngineView::frameDrawn, nullptr, nullptr);
    _view->shutDown();
    releaseNativeWindow(_view);
    _view->hide();
    // The controller may be destroyed from a call that started in the application's own
    // widgets (a button that closes the window); they are deleted once that call has returned.
    _view->deleteLater();
    // Work the application left on Qt's shared threads is finished and the threads stopped
    // while the process is still whole (see AppHost::whenShutDown).
    QThreadPool::globalInstance()->waitForDone();
}
