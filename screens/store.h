// The settings store as every screen reaches it: the stored values loaded into the fields or
// saved from them as one block. What knows every screen's fields lives above the screens and is
// installed here; without it the screens load and save nothing.
#pragma once

class StoreAccess {
public:
    virtual ~StoreAccess() = default;
    virtual void loadAll() = 0;
    virtual void saveAll() = 0;
    // The ISO codes and the sheet style alone: the codes screen keeps each accepted edit.
    virtual void saveIsoStore() = 0;
    // Whether this run began with no store at all.
    virtual bool firstStartRun() const = 0;
};

void setStoreAccess(StoreAccess* store);

// Puts every stored value into its field and radio group. A value never stored leaves its
// field or group as it is; the magnification is set to "3" whatever was stored.
void LoadAll();
// Stores every field's current value.
void SaveAll();
void SaveIsoStore();
bool FirstStartRun();
