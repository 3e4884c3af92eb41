// Reads the movie of a task that has not been previewed, for playing it
// alone or showing its figures, away from the main thread so that a large
// movie never stops the window. The statistics of the file read last are
// kept and used again for the same file.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSWFInfo;

class SelectedMovieReader : public QObject {
    Q_OBJECT
public:
    struct Movie {
        std::string path;
        // The bytes when they were asked for; none when the file is gone.
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        // The statistics; none when the file is gone or is no movie.
        std::shared_ptr<const CSWFInfo> info;
    };
    using Done = std::function<void(const Movie&)>;

    explicit SelectedMovieReader(QObject* parent = nullptr);

    // Reads `path` in the background and calls `done` on the main thread,
    // unless a later read or forget() came first. Without `withBytes` a
    // file whose statistics are kept is not read again, only looked for.
    void read(const std::string& path, bool withBytes, Done done);
    // Drops the kept statistics and what is still being read, as when the
    // file may have changed.
    void forget();

private:
    std::string m_KeptName;
    std::shared_ptr<const CSWFInfo> m_KeptInfo;
    uint64_t m_Generation = 0;
};
