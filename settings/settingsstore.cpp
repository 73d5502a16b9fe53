// The settings store. Nothing is kept between runs yet: both operations are no-ops
// until the store's key table lands.
#include "settings/settingsstore.h"

void LoadAll()
{
}

void SaveAll()
{
}
