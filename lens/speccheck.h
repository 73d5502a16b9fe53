// The presence and range rules of the specification check, as data.
#pragma once

#include "lens/lensspec.h"

#include <array>
#include <vector>

struct PresenceRule {
    SpecField field;
    bool alwaysExamined;  // otherwise only while the field is enabled
    const char* message;  // UTF-8
};

struct RangeRule {
    bool (*fails)(const LensSpec&);
    SpecField field;  // turned red on failure
    const char* message;  // UTF-8
};

extern const std::array<PresenceRule, SpecFieldCount> PresenceRules;
extern const std::array<RangeRule, 7> RangeRules;

// The rules whose field is empty (the empty text only; spaces are not empty), in
// table order. enabled[f] tells whether field f is enabled on the screen.
std::vector<const PresenceRule*> CheckPresence(const SpecTexts& texts,
                                               const std::array<bool, SpecFieldCount>& enabled);

// The range rules that fail, in table order; every rule is tested.
std::vector<const RangeRule*> CheckRanges(const LensSpec& spec);
