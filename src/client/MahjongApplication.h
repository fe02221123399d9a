#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <set>

class ConnectionManager;
class DebugDialog;
class QWidget;

class MahjongApplication : public QApplication {
    Q_OBJECT
public:
    MahjongApplication(int& argc, char** argv);
    ~MahjongApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // Forwards the game connection to the debug dialog when one is open.
    void setConnectionManager(ConnectionManager* connectionManager);

    DebugDialog* debugDialog() const { return m_debugDialog; }

    // The fatal text for an exception escaping an event handler; exposed for tests.
    static QString fatalTextForCurrentException();

public slots:
    void loadStyleSheet();
    void regenerateUiPath();

private:
    std::set<QWidget*> m_hoveredWidgets;
    bool m_uiPathScheduled = false;
    DebugDialog* m_debugDialog = nullptr;
};

// Style-sheet selectors from the top-level widget down to the widget.
QStringList widgetUiPath(const QWidget* widget);
