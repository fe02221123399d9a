#pragma once

#include <QPoint>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

class EmbeddedBrowser;
class QWebEngineCertificateError;

// The page of every embedded view: on the shared profile, its console messages go to the
// log, and a certificate that the engine refuses is accepted only when it leads to one of
// the client's own authorities. Every other certificate error is logged and fails the load.
class EmbeddedWebEnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit EmbeddedWebEnginePage(QObject* parent = nullptr);

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID) override;

private:
    void onCertificateError(QWebEngineCertificateError error);
};

// The web view of the embedded browser window: shares the one profile (and its cookies) and
// opens a page's pop-up windows as further browser windows under the pop-up owner.
class EmbeddedWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit EmbeddedWebView(QWidget* parent = nullptr);
    ~EmbeddedWebView() override;

    void setPopupOwner(QWidget* owner) { m_popupOwner = owner; }
    QWidget* popupOwner() const { return m_popupOwner; }

    // Where the next pop-up goes: 24 pixels right of and below the furthest browser window
    // of the owner, or the owner's corner when that comes within 64 pixels of its edge.
    static QPoint popupPosition(const QWidget* owner);

signals:
    void popupOpened(EmbeddedBrowser* window);

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;

private:
    QPointer<QWidget> m_popupOwner;
};
