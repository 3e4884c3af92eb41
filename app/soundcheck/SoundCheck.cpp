#include "SoundCheck.h"

#include <algorithm>
#include <deque>
#include <map>

#include "SoundInventory.h"

namespace {

bool Decoded(const DecodedSound& sound) { return sound.problem.empty() && sound.rate > 0; }

SoundResult Check(const ListedSound& in, const ListedSound& out, const SoundBounds& bounds, size_t maxValues) {
    SoundResult result;
    result.name = in.name;
    if (SameSound(in, out)) {
        result.status = SoundStatus::Same;
        return result;
    }
    DecodedSound a = DecodeSound(in, maxValues);
    DecodedSound b = DecodeSound(out, maxValues);
    result.input = SideOf(a);
    result.output = SideOf(b);
    if (!Decoded(a) || b.tooLong) {
        result.status = SoundStatus::NotMeasured;
        result.reasons.push_back(!Decoded(a) ? "the input: " + a.problem : "the output: " + b.problem);
        return result;
    }
    if (!Decoded(b)) {
        result.status = SoundStatus::Outside;
        result.reasons.push_back("the output does not decode: " + b.problem);
        return result;
    }
    result.figures = CompareSounds(std::move(a), std::move(b));
    result.measured = true;
    result.reasons = OutOfBounds(result.figures, result.output, bounds);
    result.status = result.reasons.empty() ? SoundStatus::Within : SoundStatus::Outside;
    return result;
}

SoundResult Unpaired(const ListedSound& sound, SoundStatus status) {
    SoundResult result;
    result.name = sound.name;
    result.status = status;
    return result;
}

}  // namespace

std::vector<SoundResult> CheckSounds(CSWF& input, CSWF& output, const SoundBounds& bounds, size_t maxValues) {
    const std::vector<ListedSound> ins = ListSounds(input);
    const std::vector<ListedSound> outs = ListSounds(output);
    // The output's sound of each input sound: the next of the same name (a
    // damaged movie may define an id twice).
    std::map<std::string, std::deque<size_t>> byName;
    for (size_t o = 0; o < outs.size(); ++o) byName[outs[o].name].push_back(o);
    std::vector<bool> taken(outs.size(), false);
    std::vector<const ListedSound*> partner(ins.size(), nullptr);
    for (size_t i = 0; i < ins.size(); ++i) {
        std::deque<size_t>& same = byName[ins[i].name];
        if (same.empty()) continue;
        taken[same.front()] = true;
        partner[i] = &outs[same.front()];
        same.pop_front();
    }
    // A main timeline moved whole into a new sprite takes its stream along.
    const auto root =
        std::find_if(ins.begin(), ins.end(), [](const ListedSound& s) { return s.stream && s.sprite < 0; });
    std::vector<size_t> newSpriteStreams;
    for (size_t o = 0; o < outs.size(); ++o) {
        if (!taken[o] && outs[o].stream && outs[o].sprite >= 0) newSpriteStreams.push_back(o);
    }
    if (root != ins.end() && partner[static_cast<size_t>(root - ins.begin())] == nullptr &&
        newSpriteStreams.size() == 1) {
        taken[newSpriteStreams.front()] = true;
        partner[static_cast<size_t>(root - ins.begin())] = &outs[newSpriteStreams.front()];
    }

    std::vector<SoundResult> results;
    for (size_t i = 0; i < ins.size(); ++i) {
        results.push_back(partner[i] != nullptr ? Check(ins[i], *partner[i], bounds, maxValues)
                                                : Unpaired(ins[i], SoundStatus::Missing));
        if (partner[i] != nullptr && partner[i]->name != ins[i].name)
            results.back().name += " (now the " + partner[i]->name + ")";
    }
    for (size_t o = 0; o < outs.size(); ++o) {
        if (!taken[o]) results.push_back(Unpaired(outs[o], SoundStatus::Added));
    }
    return results;
}
