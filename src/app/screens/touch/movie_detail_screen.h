#pragma once

#include "screens/tv/tv_movie_detail_screen.h"

// The touch sheet of one film. It keeps the TV sheet's rules (detail loaded
// once, favourite flag, Play queue) and takes the film as a record: `movie`
// is a row of a PosterListModel (`model.itemAt(row)`), `movieList` the list
// it was opened from as displayed there (null when the opener has none) and
// `listTitle` the queue's title for the player.
class MovieDetailScreenState : public TvMovieDetailScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant movie READ movieValue WRITE setMovieValue NOTIFY movieChanged)
    Q_PROPERTY(PosterListModel *movieList READ movieList WRITE setMovieList NOTIFY movieChanged)
    Q_PROPERTY(QString listTitle READ listTitle WRITE setListTitle NOTIFY movieChanged)
    // What the header shows when the backdrop cannot be loaded: the film's
    // icon, or nothing (the plain dark fill) when the header already shows
    // the icon or the film has none.
    Q_PROPERTY(QString headerFallbackUrl READ headerFallbackUrl NOTIFY detailChanged)

public:
    explicit MovieDetailScreenState(QObject *parent = nullptr);

    QVariant movieValue() const { return QVariant::fromValue(movie()); }
    void setMovieValue(const QVariant &value);
    PosterListModel *movieList() const { return m_list; }
    void setMovieList(PosterListModel *list);
    QString listTitle() const { return m_title; }
    void setListTitle(const QString &title);
    QString headerFallbackUrl() const;

protected:
    QString durationText(std::optional<qint64> seconds) const override;

private:
    void apply();

    Movie m_record;
    QPointer<PosterListModel> m_list;
    QString m_title;
};
