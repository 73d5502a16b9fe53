// What a finished surface publishes to the other screens: prescription labels and the analysis.
#pragma once

#include "surface/prescription.h"

enum class Side;

// The main screen's summary labels of that side take the prescription, in general format.
void PublishPrescription(Side side, const SurfacePrescription& prescription);

// Analyses the surface of AnalysisSide from ActiveCoefficients, then fills the main screen's
// angle label, the results screen and the drawing screen's analysis members.
void AnalyseSurface();
