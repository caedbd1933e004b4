#pragma once

#include "models/iptv_models.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <functional>
#include <optional>

class AppLocalizations;
class QQuickItem;

// The programme slot colour of a start time, by its local hour.
QColor couleurTranche(const QDateTime &start);

// One line of the guide: a day separator or a programme with its flags.
struct GuideLine
{
    bool separator = false;
    QString dayLabel;
    EpgEntry entry;
    bool current = false;
    bool next = false;
    bool past = false;
    bool first = false;
    bool last = false;
    bool autofocus = false;
    double progress = 0;
};

// The full programme of one live channel as the guide shows it: what ended
// before today is dropped, the rest is grouped by day under separators, the
// programme on air and the one after it are marked, finished ones flagged.
// Worked out from the clock at the moment the list is built.
class ChannelGuideState : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 streamId READ streamId WRITE setStreamId NOTIFY channelChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY channelChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY channelChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY statusChanged)
    // Model row of the programme on air, -1 when none.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY statusChanged)
    // Model row that takes the focus first, -1 when the list is empty.
    Q_PROPERTY(int autofocusRow READ autofocusRow NOTIFY statusChanged)

public:
    enum class Status { loading, empty, list };
    Q_ENUM(Status)

    enum Role {
        SeparatorRole = Qt::UserRole + 1,
        DayLabelRole,
        TitleRole,
        DescriptionRole,
        StartRole,
        StopRole,
        MinutesRole,
        CurrentRole,
        NextRole,
        PastRole,
        FirstRole,
        LastRole,
        AutofocusRole,
        ProgressRole,
        SlotColorRole,
    };

    using Loader = std::function<QCoro::Task<QList<EpgEntry>>(qint64 streamId)>;

    explicit ChannelGuideState(QObject *parent = nullptr);

    qint64 streamId() const { return m_streamId; }
    void setStreamId(qint64 id);
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QString &icon() const { return m_icon; }
    void setIcon(const QString &icon);
    Status status() const { return m_status; }
    bool loading() const { return m_status == Status::loading; }
    bool empty() const { return m_status == Status::empty; }
    int currentRow() const;
    int autofocusRow() const;

    // Starts the one load of this opening (an empty loader: no provider
    // client, nothing to show). QML calls it with the provider's client.
    Q_INVOKABLE void charger();
    void charger(const Loader &loader);
    // Builds the lines again from the clock (a language change).
    Q_INVOKABLE void rebuild();

    // Closes the guide shown by `page`: pops it from its navigator, only
    // while it is that navigator's top page (a second press during the
    // slide-out must not take the player beneath with it).
    Q_INVOKABLE void close(QQuickItem *page);
    // Back (Escape, or the remote's Back key) closes the guide as its back
    // button does; true when the key was one of them.
    Q_INVOKABLE bool surTouche(int key, bool autoRepeat, QQuickItem *page);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const QList<GuideLine> &lines() const { return m_lines; }

    // "HH:mm" of the local time.
    Q_INVOKABLE static QString _heure(const QDateTime &time);
    // A title or description as a row of the interface's direction shows
    // it (guideTextForReading).
    Q_INVOKABLE static QString forReading(const QString &text, bool rightToLeft);
    // The label of a day: today, tomorrow, else the date in the interface's
    // language ("Wednesday 5 March"). Days are counted on the calendar, so
    // a day of 23 or 25 hours (a daylight-saving change) counts as one.
    static QString _jour(const AppLocalizations &texts, const QDateTime &start, const QDateTime &now);
    // The lines of a loaded guide at `now`.
    static QList<GuideLine> buildLines(const QList<EpgEntry> &entries, const QDateTime &now,
                                        const AppLocalizations &texts);
    // Whole minutes, 0 under a minute.
    static qint64 minutes(const EpgEntry &entry);
    // Seconds since the start over the duration in seconds, 0..1.
    static double progression(const EpgEntry &entry, const QDateTime &now);

    // Tests set the clock.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

signals:
    void channelChanged();
    void statusChanged();

private:
    QCoro::Task<> loadTask(Loader loader);

    qint64 m_streamId = 0;
    QString m_name;
    QString m_icon;
    Status m_status = Status::loading;
    bool m_started = false;
    std::optional<QList<EpgEntry>> m_result;
    QList<GuideLine> m_lines;
    std::function<QDateTime()> m_now;
};
