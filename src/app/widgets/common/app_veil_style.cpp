#include "widgets/common/app_veil_style.h"

#include <algorithm>
#include <cmath>

AppVeilStyle::AppVeilStyle(QObject *parent)
    : QObject(parent)
{
}

QList<double> AppVeilStyle::veilOpacities(Style style, double intensity)
{
    const QList<double> base = style == Uniform ? QList<double>{0.82, 0.82, 0.82} : QList<double>{0.55, 0.72, 0.88};
    const double factor = std::isfinite(intensity) ? intensity : 1.0;
    QList<double> out;
    for (double o : base)
        out.append(std::clamp(o * factor, 0.0, kMaxOpacity));
    return out;
}

QList<double> AppVeilStyle::opacities(int style, double intensity) const
{
    return veilOpacities(style == Uniform ? Uniform : Gradient, intensity);
}
