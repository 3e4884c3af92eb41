#include "CorpusFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

std::string CorpusDirectory() {
    const std::filesystem::path dir(TREVASSE_CORPUS_DIR);
    return std::filesystem::exists(dir / "INDEX.tsv") ? dir.string() : std::string();
}

std::vector<CorpusFile> CorpusFiles() {
    std::vector<CorpusFile> files;
    const std::string dir = CorpusDirectory();
    if (dir.empty()) return files;
    std::ifstream index(dir + "/INDEX.tsv");
    std::string line;
    std::getline(index, line);  // column names
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        CorpusFile file;
        std::string size;
        std::getline(fields, file.name, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, file.signature, '\t');
        file.path = dir + "/" + file.name;
        if (!file.name.empty()) files.push_back(std::move(file));
    }
    return files;
}

std::vector<CorpusFile> CorpusFilesWithDetail(const std::string& detail) {
    std::vector<CorpusFile> files;
    const std::string dir = CorpusDirectory();
    if (dir.empty()) return files;
    std::ifstream tags(dir + "/TAGS.tsv");
    std::string line;
    std::getline(tags, line);
    std::vector<std::string> columns;
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, '\t');) columns.push_back(name);
    const auto details = std::find(columns.begin(), columns.end(), "details") - columns.begin();
    std::set<std::string> chosen;
    while (std::getline(tags, line)) {
        std::istringstream fields(line);
        std::string field;
        std::string path;
        for (long column = 0; std::getline(fields, field, '\t'); ++column) {
            if (column == 0) path = field;
            if (column == details && field.find(detail) != std::string::npos) chosen.insert(path);
        }
    }
    for (CorpusFile& file : CorpusFiles()) {
        if (chosen.count(file.name) != 0) files.push_back(std::move(file));
    }
    return files;
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
