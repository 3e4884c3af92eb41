// Lists the corpus movies the player can be compared on: those whose
// scripts do no more than timeline control, with their stage, frame rate
// and the kinds of content they hold, one tab-separated line each.
// A developer's tool for the fidelity comparison, not a benchmark.
#include <QGuiApplication>
#include <cstdio>

#include "CorpusFiles.h"
#include "MoviePlayer.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::printf("path\twidth\theight\tfps\tframes\tkinds\n");
    for (const CorpusFile& file : CorpusFiles()) {
        const std::vector<unsigned char> bytes = ReadWholeFile(file.path);
        MoviePlayer player;
        if (!player.Load(bytes) || player.StageSize().isEmpty()) continue;
        const MovieContents c = player.Contents();
        if (!c.timelineOnly) continue;
        std::string kinds;
        const std::pair<bool, const char*> named[] = {
            {c.shapes, "shapes"}, {c.gradients, "gradients"}, {c.bitmaps, "bitmaps"}, {c.text, "text"},
            {c.morphs, "morphs"}, {c.buttons, "buttons"},     {c.video, "video"}};
        for (const auto& [has, name] : named)
            if (has) kinds += (kinds.empty() ? "" : ",") + std::string(name);
        std::printf("%s\t%d\t%d\t%.2f\t%d\t%s\n", file.path.c_str(), player.StageSize().width(),
                    player.StageSize().height(), player.FrameRate(), player.FrameCount(),
                    kinds.empty() ? "-" : kinds.c_str());
    }
    return 0;
}
