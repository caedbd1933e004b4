#pragma once

#include "utils/search_utils.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class QQmlEngine;
class QJSEngine;

// The one sort mode of every catalogue list (categories, channels, films,
// series, search results): the provider's order, A to Z or Z to A. The
// mode is a process-wide observable value, stored in the preference
// "tri_catalogue" when the user changes it. Interface thread only.
class CatalogSortService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(CatalogSort mode READ mode NOTIFY modeChanged)
    // The mode's stored name ("original", "az", "za"), for views.
    Q_PROPERTY(QString modeName READ modeName NOTIFY modeChanged)

public:
    enum class CatalogSort { original, az, za };
    Q_ENUM(CatalogSort)

    static CatalogSortService *instance();
    static CatalogSortService *create(QQmlEngine *, QJSEngine *);

    static CatalogSort mode();
    static QString modeName();
    // Sets the mode from the preference; an absent or unknown name gives
    // `original`. Preference-store failures reach the caller.
    static QCoro::Task<> load();
    // Steps original → az → za → original, notifying at once, then stores
    // the new mode's name.
    static QCoro::Task<> next();
    // The sort button's press, from QML: next() without waiting for it.
    Q_INVOKABLE void suivant();

    // The key a name sorts by: normalised, without one leading country or
    // language word ("FR | Canal+" sorts as "canal").
    static QString sortKey(QStringView name);

    // The items in the current mode's order: the same list (no copy) in
    // `original` mode or below two items, otherwise a sorted copy. Keys are
    // compared code unit by code unit, without locale collation; `za` is
    // exactly the reverse of `az`.
    template<typename T, typename NameOf>
    static SharedList<T> apply(const SharedList<T> &items, NameOf &&nameOf)
    {
        if (!items || mode() == CatalogSort::original || items->size() < 2)
            return items;
        return std::make_shared<const QList<T>>(sorted(*items, nameOf));
    }

    template<typename T, typename NameOf>
    static QList<T> apply(const QList<T> &items, NameOf &&nameOf)
    {
        if (mode() == CatalogSort::original || items.size() < 2)
            return items;
        return sorted(items, nameOf);
    }

    // Back to `original`, as at program start.
    static void resetForTests();

signals:
    void modeChanged();

private:
    explicit CatalogSortService(QObject *parent = nullptr);
    static void setMode(CatalogSort mode);
    // Positions of `count` items in the current mode's order.
    static std::vector<qsizetype> ordre(qsizetype count, const search_detail::NameAt &nameAt);

    template<typename T, typename NameOf>
    static QList<T> sorted(const QList<T> &items, NameOf &nameOf)
    {
        return search_detail::take(items, ordre(items.size(), search_detail::namesOf(items, nameOf)));
    }

    CatalogSort m_mode = CatalogSort::original;
};

using CatalogSort = CatalogSortService::CatalogSort;
