#pragma once

#include "frame/focus_node.h"
#include "frame/focus_policy.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <functional>
#include <optional>

// The state of one catalogue search field (CatalogSearchField.qml draws
// it): the typed text, the quiet time before the query is reported to the
// owner (`changed`), the suggestion chips, the load of a catalogue that is
// not there yet, and the focus rules of its TV layouts. It never searches:
// the owner filters its own lists and supplies the suggestion function.
//
// Layouts: touch (`tv` false); TV desktop (`tv` and `bureau`: the text field
// is an ordinary focus stop that takes the physical keyboard); TV on-screen
// keyboard (`tv` without `bureau`: the framed box is one focus stop whose OK
// opens the keyboard). `bureau` holds whenever `tv` does on this build, so
// the keyboard layout is never chosen; its rules are kept so the test can be
// widened without redesign.
//
// Report times: 300 ms (`debounce`) after typing, 120 ms after an on-screen
// key, both in one timer slot, so any later edit replaces a pending report;
// a picked chip or a clear reports at once and cancels it.
class CatalogSearchFieldState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The list searched is loaded; until then the box is read-only, has no
    // chips and a tap on it loads.
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged)
    Q_PROPERTY(int debounce READ debounce WRITE setDebounce NOTIFY debounceChanged)
    // From QML: a function from a text to a list of suggestion titles.
    Q_PROPERTY(QJSValue suggestions READ suggestionsJs WRITE setSuggestionsJs NOTIFY suggestionsChanged)
    // From QML: the load, a function that returns a promise (or nothing when
    // it completes at once).
    Q_PROPERTY(QJSValue loadAction READ loadActionJs WRITE setLoadActionJs NOTIFY loadActionChanged)

    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(bool keyboardOpen READ keyboardOpen NOTIFY keyboardOpenChanged)
    Q_PROPERTY(bool bureau READ bureau NOTIFY tvChanged)
    // The clear button stands after the text (a spinner instead while loading).
    Q_PROPERTY(bool clearShown READ clearShown NOTIFY clearShownChanged)
    // The suggestion titles for the current text.
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged)
    // Focus handles of the text field, the framed box and the first key of
    // the on-screen keyboard; the view attaches them.
    Q_PROPERTY(FocusNode *fieldNode READ fieldNode CONSTANT)
    Q_PROPERTY(FocusNode *frameNode READ frameNode CONSTANT)
    Q_PROPERTY(FocusNode *keyboardNode READ keyboardNode CONSTANT)

