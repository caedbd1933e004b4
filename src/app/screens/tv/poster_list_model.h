#pragma once

#include "models/iptv_models.h"
#include "utils/search_utils.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>
#include <variant>

// The posters of a grid: films or series, each with its reduced picture
// address, its name and its watched fraction. It shares the catalogue's list
// (no copy), so a grid over a whole catalogue costs one pointer; the view
// creates delegates only for the rows it shows.
class PosterListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The name of the list for the player (a category name, or empty).
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY countChanged)

public:
    // rating and year are 0 when the provider gave none (series: no year).
    enum Role { TitleRole = Qt::UserRole + 1, ImageUrlRole, ProgressRole, ItemIdRole, RatingRole, YearRole };

    explicit PosterListModel(QObject *parent = nullptr);

    void setMovies(SharedList<Movie> movies, QString listTitle = {});
    void setSeries(SharedList<Series> series, QString listTitle = {});
    void clear();
    // Watched fraction per item id (stream id of a film, series id).
    void setProgress(QHash<qint64, double> progress);

    int count() const { return rowCount(); }
    QString listTitle() const { return m_listTitle; }
    bool holdsMovies() const { return std::holds_alternative<SharedList<Movie>>(m_items); }
    // Empty when the model holds the other kind.
    QList<Movie> movies() const;
    QList<Series> seriesList() const;
    std::optional<Movie> movieAt(int row) const;
    std::optional<Series> seriesAt(int row) const;
    // The record of a row as a QML value (a Movie or a Series), to hand to
    // the page that shows it; undefined for a row out of range.
    Q_INVOKABLE QVariant itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    template<typename T>
    void reset(SharedList<T> items, QString listTitle);

    std::variant<SharedList<Movie>, SharedList<Series>> m_items;
    QHash<qint64, double> m_progress;
    QString m_listTitle;
};

Q_DECLARE_METATYPE(Movie)
Q_DECLARE_METATYPE(Series)
