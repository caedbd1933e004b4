#pragma once

#include "models/iptv_models.h"
#include "services/catalog_cache.h"

#include "player_capture.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

class QQuickItem;

// What the touch search and channel views need: catalogues of any size in
// the disk cache, the stored favourites, and the players they would open.
class TouchViewKit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool seeded READ seeded NOTIFY seededChanged)
    Q_PROPERTY(QString opened READ opened NOTIFY openedChanged)

public:
    ~TouchViewKit() override { capturePlayers(false); }

    bool seeded() const { return m_seeded; }
    // "queue size/start index/list title" of the last player opened.
    QString opened() const { return m_opened; }

    // `count` channels "Chaine 1".. in category "1" ("Infos"), account 1,
    // with a provider client so that the player opens.
    Q_INVOKABLE void seedChannels(int count);
    // Films [id, name] of category "1", account 1.
    Q_INVOKABLE void seedFilms(const QVariantList &films);
    // A catalogue of one kind ("live", "movie" or "series") for account 1:
    // categories [id, name] and items [id, name, category id, picture]
    // (films: and their year, after the picture), written as the complete list and per category.
    Q_INVOKABLE void seedKind(const QString &kind, const QVariantList &categories, const QVariantList &items);
    // Every channel's programme on air is `title` (empty: the provider's
    // own guide again, nothing remembered).
    Q_INVOKABLE void serveProgrammes(const QString &title);
    // Every hidden category of every kind shown again; `seeded` tells when done.
    Q_INVOKABLE void showAllCategories();
    Q_INVOKABLE void setLiveFavourites(const QStringList &ids);
    // One key event into the window of `item` as the window system hands it
    // over, with its auto-repeat flag and its moment (ms): a held key arrives
    // as a press, then release and press pairs of one moment (marked as
    // repeats, or not when the toolkit missed them), then a plain release.
    Q_INVOKABLE void sendKey(QQuickItem *item, bool press, int key, bool autoRepeat, double timestamp);
    // `text` typed into the window of `item` a character at a time, as a
    // keyboard of any script hands it over: a press carrying the character,
    // then a release (the test's own key clicks carry Latin-1 only).
    Q_INVOKABLE void typeText(QQuickItem *item, const QString &text);
    // On: a player that would open is only written down in `opened`.
    Q_INVOKABLE void capturePlayers(bool on);

signals:
    void seededChanged();
    void openedChanged();

private:
    QCoro::Task<> seed(QList<LiveChannel> all);
    QCoro::Task<> seedMovies(QList<Movie> all);
    QCoro::Task<> unhideAll();
    template<typename T>
    QCoro::Task<> seedWhole(CatalogKind categoriesKind, CatalogKind itemsKind, QList<XtCategory> categories,
                            QList<T> all);
    static void useAccount();
    void setSeeded(bool seeded);

    bool m_seeded = false;
    QString m_opened;
    std::unique_ptr<test::PlayerCapture> m_capture;
};
