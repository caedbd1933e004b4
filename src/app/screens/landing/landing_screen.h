#pragma once

#include "models/iptv_models.h"
#include "providers/home_rails_service.h"
#include "screens/landing/rail_list_model.h"
#include "screens/touch/touch_page_state.h"
#include "screens/tv/poster_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The state of the touch home page: the rails of the user's own data
// (continue watching, favourite channels, films and series), reloaded on
// every change of the favourites, and where the section cards, the rails'
// tiles and the support cards lead.
class LandingScreenState : public TouchPageState
{
    Q_OBJECT
    QML_ELEMENT
    // The rails to show, in order: none when the four lists are empty, else
    // all four ({rail, titleKey, icon, colour, portrait, model}); a rail
    // whose model is empty takes no room.
    Q_PROPERTY(QVariantList rails READ rails NOTIFY railsChanged)
    Q_PROPERTY(RailListModel *reprises READ reprises CONSTANT)
    Q_PROPERTY(RailListModel *chaines READ chaines CONSTANT)
    Q_PROPERTY(PosterListModel *films READ films CONSTANT)
    Q_PROPERTY(PosterListModel *series READ series CONSTANT)

public:
    enum Rail { ContinueWatching = 0, FavoriteChannels, FavoriteMovies, FavoriteSeries };
    Q_ENUM(Rail)
    // The catalogue section that a section card opens.
    enum Section { LiveSection = 0, MoviesSection, SeriesSection };
    Q_ENUM(Section)

    explicit LandingScreenState(QObject *parent = nullptr);

    QVariantList rails() const;
    RailListModel *reprises() { return &m_reprises; }
    RailListModel *chaines() { return &m_chaines; }
    PosterListModel *films() { return &m_films; }
    PosterListModel *series() { return &m_series; }
    const HomeRailsData &railsData() const { return m_railsData; }

    // Set-up: the first load and the favourites listener, once.
    Q_INVOKABLE void start();
    // The tile at `row` of `rail` was tapped.
    Q_INVOKABLE void ouvrir(int rail, int row);
    Q_INVOKABLE void navigateToSection(int section);
    Q_INVOKABLE void openRating();
    Q_INVOKABLE void openLogin();

    QCoro::Task<> _chargerRangees();
    QCoro::Task<> _ouvrirReprise(PlaybackProgress position);
    QCoro::Task<> _navigateToSection(Section section);
    void _openSection(Section section, const XtreamCredentials &credentials);
    // Shows `railsData` as the current rails.
    void setRailsData(HomeRailsData railsData);

signals:
    void railsChanged();

private:
    enum Replacement { Always, IfDifferent };
    QCoro::Task<> _recharger(Replacement replacement);

    bool m_started = false;
    quint64 m_loadGeneration = 0;
    HomeRailsData m_railsData;
    RailListModel m_reprises;
    RailListModel m_chaines;
    PosterListModel m_films;
    PosterListModel m_series;
};
