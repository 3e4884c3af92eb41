// The movies of the shared corpus, as its index lists them.
#pragma once

#include <string>
#include <vector>

struct CorpusFile {
    std::string path;       // absolute
    std::string name;       // as the index gives it
    std::string signature;  // FWS, CWS, ZWS or whatever the first bytes are
};

// The corpus folder (empty when there is none on this machine).
std::string CorpusDirectory();
std::vector<CorpusFile> CorpusFiles();
// The movies whose "details" column of TAGS.tsv holds `detail` (such as
// "video=h263"), in the index's order.
std::vector<CorpusFile> CorpusFilesWithDetail(const std::string& detail);
// The movies with at least one tag of any of the TAGS.tsv count columns
// named (such as "DefineBitsJPEG2"), in the index's order.
std::vector<CorpusFile> CorpusFilesWithTags(const std::vector<std::string>& tagColumns);
std::vector<unsigned char> ReadWholeFile(const std::string& path);

// How many corpus movies a slow corpus suite steps over for each one it
// takes: 1 (all of them) in a normal build, more under the sanitizers.
int CorpusSampleStride();
// Every `stride`-th of `files`, starting at `offset`; suites that sample
// with other offsets take other movies.
std::vector<CorpusFile> EveryNthFile(const std::vector<CorpusFile>& files, int stride, int offset);
