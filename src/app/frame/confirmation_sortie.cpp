#include "frame/confirmation_sortie.h"

#include "frame/log_categories.h"
#include "frame/process_end.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJSEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QCoroSignal>

#include <memory>

namespace {

std::function<void()> g_quitForTests;

} // namespace

// The dialog's answer, given once: the first one counts.
class ExitAnswer : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void answer(bool sortir)
    {
        if (m_answered)
            return;
        m_answered = true;
        emit answered(sortir);
    }

signals:
    void answered(bool sortir);

private:
    bool m_answered = false;
};

namespace {

// Opens the dialog over the window of `context`; its answer goes to `reponse`,
// which owns it.
bool openDialog(QQuickItem *context, QQmlEngine *engine, ExitAnswer *reponse)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Zuvex/widgets/tv/ExitDialog.qml")));
    QQmlContext *qmlCtx = qmlContext(context);
    QObject *dialogue = component.createWithInitialProperties(
        {{QStringLiteral("answer"), QVariant::fromValue<QObject *>(reponse)},
         {QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem())}},
        qmlCtx ? qmlCtx : engine->rootContext());
    if (!dialogue) {
        qCWarning(lcShell).noquote() << QStringLiteral("confirmerSortie: dialogue indisponible (")
                                            + component.errorString() + QStringLiteral(")");
        return false;
    }
    dialogue->setParent(reponse);
    QMetaObject::invokeMethod(dialogue, "open");
    return true;
}

} // namespace

QCoro::Task<> confirmerSortie(QQuickItem *context)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window()) {
        qCWarning(lcShell).noquote() << QStringLiteral("confirmerSortie: aucune fenêtre pour la question");
        co_return;
    }
    // Deleted later: the answer may come from inside the dialog's own signal.
    const std::unique_ptr<ExitAnswer, void (*)(ExitAnswer *)> reponse(new ExitAnswer,
                                                                            [](ExitAnswer *r) { r->deleteLater(); });
    // Closing the dialog hands the focus to the window's content: it goes
    // back where it was, as when any dialog closes.
    const QPointer<QQuickItem> focusAvant = context->window()->activeFocusItem();
    if (!openDialog(context, engine, reponse.get()))
        co_return;
    const bool sortir = co_await qCoro(reponse.get(), &ExitAnswer::answered);
    if (sortir) {
        ConfirmationSortie::quitter();
        co_return;
    }
    if (focusAvant && focusAvant->isVisible())
        focusAvant->forceActiveFocus(Qt::PopupFocusReason);
}

ConfirmationSortie *ConfirmationSortie::instance()
{
    static ConfirmationSortie *const object = new ConfirmationSortie;
    return object;
}

ConfirmationSortie *ConfirmationSortie::create(QQmlEngine *, QJSEngine *)
{
    ConfirmationSortie *object = instance();
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

void ConfirmationSortie::confirmerSortie(QQuickItem *context)
{
    ::confirmerSortie(context);
}

void ConfirmationSortie::quitter()
{
    if (g_quitForTests) {
        g_quitForTests();
        return;
    }
    // The event loop ends with code 0 and the host shuts the program down.
    ProcessEnd::quit(0);
}

void ConfirmationSortie::setQuitForTests(std::function<void()> quitter)
{
    g_quitForTests = std::move(quitter);
}

#include "confirmation_sortie.moc"
