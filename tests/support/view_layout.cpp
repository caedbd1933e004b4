#include "view_layout.h"

#include <QDir>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextLayout>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

bool wantsRightToLeft() { return qEnvironmentVariable("ZUVEX_TEST_DIRECTION") == QLatin1String("rtl"); }

// The window's own root mirrored, as MyApp mirrors it for Arabic: every
// view below it, dialogs on the overlay included, inherits the direction.
const char kMirrorRoot[] = "import QtQuick\n"
                           "QtObject {\n"
                           "    required property Item target\n"
                           "    Component.onCompleted: {\n"
                           "        target.LayoutMirroring.enabled = true\n"
                           "        target.LayoutMirroring.childrenInherit = true\n"
                           "    }\n"
                           "}\n";

qreal sceneOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *i = item->parentItem(); i; i = i->parentItem())
        if (i == ancestor)
            return true;
    return false;
}

bool related(const QQuickItem *a, const QQuickItem *b) { return isAncestor(a, b) || isAncestor(b, a); }

// The part of `rect` (in `item`'s coordinates) that shows: inside every
// clipping ancestor and inside the window.
QRectF shownRect(const QQuickItem *item, const QRectF &rect)
{
    QRectF shown = item->mapRectToScene(rect);
    for (const QQuickItem *i = item->parentItem(); i; i = i->parentItem())
        if (i->clip())
            shown &= i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    if (const QQuickWindow *window = item->window())
        shown &= QRectF(0, 0, window->width(), window->height());
    return shown;
}

QString describe(const QQuickItem *item)
{
    QString name = item->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(item->metaObject()->className()).section(QLatin1String("_QML"), 0, 0);
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            name += QStringLiteral(" \"%1\"").arg(text.left(40));
    }
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QStringLiteral("%1 [%2,%3 %4x%5]").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool isTextInput(const QQuickItem *item) { return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"); }

// Where a field's text goes: inside its paddings.
QRectF textArea(const QQuickItem *field)
{
    const qreal left = field->property("leftPadding").toReal();
    const qreal right = field->property("rightPadding").toReal();
    return {left, 0, std::max<qreal>(0, field->width() - left - right), field->height()};
}

// An outline icon: a canvas that draws a named shape, or the canvas of an
// item that has the name.
bool isIcon(const QQuickItem *item)
{
    if (!item->inherits("QQuickCanvasItem"))
        return false;
    if (!item->property("name").toString().isEmpty())
        return true;
    return item->parentItem() && !item->parentItem()->property("name").toString().isEmpty();
}

bool hasTapHandler(const QQuickItem *item)
{
    const QObjectList children = item->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickTapHandler") && child->property("enabled").toBool();
    });
}

// What the user can focus or press as one control. A pressable area that
// covers most of the screen is a backdrop (a tap outside closes), not one.
bool isInteractive(const QQuickItem *item, const QQuickItem *root)
{
    if (!item->isEnabled())
        return false;
    if (item->activeFocusOnTab() || item->inherits("QQuickAbstractButton") || isTextInput(item))
        return true;
    const bool pressable = item->inherits("QQuickMouseArea") ? item->property("acceptedButtons").toInt() != 0
                                                               : hasTapHandler(item);
    if (!pressable)
        return false;
    return item->width() * item->height() < 0.5 * root->width() * root->height();
}

// Where a Text's letters are drawn, in its own coordinates.
QRectF paintedRect(const QQuickItem *text)
{
    const qreal contentWidth = std::min(text->property("contentWidth").toReal(), text->width());
    const qreal contentHeight = std::min(text->property("contentHeight").toReal(), text->height());
    const int align = text->property("effectiveHorizontalAlignment").toInt();
    qreal x = 0;
    if (align & Qt::AlignRight)
        x = text->width() - contentWidth;
    else if (align & Qt::AlignHCenter)
        x = (text->width() - contentWidth) / 2;
    const int valign = text->property("verticalAlignment").toInt();
    qreal y = 0;
    if (valign & Qt::AlignBottom)
        y = text->height() - contentHeight;
    else if (valign & Qt::AlignVCenter)
        y = (text->height() - contentHeight) / 2;
    return {x, y, contentWidth, contentHeight};
}

// Whether the item lays out right to left (its LayoutMirroring, inherited
// or its own), read through the context it was made in.
bool mirrored(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (QQmlContext *context = qmlContext(i)) {
            const QQmlProperty enabled(item, QStringLiteral("LayoutMirroring.enabled"), context);
            return enabled.isValid() && enabled.read().toBool();
        }
    }
    return false;
}

