#pragma once

#include "screens/tv/tv_series_detail_screen.h"

// The touch sheet of one series. It keeps the TV sheet's rules (seasons
// loaded once and in order, the chosen season's episodes, the favourite
// flag, the whole series as the player's queue) and takes the series as a
// record: `series` is a row of a PosterListModel (`model.itemAt(row)`).
class SeriesDetailScreenState : public TvSeriesDetailScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant series READ seriesValue WRITE setSeriesValue NOTIFY seriesChanged)

public:
    explicit SeriesDetailScreenState(QObject *parent = nullptr);

    QVariant seriesValue() const { return QVariant::fromValue(series()); }
    void setSeriesValue(const QVariant &value);
};
