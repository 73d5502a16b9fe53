// The ways a user opens and saves lens files on a screen: menu items, keys and drops, each
// handed to the lens-file host.
#pragma once

#include "screens/lensfilehost.h"

class QMenu;
class QWidget;

// The open and save items (objectNames LensFileOpen, LensFileSave) with Ctrl+O and Ctrl+S,
// in the screen's right-click menu, and dropping a file on the screen.
void AddLensFileActions(QWidget* screen);
// The same two items for a menu of the screen's own.
void AddLensFileItems(QWidget* screen, QMenu& menu);

// The file choosers, then the host.
void ChooseAndOpenLensFile();
void ChooseAndSaveLensFile();
