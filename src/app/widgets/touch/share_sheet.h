#pragma once

#include <QRectF>
#include <QString>
#include <QCoroTask>

#include <functional>
#include <optional>

// What a page hands to the desktop's share action: the text, its subject,
// and the window rectangle of the view that asked (where a share sheet
// would point from), when that view is laid out.
struct ShareRequest
{
    QString text;
    QString subject;
    std::optional<QRectF> origin;
};

// The share action of this desktop, which has no system share sheet: the
// text and subject go to the user's mail program as a new message (a
// "mailto:" address with subject and body, opened by the desktop's URL
// handler), from which the user sends or copies it.
class ShareSheet
{
public:
    ShareSheet() = delete;

    // Throws AppException when the desktop has no program for the message.
    static QCoro::Task<> partager(ShareRequest request);

    // The "mailto:" address that carries `request`, its text and subject
    // percent-encoded so that nothing in them can add another field.
    static QUrl messageAddress(const ShareRequest &request);

    // Tests see the requests here instead of the desktop.
    static void setHandlerForTests(std::function<QCoro::Task<>(ShareRequest)> handler);
};
