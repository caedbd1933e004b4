/*
 * Adapts the TV film sheet to properties that QML sets one by one in any order. Each setter stores
 * its part and calls apply, which hands film, list and title together to the inherited setMovie.
 */
#include "screens/touch/movie_detail_screen.h"

#include "utils/posters_and_sheets.h"

MovieDetailScreenState::MovieDetailScreenState(QObject *parent) : TvMovieDetailScreenState(parent) {}

void MovieDetailScreenState::setMovieValue(const QVariant &value)
{
    // A value that is not a film leaves the current one in place.
    if (!value.canConvert<Movie>())
        return;
    m_record = value.value<Movie>();
    apply();
}

void MovieDetailScreenState::setMovieList(PosterListModel *list)
{
    if (m_list == list)
        return;
    m_list = list;
    apply();
}

void MovieDetailScreenState::setListTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    apply();
}

void MovieDetailScreenState::apply()
{
    // The list is read as the opener displays it now; Play checks that the
    // film is in it.
    setMovie(m_record, m_list ? m_list->movies() : QList<Movie>(), m_title);
}

QString MovieDetailScreenState::headerFallbackUrl() const
{
    const QString icon = movie().streamIconText().value_or(QString()).trimmed();
    // Returning the icon again would only repeat the address that failed as backdrop.
    return icon == backdropUrl() ? QString() : icon;
}

QString MovieDetailScreenState::durationText(std::optional<qint64> seconds) const
{
    return wholeMinutes(seconds);
}
