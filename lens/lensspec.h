// The lens specification record and its conversion from the main screen's texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Numeric copy of the main screen's specification. All members start at 0.
struct LensSpec {
    double LensSize = 0;        // outer diameter (mm)
    double Yukoukei = 0;        // effective diameter (mm)
    double LensSeido = 0;       // size tolerance (± mm)
    int32_t LensForm = 0;       // 0 両凸, 1 平凸, 2 メニスカス, 3 両凹, −1 none chosen
    int32_t LeftMode = 0;       // 4 aspheric, 5 spherical, 0 before the first choice
    int32_t RightMode = 0;      // 6 aspheric, 7 spherical, 0 before the first choice
    double Thickness = 0;       // centre thickness (mm)
    double ThicknessSeido = 0;  // centre thickness tolerance (± mm)
    int32_t Koujiku = 0;        // optical axis (seconds of arc)
    int32_t LeftAsu = 0;        // fringes (本)
    int32_t LeftKuse = 0;       // fringes (本)
    double LeftNt = 0;          // Newton fringes (本)
    int32_t LeftPV = 0;         // aspheric PV (μm)
    int32_t RightAsu = 0;
    int32_t RightKuse = 0;
    double RightNt = 0;
    int32_t RightPV = 0;
};

// The fourteen numeric entry fields of the main screen, in table order.
enum class SpecField {
    LensSize, Yukoukei, LensSeido, Thickness, ThicknessSeido, Koujiku,
    LeftAsu, LeftKuse, LeftNt, LeftPV, RightAsu, RightKuse, RightNt, RightPV,
};
inline constexpr int SpecFieldCount = 14;

// The fields' names without "Ed_", as the settings store and lens files name them.
inline constexpr std::array<const char*, SpecFieldCount> SpecFieldNames{
    "LensSize", "Yukoukei", "LensSeido", "Thickness", "ThicknessSeido", "Koujiku", "LeftAsu",
    "LeftKuse", "LeftNt", "LeftPV", "RightAsu", "RightKuse", "RightNt", "RightPV",
};

// The texts the main screen is laid out with, before anything is loaded.
inline constexpr std::array<const char*, SpecFieldCount> SpecLayoutTexts{
    "10.600", "18.601", "0.03", "2.25", "0.05", "150", "1", "2", "2", "1", "1", "2", "2", "1",
};

// The customer's company, contact person and telephone as the main screen starts with them.
inline constexpr std::array<const char*, 3> CustomerLayoutTexts{"㈱柚森製作所", "ziru", "012-345-6789"};

// What the main screen holds: each field's text and the lens-form selection.
struct SpecTexts {
    std::array<std::string, SpecFieldCount> text;
    int32_t lensFormIndex = -1;

    const std::string& operator[](SpecField f) const { return text[static_cast<size_t>(f)]; }
    std::string& operator[](SpecField f) { return text[static_cast<size_t>(f)]; }
};

// Refreshes every member that has a source, in declaration order, writing each one
// as it converts: a text that does not convert throws ConversionError and leaves
// the later members as they were. LeftMode and RightMode are left alone.
void ConvertSpec(const SpecTexts& texts, LensSpec& spec);
