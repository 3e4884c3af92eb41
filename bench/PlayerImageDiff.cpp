// player_image_diff A.png B.png THRESHOLD: prints the share of pixels whose
// largest channel difference passes the threshold (1 for pictures of
// different sizes or that do not load), as the reference tools' imgdiff.py
// counts it but fast enough for hundreds of large pictures. A developer's
// tool for the fidelity comparison, not a benchmark.
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: player_image_diff A.png B.png THRESHOLD\n");
        return 2;
    }
    const QImage a = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    const int threshold = std::atoi(argv[3]);
    if (a.isNull() || a.size() != b.size()) {
        std::printf("1\n");
        return 0;
    }
    long over = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                          std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
            over += d > threshold;
        }
    }
    std::printf("%.6f\n", static_cast<double>(over) / (static_cast<double>(a.width()) * a.height()));
    return 0;
}
