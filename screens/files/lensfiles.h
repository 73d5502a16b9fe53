// Lens files on the screens: filling the screens from a file and running the road, collecting
// them into a file, and the ways a user opens and saves (menus, keys, drops).
#pragma once

#include "files/lensfile.h"

#include <QString>
#include <QStringList>

#include "judge/verdict.h"

class QMenu;
class QWidget;

// What owns the screen set opens and saves; the screens reach it only through this.
class LensFileHost {
public:
    virtual ~LensFileHost() = default;
    virtual bool openLensFile(const QString& path) = 0;
    virtual bool saveLensFile(const QString& path) = 0;
    virtual bool openDesignElement(const QString& path, int element, QStringList* remarks = nullptr,
                                   const LensChanges* changes = nullptr) = 0;
    virtual bool judgeDesignFile(const QString& path) = 0;
};
LensFileHost* lensFileHost();
void setLensFileHost(LensFileHost* host);

// Reads the file whole; refused, it is reported and nothing changes (false). Otherwise its
// values go into the screens without a question, the store saves, and the road runs as far
// as it passes: the check, the left finish, the right one (not for 平凸), the drawing.
bool OpenLensFileInScreens(const QString& path);
// The same with the design file's element chosen beforehand (1, 2, …): no choice is asked.
// Given `remarks`, what the import remarks in passing (an assumed effective diameter, a glass
// not in the catalogue) goes there for the caller to show, with no box to dismiss.
bool OpenDesignElementInScreens(const QString& path, int element, QStringList* remarks = nullptr,
                                const LensChanges* changes = nullptr);
// Writes every stored value, the customer, the glass record and the magnification.
bool SaveLensFileFromScreens(const QString& path);

// The folder and name of the lens or design file last opened, a design's with the element
// ("/d/US08427765-1 要素5"); empty when none was opened in this run.
QString ExportBase();
// The file last opened and its element as a title block names it ("US08427765-1.zmx 要素5");
// empty when none was opened in this run.
QString ExportSource();
// The name an export suggests: "BASE what.suffix", or "what.suffix" without a base.
QString SuggestedExportName(const QString& base, const QString& what, const QString& suffix);

// Puts the changes into the main screen's fields and runs the road from the check to the sheet,
// as opening a file does.
void ApplyChangesAndRunRoad(const LensChanges& changes);

// What the screens hold, as a lens file.
LensFile CollectLensFile();
// Puts the file's values into the screens as the store's load would, reactions included.
void FillScreens(const LensFile& lens);

// The open and save items (objectNames LensFileOpen, LensFileSave) with Ctrl+O and Ctrl+S,
// in the screen's right-click menu, and dropping a file on the screen.
void AddLensFileActions(QWidget* screen);
// The same two items for a menu of the screen's own.
void AddLensFileItems(QWidget* screen, QMenu& menu);

// The file choosers, then the host.
void ChooseAndOpenLensFile();
void ChooseAndSaveLensFile();
