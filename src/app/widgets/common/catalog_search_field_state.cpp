#include "widgets/common/catalog_search_field_state.h"

#include "core/errors.h"
#include "frame/focus_traversal_group.h"
#include "utils/run_detached.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QCoroSignal>

#include <exception>

namespace {

// Settled by the promise that a QML load action returns.
class JsLoadWaiter : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    bool failed = false;
    QString error;

    Q_INVOKABLE void resolve() { settle(false, {}); }
    Q_INVOKABLE void reject(const QJSValue &reason) { settle(true, reason.toString()); }

signals:
    void settled();

private:
    void settle(bool isFailure, const QString &reason)
    {
        if (done)
            return;
        done = true;
        failed = isFailure;
        error = reason;
        emit settled();
    }
};

bool onScreenKeyboardForTests = false;

} // namespace

void CatalogSearchFieldState::setOnScreenKeyboardForTests(bool onScreen)
{
    onScreenKeyboardForTests = onScreen;
}

CatalogSearchFieldState::CatalogSearchFieldState(QObject *parent)
    : QObject(parent)
    , m_onScreenKeyboard(onScreenKeyboardForTests)
    , m_fieldNode(new FocusNode(this))
    , m_frameNode(new FocusNode(this))
    , m_keyboardNode(new FocusNode(this))
{
    m_fieldNode->setDebugLabel(QStringLiteral("rechercheChamp"));
    m_frameNode->setDebugLabel(QStringLiteral("rechercheTuile"));
    m_keyboardNode->setDebugLabel(QStringLiteral("clavierTv"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { emit changed(m_pendingText); });
    connect(m_fieldNode, &FocusNode::hasFocusChanged, this, &CatalogSearchFieldState::updateFocused);
    connect(m_frameNode, &FocusNode::hasFocusChanged, this, &CatalogSearchFieldState::updateFocused);
}

CatalogSearchFieldState::~CatalogSearchFieldState()
{
    disconnect(m_metricsConnection);
}

void CatalogSearchFieldState::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    emit readyChanged();
    emit chipsChanged();
    emit clearShownChanged();
    // A read-only field that becomes editable under the user's focus takes
    // the focus again, so editing starts without leaving it.
    if (ready && m_fieldNode->hasFocus()) {
        giveUpFocus(m_fieldNode);
        afterFrame([this] { m_fieldNode->requestFocus(); });
    }
}

void CatalogSearchFieldState::setTv(bool tv)
{
    if (m_tv == tv)
        return;
    m_tv = tv;
    disconnect(m_metricsConnection);
    if (m_tv && qGuiApp) {
        m_metricsConnection = connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
                                      &CatalogSearchFieldState::keyboardGeometryChanged);
    }
    emit tvChanged();
}

void CatalogSearchFieldState::setDebounce(int milliseconds)
{
    if (m_debounce == milliseconds)
        return;
    m_debounce = milliseconds;
    emit debounceChanged();
}

void CatalogSearchFieldState::setSuggestionsJs(const QJSValue &function)
{
    m_suggestionsJs = function;
    if (function.isCallable()) {
        m_suggestions = [function](const QString &text) {
            return function.call({QJSValue(text)}).toVariant().toStringList();
        };
    } else {
        m_suggestions = {};
    }
    emit suggestionsChanged();
}

void CatalogSearchFieldState::setLoadActionJs(const QJSValue &function)
{
    m_loadActionJs = function;
    if (function.isCallable()) {
        QPointer<CatalogSearchFieldState> self(this);
        m_load = [function, self] { return callJsLoad(function, self); };
    } else {
        m_load = {};
    }
    emit loadActionChanged();
}

void CatalogSearchFieldState::setSuggestionFunction(SuggestionFunction function)
{
    m_suggestions = std::move(function);
    emit suggestionsChanged();
}

void CatalogSearchFieldState::setLoadFunction(LoadFunction function)
{
    m_load = std::move(function);
    emit loadActionChanged();
}

std::optional<int> CatalogSearchFieldState::pendingReportDelay() const
{
    if (!m_timer.isActive())
        return std::nullopt;
    return m_timer.interval();
}

void CatalogSearchFieldState::setText(const QString &text)
{
    if (m_text == text)
        return;
    const bool wasEmpty = m_text.isEmpty();
    m_text = text;
    emit textChanged();
    emit chipsChanged();
    if (wasEmpty != m_text.isEmpty())
        emit clearShownChanged();
}

