#include "utils/device_type.h"

#include "core/errors.h"
#include "core/log_categories.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QQmlEngine>

namespace {

// The developer log, apart from the plain debug output.
Q_LOGGING_CATEGORY(lcDeveloper, "ZUVEX_DEBUG")

} // namespace

DeviceType *DeviceType::instance()
{
    static DeviceType *const object = new DeviceType;
    return object;
}

DeviceType *DeviceType::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool DeviceType::isTv()
{
    return instance()->m_isTv;
}

void DeviceType::setTv(bool value)
{
    if (m_isTv == value)
        return;
    m_isTv = value;
    emit isTvChanged();
}

QCoro::Task<bool> DeviceType::ensureInitialized()
{
    DeviceType *self = instance();
    if (self->m_resolved) {
        const bool copy = self->m_isTv;
        co_return copy;
    }
    co_return co_await self->m_detection.run([]() -> QCoro::Task<bool> {
        DeviceType *self = instance();
        bool value = false;
        try {
            if (self->m_detector)
                value = co_await self->m_detector();
            else
                value = co_await _detect();
        } catch (const std::exception &e) {
            qCWarning(lcDevice).noquote()
                << QStringLiteral("DeviceType detection failed — mobile par défaut: ") + errorText(e);
            value = false;
        } catch (...) {
            qCWarning(lcDevice).noquote()
                << QStringLiteral("DeviceType detection failed — mobile par défaut: unknown error");
            value = false;
        }
        self->m_resolved = true;
        self->setTv(value);
        co_return value;
    });
}

QCoro::Task<bool> DeviceType::_detect()
{
    // Tests of the touch interface run on this same desktop build: the
    // variable is for them only and is documented as such.
    const bool touch = qEnvironmentVariable("ZUVEX_TEST_TOUCH") == QLatin1String("1");
    // The line carries its prefix itself: the log format prints no category.
    qCDebug(lcDeveloper).noquote() << (touch ? "ZUVEX_DEBUG: source=desktop isTv=false"
                                             : "ZUVEX_DEBUG: source=desktop isTv=true");
    co_return !touch;
}

QString DeviceType::takeTestRoute()
{
    if (m_testRouteTaken || qEnvironmentVariable("ZUVEX_TEST_TOUCH") != QLatin1String("1"))
        return {};
    m_testRouteTaken = true;
    const QString route = qEnvironmentVariable("ZUVEX_TEST_ROUTE");
    if (!route.isEmpty())
        qCDebug(lcDeveloper).noquote() << QStringLiteral("ZUVEX_DEBUG: test route=") + route;
    return route;
}

void DeviceType::resetForTests(std::function<QCoro::Task<bool>()> detector)
{
    DeviceType *self = instance();
    self->m_detection.reset();
    self->m_resolved = false;
    self->m_testRouteTaken = false;
    self->m_detector = std::move(detector);
    self->setTv(false);
}
