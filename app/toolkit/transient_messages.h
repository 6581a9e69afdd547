#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <deque>

class QLabel;

// Short messages in a bar at the bottom of a window that go away by themselves. A message raised
// while another is shown waits and follows it, in the order raised. The bar belongs to the
// window, not to the page that raised the message, so a message outlives the page that closed
// after raising it. Open dialogs stay above the bar.
class TransientMessages final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransientMessages)

public:
    static constexpr std::chrono::milliseconds defaultDuration{4000};
    static constexpr std::chrono::milliseconds longDuration{5000};

    // The messenger of the window that holds `widget`, created on first use; null for null.
    static TransientMessages *of(QWidget *widget);

    void showMessage(const QString &text, std::chrono::milliseconds duration = defaultDuration);

    // The message on screen, or an empty text while none is shown.
    QString currentMessage() const;
    // How long the message on screen stays, as asked for (before the time scale).
    std::chrono::milliseconds currentDuration() const;
    // The messages waiting for their turn, first to come first.
    QStringList pendingMessages() const;

    // Multiplies every time on screen from the next message on; tests shorten the waits with it.
    void setTimeScale(double scale);

signals:
    void messageShown(const QString &text);
    void messageHidden(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Message
    {
        QString text;
        std::chrono::milliseconds duration;
    };

    explicit TransientMessages(QWidget *window);
    void showNext();
    void finishCurrent();
    void placeInWindow();

    QLabel *m_label;
    QTimer m_timer;
    std::deque<Message> m_pending;
    Message m_current;
    bool m_showing = false;
    double m_timeScale = 1.0;
};

// Shows text in the transient messages of the window that holds widget.
void showTransientMessage(QWidget *widget, const QString &text,
                          std::chrono::milliseconds duration = TransientMessages::defaultDuration);
