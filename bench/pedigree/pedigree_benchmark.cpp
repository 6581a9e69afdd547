// A full fifteen-card pedigree from the database to the document's bytes, with and without
// fifteen camera-sized photos, beside the cost of the three database reads alone.
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_file.h"

#include "database/database_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

const QSize photoSize(4000, 3000);

// Runs a task on this thread's event loop until it ends; a benchmark has no other loop.
template <typename T> T finish(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    QEventLoop loop;
    // The lambda has a name because its coroutine reaches result, error and loop through the
    // closure, which must still exist when the coroutine resumes from inside loop.exec().
    auto run = [&](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            result = co_await std::move(running);
        } catch (...) {
            error = std::current_exception();
        }
        loop.quit();
    };
    auto runner = run(std::move(task));
    // A QCoro task starts running as soon as it is called and may be over by now. Its quit() then
    // came before exec() and had no effect, so entering the loop would wait forever.
    if (!result && !error) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*result);
}

// A photo unlike the others: shapes at every scale in its own colours, under grain, so that
// JPEG has detail to encode and decode both at full size and at the size printed.
QImage photo(int index, QSize photoSize = ::photoSize)
{
    QImage image(photoSize, QImage::Format_RGB32);
    QRandomGenerator random(index);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, photoSize.width(), photoSize.height());
    // Hues lie 24 degrees apart, so fifteen consecutive indexes go once round the circle: 1 gives
    // 24, 14 gives 336, 15 gives 0. Index 16 has the hue of 1 again and differs by its random
    // shapes and grain.
    gradient.setColorAt(0, QColor::fromHsv(index * 24 % 360, 160, 220));
    gradient.setColorAt(1, QColor::fromHsv((index * 24 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int shape = 0; shape < 400; ++shape) {
        const int size = 20 + int(random.bounded(800));
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 120 + int(random.bounded(136)),
                                         60 + int(random.bounded(196)), 140));
        painter.drawEllipse(int(random.bounded(photoSize.width())),
                            int(random.bounded(photoSize.height())), size, size * 2 / 3);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -12 to 11 goes to all three channels, so the grain changes mainly
            // the brightness. qBound keeps each channel within a byte: 250 + 11 is stored as 255,
            // where 261 would wrap round to 5.
            const int grain = int(random.bounded(24)) - 12;
            line[x] =
                qRgb(qBound(0, qRed(line[x]) + grain, 255), qBound(0, qGreen(line[x]) + grain, 255),
                     qBound(0, qBlue(line[x]) + grain, 255));
        }
    }
    return image;
}

