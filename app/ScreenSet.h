// The fixed set of screens: created once at start-up, hidden, and removed together.
#pragma once

#include "screens/lensfilehost.h"

#include <functional>
#include <memory>

class Dialogs;
class QString;
class Road;
class ScreenStore;

class ScreenSet : public LensFileHost {
public:
    // Creates the thirteen screens hidden, in their fixed order, with every question
    // and error report going through dialogs.
    explicit ScreenSet(Dialogs& dialogs);
    ~ScreenSet();
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;

    // Shows the main screen; its show sequence runs, with conversion errors reported.
    void start();
    // Shows the main screen without its lens-size question, then opens the lens file.
    void start(const QString& lensFile);

    // Every way of opening a lens file ends here: true when the file's values went into
    // the screens, whatever step the road then stopped at; false when it was refused.
    bool openLensFile(const QString& path) override;
    // Every way of saving: the screens' values written whole or not at all.
    bool saveLensFile(const QString& path) override;
    // One element of a design file down the lens road, as choosing it when opening the file
    // does; false when it cannot be opened (told).
    bool openDesignElement(const QString& path, int element, QStringList* remarks = nullptr,
                           const LensChanges* changes = nullptr, double margin = 2) override;
    // Every element of the file judged in 設計の判定 (shown, judging off the screens' thread);
    // false when the file cannot be read at all, after the one message.
    bool judgeDesignFile(const QString& path) override;

    // The name last opened or saved in this run, which the save chooser suggests.
    QString lensFileName() const override;

    // What closing the main screen does after its save; by default it ends the event loop.
    void setEndHandler(std::function<void()> handler);

    // The road of this screen set's lens.
    Road& road() { return *m_road; }

private:
    std::unique_ptr<ScreenStore> m_store;
    std::unique_ptr<Road> m_road;
};
