// The road of a lens: open → fill every screen → check → left finish → right finish → sheet,
// and the answers to the screens' occasions. Besides the screen set and the tests, the only
// code that uses more than one screen: every screen tells of its occasions through hooks, and
// the road passes each the values of the others it needs.
#pragma once

#include "app/lensextras.h"
#include "files/lensfile.h"
#include "judge/verdict.h"

#include <QString>
#include <QStringList>

#include <optional>

class ScreenStore;

class Road {
public:
    // Hangs the road on the screens' hooks; the screens exist already.
    explicit Road(ScreenStore& store);
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    // Reads the lens or design file (a design's element chosen beforehand, or asked for among
    // several); refused, it is reported and nothing changes (false). Otherwise its values go
    // into the screens without a question, the store saves, and the road runs as far as it
    // passes. Given `remarks`, what the import remarks in passing goes there instead of a box.
    // A design's element is imported with `margin` (mm) between its clear and outer diameter where
    // the design gives no size.
    bool open(const QString& path, std::optional<int> element, QStringList* remarks, const LensChanges* changes,
              double margin = 2);
    // Writes every stored value, the customer, the glass record and the magnification.
    bool saveLensFile(const QString& path);
    // Puts the changes into the main screen's fields and runs the road from the check to the sheet.
    void applyChanges(const LensChanges& changes);
    // The name last opened or saved in this run, for the save chooser.
    QString lensFileName() const { return m_lastName; }

    // The steps a user would press, in order, stopping where a step shows its message: the left
    // finish, the right one (not for 平凸), the sheet.
    void run();

private:
    void hookMainScreen();
    void hookSurfaces();
    void hookDrawing();
    void hookOthers();
    // A surface step: the check, then the screen shown and finished; whether it passed.
    bool finishSurface(class TSurfaceFrm* screen);

    ScreenStore& m_store;
    QString m_lastName;      // the name last opened or saved
    QString m_exportBase;    // the folder and name of the file last opened, with its element
    QString m_exportSource;  // the same as outputs name it ("US08427765-1.zmx 要素5")
};

// What the screens hold, as a lens file.
LensFile CollectLensFile();
// Puts the file's values into the screens as the store's load would, reactions included.
void FillScreens(const LensFile& lens);