public:
    static constexpr int kDebounceOnScreenKeys = 120;

    using SuggestionFunction = std::function<QStringList(const QString &)>;
    using LoadFunction = std::function<QCoro::Task<>()>;

    explicit CatalogSearchFieldState(QObject *parent = nullptr);
    ~CatalogSearchFieldState() override;

    bool ready() const { return m_ready; }
    void setReady(bool ready);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    int debounce() const { return m_debounce; }
    void setDebounce(int milliseconds);
    QJSValue suggestionsJs() const { return m_suggestionsJs; }
    void setSuggestionsJs(const QJSValue &function);
    QJSValue loadActionJs() const { return m_loadActionJs; }
    void setLoadActionJs(const QJSValue &function);
    // The C++ forms of `suggestions` and `loadAction`.
    void setSuggestionFunction(SuggestionFunction function);
    void setLoadFunction(LoadFunction function);
    // Makes `field` (a CatalogSearchFieldState; anything else is left alone)
    // load through `owner`'s `load` and wait for it, so the read-only box
    // shows its loading state until the list is there. A gone owner loads
    // nothing.
    template <typename Owner>
    static void bindLoad(QObject *field, Owner *owner, QCoro::Task<> (Owner::*load)())
    {
        if (auto *searchField = qobject_cast<CatalogSearchFieldState *>(field))
            searchField->setLoadFunction([o = QPointer<Owner>(owner), load] { return loadThrough(o, load); });
    }

    QString text() const { return m_text; }
    bool loading() const { return m_loading; }
    bool focused() const { return m_focused; }
    bool editing() const { return m_editing; }
    bool keyboardOpen() const { return m_keyboardOpen; }
    bool bureau() const { return _bureau(); }
    bool clearShown() const { return m_ready && !m_loading && !m_text.isEmpty(); }
    QStringList chips() { return _suggestionsPour(m_text); }
    FocusNode *fieldNode() const { return m_fieldNode; }
    FocusNode *frameNode() const { return m_frameNode; }
    FocusNode *keyboardNode() const { return m_keyboardNode; }

    // The interval of the pending report, or nothing (for tests).
    std::optional<int> pendingReportDelay() const;
    // Lets tests reach the on-screen keyboard layout, which this build
    // never chooses. Read when a state is made.
    static void setOnScreenKeyboardForTests(bool onScreen);

    // --- Text ---

    // A change typed into the text field: reported after `debounce`.
    Q_INVOKABLE void _emit(const QString &text);
    // A chip was picked: the text becomes the title (caret at its end) and is
    // reported at once.
    Q_INVOKABLE void _choisir(const QString &title);
    // The clear button: the empty text, reported at once.
    Q_INVOKABLE void _clear();
    // What views call to empty the field (its clear button, a view that
    // starts afresh): the same as `_clear`.
    Q_INVOKABLE void clear() { _clear(); }
    // The suggestions for `text`, asked of the owner once per distinct text.
    QStringList _suggestionsPour(const QString &text);

    // --- Load ---

    // Runs the owner's load unless one runs or the list is ready; `loading`
    // meanwhile. Its error reaches the caller; nothing is shown.
    QCoro::Task<> _load();
    // A tap on the read-only box: _load without waiting, errors dropped.
    Q_INVOKABLE void startLoad();

    // --- Keys of the TV text field ---

    // The text field's key-down handler (`cursor`, `selectionStart`,
    // `selectionEnd` as the field has them): true when the key was used.
    Q_INVOKABLE bool _toucheEnSaisie(int key, int cursor, int selectionStart, int selectionEnd);
    // The text field gives up the focus (and leaves system text input).
    Q_INVOKABLE void _sortirSaisie();
    void _sortirEtNaviguer(FocusDirection direction);

    // --- On-screen keyboard layout ---

    // OK on the framed box.
    Q_INVOKABLE void frameOk();
    // The keys of the keyboard.
    Q_INVOKABLE void _taper(const QString &character);
    Q_INVOKABLE void _effacer();
    Q_INVOKABLE void _toutEffacer();
    Q_INVOKABLE void _clavierSysteme();
    Q_INVOKABLE void _fermerClavier(bool versResultats = false);
    // The focus left the whole field (box, keyboard and chips).
    Q_INVOKABLE void groupFocusLost();
    // A Back request while the field is shown: true when the field used it
    // (leaving system input or closing the keyboard).
    Q_INVOKABLE bool backRequest();

    QCoro::Task<> _entrerSaisie();
    void _ouvrirClavier();
    void _entrerSaisieSysteme();

signals:
    // The query for the owner: after the quiet time, or at once.
    void changed(const QString &query);
    void readyChanged();
    void tvChanged();
    void debounceChanged();
    void suggestionsChanged();
    void loadActionChanged();
    void textChanged();
    void loadingChanged();
    void focusedChanged();
    void editingChanged();
    void keyboardOpenChanged();
    void clearShownChanged();
    void chipsChanged();

private:
    template <typename Owner>
    static QCoro::Task<> loadThrough(QPointer<Owner> owner, QCoro::Task<> (Owner::*load)())
    {
        if (owner) {
            QCoro::Task<> loading = (owner.data()->*load)();
            co_await std::move(loading);
        }
    }

    bool _bureau() const { return m_tv && !m_onScreenKeyboard; }
    void setText(const QString &text);
    void report(const QString &text, int delayMs);
    void _emitVite();
    void setLoading(bool loading);
    void setEditing(bool editing);
    void setKeyboardOpen(bool open);
    void updateFocused();
    void keyboardGeometryChanged();
    // Runs `step` on the next turn of the event loop, once the view has
    // followed the state, unless this state is gone by then.
    void afterFrame(std::function<void()> step);
    static void giveUpFocus(FocusNode *node);
    static bool moveFocus(QQuickItem *from, FocusDirection direction);
    static QCoro::Task<> callJsLoad(QJSValue function, QPointer<CatalogSearchFieldState> self);

    bool m_ready = false;
    bool m_tv = false;
    const bool m_onScreenKeyboard;
    int m_debounce = 300;
    QJSValue m_suggestionsJs;
    QJSValue m_loadActionJs;
    SuggestionFunction m_suggestions;
    LoadFunction m_load;

    QString m_text;
    QString m_pendingText;
    QTimer m_timer;
    bool m_loading = false;
    bool m_focused = false;
    bool m_editing = false;
    bool m_keyboardOpen = false;
    std::optional<QString> m_memoText;
    QStringList m_memoList;

    FocusNode *m_fieldNode;
    FocusNode *m_frameNode;
    FocusNode *m_keyboardNode;
    QMetaObject::Connection m_metricsConnection;
};
