#include "SelectedMovieReader.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <filesystem>

#include "InfoTable.h"
#include "SWFInfo.h"
#include "SWFInput.h"

namespace {

using Movie = SelectedMovieReader::Movie;

// On a worker thread: only what is handed in is touched.
Movie ReadMovie(const std::string& path, bool withBytes, std::shared_ptr<const CSWFInfo> kept) {
    Movie movie{path, nullptr, nullptr};
    if (kept && !withBytes) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) movie.info = std::move(kept);
        return movie;
    }
    std::optional<std::vector<uint8_t>> bytes = dataWithContentsOfSWF(path);
    if (!bytes) return movie;
    movie.info = kept ? std::move(kept) : std::shared_ptr<const CSWFInfo>(MovieStatistics(bytes));
    if (withBytes) movie.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    return movie;
}

}  // namespace

SelectedMovieReader::SelectedMovieReader(QObject* parent) : QObject(parent) {}

void SelectedMovieReader::read(const std::string& path, bool withBytes, Done done) {
    const uint64_t generation = ++m_Generation;
    auto kept = path == m_KeptName ? m_KeptInfo : nullptr;
    auto* watcher = new QFutureWatcher<Movie>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, done = std::move(done)] {
        watcher->deleteLater();
        if (generation != m_Generation) return;
        const Movie movie = watcher->result();
        // A file that is gone takes its kept statistics with it.
        m_KeptName = movie.info ? movie.path : std::string();
        m_KeptInfo = movie.info;
        done(movie);
    });
    watcher->setFuture(QtConcurrent::run(ReadMovie, path, withBytes, std::move(kept)));
}

void SelectedMovieReader::forget() {
    ++m_Generation;
    m_KeptName.clear();
    m_KeptInfo.reset();
}
