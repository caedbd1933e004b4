#pragma once

#include "player/player_queue.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The favourite star of the player's control bar: whether the entry's
// favourite (a channel, a film, or an episode's series) is in its list,
// following the favourites store for as long as the star is shown, and the
// toggle. A toggle that went through says so with `toggled`; one that
// failed says nothing and the star shows what the store holds.
class FavoriteButtonState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A number in QML, which has no 64-bit integers (ids stay far below 2^53).
    Q_PROPERTY(double favoriteId READ favoriteIdNumber WRITE setFavoriteIdNumber NOTIFY favoriteIdChanged)
    Q_PROPERTY(FavoriteKinds::FavoriteKind kind READ kind WRITE setKind NOTIFY kindChanged)
    // Stored with a new favourite.
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString icon MEMBER m_icon NOTIFY iconChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)

public:
    explicit FavoriteButtonState(QObject *parent = nullptr);

    qint64 favoriteId() const { return m_favoriteId; }
    void setFavoriteId(qint64 id);
    double favoriteIdNumber() const { return double(m_favoriteId); }
    void setFavoriteIdNumber(double id) { setFavoriteId(qint64(id)); }
    FavoriteKind kind() const { return m_kind; }
    void setKind(FavoriteKind kind);
    bool isFavorite() const { return m_isFavorite; }

    // `_toggle`: adds or removes the favourite; the star follows through
    // the store's revision.
    Q_INVOKABLE void toggle();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void favoriteIdChanged();
    void kindChanged();
    void nameChanged();
    void iconChanged();
    void isFavoriteChanged();
    // After a toggle that went through: whether it was a favourite before.
    void toggled(bool wasFavorite);

private:
    QCoro::Task<> _load();
    QCoro::Task<> _toggle();

    qint64 m_favoriteId = 0;
    FavoriteKind m_kind = FavoriteKind::live;
    QString m_name;
    QString m_icon;
    bool m_isFavorite = false;
    bool m_complete = false;
    // Only the latest load counts: an older one that ends later read the
    // list for another entry, or before the latest change.
    quint64 m_loads = 0;
};
