#include "backup/file_feeder.h"

#include "backup/sha256.h"
#include "platform/thread_handover.h"

#include <QFile>

FileFeeder::FileFeeder(std::vector<File> files)
    : _files(std::move(files)), _buffers(bufferCount, QByteArray(blockSize, Qt::Uninitialized))
{
    for (int buffer = 0; buffer < bufferCount; ++buffer)
        _free.push_back(buffer);
    // A thread of Qt's own, as it reads with Qt: under wine, a thread Qt did not start but
    // adopted crashed now and then at its end.
    _thread.reset(QThread::create([this] {
        run();
        // QThread::wait() orders the thread's end inside Qt.
        handOver();
    }));
    _thread->start();
}

FileFeeder::~FileFeeder()
{
    {
        const std::lock_guard lock(_mutex);
        _stopped = true;
    }
    _changed.notify_all();
    _thread->wait();
    takeOver();
}

FileFeeder::Block FileFeeder::next()
{
    std::unique_lock lock(_mutex);
    if (_held >= 0) {
        _free.push_back(_held);
        _held = -1;
        _changed.notify_all();
    }
    _changed.wait(lock, [this] { return !_ready.empty(); });
    auto [block, buffer] = std::move(_ready.front());
    _ready.pop_front();
    _held = buffer;
    return block;
}

int FileFeeder::takeBuffer()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _stopped || !_free.empty(); });
    if (_stopped)
        return -1;
    const int buffer = _free.back();
    _free.pop_back();
    return buffer;
}

void FileFeeder::hand(Block block, int buffer)
{
    {
        const std::lock_guard lock(_mutex);
        _ready.emplace_back(std::move(block), buffer);
    }
    _changed.notify_all();
}

void FileFeeder::run()
{
    for (qsizetype index = 0; index < qsizetype(_files.size()); ++index) {
        const File &file = _files[size_t(index)];
        QFile input(file.path);
        if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            hand({index,
                  nullptr,
                  0,
                  true,
                  {},
                  QStringLiteral("cannot read %1: %2").arg(file.path, input.errorString())},
                 -1);
            return;
        }
        Sha256 hash;
        qint64 total = 0;
        for (;;) {
            const int buffer = takeBuffer();
            if (buffer < 0)
                return;
            QByteArray &bytes = _buffers[size_t(buffer)];
            // No more than one byte beyond the planned size is read: enough to tell that the
            // file has grown. QFile reads until the count asked for or the end of the file, so
            // fewer bytes than asked for mean the end.
            const qint64 wanted = std::min<qint64>(blockSize, file.size + 1 - total);
            const qint64 read = input.read(bytes.data(), wanted);
            if (read < 0) {
                hand({index,
                      nullptr,
                      0,
                      true,
                      {},
                      QStringLiteral("cannot read %1: %2").arg(file.path, input.errorString())},
                     buffer);
                return;
            }
            total += read;
            hash.add(bytes.constData(), read);
            const bool ended = read < wanted || total > file.size;
            hand({index,
                  bytes.constData(),
                  qsizetype(read),
                  ended,
                  ended ? hash.hexDigest() : QString(),
                  {}},
                 buffer);
            if (ended)
                break;
        }
    }
}
