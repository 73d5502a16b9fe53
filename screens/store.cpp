// The settings store the screens were given.
#include "screens/store.h"

namespace {

// Null until setStoreAccess installs an implementation; until then every wrapper below does
// nothing and FirstStartRun answers false.
StoreAccess* access = nullptr;

} // namespace

void setStoreAccess(StoreAccess* store)
{
    access = store;
}

void LoadAll()
{
    if (access)
        access->loadAll();
}

void SaveAll()
{
    if (access)
        access->saveAll();
}

void SaveIsoStore()
{
    if (access)
        access->saveIsoStore();
}

bool FirstStartRun()
{
    return access && access->firstStartRun();
}
