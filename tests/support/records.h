#pragma once

#include "models/iptv_models.h"

#include <QString>

namespace test {

// The catalogue's records as the tests write them: an id and a name, and
// only what a test asks for besides (an empty text leaves the field unset).

inline LiveChannel channel(qint64 id, const QString &name, const QString &category = {}, const QString &icon = {})
{
    LiveChannel c;
    c.streamId = id;
    c.name = name;
    c.categoryId = category;
    if (!icon.isEmpty())
        c.streamIcon = icon;
    return c;
}

// Without a name, "Film <id>".
inline Movie film(qint64 id, const QString &name = {}, const QString &category = {}, const QString &icon = {})
{
    Movie m;
    m.streamId = id;
    m.name = name.isEmpty() ? QStringLiteral("Film %1").arg(id) : name;
    m.categoryId = category;
    if (!icon.isEmpty())
        m.streamIcon = icon.toUtf8();
    return m;
}

inline Series series(qint64 id, const QString &name, const QString &category = {}, const QString &cast = {})
{
    Series s;
    s.seriesId = id;
    s.name = name;
    s.categoryId = category;
    if (!cast.isEmpty())
        s.cast = cast;
    return s;
}

// Categories of these names in this order, their ids counted from `firstId`.
inline QList<XtCategory> categories(std::initializer_list<const char *> names, int firstId)
{
    QList<XtCategory> out;
    for (const char *name : names)
        out.append({QString::number(firstId++), QString::fromUtf8(name), 0});
    return out;
}

} // namespace test
