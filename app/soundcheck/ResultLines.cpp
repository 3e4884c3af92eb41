#include "ResultLines.h"

#include <cmath>
#include <cstdio>

#include "SoundCheck.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Number(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* StatusName(SoundStatus status) {
    switch (status) {
        case SoundStatus::Within: return "within";
        case SoundStatus::Outside: return "outside";
        case SoundStatus::Same: return "same";
        case SoundStatus::NotMeasured: return "not measured";
        case SoundStatus::Missing: return "missing";
        case SoundStatus::Added: return "added";
    }
    return "";
}

std::string SideObject(const SoundSide& side) {
    std::string object = "{\"format\": " + Quoted(side.format) +
                         ", \"declared_rate\": " + std::to_string(side.declaredRate) +
                         ", \"declared_channels\": " + std::to_string(side.declaredChannels);
    if (side.problem.empty()) {
        object += ", \"rate\": " + std::to_string(side.rate) + ", \"channels\": " + std::to_string(side.channels) +
                  ", \"seconds\": " + Number(side.seconds) + ", \"delay\": " + std::to_string(side.delay);
    } else {
        object += ", \"problem\": " + Quoted(side.problem);
    }
    return object + "}";
}

struct Worst {
    const char* key;
    double SoundFigures::*figure;
    double value = 0;
    const std::string* sound = nullptr;
};

}  // namespace

std::string ResultLine(const SoundResult& result) {
    std::string line = "{\"sound\": " + Quoted(result.name) + ", \"status\": " + Quoted(StatusName(result.status));
    if (result.input.present) line += ", \"input\": " + SideObject(result.input);
    if (result.output.present) line += ", \"output\": " + SideObject(result.output);
    if (result.measured) {
        const SoundFigures& f = result.figures;
        line += ", \"rate\": " + std::to_string(f.rate) + ", \"length_ms\": " + Number(f.lengthMs) +
                ", \"level_db\": " + Number(f.levelDb) + ", \"distortion_db\": " + Number(f.distortionDb) +
                ", \"offset_ms\": " + Number(f.offsetMs);
    }
    line += ", \"reasons\": [";
    for (size_t r = 0; r < result.reasons.size(); ++r) line += (r > 0 ? ", " : "") + Quoted(result.reasons[r]);
    return line + "]}";
}

std::string SummaryLine(const std::vector<SoundResult>& results) {
    size_t counts[6] = {};
    Worst worst[] = {{"length_ms", &SoundFigures::lengthMs},
                     {"level_db", &SoundFigures::levelDb},
                     {"distortion_db", &SoundFigures::distortionDb},
                     {"offset_ms", &SoundFigures::offsetMs}};
    for (const SoundResult& result : results) {
        ++counts[static_cast<size_t>(result.status)];
        if (!result.measured) continue;
        for (Worst& w : worst) {
            const double value = result.figures.*w.figure;
            if (w.sound == nullptr || std::abs(value) > std::abs(w.value)) {
                w.value = value;
                w.sound = &result.name;
            }
        }
    }
    std::string line = "{\"summary\": {\"sounds\": " + std::to_string(results.size());
    const SoundStatus order[] = {SoundStatus::Within,      SoundStatus::Outside, SoundStatus::Same,
                                 SoundStatus::NotMeasured, SoundStatus::Missing, SoundStatus::Added};
    for (const SoundStatus status : order) {
        std::string key = StatusName(status);
        for (char& c : key) c = c == ' ' ? '_' : c;
        line += ", \"" + key + "\": " + std::to_string(counts[static_cast<size_t>(status)]);
    }
    line += ", \"worst\": {";
    bool first = true;
    for (const Worst& w : worst) {
        if (w.sound == nullptr) continue;
        line += std::string(first ? "" : ", ") + "\"" + w.key + "\": {\"value\": " + Number(w.value) +
                ", \"sound\": " + Quoted(*w.sound) + "}";
        first = false;
    }
    return line + "}}}";
}
