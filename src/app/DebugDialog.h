#pragma once

#include <QDialog>

class QLabel;

// Developer window opened by "-d"/"--debug": shows the style-sheet path of the widget
// under the mouse and reloads the style sheets. Ping and traffic figures join it once the
// game connection exists.
class DebugDialog : public QDialog {
    Q_OBJECT
public:
    explicit DebugDialog(QWidget* parent = nullptr);

    void setCssPath(const QString& path);
    QString cssPath() const;
    void setConnectionManager(QObject* connectionManager);

signals:
    void loadStyleSheet();

private:
    QLabel* m_cssPath;
    QObject* m_connectionManager = nullptr;
};
