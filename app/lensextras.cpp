// Each side's Øe and the lens's source, kept on the main screen as properties.
#include "app/lensextras.h"

#include "screens/lens/tmainfrm.h"

// Writes five strings in a fixed order: file, element, left surface, right surface, then "1" or
// "0" for reversed; no source gives an empty list, which SourceOf reads back as none.
QStringList SourceList(const std::optional<LensSource>& s)
{
    if (!s)
        return {};
    return {QString::fromStdString(s->file), QString::number(s->element), QString::number(s->leftSurface),
            QString::number(s->rightSurface), s->reversed ? QStringLiteral("1") : QStringLiteral("0")};
}

std::optional<LensSource> SourceOf(const QStringList& list)
{
    if (list.size() != 5)
        return std::nullopt;
    bool element = false, left = false, right = false;
    const LensSource s{list[0].toStdString(), list[1].toInt(&element), list[2].toInt(&left), list[3].toInt(&right),
                       list[4] == QLatin1String("1")};
    // Any element or surface text that is not an integer drops the whole source; the fifth entry
    // counts as reversed only when it is exactly "1".
    return element && left && right ? std::optional<LensSource>(s) : std::nullopt;
}

LensExtras ShownExtras()
{
    LensExtras e;
    auto side = [](const char* name) -> std::optional<FileText> {
        const QString text = MainFrm->property(name).toString();
        // Empty text means that side has no Øe, so an empty FileText is never restored.
        return text.isEmpty() ? std::nullopt : std::optional<FileText>(FileText(text.toStdString()));
    };
    e.leftYukoukei = side("leftYukoukei");
    e.rightYukoukei = side("rightYukoukei");
    e.yukoukeiAsOpened = MainFrm->property("yukoukeiAsOpened").toString();
    // An unset property gives an empty list, hence no source.
    e.source = SourceOf(MainFrm->property("lensSource").toStringList());
    return e;
}

void SetExtras(const LensExtras& e)
{
    // An absent side is stored as empty text, which ShownExtras reads back as absent.
    auto text = [](const std::optional<FileText>& t) { return t ? QString::fromStdString(t->text) : QString(); };
    MainFrm->setProperty("leftYukoukei", text(e.leftYukoukei));
    MainFrm->setProperty("rightYukoukei", text(e.rightYukoukei));
    MainFrm->setProperty("yukoukeiAsOpened", e.yukoukeiAsOpened);
    MainFrm->setProperty("lensSource", SourceList(e.source));
}