// A letter or picture that no installed font draws shows as a box.
bool missesGlyphs(const QString &text, const QFont &font)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::any_of(runs.cbegin(), runs.cend(), [](const QGlyphRun &run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return glyphs.contains(0u);
    });
}

qreal area(const QRectF &r) { return r.isEmpty() ? 0 : r.width() * r.height(); }

void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() <= 0.01)
        return;
    out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

// The focused item under `root`, if any.
QQuickItem *focusedIn(QQuickItem *root)
{
    QQuickItem *focus = root->window() ? root->window()->activeFocusItem() : nullptr;
    return focus && (focus == root || root->isAncestorOf(focus)) ? focus : nullptr;
}

// The relative luminance of a colour, and the contrast ratio of two.
qreal luminance(const QColor &c)
{
    const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What lies under a text's letters in `shot`: the commonest colour of its
// painted box (letters cover the lesser part of it).
QColor groundUnder(const QQuickItem *text, const QImage &shot)
{
    const qreal ratio = shot.devicePixelRatio();
    const QRect box = QRectF(text->mapRectToScene(paintedRect(text)).topLeft() * ratio,
                             text->mapRectToScene(paintedRect(text)).size() * ratio)
                          .toAlignedRect()
                          .intersected(shot.rect());
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[shot.pixel(x, y) & 0xF0F0F0];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), commonest = it.key();
    return QColor::fromRgb(commonest | 0x080808);
}

} // namespace

// The texts of a focused stop, each on what the window draws under it: a
// contrast below 3 to 1 (grey on the focus's gold) reads badly from a sofa.
QStringList ViewLayout::unreadable(QQuickItem *frame, const QImage &shot) const
{
    QStringList out;
    QList<QQuickItem *> items;
    collect(frame, items);
    for (const QQuickItem *item : std::as_const(items)) {
        if (!item->inherits("QQuickText") || item->property("text").toString().trimmed().isEmpty())
            continue;
        const qreal opacity = sceneOpacity(item);
        if (opacity <= 0.01 || shownRect(item, paintedRect(item)).isEmpty())
            continue;
        const QColor ground = groundUnder(item, shot);
        QColor ink = item->property("color").value<QColor>();
        const qreal alpha = ink.alphaF() * opacity;
        ink = QColor::fromRgbF(ink.redF() * alpha + ground.redF() * (1 - alpha),
                               ink.greenF() * alpha + ground.greenF() * (1 - alpha),
                               ink.blueF() * alpha + ground.blueF() * (1 - alpha));
        if (const qreal ratio = contrast(ink, ground); ratio < 3)
            out << QStringLiteral("unreadable when focused (contrast %1 to 1, %2 on %3): %4")
                       .arg(ratio, 0, 'f', 1)
                       .arg(ink.name(), ground.name(), describe(item));
    }
    return out;
}

ViewLayout::ViewLayout(bool rightToLeft)
    : m_rightToLeft(rightToLeft)
{
}

void ViewLayout::install(QQmlEngine *engine)
{
    static ViewLayout *instance = nullptr;
    if (!instance) {
        instance = new ViewLayout(wantsRightToLeft());
        instance->setParent(qApp);
        if (instance->m_rightToLeft) {
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
            // A test that chooses a language sets the direction from it:
            // this run stays right to left all the same.
            QObject::connect(qGuiApp, &QGuiApplication::layoutDirectionChanged, instance, [](Qt::LayoutDirection d) {
                if (d != Qt::RightToLeft)
                    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
            });
            qApp->installEventFilter(instance);
        }
    }
    instance->m_engine = engine;
    qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "ViewLayout", instance);
}

bool ViewLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->inherits("QQuickWindow"))
        mirror(watched);
    return QObject::eventFilter(watched, event);
}

void ViewLayout::mirror(QObject *object)
{
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window || !m_engine || window->property("zuvexMirrored").toBool())
        return;
    window->setProperty("zuvexMirrored", true);
    QQmlComponent component(m_engine);
    component.setData(kMirrorRoot, QUrl(QStringLiteral("qrc:/zuvex-test/MirrorRoot.qml")));
    QObject *binder = component.createWithInitialProperties(
        {{QStringLiteral("target"), QVariant::fromValue(window->contentItem())}});
    if (!binder) {
        qWarning().noquote() << "ViewLayout:" << component.errorString();
        return;
    }
    binder->setParent(window);
}

