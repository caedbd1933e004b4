#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <chrono>
#include <optional>

class QJSEngine;
class QQmlEngine;

// One cast member as the maker's service describes it. The photo address is
// the service's text as given: whoever loads it decides which addresses it
// accepts.
struct Acteur
{
    QString nom; // never empty
    std::optional<QString> photo;

    bool operator==(const Acteur &) const = default;
};

// The cast of a work, with names and photos, from the maker's service
// ("distribution.php"), which the provider's catalogue lacks.
class CinemaService
{
public:
    CinemaService() = delete;

    // The cast of one film or series, looked up by the provider's cast text,
    // the TMDB id and the cleaned title (whichever are known). Answers are
    // kept for the process and shared by concurrent callers with the same
    // query, except empty ones, which are asked again next time. Never
    // throws: a failure is logged and gives an empty list.
    static QCoro::Task<QList<Acteur>> distribution(std::optional<QString> noms, bool isSeries, QString titre,
                                                   std::optional<QString> tmdb);

    // Forgets every kept answer.
    static void resetForTests();
};

// The titles of one actor from the maker's service ("acteur.php"), so that a
// search for an actor's name also finds that actor's works in the catalogue.
// A name is looked up 450 ms after it stopped changing, once per process;
// listeners are notified (`changed`) whenever a name's titles arrive.
class RechercheActeurs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Grows by one with every arrival of titles.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds kAttente{450};

    static RechercheActeurs *instance();
    static RechercheActeurs *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    int revision() const { return m_revision; }

    // The cleaned titles of the actor named `name` (as typed) once known,
    // possibly empty; none for a normalised name of 3 characters or fewer and
    // for a name not looked up yet, whose look-up is then scheduled.
    std::optional<QSet<QString>> titresPour(const QString &name);

    // Forgets every result and pending look-up; `attente` replaces the quiet
    // time before a look-up (back to kAttente on the next reset).
    static void resetForTests(std::chrono::milliseconds attente = kAttente);

signals:
    void changed();

private:
    RechercheActeurs();
    void lancer();
    QCoro::Task<> charger(QString n);

    QHash<QString, QSet<QString>> m_results;
    QSet<QString> m_loading;
    QTimer m_debounceTimer;
    QString m_last;
    int m_revision = 0;
    // Moves on at every reset, so a look-up of the former state is dropped.
    quint64 m_generation = 0;
};
