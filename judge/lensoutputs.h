// What is written of an analysed lens besides its judgement: the sheet's input, the sag table,
// the section for the DXF and the profile as CSV. The files go through the one writer.
#pragma once

#include "drawing/dxf.h"
#include "drawing/sheet.h"
#include "files/lensfile.h"
#include "judge/lensreport.h"
#include "surface/sagtable.h"

#include <array>
#include <string>

// The recorded profiles as CSV (side,n,Y,Z); the file appears whole or not at all.
void WriteProfileCsv(const std::string& path, const SagProfile& left, const SagProfile* right);
// The sheet of the analysed lens, with what the lens file adds for it (other specification
// values, customer, glass); missing values as the screens start with them.
SheetInput LensSheet(const LensFile& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                     const SagProfile& right, double magnification);
// The glass as the file names it (maker, name, nd, vd), `missing` for what it lacks; a catalogue
// glass named by maker and name brings its nd and vd where the file has none.
// With exact, a catalogue glass's nd and νd as the catalogue holds them (1.788001, 47.3685), not
// as the glass screens print them.
std::array<std::string, 4> FileGlass(const LensFile& lens, const std::string& missing, bool exact = false);
// The sag table of the analysed lens (step 0: the default rule); InputError for a step
// outside 0 < S ≤ h or one that gives more rows than MaxSagRows.
SagTableDocument LensSagTable(const LensFile& lens, const LensJob& job, const LensReport& report, double step);
// The section of the analysed lens for the DXF.
DxfLens LensSection(const LensJob& job);