QStringList ViewLayout::problems(QQuickItem *root, const QVariantMap &options, const QImage &shot) const
{
    QStringList out;
    if (!root)
        return {QStringLiteral("no item to check")};
    const QStringList mayElide = options.value(QStringLiteral("mayElide")).toStringList();
    QList<QQuickItem *> items;
    collect(root, items);

    QList<QQuickItem *> interactive;
    QList<QQuickItem *> icons;
    for (QQuickItem *item : std::as_const(items)) {
        if (sceneOpacity(item) <= 0.01)
            continue;
        if (isInteractive(item, root))
            interactive.append(item);
        // A faint picture behind a card's texts is a watermark, drawn to
        // be read through.
        if (isIcon(item) && sceneOpacity(item) >= 0.3)
            icons.append(item);
    }

    const auto ownRect = [](const QQuickItem *item) {
        return isTextInput(item) ? textArea(item) : QRectF(0, 0, item->width(), item->height());
    };

    // Two controls on one spot: a tap or a click reaches only the top one.
    for (qsizetype i = 0; i < interactive.size(); ++i) {
        const QRectF a = shownRect(interactive[i], ownRect(interactive[i]));
        if (a.isEmpty())
            continue;
        for (qsizetype j = i + 1; j < interactive.size(); ++j) {
            if (related(interactive[i], interactive[j]))
                continue;
            const QRectF b = shownRect(interactive[j], ownRect(interactive[j]));
            if (b.isEmpty())
                continue;
            // Focus growth makes neighbours touch; a real overlap covers a
            // good part of the smaller control. A small button drawn inside
            // a larger control (a star on a card) is placed there on
            // purpose, unless it stands over a field's text.
            const bool aSmall = area(a) < area(b);
            const QRectF &small = aSmall ? a : b;
            const QRectF &large = aSmall ? b : a;
            const QQuickItem *largeItem = aSmall ? interactive[j] : interactive[i];
            if (!isTextInput(largeItem) && large.contains(small) && area(small) < 0.5 * area(large))
                continue;
            if (area(a & b) > 0.2 * std::min(area(a), area(b)))
                out << QStringLiteral("overlap: %1 and %2").arg(describe(interactive[i]), describe(interactive[j]));
        }
    }

    for (QQuickItem *item : std::as_const(items)) {
        if (sceneOpacity(item) <= 0.01)
            continue;
        // A column places its items at x 0 whatever the direction: a
        // narrower one stays on the left unless it is anchored.
        const QQuickItem *column = item->parentItem();
        if (m_rightToLeft && column && column != root->parentItem() && column->inherits("QQuickColumn")
            && item->width() > 0 && item->x() < 1 && column->width() - item->width() > 8 && mirrored(item))
            out << QStringLiteral("on the left of a right-to-left column: %1").arg(describe(item));
        // A row (an icon and its heading) placed by hand at x 0 stays on
        // the left over what it heads, which starts on the right.
        if (m_rightToLeft && column && column != root->parentItem() && item->inherits("QQuickRow")
            && !column->inherits("QQuickBasePositioner") && !column->inherits("QQuickLayout") && item->width() > 0
            && item->x() < 1 && column->width() - item->width() > 8 && mirrored(item))
            out << QStringLiteral("on the left of a right-to-left layout: %1").arg(describe(item));
        const bool text = item->inherits("QQuickText");
        const bool field = isTextInput(item);
        if (!text && !field)
            continue;
        const QString content = item->property("text").toString();
        if (content.trimmed().isEmpty())
            continue;
        if (item->width() < 1) {
            out << QStringLiteral("no room: %1").arg(describe(item));
            continue;
        }
        if (text && missesGlyphs(content, item->property("font").value<QFont>()))
            out << QStringLiteral("drawn as boxes: %1").arg(describe(item));
        if (text) {
            // A text shrunk to fit, or set small, that nobody reads from a sofa.
            const int shown = item->property("fontInfo").value<QJSValue>().property(QStringLiteral("pixelSize")).toInt();
            if (shown > 0 && shown < 9)
                out << QStringLiteral("too small (%1 px): %2").arg(shown).arg(describe(item));
        }
        QRectF letters = field ? textArea(item) : paintedRect(item);
        if (text) {
            if (item->property("truncated").toBool() && !mayElide.contains(content))
                out << QStringLiteral("cut: %1").arg(describe(item));
            const qreal natural = item->property("contentWidth").toReal();
            if (!item->clip() && item->property("elide").toInt() == 0 && item->property("wrapMode").toInt() == 0
                && natural > item->width() + 1)
                out << QStringLiteral("runs past its box: %1").arg(describe(item));
            // A one-line text left to its own direction in a mirrored
            // layout: Latin names stay on the left while all around them
            // starts on the right.
            if (m_rightToLeft && item->property("lineCount").toInt() == 1
                && item->width() - item->property("leftPadding").toReal() - item->property("rightPadding").toReal()
                           - item->property("contentWidth").toReal() > 8
                && item->property("effectiveHorizontalAlignment").toInt() == Qt::AlignLeft && mirrored(item))
                out << QStringLiteral("starts on the left in a right-to-left layout: %1").arg(describe(item));
            // Past the parent: letters that leave a parent with a size of
            // its own are drawn over whatever lies beside it.
            const QQuickItem *parent = item->parentItem();
            if (parent && parent != root->parentItem() && parent->width() > 0 && !isIcon(parent)) {
                const QRectF inParent = item->mapRectToItem(parent, letters);
                if (inParent.left() < -2 || inParent.right() > parent->width() + 2)
                    out << QStringLiteral("past its parent: %1 in %2").arg(describe(item), describe(parent));
            }
        }
        const QRectF shown = shownRect(item, letters);
        if (shown.isEmpty())
            continue;
        for (const QQuickItem *icon : std::as_const(icons)) {
            if (related(icon, item))
                continue;
            const QRectF drawn = shownRect(icon, QRectF(0, 0, icon->width(), icon->height()));
            if (area(shown & drawn) > 0.15 * std::min(area(shown), area(drawn)))
                out << QStringLiteral("under an icon: %1 under %2").arg(describe(item), describe(icon));
        }
    }
    // The focused stop's frame, grown by its focus scale, drawn whole, its
    // texts readable on what lies under them.
    if (QQuickItem *focus = focusedIn(root)) {
        QQuickItem *frame = focus;
        while (frame != root && !frame->activeFocusOnTab() && frame->parentItem())
            frame = frame->parentItem();
        const QRectF drawn = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const bool kit = frame->findChild<QQuickItem *>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly);
        const QQuickWindow *window = frame->window();
        if (!QRectF(-1, -1, window->width() + 2, window->height() + 2).contains(drawn))
            out << QStringLiteral("focus frame clipped: %1 by the window's edge").arg(describe(frame));
        // `options.glowRoom`: the room the stop's glow needs around its
        // frame, inside the window and any clipping area.
        const qreal room = options.value(QStringLiteral("glowRoom")).toReal();
        const QRectF glow = drawn.adjusted(-room, -room, room, room);
        if (room > 0 && !QRectF(-1, -1, window->width() + 2, window->height() + 2).contains(glow))
            out << QStringLiteral("focus glow cut: %1 by the window's edge").arg(describe(frame));
        for (const QQuickItem *i = frame->parentItem(); i; i = i->parentItem()) {
            if (!i->clip())
                continue;
            const QRectF clipRect = i->mapRectToScene(QRectF(0, 0, i->width(), i->height())).adjusted(-1, -1, 1, 1);
            if (!clipRect.contains(drawn)) {
                out << QStringLiteral("focus frame clipped: %1 by %2").arg(describe(frame), describe(i));
                break;
            }
            if (room > 0 && !clipRect.contains(glow)) {
                out << QStringLiteral("focus glow cut: %1 by %2").arg(describe(frame), describe(i));
                break;
            }
        }
        // The focus kit's own stops: a card that draws its focus its own
        // way keeps the colours it is given.
        if (!shot.isNull() && kit)
            out << unreadable(frame, shot);
    }
    out.removeDuplicates();
    return out;
}

