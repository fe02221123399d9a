#pragma once

#include <QFrame>
#include <QUrl>

#include <memory>

class JavascriptInterface;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWebEngineLoadingInfo;
class QWebEngineView;

// A page of the client's own tabs and panels (start page, game guide, lobby side panel): a
// title area over a see-through web view. When a load fails, the error page is shown instead
// (unless that was the page that failed). Page scripts get "client"; their calls come out as
// the four signals. The web view is made when the page is first shown with something to show,
// or when asked for, so a page that was never on screen has the engine load and draw nothing.
class EmbeddedWebPage : public QFrame {
    Q_OBJECT
public:
    explicit EmbeddedWebPage(QWidget* parent = nullptr);
    ~EmbeddedWebPage() override;

    void setUrl(const QUrl& url);
    void setErrorUrl(const QUrl& url) { m_errorUrl = url; }
    QUrl errorUrl() const { return m_errorUrl; }
    void setTitleHidden(bool hidden);
    // Plain text: what the owner puts there is shown as written.
    QLabel* titleLabel() const;
    QLabel* subTitleLabel() const;
    void setMahjongHost(const QString& host);

    // Made now if it was not yet.
    QWebEngineView* webView();
    JavascriptInterface* scriptInterface() const { return m_interface; }

signals:
    void displayTab(const QString& tab);
    void joinTable(const QString& adress);
    void launchBrowser(const QString& adress);
    void displayTournament(qint32 persistentId);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onError();

private:
    static bool showsSomething(const QUrl& url);
    QWebEngineView* createView();

    struct Form {
        QVBoxLayout* vboxLayout = nullptr;
        QFrame* embeddedTopFrame = nullptr;
        QVBoxLayout* vboxLayout1 = nullptr;
        QLabel* title = nullptr;
        QSpacerItem* spacer = nullptr;
        QLabel* subTitle = nullptr;
        QWebEngineView* webView = nullptr;
    };

    void setupForm();

    std::unique_ptr<Form> m_form;
    JavascriptInterface* m_interface;
    QUrl m_errorUrl;
    // The address shown, or to be shown once the view is made.
    QUrl m_url;
};
