#pragma once

#include "models/iptv_models.h"
#include "screens/tv/poster_list_model.h"

#include <QList>
#include <QPointer>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The TV sheet of one film: its detail, loaded once; its favourite flag,
// read at start, after each toggle and after each return from the player;
// and Play, which starts the list the film was opened from.
class TvMovieDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The list the film was opened from and the film's row in it.
    Q_PROPERTY(PosterListModel *source READ source WRITE setSource NOTIFY movieChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY movieChanged)
    Q_PROPERTY(QString name READ name NOTIFY movieChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY movieChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY detailChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY detailChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY detailChanged)
    Q_PROPERTY(QString director READ director NOTIFY detailChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY detailChanged)
    Q_PROPERTY(QString tmdbId READ tmdbId NOTIFY detailChanged)
    // [{label, icon, first, second}]
    Q_PROPERTY(QVariantList chips READ chips NOTIFY detailChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)

public:
    explicit TvMovieDetailScreenState(QObject *parent = nullptr);

    PosterListModel *source() const { return m_source; }
    void setSource(PosterListModel *source);
    int row() const { return m_row; }
    void setRow(int row);
    // For callers that hold the film itself.
    void setMovie(const Movie &movie, const QList<Movie> &playlist, const QString &listTitle);

    QString name() const { return m_movie.name; }
    QString posterUrl() const;
    bool loading() const { return m_loading; }
    QString backdropUrl() const;
    QString plot() const { return m_detail ? m_detail->plot.value_or(QString()) : QString(); }
    QString director() const { return m_detail ? m_detail->director.value_or(QString()).trimmed() : QString(); }
    QString cast() const { return m_detail ? m_detail->cast.value_or(QString()) : QString(); }
    QString tmdbId() const { return m_detail ? m_detail->tmdbId.value_or(QString()) : QString(); }
    QVariantList chips() const;
    bool favorite() const { return m_favorite; }
    const Movie &movie() const { return m_movie; }

    // Starts the detail load and the first favourite read, once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void play();
    Q_INVOKABLE void toggleFav();

    QCoro::Task<> loadDetail();
    QCoro::Task<> _loadFav();
    QCoro::Task<> _toggleFav();
    QCoro::Task<> _play();

signals:
    void movieChanged();
    void detailChanged();
    void favoriteChanged();

protected:
    // The duration chip's text; the touch sheet writes whole minutes.
    virtual QString durationText(std::optional<qint64> seconds) const;

private:
    void takeFromSource();

    PosterListModel *m_source = nullptr;
    int m_row = -1;
    Movie m_movie;
    QList<Movie> m_playlist;
    QString m_listTitle;
    bool m_started = false;
    bool m_loading = true;
    std::optional<MovieDetail> m_detail;
    bool m_favorite = false;
};
