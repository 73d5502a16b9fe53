// What a lens brings that no field of the screens shows, kept beside them.
#pragma once

#include "files/lensfile.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a lens brings that no field shows: each side's Øe, which stand while 有効径 shows what came
// with them, and where the lens came from. Kept with the main screen and in the store.
struct LensExtras {
    std::optional<FileText> leftYukoukei;
    std::optional<FileText> rightYukoukei;
    QString yukoukeiAsOpened;
    std::optional<LensSource> source;
};
LensExtras ShownExtras();
void SetExtras(const LensExtras& extras);
// The source as the store keeps it (file, element, surfaces, turned round); none for a list of
// another form.
QStringList SourceList(const std::optional<LensSource>& source);
std::optional<LensSource> SourceOf(const QStringList& list);

