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

namespace {

// The movies of TAGS.tsv for which `chosen(columns, fields)` holds, in the
// index's order.
template <class Chosen>
std::vector<CorpusFile> CorpusFilesWhere(Chosen chosen) {
    std::vector<CorpusFile> files;
    const std::string dir = CorpusDirectory();
    if (dir.empty()) return files;
    std::ifstream tags(dir + "/TAGS.tsv");
    std::string line;
    std::getline(tags, line);
    std::vector<std::string> columns;
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, '\t');) columns.push_back(name);
    std::set<std::string> paths;
    while (std::getline(tags, line)) {
        std::istringstream row(line);
        std::vector<std::string> fields;
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        if (!fields.empty() && chosen(columns, fields)) paths.insert(fields[0]);
    }
    for (CorpusFile& file : CorpusFiles()) {
        if (paths.count(file.name) != 0) files.push_back(std::move(file));
    }
    return files;
}

}  // namespace

std::vector<CorpusFile> CorpusFilesWithDetail(const std::string& detail) {
    return CorpusFilesWhere([&](const std::vector<std::string>& columns, const std::vector<std::string>& fields) {
        const auto details = std::find(columns.begin(), columns.end(), "details") - columns.begin();
        return static_cast<size_t>(details) < fields.size() && fields[details].find(detail) != std::string::npos;
    });
}

std::vector<CorpusFile> CorpusFilesWithTags(const std::vector<std::string>& tagColumns) {
    return CorpusFilesWhere([&](const std::vector<std::string>& columns, const std::vector<std::string>& fields) {
        for (size_t i = 0; i < columns.size() && i < fields.size(); ++i) {
            const bool named = std::find(tagColumns.begin(), tagColumns.end(), columns[i]) != tagColumns.end();
            if (named && !fields[i].empty() && fields[i] != "0") return true;
        }
        return false;
    });
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CorpusSampleStride() {
#ifdef TREVASSE_SANITIZED_BUILD
    return 7;
#else
    return 1;
#endif
}

std::vector<CorpusFile> EveryNthFile(const std::vector<CorpusFile>& files, int stride, int offset) {
    std::vector<CorpusFile> taken;
    for (size_t i = static_cast<size_t>(offset); i < files.size(); i += static_cast<size_t>(stride))
        taken.push_back(files[i]);
    return taken;
}
