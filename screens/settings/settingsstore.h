// The settings store: every stored input of the main, surface and drawing screens, moved as one block.
#pragma once

// Puts every stored value into its field and radio group. A value never stored
// leaves its field or group as it is; the magnification is set to "3" whatever was stored.
void LoadAll();
// Stores every field's current value.
void SaveAll();

// While one lives, LoadAll leaves the magnification as it stands: an opened lens file's
// magnification outlives the loads of the screens it goes through.
class KeepMagnification {
public:
    KeepMagnification();
    ~KeepMagnification();
    KeepMagnification(const KeepMagnification&) = delete;
    KeepMagnification& operator=(const KeepMagnification&) = delete;
};

// A store that cannot be read or written is told once per run; a new screen set starts a run.
// It also notes whether the run began with no store at all: a first start.
void ResetStoreReport();
bool FirstStartRun();
// At a first start, the texts the screens start with: a size tolerance and an effective
// diameter the layout's lens size passes with, and surfaces with no radius, no conic and
// no correction terms.
void ApplyFirstStartTexts();

// The ISO codes of the current lens and the drawing screen's sheet style, kept beside the
// values above: LoadAll and SaveAll move them too, and the codes screen saves them on each edit.
void LoadIsoStore();
void SaveIsoStore();
