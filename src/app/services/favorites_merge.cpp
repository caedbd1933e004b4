/*
 * Works out id lists from other id lists and stores nothing itself. The merge decides which ids
 * survive a synchronisation, then leaves it to ordreFusionne to decide whose order counts, while
 * reorder serves the user's own arrangement. Sets answer the membership tests and the lists carry
 * the order.
 */
#include "services/favorites_merge.h"

#include <QSet>

namespace favorites {

int kindIndex(QLatin1String name)
{
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].name == name)
            return int(i);
    return -1;
}

int kindIndex(const QString &name)
{
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].name == name)
            return int(i);
    return -1;
}

QStringList merge(const QStringList &local, const QStringList &reference, const QStringList &serveur)
{
    const QSet<QString> inLocal(local.cbegin(), local.cend());
    const QSet<QString> inReference(reference.cbegin(), reference.cend());
    QSet<QString> removed; // confirmed before, gone here since
    for (const QString &id : reference)
        if (!inLocal.contains(id))
            removed.insert(id);

    QStringList merged;
    QSet<QString> seen;
    auto add = [&](const QString &id) {
        if (!removed.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            merged.append(id);
        }
    };
    // With local [1,3], reference [1,2] and serveur [2,1,4], id 2 was removed here, so this loop
    // gives [1,4] and the next one appends 3.
    for (const QString &id : serveur)
        add(id);
    // An id in both local and reference that serveur lacks is not added back: it was removed
    // elsewhere.
    for (const QString &id : local)
        if (!inReference.contains(id))
            add(id);
    return ordreFusionne(merged, local, reference);
}

QStringList ordreFusionne(const QStringList &merged, const QStringList &local, const QStringList &reference)
{
    const QSet<QString> inMerged(merged.cbegin(), merged.cend());
    const QSet<QString> inLocal(local.cbegin(), local.cend());
    const QSet<QString> inReference(reference.cbegin(), reference.cend());
    QStringList commonLocal;
    for (const QString &id : local)
        if (inMerged.contains(id) && inReference.contains(id))
            commonLocal.append(id);
    QStringList commonReference;
    for (const QString &id : reference)
        if (inMerged.contains(id) && inLocal.contains(id))
            commonReference.append(id);
    // With local [3,1,2], reference [1,2,3] and merged [1,2,4,3] the common ids stand in different
    // orders, so the result is [3,1,2,4].
    if (commonLocal == commonReference)
        return merged;

    QStringList result;
    QSet<QString> seen;
    for (const QString &id : local) {
        if (inMerged.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    for (const QString &id : merged) {
        if (!seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    return result;
}

QStringList reorder(const QStringList &list, const QStringList &order)
{
    const QSet<QString> inList(list.cbegin(), list.cend());
    QStringList selection;
    QSet<QString> selected;
    for (const QString &id : order) {
        if (!inList.contains(id))
            continue;
        // Ids the list lacks were skipped above, so a repeat among those does not reject the
        // order.
        if (selected.contains(id))
            return list;
        selected.insert(id);
        selection.append(id);
    }
    // List [5,6,7,8] with order [8,6] becomes [5,8,7,6]. The slots match the selection one for one
    // as long as the list holds each id once.
    QStringList result = list;
    qsizetype next = 0;
    for (QString &id : result)
        if (selected.contains(id))
            id = selection.at(next++);
    return result;
}

} // namespace favorites
