#pragma once

#include "ui/MahjongDialog.h"

#include <QUrl>

#include <functional>
#include <memory>

class EmbeddedWebView;
class JavascriptInterface;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;

// A small browser window inside the client (a dialog frame with a close button): one page in
// an embedded view, a progress bar and a secure/insecure indicator; the title bar shows the
// page's title. Its page scripts get "client".
class EmbeddedBrowser : public MahjongDialog {
    Q_OBJECT
public:
    explicit EmbeddedBrowser(QWidget* parent);
    ~EmbeddedBrowser() override;

    void setUrl(const QUrl& url);

    EmbeddedWebView* webView() const;
    JavascriptInterface* scriptInterface() const { return m_interface; }
    QLabel* encryptedIcon() const;
    QProgressBar* progressBar() const;
    QLineEdit* urlLine() const;

    // Shows url in the owner's browser window: the first open one among its descendants, else a
    // new one, for which made is called first (to connect its signals). The
    // window is deleted when closed, and is shown centred and raised.
    static EmbeddedBrowser* showUrl(
        QWidget* owner, const QUrl& url, const std::function<void(EmbeddedBrowser*)>& made = {});

signals:
    void launchBrowser(const QString& adress);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onTitleChanged(const QString& title);
    void onLoadProgress(int progress);
    void onUrlChanged(const QUrl& url);
    void onLoadStarted();
    void onLoadFinished(bool ok);

private:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        EmbeddedWebView* webView = nullptr;
        QFrame* bottomFrame = nullptr;
        QHBoxLayout* bottomFrameLayout = nullptr;
        QLineEdit* url = nullptr;
        QProgressBar* progressBar = nullptr;
        QLabel* encryptedIcon = nullptr;
    };

    void setupForm(QFrame* content);
    void retranslateUi();
    void showSecurity();

    std::unique_ptr<Form> m_form;
    JavascriptInterface* m_interface;
    QFrame* m_content;
    bool m_secure = false;
};