// A database holding one animal with all fourteen ancestors, two custom field values each, a
// breeder record, and, for withPhotos, a distinct 4000 × 3000 JPEG photo per animal.
class Kennel
{
public:
    // `generations` back from animal 1: 15 animals for three, 63 for five; `siblings` full
    // siblings of animal 1 from id firstSibling on, each with a photo of its own.
    explicit Kennel(bool withPhotos, const QString &name = QStringLiteral("Kestrel Valley Animal"),
                    int generations = 3, QSize photoPixels = photoSize, int siblings = 0)
    {
        const int animalCount = (2 << generations) - 1;
        _helper = std::make_unique<DatabaseHelper>(_folder.filePath("kennel.db"));
        const Database database = finish(_helper->db());
        QStringList statements{
            QStringLiteral(
                "INSERT INTO BreederSettings VALUES (1, 'Kestrel Valley Kennels', "
                "'anna@kestrelvalley.example', '+1 555 0100 200', '12 Orchard Lane, Millbrook', "
                "'https://kestrelvalley.example')"),
            QStringLiteral("INSERT INTO Breeds VALUES (1, 'Border Collie', NULL)"),
            QStringLiteral(
                "INSERT INTO CustomFields VALUES (1, 1, 'Colour', 'text', NULL, 1, 1), "
                "(2, 1, 'Registration', 'text', NULL, 1, 2), (3, 1, 'Notes', 'text', NULL, 0, 3)")};
        for (int id = 1; id <= animalCount; ++id) {
            // Ids number the tree level by level: the sire of id is 2 * id, the dam 2 * id + 1.
            // With three generations ids 1 to 7 have parents, and 8 to 15, the oldest level, get 0
            // for both.
            const bool hasParents = id < (1 << generations);
            QString photoPath = QStringLiteral("NULL");
            if (withPhotos) {
                const QString path = _folder.filePath(QStringLiteral("photo%1.jpg").arg(id));
                photo(id, photoPixels).save(path, "jpeg", 90);
                // Adds up to the mean file size of the photos of animal 1 and its ancestors, not
                // their total. Dividing each size before adding drops less than a byte per photo.
                // The siblings' photos are not counted.
                _photoBytes += QFileInfo(path).size() / animalCount;
                photoPath = u'\'' + path + u'\'';
            }
            // Even ids are male, matching their place as sires, and odd ids female. The day runs
            // from 11 to 28 (id 18 gives 28, id 19 gives 11 again), so it has two digits and
            // exists in April. Path and name go in with one arg call at the end, so a percent sign
            // and digit inside either is not taken for a placeholder.
            statements.append(QStringLiteral("INSERT INTO Animals VALUES (%1, '%7 %1', '%2', "
                                             "'2015-04-%3T00:00:00.000', %4, %5, %6, NULL, 1)")
                                  .arg(id)
                                  .arg(id % 2 ? "f" : "m")
                                  .arg(11 + (id - 1) % 18)
                                  .arg(hasParents ? 2 * id : 0)
                                  .arg(hasParents ? 2 * id + 1 : 0)
                                  .arg(photoPath, name));
            statements.append(QStringLiteral("INSERT INTO CustomFieldValues (animalId, "
                                             "customFieldId, value) VALUES (%1, 1, 'Black and "
                                             "white'), (%1, 2, 'KC-2015-%1'), (%1, 3, 'private')")
                                  .arg(id));
        }
        // Siblings get parents 2 and 3, the same as animal 1, so with three generations they share
        // ancestors 2 to 15. Their photos are made even when withPhotos is false.
        for (int sibling = 0; sibling < siblings; ++sibling) {
            const int id = firstSibling + sibling;
            const QString path = _folder.filePath(QStringLiteral("photo%1.jpg").arg(id));
            photo(id, photoPixels).save(path, "jpeg", 90);
            statements.append(QStringLiteral("INSERT INTO Animals VALUES (%1, '%2 %1', 'f', "
                                             "'2019-06-01T00:00:00.000', 2, 3, '%3', NULL, 1)")
                                  .arg(id)
                                  .arg(name, path));
        }
        for (const QString &statement : statements) {
            // finish() keeps its result in an optional, which cannot hold void, so the coroutine
            // returns a bool that nobody reads. The lambda is a temporary, but it lasts until
            // finish() returns, and by then the coroutine is done with its captures.
            finish([&]() -> QCoro::Task<bool> {
                co_await database.execute(statement);
                co_return true;
            }());
        }
    }

    // Must stay above the highest id in the tree: eight generations end at 511, but nine would
    // reach 1023 and collide with the siblings.
    static constexpr int firstSibling = 1000;

    DatabaseHelper &helper() { return *_helper; }
    QString folder() const { return _folder.path(); }
    qint64 photoBytes() const { return _photoBytes; }

private:
    // Declared before _helper and so destroyed after it: the database helper is gone before the
    // folder with kennel.db is deleted.
    QTemporaryDir _folder;
    std::unique_ptr<DatabaseHelper> _helper;
    qint64 _photoBytes = 0;
};

void reads(benchmark::State &state)
{
    Kennel kennel(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(finish(assemblePedigree(kennel.helper(), 1)));
    }
}

void document(benchmark::State &state, bool withPhotos)
{
    // The library may call this function several times while it looks for an iteration count, and
    // each call makes the kennel and its photos anew, outside the timed loop.
    Kennel kennel(withPhotos);
    qsizetype size = 0;
    for (auto _ : state) {
        const PedigreeData data = finish(assemblePedigree(kennel.helper(), 1));
        const QByteArray bytes =
            finish(renderPedigreeDocument(data, QStringLiteral("Kestrel Valley Animal 1")));
        size = bytes.size();
    }
    state.counters["pdf_bytes"] = double(size);
    if (withPhotos) {
        state.counters["photo_file_bytes"] = double(kennel.photoBytes());
    }
}

