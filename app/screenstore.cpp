// The settings store through QSettings: the native store on Windows, an INI file elsewhere.
#include "app/screenstore.h"


#include "app/lensextras.h"
#include "screens/drawing/tiso_frm.h"
#include "screens/files/thantei_frm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/graph/tgraph_frm.h"
#include "platform/ui/entryfield.h"
#include "screens/lens/tmainfrm.h"
#include "platform/Dialogs.h"
#include "platform/ui/radiogroup.h"
#include "settings/storetable.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QLineEdit>
#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> openStore()
{
#ifdef Q_OS_WIN
    // The machine-wide key HKEY_LOCAL_MACHINE\Software\Velduna\Siravox.
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                             QStringLiteral("Velduna"), QStringLiteral("Siravox"));
#else
    // Per user: a machine-wide file is not writable by an ordinary user here.
    auto store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velduna"),
                                             QStringLiteral("Siravox"));
#endif
    // Only Siravox's own store: no values from Velduna.ini or /etc/xdg.
    store->setFallbacksEnabled(false);
    return store;
}

QWidget* screenOf(StoreScreen screen)
{
    switch (screen) {
    case StoreScreen::Main:
        return MainFrm;
    case StoreScreen::Left:
        return Left_Frm;
    case StoreScreen::Right:
        return Right_Frm;
    case StoreScreen::Zumen:
        return Zumen_Frm;
    case StoreScreen::Graph:
        return Graph_Frm;
    case StoreScreen::Hantei:
        return Hantei_Frm;
    }
    return nullptr;
}

template <class T>
T* fieldOf(const StoreValue& value)
{
    T* field = screenOf(value.screen)->findChild<T*>(QString::fromStdString(value.field));
    Q_ASSERT(field);
    return field;
}

// A value written by this program is a string; anything else counts as never stored.
std::optional<QString> storedText(const QSettings& store, const QString& name)
{
    const QVariant v = store.value(name);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

} // namespace

ScreenStore::ScreenStore()
{
    m_firstStart = openStore()->allKeys().isEmpty();
}

void ScreenStore::reportUnwritable(const QSettings& store)
{
    if (m_storeProblemReported)
        return;
    m_storeProblemReported = true;
    appDialogs().reportError(
        QStringLiteral("設定ファイル「%1」を読み書きできません。入力値は次回の起動まで保存されません。")
            .arg(store.fileName()));
}

// The calling screens go on whatever happens; the user hears of each problem once. A line
// the store cannot read loses only that line, and the next save writes the file anew.
void ScreenStore::checkStore(const QSettings& store)
{
    if (store.status() == QSettings::AccessError) {
        reportUnwritable(store);
    } else if (store.status() == QSettings::FormatError && !m_formatProblemReported) {
        m_formatProblemReported = true;
        appDialogs().reportError(
            QStringLiteral("設定ファイル「%1」に読めない行があります。読めた入力値を使い、次の保存で書き直します。")
                .arg(store.fileName()));
    }
}

void ScreenStore::loadAll()
{
    const std::unique_ptr<QSettings> store = openStore();
    checkStore(*store);
    // Told now, while the user's input is still to come, not at the closing save.
    if (!store->isWritable())
        reportUnwritable(*store);
    for (const StoreValue& value : StoreValues()) {
        const QString name = QString::fromStdString(value.name);
        if (value.name == MagnificationValue) {
            if (m_magnificationKept == 0)
                fieldOf<QLineEdit>(value)->setText(QStringLiteral("3"));
            continue;
        }
        const std::optional<QString> text = storedText(*store, name);
        if (value.kind == StoreKind::Text) {
            if (text)
                fieldOf<QLineEdit>(value)->setText(*text);
            continue;
        }
        // A selection never stored stays as it is, like a text (a first start's なし).
        if (!text)
            continue;
        fieldOf<RadioGroup>(value)->setItemIndex(StoredSelection(text->toStdString()).value_or(-1));
    }
    loadIsoStore();
}

void ScreenStore::saveAll()
{
    const std::unique_ptr<QSettings> store = openStore();
    for (const StoreValue& value : StoreValues()) {
        const QString name = QString::fromStdString(value.name);
        if (value.kind == StoreKind::Text)
            store->setValue(name, fieldOf<QLineEdit>(value)->text());
        else
            store->setValue(name, QString::number(fieldOf<RadioGroup>(value)->itemIndex()));
    }
    store->sync();
    if (store->status() == QSettings::AccessError)
        reportUnwritable(*store);
    saveIsoStore();
}

