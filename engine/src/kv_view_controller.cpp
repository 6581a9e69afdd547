#include "kv_view_controller.h"

#include "app_library.h"
#include "engine_view.h"
#include "kv_engine.h"

#include <QGuiApplication>
#include <QScreen>

KvViewController::KvViewController(QSize physicalSize, std::unique_ptr<KvEngine> engine)
    : _engine(std::move(engine))
{
    const AppEntryPoints entryPoints = loadAppLibrary(_engine->appLibraryPath());

    // The host counts physical pixels; widgets are sized in device-independent ones.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    _view = new EngineView((QSizeF(physicalSize) / ratio).toSize());
    QObject::connect(_view, &EngineView::frameDrawn, _view,
                     [engine = _engine.get()] { engine->reportFrameDrawn(); });

    entryPoints.registerPlugins();
    entryPoints.appMain(_view, _engine->entrypointArgc(), _engine->entrypointArgv());
}

KvViewController::~KvViewController()
{
    if (!_view) {
        return;
    }
    QObject::disconnect(_view, &EngineView::frameDrawn, nullptr, nullptr);
    _view->hide();
    // The controller may be destroyed from a call that started in the application's own
    // widgets (a button that closes the window); they are deleted once that call has returned.
    _view->deleteLater();
}
