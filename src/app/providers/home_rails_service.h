#pragma once

#include "models/iptv_models.h"
#include "services/playback_progress.h"

#include <QList>
#include <QCoroTask>
#include <optional>

class ContentProvider;

// The rails of the touch home page: the favourite channels, films and series
// in the user's order, and the positions worth resuming (newest first, at
// most 12).
struct HomeRailsData
{
    QList<LiveChannel> chaines;
    QList<Movie> films;
    QList<Series> series;
    QList<PlaybackProgress> reprises;
    // False when a stored favourite is missing from its rail: the load
    // failed, or a complete list did not hold it (yet).
    bool complete = true;

    bool estVide() const { return chaines.isEmpty() && films.isEmpty() && series.isEmpty() && reprises.isEmpty(); }
};

// Gathers the home rails in one call and finds the work of a resume
// position. No state of its own: the complete lists come from the catalogue
// state holder (memory or disk cache).
class HomeRailsService
{
public:
    HomeRailsService() = delete;

    // Loads only the complete lists of the kinds that have favourites, all
    // together, and records the favourites' current names and icons without
    // waiting. Never throws: any failure (a list that cannot be loaded
    // included) is logged and gives four empty rails, marked incomplete.
    static QCoro::Task<HomeRailsData> charger(ContentProvider *provider);
    // The film of the position's stream id, or none (failures included).
    static QCoro::Task<std::optional<Movie>> filmDeLaReprise(ContentProvider *provider, PlaybackProgress position);
    // The series of the position's parent id, or none; a parent id below 1
    // loads nothing.
    static QCoro::Task<std::optional<Series>> serieDeLaReprise(ContentProvider *provider, PlaybackProgress position);
};