void CatalogSearchFieldState::report(const QString &text, int delayMs)
{
    // One slot: a later edit replaces whatever report was pending.
    m_timer.stop();
    m_pendingText = text;
    m_timer.start(delayMs);
}

void CatalogSearchFieldState::_emit(const QString &text)
{
    setText(text);
    report(text, m_debounce);
}

void CatalogSearchFieldState::_emitVite()
{
    report(m_text, kDebounceOnScreenKeys);
}

void CatalogSearchFieldState::_choisir(const QString &title)
{
    m_timer.stop();
    setText(title);
    const QPointer<CatalogSearchFieldState> self(this);
    emit changed(title);
    if (!self)
        return;
    if (m_tv)
        _fermerClavier(true);
    else
        giveUpFocus(m_fieldNode);
}

void CatalogSearchFieldState::_clear()
{
    m_timer.stop();
    setText(QString());
    emit changed(QString());
}

QStringList CatalogSearchFieldState::_suggestionsPour(const QString &text)
{
    if (!m_ready || text.trimmed().isEmpty())
        return {};
    if (!m_memoText || *m_memoText != text) {
        m_memoText = text;
        m_memoList = m_suggestions ? m_suggestions(text) : QStringList();
    }
    return m_memoList;
}

void CatalogSearchFieldState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
    emit clearShownChanged();
}

