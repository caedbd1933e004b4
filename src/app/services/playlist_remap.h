#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Carrying stored catalogue ids (favourites, hidden categories) over to a
// freshly loaded catalogue whose ids changed, by comparing cleaned names.
// Pure functions: any thread may call them.

// Id text to name, in catalogue order.
using CatalogueNames = QList<QPair<QString, QString>>;
// Old id text to new id text, in stored order.
using Correspondances = QList<QPair<QString, QString>>;

// The name key: lower case, accents folded, leading language tags, bracketed
// parts, years and quality/language noise words removed, the remaining
// words joined. May be empty.
QString cleNom(const QString &name);

// Maps each stored id that the catalogue no longer holds to the catalogue id
// whose name has the same key. The first catalogue entry with a key wins; an
// id still in the catalogue is never remapped nor taken as a target; each
// target goes to the first stored id (in stored order) that claims it.
Correspondances correspondances(const CatalogueNames &catalogue, const QStringList &storedIds,
                                const QHash<QString, QString> &storedNames);
