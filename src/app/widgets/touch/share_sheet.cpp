/*
 * Builds a "mailto:" address from a share request and opens it through the desktop, unless a
 * handler is installed, in which case that handler gets the request and the desktop is not
 * reached.
 */
#include "widgets/touch/share_sheet.h"

#include "core/errors.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

namespace {

std::function<QCoro::Task<>(ShareRequest)> &testHandler()
{
    static std::function<QCoro::Task<>(ShareRequest)> handler;
    return handler;
}

} // namespace

QUrl ShareSheet::messageAddress(const ShareRequest &request)
{
    // Encoded by hand: QUrlQuery leaves "&" and "+" alone in values, which a
    // mail program would read as a field separator and a space.
    const auto encode = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QUrl address(QStringLiteral("mailto:"));
    // A body of "a&b" goes in as "a%26b", so it stays one field.
    address.setQuery(QStringLiteral("subject=") + encode(request.subject) + QStringLiteral("&body=") +
                         encode(request.text),
                     QUrl::StrictMode);
    return address;
}

QCoro::Task<> ShareSheet::partager(ShareRequest request)
{
    if (testHandler()) {
        // The copy lives in this coroutine's frame, so the running handler and its captures
        // survive a replacement during the wait.
        auto handler = testHandler();
        co_await handler(std::move(request));
        co_return;
    }
    if (!QDesktopServices::openUrl(messageAddress(request)))
        throw AppException(QStringLiteral("aucune application de messagerie"));
}

void ShareSheet::setHandlerForTests(std::function<QCoro::Task<>(ShareRequest)> handler)
{
    testHandler() = std::move(handler);
}
