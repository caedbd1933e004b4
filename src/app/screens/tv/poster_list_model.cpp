/*
 * Serves a shared list of films or of series as poster rows, held in a variant whose current
 * alternative tells the kind. Every change of list goes through one reset, which swaps the list
 * and title together and notifies both. Watched fractions live apart, keyed by item id, so they
 * can arrive before or after the list. Readers check the alternative and the row, and answer with
 * nothing when either does not fit.
 */
#include "screens/tv/poster_list_model.h"

#include "utils/image_legere.h"

PosterListModel::PosterListModel(QObject *parent) : QAbstractListModel(parent) {}

template<typename T>
void PosterListModel::reset(SharedList<T> items, QString listTitle)
{
    beginResetModel();
    // Null becomes an empty list of the same type, so the variant's kind follows the setter that
    // was called even without items.
    m_items = items ? std::move(items) : std::make_shared<const QList<T>>();
    m_listTitle = std::move(listTitle);
    endResetModel();
    // Emitted even when the count is unchanged, because the title property shares this signal.
    emit countChanged();
}

void PosterListModel::setMovies(SharedList<Movie> movies, QString listTitle)
{
    reset(std::move(movies), std::move(listTitle));
}

void PosterListModel::setSeries(SharedList<Series> series, QString listTitle)
{
    reset(std::move(series), std::move(listTitle));
}

void PosterListModel::clear()
{
    // A cleared model counts as holding films, as does a new one, whose variant starts on its
    // first alternative.
    reset(SharedList<Movie>(), QString());
}

void PosterListModel::setProgress(QHash<qint64, double> progress)
{
    // Replaces the whole map; fractions are not merged with earlier ones. A later change of list
    // leaves them in place.
    m_progress = std::move(progress);
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {ProgressRole});
}

QList<Movie> PosterListModel::movies() const
{
    // `get_if` gives null when the variant holds series, and the shared pointer itself is null
    // until a list is first set; both cases read as empty.
    const auto *list = std::get_if<SharedList<Movie>>(&m_items);
    return list && *list ? **list : QList<Movie>();
}

QList<Series> PosterListModel::seriesList() const
{
    const auto *list = std::get_if<SharedList<Series>>(&m_items);
    return list && *list ? **list : QList<Series>();
}

std::optional<Movie> PosterListModel::movieAt(int row) const
{
    const auto *list = std::get_if<SharedList<Movie>>(&m_items);
    if (!list || !*list || row < 0 || row >= (*list)->size())
        return std::nullopt;
    return (*list)->at(row);
}

std::optional<Series> PosterListModel::seriesAt(int row) const
{
    const auto *list = std::get_if<SharedList<Series>>(&m_items);
    if (!list || !*list || row < 0 || row >= (*list)->size())
        return std::nullopt;
    return (*list)->at(row);
}

QVariant PosterListModel::itemAt(int row) const
{
    // At most one of the two look-ups can succeed, since the variant holds a single kind.
    if (const std::optional<Movie> movie = movieAt(row))
        return QVariant::fromValue(*movie);
    if (const std::optional<Series> series = seriesAt(row))
        return QVariant::fromValue(*series);
    return {};
}

int PosterListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A new model has a null list, hence the check before asking its size.
    return std::visit([](const auto &list) { return list ? int(list->size()) : 0; }, m_items);
}

QVariant PosterListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    struct Fields
    {
        qint64 id;
        QString name;
        QString image;
        double rating;
        qint64 year;
    };
    // `checkIndex` has already bounded the row by `rowCount`, so the list is non-null and `at`
    // stays in range. Both kinds are brought to the same fields so that the roles below need no
    // second case.
    const Fields fields = holdsMovies()
        ? [&] {
              const Movie &m = std::get<SharedList<Movie>>(m_items)->at(row);
              // The address is kept as UTF-8: made text only when asked for.
              const QString image = role == ImageUrlRole ? m.streamIconText().value_or(QString()) : QString();
              return Fields{m.streamId, m.name, image, m.rating.value_or(0), m.year.value_or(0)};
          }()
        : [&] {
              const Series &s = std::get<SharedList<Series>>(m_items)->at(row);
              return Fields{s.seriesId, s.name, s.cover.value_or(QString()), s.rating.value_or(0), 0};
          }();
    switch (role) {
    case TitleRole:
        return fields.name;
    case ImageUrlRole:
        // A blank address, spaces included, gives an empty string without going through the
        // reduction.
        return fields.image.trimmed().isEmpty() ? QString() : imageLegere(fields.image.trimmed());
    case ProgressRole:
        // An item without a recorded fraction reads as 0, that is, unwatched.
        return m_progress.value(fields.id, 0.0);
    case ItemIdRole:
        return fields.id;
    case RatingRole:
        return fields.rating;
    case YearRole:
        return fields.year;
    default:
        return {};
    }
}

QHash<int, QByteArray> PosterListModel::roleNames() const
{
    return {{TitleRole, "title"}, {ImageUrlRole, "imageUrl"}, {ProgressRole, "progress"}, {ItemIdRole, "itemId"},
            {RatingRole, "rating"}, {YearRole, "year"}};
}
