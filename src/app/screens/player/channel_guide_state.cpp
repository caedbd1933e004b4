/*
 * Presents one channel's programme guide as a list with a separator line ahead of each day.
 * charger() works once, after the stream id is set, and keeps the raw entries in m_result;
 * rebuild() turns them into lines for the present time and can run again without a new load. Flags
 * and progress are fixed at each rebuild, while data() formats times and slot colours when asked.
 * Leaving the page, by call or by key, goes through its navigator.
 */
#include "screens/player/channel_guide_state.h"

#include "frame/navigator.h"
#include "l10n/app_localizations.h"
#include "providers/content_provider.h"
#include "utils/guide_text.h"
#include "utils/run_detached.h"

#include <QLocale>
#include <QPointer>
#include <QQuickItem>

// Picks the colour from the local start hour, minutes ignored: 11:59 still has the first colour,
// 12:00 the second. The last one covers 23:00 to 5:59.
QColor couleurTranche(const QDateTime &start)
{
    const int h = start.toLocalTime().time().hour();
    if (h >= 6 && h <= 11)
        return QColor::fromRgba(0xFFFF9F1C);
    if (h >= 12 && h <= 17)
        return QColor::fromRgba(0xFF2F8CFF);
    if (h >= 18 && h <= 22)
        return QColor::fromRgba(0xFFFF4D8D);
    return QColor::fromRgba(0xFF6366F1);
}

namespace {

// Takes the client by value, so the coroutine's own frame keeps it alive while the request runs.
QCoro::Task<QList<EpgEntry>> fullEpgOf(XtreamApi api, qint64 streamId)
{
    co_return co_await api.getFullEpg(streamId);
}

} // namespace

// The clock is a callable that rebuild() asks for the time, so each rebuild works from the moment
// it runs.
ChannelGuideState::ChannelGuideState(QObject *parent)
    : QAbstractListModel(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

void ChannelGuideState::setStreamId(qint64 id)
{
    if (m_streamId == id)
        return;
    m_streamId = id;
    emit channelChanged();
}

void ChannelGuideState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit channelChanged();
}

void ChannelGuideState::setIcon(const QString &icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    emit channelChanged();
}

void ChannelGuideState::charger()
{
    Loader loader;
    // Without an api the loader stays empty, and the other overload then ends on an empty guide at
    // once.
    if (const auto &api = ContentProvider::instance()->api()) {
        const XtreamApi client = *api;
        loader = [client](qint64 streamId) { return fullEpgOf(client, streamId); };
    }
    charger(loader);
}

void ChannelGuideState::charger(const Loader &loader)
{
    if (m_started)
        return;
    m_started = true;
    if (!loader) {
        // An empty list, not an unset one: rebuild() does nothing while m_result is unset, and the
        // status would not change.
        m_result = QList<EpgEntry>{};
        rebuild();
        return;
    }
    runDetached(loadTask(loader));
}

QCoro::Task<> ChannelGuideState::loadTask(Loader loader)
{
    QPointer<ChannelGuideState> self(this);
    QList<EpgEntry> entries;
    try {
        auto load = loader(m_streamId);
        entries = co_await std::move(load);
    } catch (const std::exception &) {
        // A failed load shows the empty state, like a channel without guide.
    }
    if (!self)
        co_return;
    self->m_result = std::move(entries);
    self->rebuild();
}

void ChannelGuideState::rebuild()
{
    // Before the load has answered, the status must not turn to empty.
    if (!m_result)
        return;
    const auto texts = AppLocalizations::of(this);
    beginResetModel();
    m_lines = buildLines(*m_result, m_now(), *texts);
    endResetModel();
    m_status = m_lines.isEmpty() ? Status::empty : Status::list;
    emit statusChanged();
}

int ChannelGuideState::currentRow() const
{
    // The row is searched for in the finished lines, since separators shift it from the
    // programme's index.
    for (int row = 0; row < m_lines.size(); ++row)
        if (m_lines.at(row).current)
            return row;
    return -1;
}

int ChannelGuideState::autofocusRow() const
{
    for (int row = 0; row < m_lines.size(); ++row)
        if (m_lines.at(row).autofocus)
            return row;
    return -1;
}

