/*
 * Builds the main window's widget tree by hand: a stacked central widget with the login page at
 * index 0, the registration page at 1 and the logged-in page at 2. Each widget is made through
 * named, so it carries the object name that the style sheet and the debug path select on. The
 * logged-in page holds a top bar over a lobby made of a tab area and a 330-pixel side column of
 * boxed panels and a chat frame. setupUi must run before placeAdSidePage or retranslateUi.
 */
#include "client/MainView.h"

#include "lobby/LobbySummary.h"
#include "lobby/TablePreview.h"
#include "lobby/TableSelector.h"
#include "tournaments/ComingTournamentsWidget.h"
#include "tournaments/TournamentPreview.h"
#include "ui/UTabWidget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Creates a W as a child of parent and gives it the Latin-1 object name.
template <class W, class P> W* named(P* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A frame that centres form between four expanding spacers.
QFrame* centring(QWidget* parent, const char* name, QWidget* form)
{
    auto* frame = named<QFrame>(parent, name);
    auto* grid = new QGridLayout(frame);
    // The four spacers fill the cells above, left of, right of and below the middle cell, so their
    // expanding directions squeeze the form into the centre.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    // The form is built without a parent; it is reparented into the frame before it joins the
    // grid.
    form->setParent(frame);
    grid->addWidget(form, 1, 1);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    return frame;
}

// Wraps content in a frame with an edge-to-edge vertical layout. MainWindow shows and hides these
// frames, not their contents, depending on the tab.
QFrame* box(QWidget* parent, const char* name, QWidget* content)
{
    auto* frame = named<QFrame>(parent, name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(frame);
    layout->addWidget(content);
    return frame;
}

}

void MainView::setupUi(QMainWindow* window)
{
    // A name the window already has is kept; only an unnamed window gets "MainView".
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainView"));
    // Starting size; MainWindow later restores the saved size when the screen is large enough.
    window->resize(1023, 663);
    centralWidget = named<QStackedWidget>(window, "centralWidget");

    loginWindow = new LoginWindow;
    loginWindow->setObjectName(QStringLiteral("loginWindow"));
    // The order of pages in the stack fixes their indices: the login page becomes index 0, and the
    // registration page added next becomes index 1.
    loginWidget = centring(centralWidget, "loginWidget", loginWindow);
    centralWidget->addWidget(loginWidget);
    createUserWindow = new CreateUserWindow;
    createUserWindow->setObjectName(QStringLiteral("createUserWindow"));
    createUserWidget = centring(centralWidget, "createUserWidget", createUserWindow);
    centralWidget->addWidget(createUserWidget);

    loggedInWidget = named<QFrame>(centralWidget, "loggedInWidget");
    auto* loggedInLayout = new QVBoxLayout(loggedInWidget);
    loggedInLayout->setContentsMargins(0, 0, 0, 0);
    loggedInLayout->setSpacing(0);
    topBar = named<QFrame>(loggedInWidget, "topBar");
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topBarAccountBalanceLabel = named<QLabel>(topBar, "topBarAccountBalanceLabel");
    topBarAccountBalanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The expanding policy and stretch factor 1 give the table selector all spare width in the top
    // bar, leaving the label and the buttons at their preferred sizes.
    tableSelector = named<TableSelector>(topBar, "tableSelector");
    tableSelector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    accountButton = named<QPushButton>(topBar, "accountButton");
    supportButton = named<QPushButton>(topBar, "supportButton");
    toggleFullscreenButton = named<QPushButton>(topBar, "toggleFullscreenButton");
    quitButton = named<QPushButton>(topBar, "quitButton");
    topLayout->addWidget(topBarAccountBalanceLabel);
    topLayout->addWidget(tableSelector, 1);
    topLayout->addWidget(accountButton);
    topLayout->addWidget(supportButton);
    topLayout->addWidget(toggleFullscreenButton);
    topLayout->addWidget(quitButton);
    loggedInLayout->addWidget(topBar);

    loggedInStack = named<QStackedWidget>(loggedInWidget, "loggedInStack");
    loggedInStack->setFrameShape(QFrame::NoFrame);
    loggedInLayout->addWidget(loggedInStack, 1);
    lobbyWidget = named<QFrame>(loggedInStack, "lobbyWidget");
    // At least 1023 by 640, the window's starting width.
    lobbyWidget->setMinimumSize(1023, 640);
    loggedInStack->addWidget(lobbyWidget);
    auto* lobbyLayout = new QVBoxLayout(lobbyWidget);
    lobbyLayout->setContentsMargins(0, 0, 0, 0);

    // widget_3 and widget_4 flank the main column, and only the main column gets the row's
    // stretch.
    auto* row = new QHBoxLayout;
    widget_3 = named<QWidget>(lobbyWidget, "widget_3");
    widget = named<QWidget>(lobbyWidget, "widget");
    widget_4 = named<QWidget>(lobbyWidget, "widget_4");
    row->addWidget(widget_3);
    row->addWidget(widget, 1);
    row->addWidget(widget_4);
    lobbyLayout->addLayout(row, 1);

    auto* widgetLayout = new QVBoxLayout(widget);
    widgetLayout->setContentsMargins(0, 0, 0, 0);
    auto* headRow = new QHBoxLayout;
    logo = named<QLabel>(widget, "logo");
    logo->setPixmap(QPixmap(QStringLiteral("resources:/logo.png")));
    accountInfo = named<QFrame>(widget, "accountInfo");
    // The fixed size keeps the account box beside the logo at 330 pixels, the same width as the
    // side column below it.
    accountInfo->setFixedSize(330, 84);
    headRow->addWidget(logo);
    headRow->addStretch(1);
    headRow->addWidget(accountInfo);
    widgetLayout->addLayout(headRow);
    auto* infoLayout = new QHBoxLayout(accountInfo);
    avatarLabel = named<QLabel>(accountInfo, "avatarLabel");
    avatarLabel->setFixedSize(56, 56);
    avatarLabel->setScaledContents(true);
    infoLayout->addWidget(avatarLabel, 0, Qt::AlignVCenter);
    auto* infoColumn = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    loggedInAsLabel = named<QLabel>(accountInfo, "loggedInAsLabel");
    cashierButton = named<QPushButton>(accountInfo, "cashierButton");
    nameRow->addWidget(loggedInAsLabel, 1);
    nameRow->addWidget(cashierButton);
    infoColumn->addLayout(nameRow);
    accountBalanceLabel = named<QLabel>(accountInfo, "accountBalanceLabel");
    nextTournamentTextLabel = named<QLabel>(accountInfo, "nextTournamentTextLabel");
    infoColumn->addWidget(accountBalanceLabel);
    infoColumn->addWidget(nextTournamentTextLabel);
    infoLayout->addLayout(infoColumn, 1);

    auto* tabsRow = new QHBoxLayout;
    mainTabs = named<UTabWidget>(widget, "mainTabs");
    // The tabs keep at least 640 by 480 and take the row's spare width; the side frame keeps at
    // least 330 pixels.
    mainTabs->setMinimumSize(640, 480);
    sideFrame = named<QFrame>(widget, "sideFrame");
    sideFrame->setMinimumWidth(330);
    tabsRow->addWidget(mainTabs, 1);
    tabsRow->addWidget(sideFrame);
    widgetLayout->addLayout(tabsRow, 1);

    widget_2 = named<QWidget>(lobbyWidget, "widget_2");
    auto* footer = new QHBoxLayout(widget_2);
    footer->setContentsMargins(0, 0, 0, 0);
    quillornaLogo = named<QLabel>(widget_2, "quillornaLogo");
    serverTime = named<QLabel>(widget_2, "serverTime");
    footer->addWidget(quillornaLogo);
    footer->addStretch(1);
    footer->addWidget(serverTime);
    lobbyLayout->addWidget(widget_2);

    // In the side frame, containerWidget and lobbyChatFrame each stretch 1. placeAdSidePage later
    // inserts the advertisement page above both at index 0.
    auto* sideLayout = new QVBoxLayout(sideFrame);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    containerWidget = named<QWidget>(sideFrame, "containerWidget");
    // Capped at 330 pixels, the side frame's minimum width.
    containerWidget->setMaximumWidth(330);
    auto* containerLayout = new QVBoxLayout(containerWidget);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    lobbySummary = named<LobbySummary>(containerWidget, "lobbySummary");
    // Each panel gets its own box frame; MainWindow::onCurrentTabChanged shows one or another of
    // these boxes depending on the current tab.
    lobbySummaryContainer = box(containerWidget, "lobbySummaryContainer", lobbySummary);
    tablePreview = named<TablePreview>(containerWidget, "tablePreview");
    tablePreviewContainer = box(containerWidget, "tablePreviewContainer", tablePreview);
    tournamentPreview = named<TournamentPreview>(containerWidget, "tournamentPreview");
    tournamentPreviewContainer = box(containerWidget, "tournamentPreviewContainer", tournamentPreview);
    comingTournaments = named<ComingTournamentsWidget>(containerWidget, "comingTournaments");
    comingTournamentsContainer = box(containerWidget, "comingTournamentsContainer", comingTournaments);
    containerLayout->addWidget(lobbySummaryContainer);
    containerLayout->addWidget(tablePreviewContainer);
    containerLayout->addWidget(tournamentPreviewContainer);
    containerLayout->addWidget(comingTournamentsContainer);
    // The final stretch keeps the visible panels packed at the top of the column.
    containerLayout->addStretch(1);
    sideLayout->addWidget(containerWidget, 1);

    lobbyChatFrame = named<QFrame>(sideFrame, "lobbyChatFrame");
    lobbyChatFrame->setMaximumWidth(330);
    auto* chatLayout = new QVBoxLayout(lobbyChatFrame);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    chatHeader = named<QWidget>(lobbyChatFrame, "chatHeader");
    auto* headerLayout = new QHBoxLayout(chatHeader);
    label = named<QLabel>(chatHeader, "label");
    chatIcon = named<QFrame>(chatHeader, "chatIcon");
    headerLayout->addWidget(label, 1);
    headerLayout->addWidget(chatIcon);
    lobbyChat = named<QWidget>(lobbyChatFrame, "lobbyChat");
    // Kept at least 330 pixels wide, the side column's width.
    lobbyChat->setMinimumWidth(330);
    chatLayout->addWidget(chatHeader);
    chatLayout->addWidget(lobbyChat, 1);
    sideLayout->addWidget(lobbyChatFrame, 1);

    centralWidget->addWidget(loggedInWidget);
    // Texts are set only after every widget they touch exists.
    retranslateUi(window);
    // The logged-in page shows first; MainWindow's constructor then switches to the login page
    // through showLoginForm.
    centralWidget->setCurrentIndex(2);
}

void MainView::placeAdSidePage(QWidget* page)
{
    adSidePage = page;
    // The fixed 330 by 200 matches the side column's width.
    page->setFixedSize(330, 200);
    // Relies on setupUi having given sideFrame a QVBoxLayout; index 0 puts the page above the
    // panels and the chat.
    static_cast<QVBoxLayout*>(sideFrame->layout())->insertWidget(0, page);
}

void MainView::retranslateUi(QMainWindow*)
{
    accountButton->setText(QCoreApplication::translate("MainView", "My account"));
    supportButton->setText(QCoreApplication::translate("MainView", "Support"));
    toggleFullscreenButton->setText(QCoreApplication::translate("MainView", "Fullscreen"));
    toggleFullscreenButton->setToolTip(QCoreApplication::translate("MainView", "Toggle fullscreen"));
    // The shortcut is translated too, with "Toggle fullscreen" as disambiguation, so a translation
    // can bind another key.
    toggleFullscreenButton->setShortcut(
        QKeySequence(QCoreApplication::translate("MainView", "Ctrl+F", "Toggle fullscreen")));
    quitButton->setText(QCoreApplication::translate("MainView", "Quit"));
    cashierButton->setText(QCoreApplication::translate("MainView", "Cashier"));
    // Cleared here; after a language change MainWindow refills the balance and countdown labels.
    accountBalanceLabel->clear();
    nextTournamentTextLabel->clear();
    label->setText(QCoreApplication::translate("MainView", "Lobby chat"));
}
