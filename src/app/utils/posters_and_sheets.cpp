/*
 * Computes the numbers, texts and colours that poster grids and detail sheets show. The grid
 * layout derives its tile from the rounded column count and takes its cell from gridCellWidth,
 * with one spacing added to the width. The chips under a title combine sheetGenres, which splits
 * and limits the genres, with paletteFiche, which colours them. Absent or non-positive durations,
 * ratings and years produce nothing rather than a placeholder. No state is kept between calls
 * beyond constant tables and compiled patterns.
 */
#include "utils/posters_and_sheets.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

double gridCellWidth(double width, int columns)
{
    // A count of 0 or less is taken as one column, which avoids a division by zero.
    return width / std::max(columns, 1) - 0.01;
}

PosterGridLayout grilleAffiches(double width)
{
    PosterGridLayout grille;
    // std::round rounds halves away from zero, as 4.5 columns must become 5.
    grille.columns = std::clamp(int(std::round((width + 18) / 198)), 4, 12);
    // A width of 1000 gives 1018 / 198 = 5.14, so 5 columns; the four gaps take 72, each tile gets
    // 928 / 5 = 185.6 and each cell 1018 / 5 - 0.01 = 203.59.
    grille.tileWidth = (width - (grille.columns - 1) * grille.spacing) / grille.columns;
    grille.childAspectRatio = grille.tileWidth / (1.5 * grille.tileWidth + 45);
    grille.cellWidth = gridCellWidth(width + grille.spacing, grille.columns);
    return grille;
}

int searchGridColumns(double windowWidth)
{
    if (windowWidth >= 1200)
        return 6;
    if (windowWidth >= 900)
        return 5;
    if (windowWidth >= 600)
        return 4;
    return 3;
}

double progressFill(double progress)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0 instead of
    // passing through the clamp.
    if (!(progress > 0))
        return 0;
    return std::clamp(progress, 0.03, 1.0);
}

QString fmtDuration(std::optional<qint64> seconds)
{
    if (!seconds || *seconds <= 0)
        return {};
    const qint64 h = *seconds / 3600;
    const qint64 m = (*seconds % 3600) / 60;
    if (h == 0)
        return QStringLiteral("%1min").arg(m);
    return QStringLiteral("%1h %2min").arg(h).arg(m, 2, 10, QLatin1Char('0'));
}

QString wholeMinutes(std::optional<qint64> seconds)
{
    if (!seconds || *seconds <= 0)
        return {};
    return QStringLiteral("%1 min").arg(*seconds / 60);
}

QString initials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        out += words.at(i).left(1);
    return out.toUpper();
}

std::optional<int> releaseYear(const std::optional<QString> &releaseDate)
{
    static const QRegularExpression year(QStringLiteral("(19|20)\\d\\d"));
    // An absent date is searched as an empty string, which cannot match. No word boundary is
    // required, so "19980512" gives 1998.
    const QRegularExpressionMatch match = year.match(releaseDate.value_or(QString()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0).toInt();
}

QStringList sheetGenres(const std::optional<QString> &genres)
{
    static const QRegularExpression separator(QStringLiteral("\\s*[,/|]\\s*"));
    QStringList pieces = genres.value_or(QString()).trimmed().split(separator, Qt::SkipEmptyParts);
    if (pieces.size() > 3)
        pieces.resize(3);
    return pieces;
}

ColourPair paletteFiche(qsizetype index)
{
    static constexpr std::array<ColourPair, 8> palette{{
        {0xFF00B0FF, 0xFF2962FF},
        {0xFFFF4081, 0xFFC51162},
        {0xFFFF9100, 0xFFFF3D00},
        {0xFF00E676, 0xFF00897B},
        {0xFFB026FF, 0xFF6200EA},
        {0xFFFFD600, 0xFFFF6D00},
        {0xFF18FFFF, 0xFF0091EA},
        {0xFFE040FB, 0xFF7B1FA2},
    }};
    // The remainder of a negative index is negative in C++, hence the second step: -1 gives -1 + 8
    // = 7, and 10 gives 2.
    const qsizetype i = ((index % 8) + 8) % 8;
    return palette[size_t(i)];
}

QList<Pastille> pastillesFiche(std::optional<qint64> year, const std::optional<QString> &genres,
                               std::optional<double> rating, const QString &duree)
{
    QList<Pastille> chips;
    if (rating && *rating > 0)
        chips.append({QString::number(*rating, 'f', 1), QStringLiteral("star"), {0xFFFFD600, 0xFFFF6D00}});
    if (year && *year > 0)
        chips.append({QString::number(*year), QStringLiteral("calendar_today"), {0xFF00B0FF, 0xFF2962FF}});
    if (!duree.isEmpty())
        chips.append({duree, QStringLiteral("schedule"), {0xFF00E676, 0xFF00897B}});
    const QStringList genreList = sheetGenres(genres);
    // One entry for each genre sheetGenres can return; raising its limit of three needs more
    // entries here.
    static constexpr int genrePalette[] = {1, 4, 7};
    for (qsizetype i = 0; i < genreList.size(); ++i)
        chips.append({genreList.at(i), QString(), paletteFiche(genrePalette[i])});
    return chips;
}

FilmQueue filmQueueFor(const QList<Movie> &playlist, const Movie &movie)
{
    const bool inList = std::any_of(playlist.begin(), playlist.end(),
                                    [&](const Movie &m) { return m.streamId == movie.streamId; });
    FilmQueue file;
    file.films = inList ? playlist : QList<Movie>{movie};
    // If the list holds the same stream id twice, the first one is the start.
    for (qsizetype i = 0; i < file.films.size(); ++i)
        if (file.films.at(i).streamId == movie.streamId) {
            file.index = int(i);
            break;
        }
    return file;
}
