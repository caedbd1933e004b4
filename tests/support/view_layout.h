#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QQmlEngine;
class QQuickItem;

// The views' tests run in both reading directions: ZUVEX_TEST_DIRECTION=rtl
// lays every window out right to left, as the program does for Arabic,
// whatever language a test chooses. QML: `ViewLayout` from "ZuvexTest".
class ViewLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)
    // The arrows that go on along the reading order and back: Right and
    // Left, the other way round in a right-to-left run.
    Q_PROPERTY(int forwardKey READ forwardKey CONSTANT)
    Q_PROPERTY(int backwardKey READ backwardKey CONSTANT)

public:
    // Sets the run's direction and registers the QML singleton.
    static void install(QQmlEngine *engine);

    bool rightToLeft() const { return m_rightToLeft; }
    int forwardKey() const { return m_rightToLeft ? Qt::Key_Left : Qt::Key_Right; }
    int backwardKey() const { return m_rightToLeft ? Qt::Key_Right : Qt::Key_Left; }

    // Keeps a picture of the window of `root` as
    // "<artefacts>/views-<ltr|rtl>/<name>.png", and says what is wrong with
    // the layout under `root`, one line a fault (empty: none): focus stops
    // or fields that overlap, a text with no room, cut or running past its
    // box or its parent, a text under an icon, the focused stop's frame cut
    // (by a clipping area or the window's edge) or, for a stop of the focus
    // kit (TvFocusable), its texts unreadable on what is drawn under them.
    // `options.mayElide`: texts that may be cut (long provider names);
    // `options.glowRoom`: pixels the focused stop's glow needs around its
    // frame, inside the window and any clipping area.
    Q_INVOKABLE QStringList check(QQuickItem *root, const QString &name, const QVariantMap &options = {}) const;

    // The letters of a Text as they are drawn, left to right on one line:
    // "34 / 6" where "6 / 34" was written and laid out in the wrong direction.
    Q_INVOKABLE QString drawnText(QQuickItem *text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ViewLayout(bool rightToLeft);
    void mirror(QObject *window);
    QStringList problems(QQuickItem *root, const QVariantMap &options, const QImage &shot) const;
    QStringList unreadable(QQuickItem *frame, const QImage &shot) const;
    // The window's picture, kept under `name` when it has one.
    QImage capture(QQuickItem *item, const QString &name) const;

    bool m_rightToLeft = false;
    QQmlEngine *m_engine = nullptr;
};