QStringList ViewLayout::check(QQuickItem *root, const QString &name, const QVariantMap &options) const
{
    // Focus growth and fades run for up to 200 ms: the screen as it rests.
    QTest::qWait(250);
    const QImage shot = capture(root, name);
    return problems(root, options, shot);
}

QString ViewLayout::drawnText(QQuickItem *text) const
{
    if (!text)
        return {};
    const QString content = text->property("text").toString();
    QTextLayout layout(content, text->property("font").value<QFont>());
    layout.beginLayout();
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    QList<QPair<qreal, QChar>> placed;
    for (int i = 0; i < content.size(); ++i) {
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        // Direction marks and isolates draw nothing.
        if (content.at(i).category() == QChar::Other_Format)
            continue;
        if (!runs.isEmpty() && !runs.first().positions().isEmpty())
            placed.append({runs.first().positions().first().x(), content.at(i)});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QString out;
    for (const auto &[x, c] : std::as_const(placed))
        out += c;
    return out;
}

QImage ViewLayout::capture(QQuickItem *item, const QString &name) const
{
    if (!item || !item->window())
        return {};
    const QImage shot = item->window()->grabWindow();
    if (name.isEmpty())
        return shot;
    const QString dir = qEnvironmentVariable("ZUVEX_ARTEFACT_DIR", QDir::tempPath()) + QStringLiteral("/views-")
                        + (m_rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    QDir().mkpath(dir);
    shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return shot;
}
