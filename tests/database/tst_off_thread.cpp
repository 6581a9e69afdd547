#include "database/off_thread.h"

#include "async_call.h"

#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

// The pool helpers of the storage layer: results and failures come back to where they are
// taken, and waiting for side work never depends on a free thread of the pool.
class TestOffThread : public QObject
{
    Q_OBJECT

private slots:
    void offThreadYieldsResultsAndFailuresOnTheCallersThread();
    void sideJobRunsOnTheWaitingThreadWhileThePoolIsFull();
    void sideJobThrowsWhatItsJobThrew();
    void jobCancelledBeforeItStartsNeverRuns();
};

namespace {

// Keeps every thread of the global pool busy until released, so that nothing else queued on
// it can start.
class PoolBlocker
{
public:
    PoolBlocker()
    {
        for (int thread = 0; thread < QThreadPool::globalInstance()->maxThreadCount(); ++thread) {
            startOnPool([this] {
                std::unique_lock lock(m_mutex);
                ++m_waiting;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released; });
                --m_waiting;
                m_changed.notify_all();
            });
        }
    }
    ~PoolBlocker() { release(); }
    PoolBlocker(const PoolBlocker &) = delete;
    PoolBlocker &operator=(const PoolBlocker &) = delete;

    // Whether every thread of the pool is held within the time given.
    bool allHeld(std::chrono::seconds within)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, within, [this] {
            return m_waiting == QThreadPool::globalInstance()->maxThreadCount();
        });
    }

    void release()
    {
        std::unique_lock lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_waiting == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_released = false;
};

} // namespace

void TestOffThread::offThreadYieldsResultsAndFailuresOnTheCallersThread()
{
    const std::thread::id caller = std::this_thread::get_id();
    AsyncCall<std::thread::id> ran(offThread([] { return std::this_thread::get_id(); }));
    QTRY_VERIFY(ran.isFinished());
    QVERIFY(ran.value() != caller);
    QCOMPARE(ran.completedOn(), QThread::currentThread());

    AsyncCall<int> failed(offThread([]() -> int { throw std::invalid_argument("no such file"); }));
    QTRY_VERIFY(failed.isFinished());
    QCOMPARE(QString::fromUtf8(failed.error<std::invalid_argument>().value().what()),
             QStringLiteral("no such file"));
    QCOMPARE(failed.completedOn(), QThread::currentThread());
}

void TestOffThread::sideJobRunsOnTheWaitingThreadWhileThePoolIsFull()
{
    PoolBlocker blocker;
    QVERIFY(blocker.allHeld(std::chrono::seconds(30)));
    // Waited for on a thread of its own, so a wait that never ends fails the test instead of
    // holding it up.
    std::promise<std::pair<std::thread::id, std::thread::id>> taken;
    std::thread waiter([&taken] {
        SideJob<std::thread::id> job([] { return std::this_thread::get_id(); });
        taken.set_value({std::this_thread::get_id(), job.take()});
    });
    std::future<std::pair<std::thread::id, std::thread::id>> ranOn = taken.get_future();
    const bool ended = ranOn.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    blocker.release();
    waiter.join();
    QVERIFY(ended);
    const auto [waiting, running] = ranOn.get();
    QCOMPARE(running, waiting);
}

void TestOffThread::sideJobThrowsWhatItsJobThrew()
{
    SideJob<int> job([]() -> int { throw std::invalid_argument("bad register"); });
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, job.take());
}

void TestOffThread::jobCancelledBeforeItStartsNeverRuns()
{
    std::atomic<bool> ran = false;
    QFuture<void> future;
    {
        PoolBlocker blocker;
        QVERIFY(blocker.allHeld(std::chrono::seconds(30)));
        future = startOffThread([&ran] { ran = true; });
        future.cancel();
    }
    QTRY_VERIFY(future.isFinished());
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(TestOffThread)
#include "tst_off_thread.moc"
