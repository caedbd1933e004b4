#pragma once

#include "models/iptv_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The layout of a TV poster grid for an available width.
struct PosterGridLayout
{
    int columns = 4;
    double spacing = 18;
    double childAspectRatio = 1; // width / height
    double tileWidth = 0;
    // The grid's cell: a tile and the spacing after it, so that the grid is
    // the width plus one spacing (the last one's past the edge).
    double cellWidth = 0;
};

// The width of a grid's cell when `columns` of them share `width`: a hair
// under the share, because the grid counts its columns by dividing its width
// by the cell's, and rounding must not make that a column fewer.
double gridCellWidth(double width, int columns);

// About one 180 px column plus its gap, between 4 and 12 columns; a tile is
// 1.5 times as high as it is wide plus 45 px for its title line.
PosterGridLayout grilleAffiches(double width);

// Columns of a poster grid of search results, from the width of the whole
// window rather than of the grid: 6 from 1200 px, 5 from 900, 4 from 600,
// else 3 (a bound belongs to the larger count).
int searchGridColumns(double windowWidth);

// The share of a poster's width that its watched bar fills: 0 (no bar) for a
// fraction of 0 or less, else at least 3 % so a barely started item still
// shows, and never more than the whole width.
double progressFill(double progress);

// "45min", "1h 05min"; empty for no value or a value of 0 or less.
QString fmtDuration(std::optional<qint64> seconds);

// The touch sheets' duration: whole minutes, truncated ("0 min" for 59 s,
// "61 min" for 3660 s); empty for no value or a value of 0 or less.
QString wholeMinutes(std::optional<qint64> seconds);

// Up to two upper-case initials of a person's name.
QString initials(const QString &name);

// The first year from 1900 to 2099 written in a release date.
std::optional<int> releaseYear(const std::optional<QString> &releaseDate);

// At most three genres of a provider's genre text ("a, b / c | d").
QStringList sheetGenres(const std::optional<QString> &genres);

// Colours as 0xAARRGGBB.
using ColourPair = std::array<quint32, 2>;

// The eight gradient pairs of the detail sheets (avatars, genre chips,
// seasons, episode badges), indexed modulo 8.
ColourPair paletteFiche(qsizetype index);

// One chip under a title.
struct Pastille
{
    QString label;
    QString icon; // empty: no icon
    ColourPair colors{};
};

// Rating, year, duration and at most three genres, each only when it says
// something.
QList<Pastille> pastillesFiche(std::optional<qint64> year, const std::optional<QString> &genres,
                               std::optional<double> rating, const QString &duree = {});

// The queue a film's Play starts: the list it was opened from when the film
// is in it (by stream id), else the film alone; and where in it to start.
struct FilmQueue
{
    QList<Movie> films;
    int index = 0;
};
FilmQueue filmQueueFor(const QList<Movie> &playlist, const Movie &movie);
