/*
 * Occupies the database worker with a job that sleeps in one-millisecond steps until the flag it
 * shares with the gate turns true.
 */
#include "worker_gate.h"

#include "database_fixture.h"

#include <chrono>
#include <thread>

WorkerGate::WorkerGate() : m_open(std::make_shared<std::atomic<bool>>(false))
{
    const Database database = resultOf(testDatabase().db());
    // The job captures its own share of the flag.
    m_held = std::make_unique<AsyncCall<void>>(database.run([open = m_open](SqliteConnection &) {
        while (!*open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
}

WorkerGate::~WorkerGate()
{
    open();
}

void WorkerGate::open()
{
    *m_open = true;
}