QCoro::Task<> CatalogSearchFieldState::_load()
{
    if (m_loading || m_ready)
        co_return;
    const QPointer<CatalogSearchFieldState> self(this);
    setLoading(true);
    std::exception_ptr error;
    try {
        if (m_load) {
            QCoro::Task<> load = m_load();
            co_await std::move(load);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        self->setLoading(false);
    if (error)
        std::rethrow_exception(error);
}

void CatalogSearchFieldState::startLoad()
{
    runDetached([](QPointer<CatalogSearchFieldState> self) -> QCoro::Task<> {
        try {
            if (self) {
                QCoro::Task<> load = self->_load();
                co_await std::move(load);
            }
        } catch (...) {
            // The field shows nothing: a new tap tries again.
        }
    }(this));
}

QCoro::Task<> CatalogSearchFieldState::callJsLoad(QJSValue function, QPointer<CatalogSearchFieldState> self)
{
    const QJSValue result = function.call();
    if (result.isError())
        throw AppException(result.toString());
    QJSEngine *engine = self ? qjsEngine(self) : nullptr;
    if (!engine || !result.isObject() || !result.property(QStringLiteral("then")).isCallable())
        co_return;
    // The waiter outlives this state when the promise settles late; it goes
    // once it has settled.
    auto *waiter = new JsLoadWaiter;
    QJSEngine::setObjectOwnership(waiter, QJSEngine::CppOwnership);
    const QJSValue handle = engine->newQObject(waiter);
    result.property(QStringLiteral("then"))
        .callWithInstance(result, {handle.property(QStringLiteral("resolve")), handle.property(QStringLiteral("reject"))});
    if (!waiter->done)
        co_await qCoro(waiter, &JsLoadWaiter::settled);
    const bool failed = waiter->failed;
    const QString error = waiter->error;
    waiter->deleteLater();
    if (failed)
        throw AppException(error);
}

bool CatalogSearchFieldState::_toucheEnSaisie(int key, int cursor, int selectionStart, int selectionEnd)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        _sortirSaisie();
        return true;
    case Qt::Key_Down:
        _sortirEtNaviguer(FocusDirection::Down);
        return true;
    case Qt::Key_Up:
        _sortirEtNaviguer(FocusDirection::Up);
        return true;
    case Qt::Key_Left:
        // Only from the very start of the text; otherwise the caret moves.
        if (selectionStart == selectionEnd && cursor <= 0) {
            _sortirEtNaviguer(FocusDirection::Left);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CatalogSearchFieldState::_sortirSaisie()
{
    if (_bureau()) {
        // The box keeps the focus, without a caret: the user still sees
        // where it is, and the arrows go on from there.
        if (m_frameNode->item())
            m_frameNode->requestFocus();
        else
            giveUpFocus(m_fieldNode);
        return;
    }
    setEditing(false);
    giveUpFocus(m_fieldNode);
    afterFrame([this] {
        if (!m_editing)
            m_frameNode->requestFocus();
    });
}

void CatalogSearchFieldState::_sortirEtNaviguer(FocusDirection direction)
{
    if (_bureau()) {
        moveFocus(m_fieldNode->item(), direction);
        return;
    }
    _sortirSaisie();
    afterFrame([this, direction] { moveFocus(m_frameNode->item(), direction); });
}

void CatalogSearchFieldState::frameOk()
{
    if (m_editing)
        return;
    if (m_keyboardOpen) {
        _fermerClavier();
        return;
    }
    runDetached([](QPointer<CatalogSearchFieldState> self) -> QCoro::Task<> {
        try {
            if (self) {
                QCoro::Task<> entering = self->_entrerSaisie();
                co_await std::move(entering);
            }
        } catch (...) {
            // A failed load shows nothing; OK again tries again.
        }
    }(this));
}

QCoro::Task<> CatalogSearchFieldState::_entrerSaisie()
{
    const QPointer<CatalogSearchFieldState> self(this);
    if (!m_ready) {
        QCoro::Task<> load = _load();
        co_await std::move(load);
        if (!self || !self->m_ready)
            co_return;
    }
    self->_ouvrirClavier();
}

void CatalogSearchFieldState::_ouvrirClavier()
{
    setKeyboardOpen(true);
    afterFrame([this] { m_keyboardNode->requestFocus(); });
}

void CatalogSearchFieldState::_fermerClavier(bool versResultats)
{
    if (!m_keyboardOpen)
        return;
    setKeyboardOpen(false);
    afterFrame([this, versResultats] {
        // The box takes no focus while the system's text input runs.
        if (m_editing)
            return;
        m_frameNode->requestFocus();
        if (versResultats)
            afterFrame([this] { moveFocus(m_frameNode->item(), FocusDirection::Down); });
    });
}

void CatalogSearchFieldState::_taper(const QString &character)
{
    if (character == u" " && (m_text.isEmpty() || m_text.endsWith(u' ')))
        return;
    setText(m_text + character);
    _emitVite();
}

void CatalogSearchFieldState::_effacer()
{
    if (m_text.isEmpty())
        return;
    // A character outside the basic plane goes whole, never half a pair.
    const qsizetype n = m_text.size();
    const bool pair = n >= 2 && m_text.at(n - 1).isLowSurrogate() && m_text.at(n - 2).isHighSurrogate();
    setText(m_text.chopped(pair ? 2 : 1));
    _emitVite();
}

void CatalogSearchFieldState::_toutEffacer()
{
    if (!m_text.isEmpty())
        _clear();
}

void CatalogSearchFieldState::_clavierSysteme()
{
    _fermerClavier();
    _entrerSaisieSysteme();
}

void CatalogSearchFieldState::_entrerSaisieSysteme()
{
    setEditing(true);
    m_fieldNode->requestFocus();
}

void CatalogSearchFieldState::groupFocusLost()
{
    setKeyboardOpen(false);
}

bool CatalogSearchFieldState::backRequest()
{
    if (m_editing) {
        _sortirSaisie();
        return true;
    }
    if (m_keyboardOpen) {
        _fermerClavier();
        return true;
    }
    return false;
}

void CatalogSearchFieldState::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    emit editingChanged();
}

void CatalogSearchFieldState::setKeyboardOpen(bool open)
{
    if (m_keyboardOpen == open)
        return;
    m_keyboardOpen = open;
    emit keyboardOpenChanged();
}

void CatalogSearchFieldState::updateFocused()
{
    const bool focused = m_fieldNode->hasFocus() || m_frameNode->hasFocus();
    if (m_focused == focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}

void CatalogSearchFieldState::keyboardGeometryChanged()
{
    afterFrame([this] {
        if (m_editing && QGuiApplication::inputMethod()->keyboardRectangle().height() <= 0)
            _sortirSaisie();
    });
}

void CatalogSearchFieldState::afterFrame(std::function<void()> step)
{
    QTimer::singleShot(0, this, std::move(step));
}

void CatalogSearchFieldState::giveUpFocus(FocusNode *node)
{
    if (QQuickItem *item = node->item())
        item->setFocus(false);
}

bool CatalogSearchFieldState::moveFocus(QQuickItem *from, FocusDirection direction)
{
    if (!from || !from->window())
        return false;
    QQuickItem *scope = from->window()->contentItem();
    for (QQuickItem *p = from->parentItem(); p; p = p->parentItem()) {
        if (qobject_cast<FocusTraversalGroup *>(p)) {
            scope = p;
            break;
        }
    }
    return kPolitiqueFocus.inDirection(scope, from, direction);
}

#include "catalog_search_field_state.moc"
