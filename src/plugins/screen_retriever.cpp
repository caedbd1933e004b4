#include "screen_retriever.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QGuiApplication>
#include <QScreen>

namespace {

void replyValue(ZxReply *reply, const QCborValue &value)
{
    const QByteArray bytes = value.toCbor();
    zx_reply_success(reply, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

QCborMap display(const QScreen *screen, bool primary)
{
    const QRect all = screen->geometry();
    const QRect visible = screen->availableGeometry();
    return QCborMap{{QStringLiteral("id"), screen->name()},
                    {QStringLiteral("name"), screen->model().isEmpty() ? screen->name() : screen->model()},
                    {QStringLiteral("primary"), primary},
                    {QStringLiteral("x"), all.x()},
                    {QStringLiteral("y"), all.y()},
                    {QStringLiteral("width"), all.width()},
                    {QStringLiteral("height"), all.height()},
                    {QStringLiteral("visibleX"), visible.x()},
                    {QStringLiteral("visibleY"), visible.y()},
                    {QStringLiteral("visibleWidth"), visible.width()},
                    {QStringLiteral("visibleHeight"), visible.height()},
                    {QStringLiteral("scaleFactor"), screen->devicePixelRatio()}};
}

void handleMethod(void *, const char *method, const uint8_t *, size_t, ZxReply *reply)
{
    const QByteArray name(method);
    if (name != "getPrimaryDisplay" && name != "getAllDisplays") {
        zx_reply_not_implemented(reply);
        return;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary) {
        zx_reply_error(reply, "no_display", "the platform reports no display");
        return;
    }
    if (name == "getPrimaryDisplay") {
        replyValue(reply, display(primary, true));
        return;
    }
    QCborArray all{display(primary, true)};
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            all.append(display(screen, false));
    }
    replyValue(reply, all);
}

} // namespace

void zuvexRegisterScreenRetriever(ZxRegistrar *registrar)
{
    zx_registrar_set_method_handler(registrar, kScreenRetrieverChannel, &handleMethod, nullptr);
}
