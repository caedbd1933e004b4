#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The gate's choice of view: the splash until the boot steps have ended and
// the minimum splash time has passed, then the TV router on a TV-style
// device, else the touch interface's landing page. The TV flag is read when
// the choice is made, not followed afterwards.
class AuthRouterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Vue vue READ vue NOTIFY vueChanged)

public:
    enum class Vue { Lancement, TvRouter, Landing };
    Q_ENUM(Vue)

    explicit AuthRouterState(QObject *parent = nullptr);

    static Vue decider(bool bootstrapDone, bool lancementVu, bool isTv);

    Vue vue() const { return m_vue; }
    // Chooses again from the flags as they stand (the root does so on every
    // rebuild); the flags' own changes do it by themselves.
    Q_INVOKABLE void reconstruire();

signals:
    void vueChanged();

private:
    Vue m_vue = Vue::Lancement;
};