void renderingAlone(benchmark::State &state, const QString &name)
{
    Kennel kennel(false, name);
    const PedigreeData data = finish(assemblePedigree(kennel.helper(), 1));
    qsizetype size = 0;
    for (auto _ : state) {
        // Kennel names animal 1 with the same " 1" after the name, so the title agrees with its
        // card. render() is called directly here, without a task or an event loop.
        size = PedigreeDocument::render(data, name + QStringLiteral(" 1")).size();
    }
    state.counters["pdf_bytes"] = double(size);
}

// Five generations, 63 cards, no photos: from the database to the bytes, as the editor and the
// batch produce them.
void fiveGenerations(benchmark::State &state, PaperSize paper)
{
    Kennel kennel(false, QStringLiteral("Kestrel Valley Animal"), 5);
    PedigreeOptions options;
    options.paper = paper;
    // Five is given three times, to Kennel, to the options and to assemblePedigree. Change them
    // together, so that the generations stored, read and drawn match.
    options.generations = 5;
    qsizetype size = 0;
    for (auto _ : state) {
        const PedigreeData data = finish(assemblePedigree(kennel.helper(), 1, 5));
        const QByteArray bytes = finish(
            renderPedigreeDocument(data, QStringLiteral("Kestrel Valley Animal 1"), options));
        size = bytes.size();
    }
    state.counters["pdf_bytes"] = double(size);
}

// A litter's hundred pedigrees, one after another as the list's batch writes them: each read,
// rendered and written whole to its file. Every card has a photo; the hundred siblings' own and
// their fourteen shared ancestors'.
void batchOfHundred(benchmark::State &state)
{
    constexpr int siblings = 100;
    // An argument of 1600 gives photos of 1600 x 1200. In all 115 are made: fifteen for animal 1
    // and its ancestors and a hundred for the siblings. Animal 1 itself is in none of the hundred
    // pedigrees.
    Kennel kennel(true, QStringLiteral("Kestrel Valley Animal"), 3,
                  QSize(int(state.range(0)), int(state.range(0)) * 3 / 4), siblings);
    const QString output = kennel.folder() + QStringLiteral("/pedigrees");
    QDir().mkpath(output);
    for (auto _ : state) {
        for (int sibling = 0; sibling < siblings; ++sibling) {
            const qint64 id = Kennel::firstSibling + sibling;
            const PedigreeData data = finish(assemblePedigree(kennel.helper(), id));
            const QByteArray bytes =
                finish(renderPedigreeDocument(data, QStringLiteral("Sibling %1").arg(id)));
            writePedigreeFile(output + QStringLiteral("/pedigree_%1.pdf").arg(id), bytes);
        }
    }
    state.counters["photo_file_bytes"] = double(kennel.photoBytes());
}

} // namespace

// Real time is reported because finish() waits in an event loop: the CPU time of this thread alone
// would leave out work done on other threads meanwhile.
BENCHMARK_CAPTURE(fiveGenerations, letter, PaperSize::Letter)
    ->Name("pedigree/database_to_bytes/five_generations_letter_without_photos")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fiveGenerations, a4, PaperSize::A4)
    ->Name("pedigree/database_to_bytes/five_generations_a4_without_photos")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(batchOfHundred)
    ->Name("pedigree/batch_of_100_with_photos")
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(reads)->Name("pedigree/three_reads")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(document, without_photos, false)
    ->Name("pedigree/database_to_bytes/without_photos")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(document, with_photos, true)
    ->Name("pedigree/database_to_bytes/with_15_photos_4000x3000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(renderingAlone, latin, QStringLiteral("Kestrel Valley Animal"))
    ->Name("pedigree/rendering_alone/without_photos")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Names beyond the Latin set: the fonts for them are found and embedded.
BENCHMARK_CAPTURE(renderingAlone, european, QStringLiteral("Łucja Жучка Ζεύς"))
    ->Name("pedigree/rendering_alone/names_in_polish_russian_greek")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(renderingAlone, east_asian, QStringLiteral("Łucja Жучка 佐藤"))
    ->Name("pedigree/rendering_alone/names_in_polish_russian_japanese")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // Has to exist before a benchmark runs, because finish() starts an event loop on this thread.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
