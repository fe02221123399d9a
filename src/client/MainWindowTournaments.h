#pragma once

// The main window as the tournaments see it, and the information page it gives their windows
// while the web engine stays out of the program.

#include "tournaments/InfoPage.h"
#include "tournaments/TournamentsHost.h"

#include <QUrl>

class MainWindow;

class MainWindowTournamentsHost final : public TournamentsHost {
    Q_OBJECT
public:
    // The window's tableWatched is relayed.
    explicit MainWindowTournamentsHost(MainWindow* window);

    QWidget* lobbyWidget() const override;
    QWidget* messageBoxParent() const override;
    qint64 balance() const override;
    void onDeposit() override;
    void offerCompleteRegistration(int form) override;
    void watchTable(qint32 tableId) override;
    void onUserMenuRequested(const QString& playerName, const QPoint& globalPos) override;
    void openUrl(const QString& url) override;

private:
    MainWindow* m_window;
};

// A page without a web engine: keeps the address it was asked to show in the property
// "pageUrl" and reports every load as finished.
class PlainInfoPage final : public InfoPage {
    Q_OBJECT
public:
    using InfoPage::InfoPage;

    void load(const QUrl& url) override;
    void stop() override { }
    void clear() override { setProperty("pageUrl", QUrl()); }
    void setTransparent() override { }
};

InfoPageFactory plainInfoPages();
