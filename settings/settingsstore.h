// The settings store: every stored input of the main, surface and drawing screens, moved as one block.
#pragma once

// Puts every stored value into its field and radio group.
void LoadAll();
// Stores every field's current value.
void SaveAll();
