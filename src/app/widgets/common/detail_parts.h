#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "services/cinema_service.h"
#include "utils/posters_and_sheets.h"

class QJSEngine;
class QQuickItem;
class QQmlEngine;

// The rules of the poster grids and detail sheets, for the views.
class DetailParts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static DetailParts *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // {columns, spacing, childAspectRatio, tileWidth, cellWidth}
    Q_INVOKABLE static QVariantMap grilleAffiches(double width);
    Q_INVOKABLE static int searchGridColumns(double windowWidth);
    Q_INVOKABLE static double gridCellWidth(double width, int columns);
    Q_INVOKABLE static double progressFill(double progress);
    // [first colour, second colour]
    Q_INVOKABLE static QVariantList paletteFiche(int index);
    Q_INVOKABLE static QString initiales(const QString &name);
    // The poster rendition of a picture address.
    Q_INVOKABLE static QString imageLegere(const QString &address);

    // Opens the actor screen of a cast row's person on the navigator that
    // holds `from`: TV style inside the current TV tab, touch style sliding
    // in. Nothing happens when `from` is on no navigator.
    Q_INVOKABLE static void openActor(QQuickItem *from, const QString &name, const QString &photo, bool series,
                                      bool tv);

    static QColor toColor(quint32 argb) { return QColor::fromRgba(argb); }
    // [{label, icon, first, second}] for a chips row.
    static QVariantList chipList(const QList<Pastille> &chips);

private:
    explicit DetailParts(QObject *parent = nullptr) : QObject(parent) {}
};

// The cast row's look-up: asked once when the row is complete, then the
// people in the service's order. A failure or an empty answer leaves the
// row empty (the view then takes no room).
class RangeeActeursState : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cast READ cast WRITE setCast NOTIFY configChanged)
    Q_PROPERTY(QString tmdbId READ tmdbId WRITE setTmdbId NOTIFY configChanged)
    Q_PROPERTY(QString workTitle READ workTitle WRITE setWorkTitle NOTIFY configChanged)
    Q_PROPERTY(bool series READ series WRITE setSeries NOTIFY configChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NomRole = Qt::UserRole + 1, PhotoRole, InitialesRole, FirstColorRole, SecondColorRole };

    explicit RangeeActeursState(QObject *parent = nullptr);

    QString cast() const { return m_cast; }
    void setCast(const QString &cast);
    QString tmdbId() const { return m_tmdbId; }
    void setTmdbId(const QString &id);
    QString workTitle() const { return m_workTitle; }
    void setWorkTitle(const QString &title);
    bool series() const { return m_series; }
    void setSeries(bool series);
    int count() const { return int(m_actors.size()); }

    // Starts the one look-up of the row's life; later calls do nothing.
    Q_INVOKABLE void start();
    QCoro::Task<> _charger();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void configChanged();
    void countChanged();

private:
    QString m_cast;
    QString m_tmdbId;
    QString m_workTitle;
    bool m_series = false;
    bool m_started = false;
    QList<Acteur> m_actors;
};
