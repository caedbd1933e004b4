/*
 * Loads the current programme of live streams through a queue and a cache. `demander` queues an
 * id, `_pomper` starts loads while slots are free, and `_charger` stores the answer, arms the
 * announcement timer and pumps again. An id stays in `m_loading` from queueing until its answer is
 * stored or everything is emptied. Two counters limit what a late answer may touch: the generation
 * guards the cache, the epoch the in-flight count.
 */
#include "services/epg_service.h"

#include "utils/run_detached.h"

#include <QQmlEngine>

EpgService::EpgService()
{
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(kAnnounceDelay);
    connect(&m_announceTimer, &QTimer::timeout, this, &EpgService::bumpRevision);
}

EpgService *EpgService::instance()
{
    static EpgService *const object = new EpgService;
    return object;
}

EpgService *EpgService::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QDateTime EpgService::currentTime()
{
    const EpgService *self = instance();
    return self->m_horloge ? self->m_horloge() : QDateTime::currentDateTime();
}

void EpgService::demander(const XtreamApi &api, qint64 streamId)
{
    if (streamId <= 0 || connu(streamId))
        return;
    EpgService *self = instance();
    if (self->m_loading.contains(streamId))
        return;
    self->m_loading.insert(streamId);
    self->m_pending.push_back(streamId);
    self->m_api = api;
    self->_pomper();
}

bool EpgService::connu(qint64 streamId)
{
    const EpgService *self = instance();
    const auto it = self->m_dated.constFind(streamId);
    // The limit is inclusive: an answer dated 12:00:00 still counts at 12:15:00, but not one
    // millisecond later.
    return it != self->m_dated.cend() && it->msecsTo(currentTime()) <= kFreshness.count();
}

std::optional<EpgEntry> EpgService::enCache(qint64 streamId)
{
    if (!connu(streamId))
        return std::nullopt;
    return instance()->m_cache.value(streamId);
}

int EpgService::revision()
{
    return instance()->m_revision;
}

void EpgService::vider()
{
    EpgService *self = instance();
    self->m_announceTimer.stop();
    self->m_cache.clear();
    self->m_dated.clear();
    self->m_loading.clear();
    self->m_pending.clear();
    self->m_api.reset();
    // Requests in flight are not cancelled: they still count against the
    // limit until they end, and the generation keeps their answers out.
    ++self->m_generation;
    self->bumpRevision();
}

void EpgService::_pomper()
{
    while (m_inFlightCount < kMaxInFlight && !m_pending.empty() && m_api) {
        const qint64 id = m_pending.front();
        // The id is taken and counted before the load starts, because the coroutine runs at once
        // up to its first wait and may call `_pomper` again.
        m_pending.pop_front();
        ++m_inFlightCount;
        runDetached(_charger(*m_api, id, m_generation, m_epoch));
    }
}

QCoro::Task<> EpgService::_charger(XtreamApi api, qint64 streamId, quint64 generation, quint64 epoque)
{
    std::optional<EpgEntry> programme;
    try {
        EpgService *self = instance();
        QCoro::Task<QList<EpgEntry>> chargement =
            self->m_loader ? self->m_loader(api, streamId) : api.getShortEpg(streamId);
        const QList<EpgEntry> entries = co_await chargement;
        programme = _programmeCourant(entries);
    } catch (...) {
        // Any failure counts as "no programme" for the next 15 minutes.
        programme.reset();
    }
    EpgService *self = instance();
    // After a test reset the count is already 0, and a decrement by an older load would make it
    // negative. After `vider` a load still frees its slot but leaves `m_loading` alone, where its
    // id may stand for a newer request.
    if (epoque != self->m_epoch)
        co_return;
    --self->m_inFlightCount;
    if (generation == self->m_generation) {
        self->m_cache.insert(streamId, programme);
        self->m_dated.insert(streamId, currentTime());
        self->m_loading.remove(streamId);
        self->_annoncerBientot();
    }
    self->_pomper();
}

std::optional<EpgEntry> EpgService::_programmeCourant(const QList<EpgEntry> &entries)
{
    if (entries.isEmpty())
        return std::nullopt;
    const QDateTime now = currentTime();
    for (const EpgEntry &entry : entries) {
        // The end is exclusive: at 21:00 a programme of 20:00 to 21:00 is over and one of 21:00 to
        // 22:00 is chosen.
        if (entry.start <= now && now < entry.stop)
            return entry;
    }
    return entries.first();
}

void EpgService::_annoncerBientot()
{
    // A running timer is not restarted: answers at 0, 100 and 290 ms give one raise at 300,
    // whereas restarting would postpone it with each answer.
    if (!m_announceTimer.isActive())
        m_announceTimer.start();
}

void EpgService::bumpRevision()
{
    ++m_revision;
    emit revisionChanged();
}

void EpgService::resetForTests()
{
    vider();
    EpgService *self = instance();
    // Unlike `vider`, requests still in flight stop counting and their
    // answers are dropped whatever they carry: a test starts from nothing.
    self->m_inFlightCount = 0;
    ++self->m_epoch;
    // Set after `vider`, which raises the revision by one; no signal follows this return to 0.
    self->m_revision = 0;
    self->m_loader = nullptr;
    self->m_horloge = nullptr;
}

void EpgService::setLoaderForTests(Loader loader)
{
    instance()->m_loader = std::move(loader);
}

void EpgService::setClockForTests(std::function<QDateTime()> clock)
{
    instance()->m_horloge = std::move(clock);
}

int EpgService::inFlightForTests()
{
    return instance()->m_inFlightCount;
}