namespace {

// The codes screen's fields by their store names.
std::vector<std::pair<QString, QLineEdit*>> isoFields()
{
    std::vector<std::pair<QString, QLineEdit*>> fields;
    for (QLineEdit* f : Iso_Frm->findChildren<QLineEdit*>()) {
        const QString name = f->objectName();
        if (name.startsWith(QLatin1String("Ed_Iso")))
            fields.emplace_back(QStringLiteral("Iso_Frm->") + name.mid(6), f);
    }
    return fields;
}

const QString SheetStyleValue = QStringLiteral("Zumen_Frm->Yousiki");
// What the lens brings that no field shows (each side's Øe, where it came from).
const QString LeftYukoukeiValue = QStringLiteral("Lens->LeftYukoukei");
const QString RightYukoukeiValue = QStringLiteral("Lens->RightYukoukei");
const QString YukoukeiAsOpenedValue = QStringLiteral("Lens->YukoukeiAsOpened");
const QString SourceValue = QStringLiteral("Lens->Source");

} // namespace

void ScreenStore::loadIsoStore()
{
    const std::unique_ptr<QSettings> store = openStore();
    bool any = false;
    for (const auto& [name, field] : isoFields())
        if (const std::optional<QString> text = storedText(*store, name)) {
            field->setText(*text);
            any = true;
        }
    if (any)
        Iso_Frm->refreshDefaults();
    LensExtras extras;
    if (const std::optional<QString> t = storedText(*store, LeftYukoukeiValue); t && !t->isEmpty())
        extras.leftYukoukei = FileText(t->toStdString());
    if (const std::optional<QString> t = storedText(*store, RightYukoukeiValue); t && !t->isEmpty())
        extras.rightYukoukei = FileText(t->toStdString());
    extras.yukoukeiAsOpened = storedText(*store, YukoukeiAsOpenedValue).value_or(QString());
    extras.source = SourceOf(store->value(SourceValue).toStringList());
    SetExtras(extras);
    // Loading writes nothing and paints nothing: the style's reaction is the user's choice.
    if (const std::optional<QString> style = storedText(*store, SheetStyleValue)) {
        RadioGroup* group = Zumen_Frm->Rg_Yousiki;
        const std::function<void()> reaction = std::move(group->onClick);
        group->onClick = nullptr;
        group->setItemIndex(std::max(0, StoredSelection(style->toStdString()).value_or(0)));
        group->onClick = reaction;
    }
}

void ScreenStore::saveIsoStore()
{
    const std::unique_ptr<QSettings> store = openStore();
    for (const auto& [name, field] : isoFields())
        store->setValue(name, field->text());
    store->setValue(SheetStyleValue, QString::number(Zumen_Frm->Rg_Yousiki->itemIndex()));
    const LensExtras extras = ShownExtras();
    store->setValue(LeftYukoukeiValue, extras.leftYukoukei ? QString::fromStdString(extras.leftYukoukei->text) : QString());
    store->setValue(RightYukoukeiValue, extras.rightYukoukei ? QString::fromStdString(extras.rightYukoukei->text) : QString());
    store->setValue(YukoukeiAsOpenedValue, extras.yukoukeiAsOpened);
    if (extras.source)
        store->setValue(SourceValue, SourceList(extras.source));
    else
        store->remove(SourceValue);
    store->sync();
    if (store->status() == QSettings::AccessError)
        reportUnwritable(*store);
}

void ScreenStore::applyFirstStartTexts()
{
    if (!m_firstStart)
        return;
    MainFrm->Ed_LensSeido->setText(QStringLiteral("0.05"));
    MainFrm->Ed_Yukoukei->setText(QStringLiteral("8.6"));
    for (TSurfaceFrm* screen : {static_cast<TSurfaceFrm*>(Left_Frm), static_cast<TSurfaceFrm*>(Right_Frm)}) {
        screen->EdRadius->setText(QString());
        screen->EdK->setText(QString());
        screen->RgHosei->setItemIndex(0);  // なし: every term "0"
    }
}
