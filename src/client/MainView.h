#pragma once

// The main window's form: the login, registration and logged-in pages with every widget under
// the object name the style sheet selects. It holds no behaviour; the window connects it.

#include "client/CreateUserWindow.h"
#include "client/LoginWindow.h"

class ComingTournamentsWidget;
class LobbySummary;
class QFrame;
class QLabel;
class QMainWindow;
class QPushButton;
class QStackedWidget;
class QWidget;
class TablePreview;
class TournamentPreview;
class TableSelector;
class UTabWidget;

struct MainView {
    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

    QStackedWidget* centralWidget = nullptr;
    QFrame* loginWidget = nullptr;
    LoginWindow* loginWindow = nullptr;
    QFrame* createUserWidget = nullptr;
    CreateUserWindow* createUserWindow = nullptr;
    QFrame* loggedInWidget = nullptr;
    QFrame* topBar = nullptr;
    QLabel* topBarAccountBalanceLabel = nullptr;
    TableSelector* tableSelector = nullptr;
    QPushButton* accountButton = nullptr;
    QPushButton* supportButton = nullptr;
    QPushButton* toggleFullscreenButton = nullptr;
    QPushButton* quitButton = nullptr;
    QStackedWidget* loggedInStack = nullptr;
    QFrame* lobbyWidget = nullptr;
    QWidget* widget_3 = nullptr;
    QWidget* widget = nullptr;
    QWidget* widget_4 = nullptr;
    QLabel* logo = nullptr;
    QFrame* accountInfo = nullptr;
    QLabel* avatarLabel = nullptr;
    QLabel* loggedInAsLabel = nullptr;
    QPushButton* cashierButton = nullptr;
    QLabel* accountBalanceLabel = nullptr;
    QLabel* nextTournamentTextLabel = nullptr;
    UTabWidget* mainTabs = nullptr;
    QFrame* sideFrame = nullptr;
    QWidget* widget_2 = nullptr;
    QLabel* quillornaLogo = nullptr;
    QLabel* serverTime = nullptr;
    // Made by the window (a web page), placed first in the side frame.
    QWidget* adSidePage = nullptr;
    QWidget* containerWidget = nullptr;
    QFrame* lobbySummaryContainer = nullptr;
    LobbySummary* lobbySummary = nullptr;
    QFrame* tablePreviewContainer = nullptr;
    TablePreview* tablePreview = nullptr;
    QFrame* tournamentPreviewContainer = nullptr;
    TournamentPreview* tournamentPreview = nullptr;
    QFrame* comingTournamentsContainer = nullptr;
    ComingTournamentsWidget* comingTournaments = nullptr;
    QFrame* lobbyChatFrame = nullptr;
    QWidget* chatHeader = nullptr;
    QLabel* label = nullptr;
    QFrame* chatIcon = nullptr;
    // Filled by the chat library.
    QWidget* lobbyChat = nullptr;

    // Puts the side page in its place in the side frame.
    void placeAdSidePage(QWidget* page);
};
