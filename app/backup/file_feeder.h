#pragma once

#include <QByteArray>
#include <QThread>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Reads files one after the other on a thread of its own, a block at a time, and takes each
// file's SHA-256 on the way, while the caller consumes the blocks read before: reading and
// hashing overlap whatever the caller does with the bytes (libzip's checksum and writing).
class FileFeeder
{
public:
    struct File
    {
        QString path;
        // The size the file should have; no more than one byte beyond it is read.
        qint64 size = 0;
    };

    struct Block
    {
        // Which of the files the block belongs to.
        qsizetype file = 0;
        const char *data = nullptr;
        qsizetype size = 0;
        // Set on a file's last block: the file's SHA-256 in lower-case hex, or why it could not
        // be read.
        bool endOfFile = false;
        QString sha256;
        QString failure;
    };

    explicit FileFeeder(std::vector<File> files);
    ~FileFeeder();
    FileFeeder(const FileFeeder &) = delete;
    FileFeeder &operator=(const FileFeeder &) = delete;

    // The next block, waiting for it; the block before is given back, so its bytes must no
    // longer be needed.
    Block next();

private:
    void run();
    // Waits for a free buffer; -1 once the feeder is stopped.
    int takeBuffer();
    void hand(Block block, int buffer);

    static constexpr int bufferCount = 8;
    static constexpr qsizetype blockSize = 1 << 20;

    const std::vector<File> _files;
    std::vector<QByteArray> _buffers;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<int> _free;
    std::deque<std::pair<Block, int>> _ready;
    // The buffer of the block last handed to the caller, or -1.
    int _held = -1;
    bool _stopped = false;
    std::unique_ptr<QThread> _thread;
};
