#include "core/preferences.h"

#include "core/errors.h"
#include "core/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <QCoroFuture>
#include <memory>

namespace {

std::unique_ptr<Preferences> g_instance;

const char *typeTag(Preferences::Type type)
{
    switch (type) {
    case Preferences::Type::Text: return "s";
    case Preferences::Type::Integer: return "i";
    case Preferences::Type::Boolean: return "b";
    case Preferences::Type::Double: return "d";
    case Preferences::Type::TextList: return "l";
    }
    return "s";
}

const char *typeName(Preferences::Type type)
{
    switch (type) {
    case Preferences::Type::Text: return "text";
    case Preferences::Type::Integer: return "integer";
    case Preferences::Type::Boolean: return "boolean";
    case Preferences::Type::Double: return "double";
    case Preferences::Type::TextList: return "text list";
    }
    return "?";
}

// Writes happen one at a time, in order, on the writer thread; a write
// carries the generation it was made from, so an older snapshot never
// replaces a newer one.
QMutex g_writeMutex;

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QMutexLocker lock(&g_writeMutex);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Writes the file; the error (logged) or the empty text.
QString writeLogged(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (writeFile(path, bytes, &error))
        return {};
    if (error.isEmpty())
        error = QStringLiteral("unknown error");
    qCWarning(lcCore).noquote() << "Preferences: écriture impossible (" + error + ")";
    return error;
}

} // namespace

struct Preferences::WriteOutcome
{
    QMutex mutex;
    QString error; // empty after a write that succeeded

    void record(const QString &text)
    {
        QMutexLocker lock(&mutex);
        error = text;
    }
    QString last()
    {
        QMutexLocker lock(&mutex);
        return error;
    }
};

Preferences &Preferences::instance()
{
    if (!g_instance)
        g_instance.reset(new Preferences(defaultPath()));
    return *g_instance;
}

void Preferences::reloadForTests(const QString &path)
{
    if (g_instance)
        g_instance->flushNow();
    g_instance.reset(new Preferences(path.isEmpty() ? defaultPath() : path));
}

QString Preferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

Preferences::Preferences(QString path)
    : m_path(std::move(path))
    , m_writer(new QThreadPool(this))
    , m_lastWrite(std::make_shared<WriteOutcome>())
{
    m_writer->setMaxThreadCount(1);
    load();
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Preferences::flushNow);
}

Preferences::~Preferences()
{
    flushNow();
}

void Preferences::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore).noquote() << "Preferences: lecture impossible (" + file.errorString() + ")";
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (!doc.isObject()) {
        // Keep the unreadable file for inspection rather than overwrite it.
        const QString aside = m_path + QStringLiteral(".illisible");
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        qCWarning(lcCore).noquote() << "Preferences: fichier illisible, mis de côté (" + error.errorString() + ")";
        return;
    }
    const QJsonObject values = doc.object().value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString tag = entry.value(QStringLiteral("t")).toString();
        const QJsonValue v = entry.value(QStringLiteral("v"));
        if (tag == QLatin1String("s") && v.isString())
            m_values.insert(it.key(), {Type::Text, v.toString()});
        else if (tag == QLatin1String("i") && v.isDouble())
            m_values.insert(it.key(), {Type::Integer, v.toInteger()});
        else if (tag == QLatin1String("b") && v.isBool())
            m_values.insert(it.key(), {Type::Boolean, v.toBool()});
        else if (tag == QLatin1String("d") && v.isDouble())
            m_values.insert(it.key(), {Type::Double, v.toDouble()});
        else if (tag == QLatin1String("l") && v.isArray())
            m_values.insert(it.key(), {Type::TextList, v.toVariant().toStringList()});
    }
}

QVariant Preferences::value(const QString &key, Type type) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return {};
    if (it->type != type)
        throw TypeException(QStringLiteral("preference \"%1\" holds a %2, not a %3")
                                .arg(key, QLatin1String(typeName(it->type)), QLatin1String(typeName(type))));
    return it->value;
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const QVariant v = value(key, Type::Text);
    return v.isValid() ? std::optional(v.toString()) : std::nullopt;
}

std::optional<qint64> Preferences::getInt(const QString &key) const
{
    const QVariant v = value(key, Type::Integer);
    return v.isValid() ? std::optional(v.toLongLong()) : std::nullopt;
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const QVariant v = value(key, Type::Boolean);
    return v.isValid() ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const QVariant v = value(key, Type::Double);
    return v.isValid() ? std::optional(v.toDouble()) : std::nullopt;
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const QVariant v = value(key, Type::TextList);
    return v.isValid() ? std::optional(v.toStringList()) : std::nullopt;
}

std::optional<Preferences::Type> Preferences::typeOf(const QString &key) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.cend() ? std::nullopt : std::optional(it->type);
}

void Preferences::store(const QString &key, Type type, QVariant value)
{
    m_values.insert(key, {type, std::move(value)});
    ++m_generation;
    scheduleWrite();
    emit changed(key);
}

void Preferences::setString(const QString &key, const QString &value) { store(key, Type::Text, value); }
void Preferences::setInt(const QString &key, qint64 value) { store(key, Type::Integer, value); }
void Preferences::setBool(const QString &key, bool value) { store(key, Type::Boolean, value); }
void Preferences::setDouble(const QString &key, double value) { store(key, Type::Double, value); }
void Preferences::setStringList(const QString &key, const QStringList &value) { store(key, Type::TextList, value); }

void Preferences::remove(const QString &key)
{
    if (m_values.remove(key) == 0)
        return;
    ++m_generation;
    scheduleWrite();
    emit changed(key);
}

QByteArray Preferences::serialize() const
{
    QJsonObject values;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        QJsonObject entry;
        entry.insert(QStringLiteral("t"), QLatin1String(typeTag(it->type)));
        entry.insert(QStringLiteral("v"), it->type == Type::TextList
                                              ? QJsonValue(QJsonArray::fromStringList(it->value.toStringList()))
                                              : QJsonValue::fromVariant(it->value));
        values.insert(it.key(), entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("values"), values);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void Preferences::scheduleWrite()
{
    // Changes made in one pass of the event loop go to disk together.
    if (m_writeScheduled)
        return;
    m_writeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_writeScheduled = false;
        if (m_scheduledGeneration == m_generation)
            return;
        submitWrite();
    });
}

void Preferences::submitWrite()
{
    m_scheduledGeneration = m_generation;
    m_writer->start(
        [path = m_path, bytes = serialize(), outcome = m_lastWrite] { outcome->record(writeLogged(path, bytes)); });
}

QCoro::Task<> Preferences::flush()
{
    // A write that failed is not on disk: it is tried again.
    if (m_writeScheduled || m_scheduledGeneration != m_generation || !m_lastWrite->last().isEmpty()) {
        m_writeScheduled = false;
        submitWrite();
    }
    // The writer runs its jobs in order: this one ends after every write
    // queued before it and reports how the last of them went.
    const QFuture<QString> written = QtConcurrent::run(m_writer, [outcome = m_lastWrite] { return outcome->last(); });
    const QString error = co_await written;
    if (!error.isEmpty())
        throw StorageException(error);
}

void Preferences::flushNow()
{
    m_writer->waitForDone();
    if (m_scheduledGeneration != m_generation) {
        m_scheduledGeneration = m_generation;
        m_lastWrite->record(writeLogged(m_path, serialize()));
    }
}
