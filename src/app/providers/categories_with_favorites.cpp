/*
 * Builds the category cards by dropping the hidden categories, passing the others through the
 * catalog sort by name and putting favorites in front.
 */
#include "providers/categories_with_favorites.h"

#include "providers/content_provider.h"
#include "services/catalog_sort.h"

QList<XtCategory> categoriesWithFavorites(const QList<XtCategory> &categories, const QSet<QString> &hiddenIds,
                                          const QString &favoritesLabel)
{
    QList<XtCategory> visible;
    visible.reserve(categories.size());
    for (const XtCategory &category : categories) {
        if (!hiddenIds.contains(category.categoryId))
            visible.append(category);
    }
    QList<XtCategory> cards;
    cards.reserve(visible.size() + 1);
    // Kept out of the sort so that it stays first, even when every category is hidden.
    cards.append(favoritesCategory(favoritesLabel));
    cards.append(CatalogSortService::apply(visible, [](const XtCategory &c) { return c.categoryName; }));
    return cards;
}
