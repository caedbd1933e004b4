#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <optional>

// The message strip at the bottom of a touch page: one bar at a time, the
// others waiting in line. A bar either closes by itself after a few seconds
// or, when it carries something the user may still want to act on (an
// undo), stays until its action is pressed or it is swiped away.
class MessageBarState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool affiche READ affiche NOTIFY courantChanged)
    Q_PROPERTY(QString texteAffiche READ texteAffiche NOTIFY courantChanged)
    Q_PROPERTY(QString actionAffichee READ actionAffichee NOTIFY courantChanged)
    Q_PROPERTY(QString tonAffiche READ tonAffiche NOTIFY courantChanged)
    Q_PROPERTY(int enAttente READ enAttente NOTIFY enAttenteChanged)
    Q_PROPERTY(int dureeMs READ dureeMs WRITE setDureeMs NOTIFY dureeMsChanged)

public:
    static constexpr int kDureeParDefautMs = 4000;

    explicit MessageBarState(QObject *parent = nullptr);

    bool affiche() const { return m_courant.has_value(); }
    QString texteAffiche() const;
    QString actionAffichee() const;
    QString tonAffiche() const;
    int enAttente() const { return int(m_file.size()); }
    int dureeMs() const { return m_dureeMs; }
    void setDureeMs(int ms);

    // Options: "ton" ("erreur" or "neutre", the default), "action" (the
    // label of the bar's one action, none when empty) and "persistant"
    // (the bar waits for its action or a swipe). Both answer the bar's id.
    // `montrer` lines the bar up behind the one showing.
    Q_INVOKABLE int montrer(const QString &texte, const QVariantMap &options = {});
    // `remplacer` closes the bar showing and shows this one at once.
    Q_INVOKABLE int remplacer(const QString &texte, const QVariantMap &options = {});
    // The bar showing goes (a swipe, or its time ran out); the next shows.
    Q_INVOKABLE void fermer();
    // The user pressed the action of the bar showing.
    Q_INVOKABLE void declencherAction();

signals:
    void courantChanged();
    void enAttenteChanged();
    void dureeMsChanged();
    void actionDeclenchee(int id);

private:
    struct Barre
    {
        int id = 0;
        QString texte;
        QString ton;
        QString action;
        bool persistant = false;
    };

    Barre nouvelle(const QString &texte, const QVariantMap &options);
    void afficher(Barre barre);
    void suivante();

    std::optional<Barre> m_courant;
    std::deque<Barre> m_file;
    QTimer m_minuteur;
    int m_dureeMs = kDureeParDefautMs;
    int m_prochainId = 1;
};
