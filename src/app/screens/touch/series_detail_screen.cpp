/*
 * Unwraps the series record from QML for the inherited setSeries, ignoring values of another type.
 */
#include "screens/touch/series_detail_screen.h"

SeriesDetailScreenState::SeriesDetailScreenState(QObject *parent) : TvSeriesDetailScreenState(parent) {}

void SeriesDetailScreenState::setSeriesValue(const QVariant &value)
{
    if (value.canConvert<Series>())
        setSeries(value.value<Series>());
}
