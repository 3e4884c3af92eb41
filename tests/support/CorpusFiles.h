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
