// The settings store of a screen set: every stored input of the main, surface, drawing, graph and
// ISO screens, found by their field names and moved as one block through QSettings.
#pragma once

#include "screens/store.h"

class ScreenStore : public StoreAccess {
public:
    // A new store starts a run: a store that cannot be read or written is told once per run, and
    // a run that begins with no store at all is a first start.
    ScreenStore();

    void loadAll() override;
    void saveAll() override;
    void saveIsoStore() override;
    bool firstStartRun() const override { return m_firstStart; }
    void loadIsoStore();

    // At a first start, the texts the screens start with: a size tolerance and an effective
    // diameter the layout's lens size passes with, and surfaces with no radius, no conic and
    // no correction terms.
    void applyFirstStartTexts();

    // While one lives, loadAll leaves the magnification as it stands: an opened lens file's
    // magnification outlives the loads of the screens it goes through.
    class KeepMagnification {
    public:
        explicit KeepMagnification(ScreenStore& store) : m_store(store) { ++m_store.m_magnificationKept; }
        ~KeepMagnification() { --m_store.m_magnificationKept; }
        KeepMagnification(const KeepMagnification&) = delete;
        KeepMagnification& operator=(const KeepMagnification&) = delete;

    private:
        ScreenStore& m_store;
    };

private:
    void reportUnwritable(const class QSettings& store);
    void checkStore(const class QSettings& store);

    bool m_storeProblemReported = false;
    bool m_formatProblemReported = false;
    bool m_firstStart = false;
    int m_magnificationKept = 0;
};
