/*
 * Drives widgets as a user would and reports failures through Qt Test at the caller's source
 * location. Before acting, each action checks that the widget is visible and enabled, and for
 * mouse actions that the point lies inside it; if not, it fails the current test instead. Mouse
 * actions build spontaneous events with advancing timestamps, key and text actions go through
 * QTest, and the variants without a widget use the focus widget. grab saves a PNG of a widget in a
 * per-test artefact directory and numbers repeated default names.
 */
#include "support/WidgetDriver.h"

#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <map>

namespace mjtest {

namespace {

bool fail(const QString& text, const Where& where)
{
    // The failure is recorded at where's file and line, so the report points at the test's own
    // call; returning false lets callers return this directly.
    QTest::qFail(qPrintable(text), where.file_name(), int(where.line()));
    return false;
}

QString nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    // Example: QPushButton#ok, or just QLabel when the object has no name.
    return QString::fromLatin1(widget->metaObject()->className()) + (name.isEmpty() ? QString() : "#" + name);
}

// A user can reach the widget: it is shown and takes input.
bool reachable(QWidget* widget, const Where& where)
{
    if (!widget)
        return fail(QStringLiteral("no widget to act on"), where);
    if (!widget->isVisible())
        return fail(nameOf(widget) + QStringLiteral(" is not visible"), where);
    if (!widget->isEnabled())
        return fail(nameOf(widget) + QStringLiteral(" is disabled"), where);
    return true;
}

bool inside(QWidget* widget, QPoint point, const Where& where)
{
    if (widget->rect().contains(point))
        return true;
    return fail(QStringLiteral("(%1, %2) is outside %3 (%4x%5)")
                    .arg(point.x())
                    .arg(point.y())
                    .arg(nameOf(widget))
                    .arg(widget->width())
                    .arg(widget->height()),
        where);
}

// Delivered as the platform would deliver it, like QTest's own mouse events.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
    Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
    // This shares QTest's timestamp counter, so these events and QTest's own keep one rising
    // order, each 20 ms after the last.
    QTest::lastMouseTimestamp += 20;
    event.setTimestamp(ulong(QTest::lastMouseTimestamp));
    // Marked spontaneous so the widget treats it like platform input; notify delivers it
    // synchronously.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

QWidget* focusWidget(const Where& where)
{
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        fail(QStringLiteral("no widget has the focus"), where);
    return widget;
}

QString fileName(const QString& text)
{
    // Each run of characters outside letters, digits, underscore, dot and hyphen becomes a single
    // underscore.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]+"));
    return QString(text).replace(unsafe, QStringLiteral("_"));
}

}

bool click(
    QWidget* widget, std::optional<QPoint> at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Where where)
{
    if (!reachable(widget, where))
        return false;
    const QPoint point = at.value_or(widget->rect().center());
    if (!inside(widget, point, where))
        return false;
    // The press lists the button as held and the release lists none, since after releasing nothing
    // is held.
    sendMouse(widget, QEvent::MouseButtonPress, point, button, button, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, point, button, Qt::NoButton, modifiers);
    // A second click must not look like a double click.
    QTest::lastMouseTimestamp += QApplication::doubleClickInterval();
    return true;
}

bool drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int steps,
    Where where)
{
    if (!reachable(widget, where) || !inside(widget, from, where))
        return false;
    if (steps < 1)
        return fail(QStringLiteral("a drag needs at least one step"), where);
    sendMouse(widget, QEvent::MouseButtonPress, from, button, button, modifiers);
    for (int i = 1; i <= steps; ++i) {
        // The path is divided into equal steps ending exactly on to. Example: from (0,0) to
        // (10,20) in 2 steps moves to (5,10), then (10,20).
        const QPoint step = from + (to - from) * i / steps;
        // The pointer may leave the widget on the way; the widget keeps the events.
        sendMouse(widget, QEvent::MouseMove, step, Qt::NoButton, button, modifiers);
    }
    sendMouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
    // As after a click, the jump keeps the next press from counting as a double click.
    QTest::lastMouseTimestamp += QApplication::doubleClickInterval();
    return true;
}

bool key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, Where where)
{
    if (!reachable(widget, where))
        return false;
    QTest::keyClick(widget, key, modifiers);
    return true;
}

bool key(Qt::Key k, Qt::KeyboardModifiers modifiers, Where where)
{
    // With no focus widget, focusWidget has already failed the test, and nothing is sent.
    QWidget* widget = focusWidget(where);
    return widget && key(widget, k, modifiers, where);
}

bool type(QWidget* widget, const QString& text, Where where)
{
    if (!reachable(widget, where))
        return false;
    QTest::keyClicks(widget, text);
    return true;
}

bool type(const QString& text, Where where)
{
    QWidget* widget = focusWidget(where);
    return widget && type(widget, text, where);
}

QString artefactDir()
{
    // This is computed once per process. The order is MJ_ARTEFACT_DIR, then
    // MJ_BINARY_DIR/test-artefacts, then the user's original TMPDIR or /tmp. The private TMPDIR is
    // avoided because the private root is deleted at exit, which would take the pictures with it.
    static const QString dir = [] {
        QString base = qEnvironmentVariable("MJ_ARTEFACT_DIR");
        if (base.isEmpty() && !qEnvironmentVariableIsEmpty("MJ_BINARY_DIR"))
            base = qEnvironmentVariable("MJ_BINARY_DIR") + QStringLiteral("/test-artefacts");
        if (base.isEmpty())
            base = userValue("TMPDIR").value_or(QStringLiteral("/tmp")) + QStringLiteral("/mjtest-artefacts");
        const QString path = QDir(base).absoluteFilePath(testName().isEmpty() ? QStringLiteral("test") : testName());
        QDir().mkpath(path);
        qInfo().noquote() << "Pictures of this test are kept in" << path;
        return path;
    }();
    return dir;
}

QString grab(QWidget* widget, const QString& name, const QString& folder, Where where)
{
    if (!widget) {
        fail(QStringLiteral("no widget to grab"), where);
        return {};
    }
    QString base = name;
    if (base.isEmpty()) {
        // The default name comes from the current test function and data tag. Example:
        // testLogin-wrong pass, then testLogin-wrong pass-2 for a second picture, which fileName
        // turns into testLogin-wrong_pass-2.
        base = QString::fromLatin1(QTest::currentTestFunction() ? QTest::currentTestFunction() : "grab");
        if (QTest::currentDataTag() && *QTest::currentDataTag())
            base += QLatin1Char('-') + QString::fromUtf8(QTest::currentDataTag());
        // Several pictures of one test function do not overwrite each other.
        static std::map<QString, int> taken;
        // The counter lives for the whole process and is keyed by the name before numbering.
        const int n = ++taken[base];
        if (n > 1)
            base += QStringLiteral("-%1").arg(n);
    }
    const QString dir = folder.isEmpty() ? artefactDir() : folder;
    if (!QDir().mkpath(dir)) {
        fail(QStringLiteral("cannot make %1").arg(dir), where);
        return {};
    }
    const QString path = QDir(dir).absoluteFilePath(fileName(base) + QStringLiteral(".png"));
    const QPixmap picture = widget->grab();
    // A null pixmap, such as one from a widget of zero size, counts as a failure, as does a failed
    // save.
    if (picture.isNull() || !picture.save(path, "PNG")) {
        fail(QStringLiteral("cannot write the picture of %1 to %2").arg(nameOf(widget), path), where);
        return {};
    }
    qInfo().noquote() << "Picture of" << nameOf(widget) << "written to" << path;
    return path;
}

}
