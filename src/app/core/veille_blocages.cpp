#include "core/veille_blocages.h"

#include "core/log_categories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <memory>

void VeilleBlocages::demarrerSiDemande()
{
    if (qEnvironmentVariableIsEmpty("ZUVEX_PERF_BLOCAGES"))
        return;
    auto *tick = new QTimer(QCoreApplication::instance());
    tick->setTimerType(Qt::PreciseTimer);
    tick->setInterval(1);
    struct Etat
    {
        QElapsedTimer horloge;
        qint64 dernier = 0;     // ns, the previous tick
        qint64 pire = 0;        // ns, the worst lateness of the current second
        qint64 debutSeconde = 0;
    };
    auto etat = std::make_shared<Etat>();
    etat->horloge.start();
    QObject::connect(tick, &QTimer::timeout, tick, [etat] {
        const qint64 maintenant = etat->horloge.nsecsElapsed();
        etat->pire = std::max(etat->pire, maintenant - etat->dernier - 1'000'000);
        etat->dernier = maintenant;
        if (maintenant - etat->debutSeconde >= 1'000'000'000) {
            qCDebug(lcCore).noquote() << QStringLiteral("ZUVEX_PERF: blocage_ms=%1 epoch_ms=%2")
                                             .arg(double(etat->pire) / 1e6, 0, 'f', 1)
                                             .arg(QDateTime::currentMSecsSinceEpoch());
            etat->pire = 0;
            etat->debutSeconde = maintenant;
        }
    });
    tick->start();
}
