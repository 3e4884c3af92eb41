/*
 * Checks WriteFileAtomically and ReadWholeFile inside a fresh TempFolder. The writer is tested on
 * creating, replacing and emptying a file, on the longest allowed name, on keeping permission bits
 * and on failure; the reader on regular files up to a byte limit. After writes, counting the
 * folder's entries shows that no temporary file is left beside the target.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "AtomicFile.h"
#include "TempFolder.h"

namespace {

// Copies the text one char per byte with no terminator, so Bytes("first") is five bytes long.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Content(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts every entry, files and folders alike, without recursing, so a result of 1 means only the
// target is left.
size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporaryFile) {
    TempFolder folder;
    const auto path = folder / "out.swf";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("first")));
    EXPECT_EQ(Content(path), "first");
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("second, longer")));
    EXPECT_EQ(Content(path), "second, longer");
    // An empty buffer must still replace the file, leaving it zero bytes long rather than keeping
    // the longer earlier text.
    ASSERT_TRUE(WriteFileAtomically(path, {}));
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFile, WritesTheLongestNameTheFileSystemHolds) {
    TempFolder folder;
    // NAME_MAX - 4 characters plus the four of ".swf" fill NAME_MAX exactly, leaving no room for
    // any longer name in this folder, yet the write must succeed and leave one entry.
    const auto path = folder / (std::string(NAME_MAX - 4, 'n') + ".swf");
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("long")));
    EXPECT_EQ(Content(path), "long");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
    TempFolder folder;
    const auto path = folder / "out.swf";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("a")));
    // The mode is changed between the two writes, so the check below only passes if the
    // replacement took over the old file's bits.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("b")));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masking with 0777 drops the file type and special bits and compares only the nine permission
    // bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(AtomicFile, FailureLeavesTheTargetAndNoTemporaryFile) {
    TempFolder folder;
    // A folder in the way: the rename fails.
    const auto blocked = folder / "blocked.swf";
    std::filesystem::create_directory(blocked);
    EXPECT_FALSE(WriteFileAtomically(blocked, Bytes("x")));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // The blocking directory is the only entry, so the failed attempt left nothing behind.
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
    // A folder that does not exist.
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "out.swf", Bytes("x")));
    // An empty path must fail rather than write anywhere.
    EXPECT_FALSE(WriteFileAtomically({}, Bytes("x")));
}

TEST(AtomicFile, ReadsWholeRegularFilesWithinTheLimit) {
    TempFolder folder;
    const auto path = folder / "in.bin";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("12345")));
    EXPECT_EQ(ReadWholeFile(path, 5), Bytes("12345"));
    // A limit one byte below the file's five refuses the whole read instead of truncating it.
    EXPECT_FALSE(ReadWholeFile(path, 4));
    // A folder and a missing path are both refused.
    EXPECT_FALSE(ReadWholeFile(folder.path(), 1000));
    EXPECT_FALSE(ReadWholeFile(folder / "none", 1000));
    // A named pipe is no file to read: refused at once, not waited on.
    const auto pipe = folder / "pipe.plist";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(pipe, 1000));
}

}  // namespace
