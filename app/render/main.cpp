// trevasse-render MOVIE.swf OUT.png [f<N>[,f<M>...]]: draws frames of a movie
// with our player at the movie's own size, headless. Exit status: 0 every
// frame written, 1 the movie could not be read or a file not written, 2 usage.
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <vector>

#include "FrameList.h"
#include "MoviePlayer.h"

namespace {

// Frames beyond this are not played to: a render must end.
constexpr int MaxFrame = 100000;

// Qt's PNG writer turns quality 80 into zlib's fastest level. The pictures
// are compared, not kept, and its default level took longer than drawing a
// shape of a hundred thousand edges.
constexpr int PngQuality = 80;

bool WritePng(const QImage& image, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG", PngQuality) && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: trevasse-render MOVIE.swf OUT.png [f<N>[,f<M>...]]\n");
        return 2;
    }
    const auto outputs = ParseFrameList(argc == 4 ? argv[3] : "f1", argv[2], MaxFrame);
    if (!outputs) {
        std::fprintf(stderr, "trevasse-render: frames are given as f<N>[,f<M>...] with N from 1 to %d\n", MaxFrame);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "trevasse-render: cannot open %s\n", argv[1]);
        return 1;
    }
    const QByteArray data = input.readAll();
    MoviePlayer player;
    if (!player.Load(std::vector<uint8_t>(data.begin(), data.end()))) {
        std::fprintf(stderr, "trevasse-render: %s could not be read as a movie\n", argv[1]);
        return 1;
    }
    if (player.StageSize().isEmpty()) {
        std::fprintf(stderr, "trevasse-render: %s has an empty stage\n", argv[1]);
        return 1;
    }
    int status = 0;
    for (const FrameOutput& output : *outputs) {
        player.GoToFrame(output.frame);
        if (!WritePng(player.Render(), output.path)) {
            std::fprintf(stderr, "trevasse-render: cannot write %s\n", output.path.c_str());
            status = 1;
        }
    }
    if (player.ProblemCount() > 0)
        std::fprintf(stderr, "trevasse-render: %d problems reported while reading %s\n", player.ProblemCount(),
                     argv[1]);
    return status;
}
