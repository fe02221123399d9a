#pragma once

// Drives widgets the way a user does: clicks, drags, keys and typing go through the
// application's event delivery, and pictures of widgets are kept for a person to look at.
// Each action fails the running test (and returns false) when a user could not do it:
// a hidden or disabled widget, a point outside it, no widget with the focus.

#include <QPoint>
#include <QString>
#include <Qt>

#include <optional>
#include <source_location>

class QWidget;

namespace mjtest {

#if defined(__cpp_lib_source_location)
using Where = std::source_location;
#else
// clang 14 with this libstdc++ has no std::source_location (the fuzz builds use it); the
// builtins give the caller's place the same way.
struct Where {
    static constexpr Where current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept
    {
        return Where { file, line };
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr unsigned line() const noexcept { return m_line; }
    const char* m_file = "";
    unsigned m_line = 0;
};
#endif

// Press and release at a point of the widget (its centre by default).
bool click(QWidget* widget, std::optional<QPoint> at = std::nullopt, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {}, Where where = Where::current());

// Press at `from`, move in `steps` even steps with the button held, release at `to`; both
// points in the widget's coordinates.
bool drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {}, int steps = 5, Where where = Where::current());

// Presses and releases a key, to the given widget or to the one with the focus.
bool key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, Where where = Where::current());
bool key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, Where where = Where::current());

// Types text key by key, into the given widget or the one with the focus.
bool type(QWidget* widget, const QString& text, Where where = Where::current());
bool type(const QString& text, Where where = Where::current());

// The folder that keeps this test's pictures after it ends: below MJ_ARTEFACT_DIR, or
// <build>/test-artefacts when run by CTest, named after the test. Made and written to the
// log on first use.
QString artefactDir();

// Renders the widget (a top-level window or any widget in one) into <folder>/<name>.png and
// returns the path; an empty text, and a failed test, when it could not be written. The
// name defaults to the test function and data tag; the folder to artefactDir().
QString grab(QWidget* widget, const QString& name = {}, const QString& folder = {}, Where where = Where::current());

}
