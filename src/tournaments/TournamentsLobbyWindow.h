#pragma once

#include "tournaments/InfoPage.h"

#include <QModelIndex>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

class InfoPage;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSettings;
class QTreeView;
class TournamentLobbyFilter;
class TournamentsLobbyModel;
struct TournamentInfo;

// The tournament tab: a sortable list of every tournament with ruleset, buy-in and fullness
// boxes remembered in the settings, a search field, and the selected tournament's short
// information page below the list. Selecting a row previews its tournament; activating it
// opens the detail dialog.
class TournamentsLobbyWindow : public QWidget {
    Q_OBJECT
public:
    // Settings of the application's identity; the web engine's page unless pages is given.
    explicit TournamentsLobbyWindow(QWidget* parent = nullptr, InfoPageFactory pages = {});
    // The given settings store instead; the window owns it.
    TournamentsLobbyWindow(std::unique_ptr<QSettings> settings, QWidget* parent, InfoPageFactory pages = {});
    ~TournamentsLobbyWindow() override;

    void setModel(TournamentsLobbyModel* model);
    // Selects the tournament with this persistent id when it is listed; announces it in any
    // case when the lobby knows it.
    void showTournament(qint32 persistentId);
    // The id under Qt::UserRole at the view's index; -1 without a model or for an invalid index.
    qint32 tournamentIdAt(const QModelIndex& index) const;

    TournamentLobbyFilter* filter() const { return m_filter; }
    QTreeView* treeView() const { return m_tree; }
    InfoPage* infoPage() const { return m_webView; }
    const QTimer& resizeTimer() const { return m_resizeTimer; }
    bool isPageRequested() const { return m_pageRequested; }

    static constexpr int resizeDelayMs = 2000;

signals:
    void tournamentSelected(qint32 tournamentId);
    void tournamentActivated(qint32 tournamentId);
    void launchBrowser(const QString& url);

private slots:
    void onCurrentTournamentChanged(const QModelIndex& current);
    void onTournamentActivated(const QModelIndex& index);
    void onTournamentAdded(const TournamentInfo& info);
    void onResizeColumnsTimeout();
    void onLoadFinished(bool ok);
    void onLinkClicked(const QUrl& url);
    void on_viewAllAvailableTournamentsCheckBox_stateChanged(int state);
    void onClassicRulesChanged(int state);
    void onInternationalRulesChanged(int state);
    void onRiichiRulesChanged(int state);
    void onHongKongRulesChanged(int state);
    void onLevel1BuyInChanged(int state);
    void onLevel2BuyInChanged(int state);
    void onLevel3BuyInChanged(int state);
    void onNoBuyInChanged(int state);
    void onFreeTextSearchChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Every column to its contents and a character more.
    void fitColumns();
    void buildForm(const InfoPageFactory& pages);
    void retranslateForm();
    void loadBox(QCheckBox* box, const char* key);
    void rulesBoxChanged(const char* key, int state, std::initializer_list<int> gameTypes);
    void buyInBoxChanged(const char* key, int state, int level);

    TournamentLobbyFilter* m_filter = nullptr;
    QPointer<TournamentsLobbyModel> m_model;
    QTimer m_resizeTimer;
    std::unique_ptr<QSettings> m_settings;
    bool m_pageRequested = false;

    QFrame* m_topFrame = nullptr;
    QGroupBox* m_rulesGroup = nullptr;
    QCheckBox* m_riichiRules = nullptr;
    QCheckBox* m_hongKongRules = nullptr;
    QCheckBox* m_internationalRules = nullptr;
    QCheckBox* m_classicRules = nullptr;
    QGroupBox* m_buyInGroup = nullptr;
    QCheckBox* m_level1BuyIn = nullptr;
    QCheckBox* m_level2BuyIn = nullptr;
    QCheckBox* m_level3BuyIn = nullptr;
    QCheckBox* m_noBuyIn = nullptr;
    QTreeView* m_tree = nullptr;
    InfoPage* m_webView = nullptr;
    QCheckBox* m_viewAll = nullptr;
    QLabel* m_findLabel = nullptr;
    QLineEdit* m_freeTextSearch = nullptr;
};
