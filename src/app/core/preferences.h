#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QCoroTask>
#include <memory>
#include <optional>

class QThreadPool;

// The program's one key-value preference store: typed values (text, integer,
// boolean, double, text list) in a JSON file of the per-user application-data
// folder. Reads come from memory; each change updates memory at once and is
// written to disk shortly after on a writer thread, always as a whole new
// file swapped in atomically, so a crash or a full disk never leaves a
// half-written file. Reading a key under another type than it holds throws
// TypeException.
class Preferences : public QObject
{
    Q_OBJECT
public:
    enum class Type { Text, Integer, Boolean, Double, TextList };

    static Preferences &instance();
    // Starts over from the file at `path` (default location when empty);
    // pending writes of the previous instance are finished first.
    static void reloadForTests(const QString &path = {});
    static QString defaultPath();

    QString filePath() const { return m_path; }

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    std::optional<Type> typeOf(const QString &key) const;
    bool containsKey(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }

    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, qint64 value);
    void setBool(const QString &key, bool value);
    void setDouble(const QString &key, double value);
    void setStringList(const QString &key, const QStringList &value);
    void remove(const QString &key);

    // Completes when everything set so far is on disk; throws
    // StorageException (with the file system's message) when it could not
    // be written. A write that failed is tried again by the next flush.
    QCoro::Task<> flush();
    // The same, blocking; used when the program ends.
    void flushNow();

    ~Preferences() override;

signals:
    void changed(const QString &key);

private:
    explicit Preferences(QString path);
    void load();
    void store(const QString &key, Type type, QVariant value);
    QVariant value(const QString &key, Type type) const;
    void scheduleWrite();
    void submitWrite();
    QByteArray serialize() const;

    struct Entry
    {
        Type type;
        QVariant value;
    };
    // How the last write on the writer thread ended: the error, or empty.
    struct WriteOutcome;
    QString m_path;
    QHash<QString, Entry> m_values;
    QThreadPool *m_writer;
    std::shared_ptr<WriteOutcome> m_lastWrite;
    quint64 m_generation = 0; // bumped on every change
    quint64 m_scheduledGeneration = 0;
    bool m_writeScheduled = false;
};
