// The ways a user opens and saves lens files on a screen.
#include "screens/files/lensfiles.h"

#include "platform/Dialogs.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The open chooser's first entry is its default. It takes lens files and design files together,
// with the design extensions in both letter cases.
const QString OpenFilter = QStringLiteral(
    "レンズファイル・設計ファイル (*.siravox *.json *.zmx *.ZMX *.seq *.SEQ);;レンズファイル (*.siravox *.json);;"
    "設計ファイル (*.zmx *.ZMX *.seq *.SEQ);;すべてのファイル (*)");
// The save chooser offers the lens file type alone.
const QString SaveFilter = QStringLiteral("レンズファイル (*.siravox)");

// The one local file a drag carries, or nothing.
QString droppedFile(const QMimeData* mime)
{
    // The tests run in order, so front() is only read on a list of exactly one URL. A drag of two
    // files, or of a URL that is not a local file, gives an empty string, and the filter then
    // treats the drag as not its own.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return {};
    return mime->urls().front().toLocalFile();
}

// One instance watches the screen and each of its line edits. It accepts a drag only when it
// carries one local file, and hands that file to the host on drop.
class DropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Returning false
        // for other drags leaves them to the watched widget, which handles them as it otherwise
        // would.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty())
                return false;
            drop->acceptProposedAction();
            // The host is looked up at drop time. With no host the drop is still accepted and
            // nothing opens.
            runGuarded([&] {
                if (LensFileHost* host = lensFileHost())
                    host->openLensFile(path);
            });
            return true;
        }
        // Every other event goes on to the watched object as usual.
        return QObject::eventFilter(watched, event);
    }
};

QAction* makeAction(QWidget* screen, const char* name, const QString& label, QKeySequence::StandardKey key,
                    void (*reaction)())
{
    auto* action = new QAction(label, screen);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    // WindowShortcut lets Ctrl+O and Ctrl+S fire anywhere in the screen's window, not only when
    // the screen itself has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // The screen is both the action's parent and the connection's context, so both end with it.
    QObject::connect(action, &QAction::triggered, screen, [reaction] { runGuarded(reaction); });
    return action;
}

} // namespace

void ChooseAndOpenLensFile()
{
    const QString path = appDialogs().openFileName(QStringLiteral("レンズファイルを開く"), OpenFilter);
    // A cancelled chooser gives an empty path, and then nothing opens.
    if (LensFileHost* host = lensFileHost(); !path.isEmpty() && host)
        host->openLensFile(path);
}

void ChooseAndSaveLensFile()
{
    LensFileHost* host = lensFileHost();
    // The host's current file name is offered again, so a second save suggests the same file. With
    // no name or no host, the suggestion is レンズ.siravox.
    const QString last = host ? host->lensFileName() : QString();
    const QString suggested = last.isEmpty() ? QStringLiteral("レンズ.siravox") : last;
    const QString path =
        ChooseSavePath(QStringLiteral("レンズファイルに保存"), suggested, SaveFilter, QStringLiteral("siravox"));
    // The chooser is shown even without a host; the chosen path is then dropped.
    if (!path.isEmpty() && host)
        host->saveLensFile(path);
}

void AddLensFileActions(QWidget* screen)
{
    // A field would take a dropped file as its text; the filter opens it there too.
    auto* drops = new DropFilter(screen);
    // Only the line edits that exist now get the filter; fields added later are not watched.
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        field->installEventFilter(drops);
    screen->addAction(makeAction(screen, "LensFileOpen", QStringLiteral("レンズファイルを開く…"), QKeySequence::Open,
                                 ChooseAndOpenLensFile));
    screen->addAction(makeAction(screen, "LensFileSave", QStringLiteral("レンズファイルに保存…"), QKeySequence::Save,
                                 ChooseAndSaveLensFile));
    // ActionsContextMenu turns the screen's actions, these two among them, into its right-click
    // menu.
    screen->setContextMenuPolicy(Qt::ActionsContextMenu);
    screen->setAcceptDrops(true);
    screen->installEventFilter(drops);
}

void AddLensFileItems(QWidget* screen, QMenu& menu)
{
    // Finds the actions by the objectNames makeAction gave them, so AddLensFileActions must have
    // run on this screen first. Otherwise the menu gets nothing.
    for (const char* name : {"LensFileOpen", "LensFileSave"})
        if (auto* action = screen->findChild<QAction*>(QLatin1String(name)))
            menu.addAction(action);
}
