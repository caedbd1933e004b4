#pragma once

#include "models/iptv_models.h"
#include "screens/tv/poster_list_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The works of one cast member found in the user's own catalogue: the
// catalogue of the chosen kind is loaded once, then the works are rebuilt at
// every arrival of actor titles. The works keep the catalogue's order; the
// list's title (for the TV film sheet's queue) is the person's name.
class ActeurScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nom READ nom WRITE setName NOTIFY configChanged)
    Q_PROPERTY(QString photo READ photo WRITE setPhoto NOTIFY configChanged)
    Q_PROPERTY(bool series READ series WRITE setSeries NOTIFY configChanged)
    Q_PROPERTY(PosterListModel *works READ works CONSTANT)
    // "waiting", "failed", "works" or "noResults"
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY phaseChanged)

public:
    explicit ActeurScreenState(QObject *parent = nullptr);

    QString nom() const { return m_nom; }
    void setName(const QString &nom);
    QString photo() const { return m_photo; }
    void setPhoto(const QString &photo);
    bool series() const { return m_series; }
    void setSeries(bool series);
    PosterListModel *works() { return &m_works; }
    QString phase() const { return m_phase; }
    QString errorText() const { return m_errorText; }

    // Starts the one catalogue load of the screen's life and follows the
    // actor titles from then on; later calls do nothing.
    Q_INVOKABLE void start();
    QCoro::Task<> loadCatalogue();

signals:
    void configChanged();
    void phaseChanged();

private:
    void rebuild();
    void setPhase(const QString &phase);

    QString m_nom;
    QString m_photo;
    bool m_series = false;
    bool m_started = false;
    bool m_loaded = false;
    SharedList<Movie> m_movies;
    SharedList<Series> m_shows;
    PosterListModel m_works;
    QString m_phase = QStringLiteral("waiting");
    QString m_errorText;
};
