/*
 * Runs the client's application object. Any exception that escapes an event handler becomes a
 * fatal error with a readable text. With -d or --debug it opens a debug dialog. While that dialog
 * exists, an application-wide event filter tracks which widgets the pointer is inside, and once
 * per event-loop pass it hands the dialog the style-sheet selector path of the innermost one.
 */
#include "client/MahjongApplication.h"

#include "app/Logging.h"
#include "app/PaintThreads.h"
#include "base/Errors.h"
#include "client/DebugDialog.h"
#include "ui/MahjongStyle.h"

#include <QEvent>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <exception>

MahjongApplication::MahjongApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installEventFilter(this);
    keepPaintFillsOnOneThread();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-d") == 0 || std::strcmp(argv[i], "--debug") == 0) {
            m_debugDialog = new DebugDialog;
            connect(m_debugDialog, &DebugDialog::loadStyleSheet, this, &MahjongApplication::loadStyleSheet);
            m_debugDialog->show();
            break;
        }
    }
    // Windows are transparent; the style sheet paints the real backgrounds.
    setPalette(mj::clientPalette(palette()));
}

MahjongApplication::~MahjongApplication()
{
    delete m_debugDialog;
    m_debugDialog = nullptr;
    m_hoveredWidgets.clear();
}

QString MahjongApplication::fatalTextForCurrentException()
{
    try {
        // Rethrows the exception being handled, so this may only be called from inside a catch
        // block. The handlers below are tried in the order written.
        throw;
    } catch (const server_error& e) {
        return tr("Invalid server data.\nRefused with message: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (const internal_error& e) {
        // The internal text goes only to the log; the user sees a fixed message.
        writeLogText(QString::fromLocal8Bit(e.what()));
        return tr("Internal error");
    } catch (const std::exception& e) {
        return tr("Unhandled Runtime Error.\nError text: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return tr("Unhandled Runtime Error.");
    }
}

bool MahjongApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QByteArray text = fatalTextForCurrentException().toLocal8Bit();
        // The text is passed as an argument, not as the format, so a percent sign in it prints as
        // it stands.
        qFatal("%s", text.constData());
    }
    return false;
}

bool MahjongApplication::eventFilter(QObject* object, QEvent* event)
{
    if (m_debugDialog && object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        bool changed = false;
        switch (event->type()) {
        case QEvent::Enter:
            changed = m_hoveredWidgets.insert(widget).second;
            break;
        case QEvent::Leave:
        case QEvent::Destroy:
        case QEvent::DeferredDelete:
            changed = m_hoveredWidgets.erase(widget) > 0;
            break;
        default:
            break;
        }
        // Many Enter and Leave events in one pass fold into a single zero-delay call;
        // regenerateUiPath clears the flag again.
        if (changed && !m_uiPathScheduled) {
            m_uiPathScheduled = true;
            QTimer::singleShot(0, this, &MahjongApplication::regenerateUiPath);
        }
    }
    return QApplication::eventFilter(object, event);
}

void MahjongApplication::setConnectionManager(ConnectionManager* connectionManager)
{
    if (m_debugDialog)
        m_debugDialog->setConnectionManager(connectionManager);
}

void MahjongApplication::regenerateUiPath()
{
    if (m_debugDialog) {
        for (QWidget* candidate : m_hoveredWidgets) {
            size_t count = 0;
            // Counts the hovered widgets on the candidate's chain, from itself up to the top
            // level; only the innermost hovered widget finds all of them there. Example: a window,
            // a frame and a button, nested in that order and all hovered, give the button a count
            // of 3, equal to the set's size, while the frame counts only 2.
            for (const QWidget* w = candidate; w; w = w->parentWidget()) {
                if (m_hoveredWidgets.count(const_cast<QWidget*>(w)))
                    ++count;
            }
            if (count == m_hoveredWidgets.size()) {
                m_debugDialog->setCssPath(widgetUiPath(candidate).join(QStringLiteral(" > ")));
                break;
            }
        }
    }
    m_uiPathScheduled = false;
}

void MahjongApplication::loadStyleSheet()
{
    setStyleSheet(QString());
    setStyleSheet(mj::clientStyleSheet());
}

QStringList widgetUiPath(const QWidget* widget)
{
    if (!widget)
        return {};
    // Recursion builds the list from the top-level widget down, e.g. "MainWindow#MainView",
    // "QStackedWidget#centralWidget", "QFrame#loginWidget"; the class name leads every entry.
    QStringList path = widgetUiPath(widget->parentWidget());
    QString entry = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isNull())
        entry += QLatin1Char('#') + widget->objectName();
    path << entry;
    return path;
}
