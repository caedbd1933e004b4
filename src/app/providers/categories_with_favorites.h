#pragma once

#include "models/iptv_models.h"

#include <QList>
#include <QSet>
#include <QString>

// The cards of a category grid: the favourites folder (named `favoritesLabel`)
// always first, then the categories whose id is not in `hiddenIds`, in the
// current catalogue sort order. The input list is left as it is.
QList<XtCategory> categoriesWithFavorites(const QList<XtCategory> &categories, const QSet<QString> &hiddenIds,
                                          const QString &favoritesLabel);
