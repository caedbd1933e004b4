#pragma once

#include "models/iptv_models.h"
#include "utils/apercus_dossiers.h"
#include "utils/search_utils.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <memory>

// What the catalogue screens of both interfaces derive from the catalogue's
// lists, written once so that the TV sections and the touch screens show the
// same cards and the same posters.

// The preview images of each category's card, from the complete list of a
// kind: channel logos, film posters, series covers. Kept per list object.
std::shared_ptr<const FolderPreviews> previewsByCategory(const SharedList<LiveChannel> &all);
std::shared_ptr<const FolderPreviews> previewsByCategory(const SharedList<Movie> &all);
std::shared_ptr<const FolderPreviews> previewsByCategory(const SharedList<Series> &all);

// The posters a grid shows for `query` over `items`: the ranked name
// matches, then the works of the actor the query names once looked up (and,
// for series, those whose cast holds the query), ordered by the catalogue
// sort mode. `wholeList` is for one category's grid: every match, and the
// whole list for a blank query; otherwise (a search over a whole kind) at
// most 300 matches and nothing for a blank query.
SharedList<Movie> shownPosters(const SharedList<Movie> &items, const QString &query, bool wholeList);
SharedList<Series> shownPosters(const SharedList<Series> &items, const QString &query, bool wholeList);

// One category's films or series as its poster grid loads them: the list
// of the kind asked for, the other left absent; a failed load keeps its
// error and reads as an empty list.
struct CategoryPosters {
    SharedList<Movie> movies;
    SharedList<Series> shows;
    std::exception_ptr error;
};
QCoro::Task<CategoryPosters> loadCategoryPosters(bool series, QString categoryId);

// The watched fractions of the active account's films or series, by id;
// absent without an account or when they cannot be read.
QCoro::Task<std::optional<QHash<qint64, double>>> readWatchedFractions(bool series);
