// The parameters window's controls as data: which control edits each
// setting and on which pane, which controls a switch box enables, and the
// rules between controls (the clean-up summary box, the sound rule). The
// window builds its widgets from these tables and keeps no rule of its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ParameterSet.h"

enum class ControlKind {
    Box,           // two-state check box, stored as a boolean
    Choice,        // radio buttons, stored as the integer of the chosen one
    Slider,        // slider with its number beside it, stored as an integer
    DoubleSlider,  // the same, stored as a double and never rounded
};

// The eight panes in toolbar order; the current-set pane comes first.
enum class Pane { CurrentSet, Advanced, TruncateShapes, TruncateFonts, Objects, Pictures, Sounds, Videos };
inline constexpr int PaneCount = 8;

struct PaneInfo {
    Pane pane;
    const char* identifier;  // as stored under "currentPane"
    const char* labelKey;
    const char* icon;  // image name of its toolbar item
    // The box that takes the keyboard focus when the pane is shown (on the
    // current-set pane, its twin).
    const char* focusKey;
};
extern const std::array<PaneInfo, PaneCount> Panes;

inline constexpr const char* DefaultCurrentPane = "ParametersCurrentSet";

// The pane of a stored identifier; the current-set pane for one that names
// no pane (a stale or damaged value).
Pane PaneOfIdentifier(std::string_view identifier);

struct ControlInfo {
    const char* key;  // the setting it edits
    ControlKind kind;
    Pane pane;
    const char* labelKey;
    // The choices' label keys, in the order of their stored integers 0, 1, 2.
    std::span<const char* const> choices = {};
    const char* unitKey = nullptr;  // the unit shown after a slider's number
};

// One control per setting, in the parameters window's order of keys.
extern const std::array<ControlInfo, 44> Controls;
const ControlInfo* FindControl(std::string_view key);

// A switch box with its twin on the current-set pane and the controls it
// enables while on. Controls are only disabled, never cleared.
struct ControlGroup {
    const char* box;
    std::span<const char* const> dependents;
};
extern const std::array<ControlGroup, 10> ControlGroups;

// The four clean-up boxes that the summary box of the current-set pane
// stands for.
extern const std::array<const char*, 4> CleanUpKeys;

enum class CheckState { Off, Mixed, On };
// The summary box: on when all four are on, off when none, mixed otherwise.
CheckState CleanUpSummary(const std::array<bool, 4>& boxes);
// What a click on the summary box gives the four boxes: a mixed state
// counts as off.
bool CleanUpFromSummary(CheckState clicked);

// Which sound control the user changed.
enum class SoundControl { None, Bitrate, Frequency };

struct SoundSettings {
    int32_t bitrate = 128;  // per channel, kbit/s
    int32_t frequency = 3;  // sample-rate index 0..3
    bool mono = false;
};

// 44100 Hz is never combined with a bit rate under 16 kbit/s: moving the
// frequency up raises the bit rate to 16, anything else lowers the frequency
// to 22050 Hz (also a set loaded with both, so that the rule always holds).
void ApplySoundRule(SoundSettings& sound, SoundControl changed);
// The total bit rate shown beside the slider (both channels unless mono).
int32_t SoundBitrateText(const SoundSettings& sound);
// The sample rate in kHz shown beside its slider, the one the re-encoder
// writes: 11, 11, 22 or 44.
int32_t SoundFrequencyText(int32_t index);

// A stored or preset set made whole: every key that is missing takes its
// value from the built-in set, the nine keys with fixed defaults theirs when
// the built-in set lacks them too, and then the sound rule holds.
ParameterSet CompletedParameters(ParameterSet params, const ParameterSet& builtIn);
