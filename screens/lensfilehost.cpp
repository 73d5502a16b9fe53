// The host of the lens files the screens were given.
#include "screens/lensfilehost.h"

namespace {

LensFileHost* host = nullptr;

} // namespace

void setLensFileHost(LensFileHost* h)
{
    host = h;
}

LensFileHost* lensFileHost()
{
    return host;
}

QString SuggestedExportName(const QString& base, const QString& what, const QString& suffix)
{
    return (base.isEmpty() ? what : base + QLatin1Char(' ') + what) + QLatin1Char('.') + suffix;
}
