#pragma once

#include "models/iptv_models.h"
#include "screens/landing/rail_list_model.h"
#include "screens/tv/poster_list_model.h"
#include "services/home_rails_service.h"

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
class LandingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The page: its navigator takes the pages opened from here.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)
    // The rails to show, in order: none when the four lists are empty, else
    // all four ({rail, titleKey, icon, colour, portrait, model}); a rail
    // whose model is empty takes no room.
    Q_PROPERTY(QVariantList rangees READ rangees NOTIFY railsChanged)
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

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *localeProvider);
    QVariantList rangees() const;
    RailListModel *reprises() { return &m_reprises; }
    RailListModel *chaines() { return &m_chaines; }
    PosterListModel *films() { return &m_films; }
    PosterListModel *series() { return &m_series; }
    const HomeRailsData &donnees() const { return m_donnees; }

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
    // Shows `donnees` as the current rails.
    void setDonnees(HomeRailsData donnees);

signals:
    void pageChanged();
    void localeProviderChanged();
    void railsChanged();
    // A page to push on the page's navigator (also pushed there when the
    // page has one).
    void pageRequested(const QUrl &page, const QVariantMap &props);

private:
    void pousser(const QString &page, QVariantMap props);
    QVariantMap avecLocale(QVariantMap props = {}) const;

    QPointer<QQuickItem> m_page;
    QPointer<QObject> m_localeProvider;
    bool m_started = false;
    HomeRailsData m_donnees;
    RailListModel m_reprises;
    RailListModel m_chaines;
    PosterListModel m_films;
    PosterListModel m_series;
};
