#pragma once

#include "kestrova/engine.h"

#include <QWidget>

// The Linux host's top-level window: a title, one content widget covering the client area,
// and a callback for the user's close, which the application in the content may hold back.
class TopLevelWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopLevelWindow)

public:
    // outerGeometry is in physical pixels and includes the window frame.
    TopLevelWindow(const QString &title, const QRect &outerGeometry);

    void embedContent(QWidget *content);
    void setClosedCallback(KvCallback callback, void *userData);
    // Closes the window without giving the application a say, as a termination signal must.
    void closeWithoutAsking();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    KvCallback _closedCallback = nullptr;
    void *_closedUserData = nullptr;
    bool _closeDemanded = false;
};