QString ChannelGuideState::_heure(const QDateTime &time)
{
    const QTime t = time.toLocalTime().time();
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString ChannelGuideState::_jour(const AppLocalizations &texts, const QDateTime &start, const QDateTime &now)
{
    const QDate day = start.toLocalTime().date();
    // Counts calendar days, not hours: at 23:50 a start at 00:10 is already 1, tomorrow. Yesterday
    // gives -1 and is written out as a date.
    const qint64 d = now.toLocalTime().date().daysTo(day);
    if (d == 0)
        return texts.epgToday();
    if (d == 1)
        return texts.epgTomorrow();
    const QString formatted = QLocale(texts.localeName()).toString(day, QStringLiteral("dddd d MMMM"));
    if (formatted.isEmpty())
        return QStringLiteral("%1/%2").arg(day.day()).arg(day.month());
    // Raises the first letter only, for locales that write day names in lower case: "lundi 3 mars"
    // becomes "Lundi 3 mars".
    return formatted.left(1).toUpper() + formatted.mid(1);
}

qint64 ChannelGuideState::minutes(const EpgEntry &entry)
{
    // Whole minutes, rounded down: 5399 seconds give 89. A stop before the start gives 0.
    return qMax<qint64>(0, entry.start.secsTo(entry.stop) / 60);
}

double ChannelGuideState::progression(const EpgEntry &entry, const QDateTime &now)
{
    const qint64 total = entry.start.secsTo(entry.stop);
    // Guards the division against an empty or reversed slot. Otherwise 15 minutes into an hour is
    // 900 / 3600, or 0.25, and times outside the slot are held at 0 or 1.
    if (total < 1)
        return 0;
    return std::clamp(double(entry.start.secsTo(now)) / double(total), 0.0, 1.0);
}

QList<GuideLine> ChannelGuideState::buildLines(const QList<EpgEntry> &entries, const QDateTime &now,
                                                const AppLocalizations &texts)
{
    // Keeps what ends after today's local midnight: a programme from 23:30 to 00:30 stays, under
    // yesterday's date, while one that ends at 00:00 goes.
    const QDateTime today = now.toLocalTime().date().startOfDay();
    QList<EpgEntry> kept;
    for (const EpgEntry &entry : entries)
        if (entry.stop > today)
            kept.append(entry);
    // Finds the first programme on air, start included and stop excluded: at 21:00 a slot from
    // 20:00 to 21:00 is over and the one from 21:00 is current. Stopping there leaves at most one
    // current line, even if slots overlap.
    int c = -1;
    for (int i = 0; i < kept.size() && c < 0; ++i)
        if (kept.at(i).start <= now && now < kept.at(i).stop)
            c = i;

    QList<GuideLine> lines;
    QDate previous;
    for (int i = 0; i < kept.size(); ++i) {
        const EpgEntry &entry = kept.at(i);
        const QDate day = entry.start.toLocalTime().date();
        // Entries are taken in the order given, so a day that returned later would get a second
        // separator. Testing i == 0 gives the first entry one even if its date is invalid and so
        // equal to the unset `previous`.
        if (i == 0 || day != previous) {
            GuideLine separator;
            separator.separator = true;
            separator.dayLabel = _jour(texts, entry.start, now);
            lines.append(separator);
        }
        previous = day;
        GuideLine ligne;
        ligne.entry = entry;
        ligne.current = i == c;
        // Without the test on c, a guide with nothing on air would have c + 1 equal to 0 and mark
        // its first programme as next.
        ligne.next = c >= 0 && i == c + 1;
        ligne.past = entry.stop <= now;
        ligne.first = i == 0;
        ligne.last = i == kept.size() - 1;
        // One programme takes the focus: the current one, else the first.
        ligne.autofocus = i == c || (c == -1 && i == 0);
        ligne.progress = ligne.current ? progression(entry, now) : 0;
        lines.append(ligne);
    }
    return lines;
}

int ChannelGuideState::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ChannelGuideState::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    // On a separator line the programme roles read a default entry, so a delegate must look at the
    // separator role first.
    const GuideLine &l = m_lines.at(index.row());
    switch (role) {
    case SeparatorRole:
        return l.separator;
    case DayLabelRole:
        return l.dayLabel;
    case TitleRole:
        return l.entry.title.isEmpty() ? QStringLiteral("—") : l.entry.title;
    case DescriptionRole:
        return l.entry.description;
    case StartRole:
        return _heure(l.entry.start);
    case StopRole:
        return _heure(l.entry.stop);
    case MinutesRole:
        return minutes(l.entry);
    case CurrentRole:
        return l.current;
    case NextRole:
        return l.next;
    case PastRole:
        return l.past;
    case FirstRole:
        return l.first;
    case LastRole:
        return l.last;
    case AutofocusRole:
        return l.autofocus;
    case ProgressRole:
        return l.progress;
    case SlotColorRole:
        return l.current ? QColor::fromRgba(0xFFA855F7) : couleurTranche(l.entry.start);
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelGuideState::roleNames() const
{
    return {{SeparatorRole, "separator"}, {DayLabelRole, "dayLabel"},   {TitleRole, "title"},
            {DescriptionRole, "description"}, {StartRole, "startText"}, {StopRole, "stopText"},
            {MinutesRole, "minutes"},     {CurrentRole, "current"},     {NextRole, "next"},
            {PastRole, "past"},           {FirstRole, "first"},         {LastRole, "last"},
            {AutofocusRole, "autofocus"}, {ProgressRole, "progress"},   {SlotColorRole, "slotColor"}};
}

void ChannelGuideState::close(QQuickItem *page)
{
    Navigator *nav = page ? Navigator::of(page) : nullptr;
    // Pops only while this page is on top, as the call would otherwise close another one.
    if (nav && nav->currentPage() == page && nav->canPop())
        nav->pop();
}

bool ChannelGuideState::surTouche(int key, bool autoRepeat, QQuickItem *page)
{
    if (key != Qt::Key_Escape && key != Qt::Key_Back)
        return false;
    // A held key closes the guide once; its repeats stop here.
    if (!autoRepeat)
        close(page);
    // Both keys count as handled even when close() had nothing to pop.
    return true;
}

QString ChannelGuideState::forReading(const QString &text, bool rightToLeft)
{
    return guideTextForReading(text, rightToLeft);
}
