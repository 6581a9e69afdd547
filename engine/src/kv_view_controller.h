#pragma once

#include "kestrova/engine.h"

#include <QPointer>
#include <QSize>

#include <memory>

class EngineView;

// Runs one engine in one view: loads the application library, starts it, and reports the
// view's frames to the engine.
struct KvViewController final
{
public:
    // Throws AppLibraryError (or another std::exception) when the engine cannot run.
    KvViewController(QSize physicalSize, std::unique_ptr<KvEngine> engine);
    ~KvViewController();
    KvViewController(const KvViewController &) = delete;
    KvViewController &operator=(const KvViewController &) = delete;

    KvEngine *engine() const { return _engine.get(); }
    EngineView *view() const { return _view; }

private:
    std::unique_ptr<KvEngine> _engine;
    // The host's window takes the view in as a child and may be destroyed first.
    QPointer<EngineView> _view;
};
