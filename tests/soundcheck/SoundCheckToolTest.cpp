// trevasse-soundcheck as a script runs it: a JSON line per sound, a summary
// line, and an exit status that tells whether every sound is within bounds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "MovieBytes.h"
#include "Muffler.h"
#include "SoundFixtures.h"
#include "SoundSignals.h"
#include "SoundTags.h"
#include "TagBytes.h"
#include "TempFolder.h"

namespace {

struct ToolRun {
    int status = -1;
    std::vector<std::string> lines;
};

ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    FILE* pipe = popen((std::string(TREVASSE_SOUNDCHECK) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return run;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
        } else {
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SoundCheckTool, PrintsALinePerSoundAndASummaryAndExitsByTheBounds) {
    // Two definitions of speech; the output re-encodes both, the second with
    // its seek cleared.
    const Samples speech = SpeechLike(22050, 11025);
    const Bytes pcm = Pcm16Bytes(speech);
    const Bytes tags = Cat({TagRecord(14, DefineSoundBody(1, SoundFlags(3, 2, 1, 0), 11025, pcm)),
                            TagRecord(14, DefineSoundBody(2, SoundFlags(3, 2, 1, 0), 11025, pcm))});
    RecordingSink sink;
    CSWF movie{nullptr, NoItemStyle, false};
    ASSERT_TRUE(ReadMovie(MovieImage(8, tags), movie, sink).read);
    CMuffler muffler;
    muffler.m_pSWF = &movie;
    muffler.m_MaxChannels = 1;
    muffler.m_MaxBitRate = 32000;
    muffler.ProcessEventSound();
    auto* second = static_cast<CDefineSoundTag*>(movie.m_pTags->GetAt(1));
    uint8_t* seek = second->m_pAudioData->m_pSoundData->m_pData->GetData()->GetData();
    seek[0] = seek[1] = 0;

    TempFolder folder;
    WriteFile(folder / "in.swf", MovieImage(8, tags));
    WriteFile(folder / "out.swf", WriteUncompressed(movie));
    WriteFile(folder / "junk.swf", Bytes(100, 0x42));
    const std::string in = (folder / "in.swf").string();
    const std::string out = (folder / "out.swf").string();

    const ToolRun checked = RunTool(in + " " + out);
    EXPECT_EQ(checked.status, 1);
    ASSERT_EQ(checked.lines.size(), 3u);
    EXPECT_NE(checked.lines[0].find(R"("sound": "sound 1", "status": "within")"), std::string::npos)
        << checked.lines[0];
    EXPECT_NE(checked.lines[1].find(R"("sound": "sound 2", "status": "outside")"), std::string::npos)
        << checked.lines[1];
    EXPECT_EQ(checked.lines[2].rfind(R"({"summary": {"sounds": 2, "within": 1, "outside": 1,)", 0), 0u)
        << checked.lines[2];
    EXPECT_NE(checked.lines[2].find(R"("offset_ms": {"value": )"), std::string::npos) << checked.lines[2];

    // A bound wide enough takes the shift in.
    EXPECT_EQ(RunTool("--offset-ms 200 " + in + " " + out).status, 0);
    EXPECT_EQ(RunTool(in + " " + (folder / "junk.swf").string()).status, 2);
    EXPECT_EQ(RunTool("--offset-ms -1 " + in + " " + out).status, 2);
    EXPECT_EQ(RunTool(in).status, 2);
}

}  // namespace
