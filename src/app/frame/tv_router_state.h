#pragma once

#include "models/iptv_models.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

// The TV router's state: every load looks the stored login up again and
// ends on the pairing view (no login, or any error) or the TV home (a login,
// already handed to the catalogue state holder).
class TVRouterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    // The class name of the view the state leads to; empty while loading.
    Q_PROPERTY(QString screenName READ screenName NOTIFY stageChanged)

public:
    enum class Stage { Loading, Pairing, Home };
    Q_ENUM(Stage)

    explicit TVRouterState(QObject *parent = nullptr);

    Stage stage() const { return m_stage; }
    QString screenName() const;

    // Starts a new load (the spinner shows until it ends); the result of an
    // earlier one that is still running is dropped.
    Q_INVOKABLE void charger();

    // The stored Xtream login, when "login_mode" is exactly "xtream" and the
    // record reads back: the playlist identity is checked and, while
    // `contexte` still lives, the credentials go to the catalogue state
    // holder. Errors reach the caller.
    static QCoro::Task<std::optional<XtreamCredentials>> _loadTVXtream(QPointer<QObject> contexte);

signals:
    void stageChanged();

private:
    static QCoro::Task<> run(QPointer<TVRouterState> self, quint64 generation);
    void setStage(Stage stage);

    Stage m_stage = Stage::Loading;
    quint64 m_generation = 0;
};
