// What owns the screen set opens and saves lens and design files; the screens reach it only
// through this, and name what they export after the file it opened.
#pragma once

#include "judge/verdict.h"

#include <QString>
#include <QStringList>

class LensFileHost {
public:
    virtual ~LensFileHost() = default;
    virtual bool openLensFile(const QString& path) = 0;
    virtual bool saveLensFile(const QString& path) = 0;
    // `margin` (mm) between the clear and the outer diameter where the design gives no size.
    virtual bool openDesignElement(const QString& path, int element, QStringList* remarks = nullptr,
                                   const LensChanges* changes = nullptr, double margin = 2) = 0;
    virtual bool judgeDesignFile(const QString& path) = 0;
    // The name last opened or saved in this run; empty before.
    virtual QString lensFileName() const = 0;
};
LensFileHost* lensFileHost();
void setLensFileHost(LensFileHost* host);

// The name an export suggests: "BASE what.suffix", or "what.suffix" without a base.
QString SuggestedExportName(const QString& base, const QString& what, const QString& suffix);
