// Creation order, global references and removal of the screen set.
#include "app/ScreenSet.h"
#include "app/road.h"
#include "app/screenstore.h"

#include "platform/files.h"

#include "platform/Dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/screen.h"
#include "platform/ui/terrorfrm.h"
#include "screens/drawing/tiso_frm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/files/lensfiles.h"
#include "screens/files/thantei_frm.h"
#include "screens/glass/tcorning_frm.h"
#include "screens/glass/thoya_frm.h"
#include "screens/glass/tmitsumori_frm.h"
#include "screens/glass/tohara_frm.h"
#include "screens/glass/tschott_frm.h"
#include "screens/graph/tgraph_frm.h"
#include "screens/lens/tmainfrm.h"
#include "screens/surface/tkentou_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QCoreApplication>

namespace {
// Takes the pointer by reference so that it can delete the screen and clear the global pointer
// too. Any later look at that global then finds null instead of a deleted screen.
template <class T>
void removeScreen(T*& screen)
{
    delete screen;
    screen = nullptr;
}
} // namespace

// The global hooks are set first, then the screens are built in a fixed order, then the actions
// they offer one another are added. The road comes last, built on the store, once every screen and
// action exists.
ScreenSet::ScreenSet(Dialogs& dialogs)
{
    setAppDialogs(&dialogs);
    // The store is owned here. Other code reaches it only through the raw pointer given to
    // setStoreAccess, which the destructor clears again.
    m_store = std::make_unique<ScreenStore>();
    setStoreAccess(m_store.get());
    ClearRunInputs();  // a new screen set has opened nothing yet
    // The default end handler quits the Qt event loop; setEndHandler replaces it.
    setApplicationEnd([] { QCoreApplication::quit(); });
    setLensFileHost(this);
    MainFrm = new TMainFrm;
    Zumen_Frm = new TZumen_Frm;
    ErrorFrm = new TErrorFrm;
    Kentou_Frm = new TKentou_Frm;
    Left_Frm = new TLeft_Frm;
    Right_Frm = new TRight_Frm;
    Mitsumori_Frm = new TMitsumori_Frm;
    Ohara_Frm = new TOhara_Frm;
    Schott_Frm = new TSchott_Frm;
    Hoya_Frm = new THoya_Frm;
    Corning_Frm = new TCorning_Frm;
    Graph_Frm = new TGraph_Frm;
    Hantei_Frm = new THantei_Frm;
    Iso_Frm = new TIso_Frm;
    // What the screens offer of each other, hung on here so that no screen includes another
    // only to add its actions.
    AddLensFileActions(MainFrm);
    AddGraphAction(MainFrm);
    AddDesignReportAction(MainFrm);
    AddLensFileActions(Zumen_Frm);
    AddGraphAction(Zumen_Frm);
    AddDesignReportAction(Zumen_Frm);
    AddSagTableAction(Zumen_Frm);
    // The road holds the store by reference. Because m_road is declared after m_store, the road is
    // destroyed before the store when the members go.
    m_road = std::make_unique<Road>(*m_store);
    m_store->applyFirstStartTexts();
}

// Screens are removed in exactly the reverse of their creation order. The hooks set in the
// constructor are cleared afterwards, the dialogs last. The road and the store are released only
// after this body has run.
ScreenSet::~ScreenSet()
{
    removeScreen(Iso_Frm);
    removeScreen(Hantei_Frm);
    removeScreen(Graph_Frm);
    removeScreen(Corning_Frm);
    removeScreen(Hoya_Frm);
    removeScreen(Schott_Frm);
    removeScreen(Ohara_Frm);
    removeScreen(Mitsumori_Frm);
    removeScreen(Right_Frm);
    removeScreen(Left_Frm);
    removeScreen(Kentou_Frm);
    removeScreen(ErrorFrm);
    removeScreen(Zumen_Frm);
    removeScreen(MainFrm);
    ClearRunInputs();
    setApplicationEnd(nullptr);
    setLensFileHost(nullptr);
    setStoreAccess(nullptr);
    setAppDialogs(nullptr);
}

// Each entry point runs its work through runGuarded.
void ScreenSet::start()
{
    runGuarded([] { MainFrm->showScreen(); });
}

// The QuietQuestions object lives only while showScreen runs inside the first lambda. The file is
// opened after it has gone, in its own guarded call.
void ScreenSet::start(const QString& lensFile)
{
    runGuarded([] {
        const QuietQuestions quiet;
        MainFrm->showScreen();
    });
    openLensFile(lensFile);
}

bool ScreenSet::openLensFile(const QString& path)
{
    // The result stays false unless the lambda gets to assign it.
    bool opened = false;
    // A plain lens file has no element, remarks or changes, so std::nullopt and nulls go where
    // openDesignElement passes its values.
    runGuarded([&] { opened = m_road->open(path, std::nullopt, nullptr, nullptr); });
    return opened;
}

bool ScreenSet::saveLensFile(const QString& path)
{
    bool saved = false;
    runGuarded([&] { saved = m_road->saveLensFile(path); });
    return saved;
}

bool ScreenSet::openDesignElement(const QString& path, int element, QStringList* remarks, const LensChanges* changes,
                                  double margin)
{
    bool opened = false;
    runGuarded([&] { opened = m_road->open(path, element, remarks, changes, margin); });
    return opened;
}

bool ScreenSet::judgeDesignFile(const QString& path)
{
    bool judged = false;
    runGuarded([&] { judged = Hantei_Frm->judge(path); });
    return judged;
}

QString ScreenSet::lensFileName() const
{
    return m_road->lensFileName();
}

void ScreenSet::setEndHandler(std::function<void()> handler)
{
    // This replaces the quit handler set in the constructor.
    setApplicationEnd(std::move(handler));
}
