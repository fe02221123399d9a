/*
 * Searches a directory service for players to add as friends. It first asks the service, through
 * the XMPP client, for its search form and keeps the index of the single-line text field named
 * "search"; the input is enabled only once that field is found. A search writes the input text
 * into that field and sends the whole form; the report fills the result tree with names that carry
 * each player's address, and adding a row emits selectedJid. Every request and reply carries
 * requestTag(), so replies with another tag are ignored. m_searchPending holds a search asked for
 * before the form was known, and the form reply runs it.
 */
#include "chat/FriendSearchWindow.h"

#include "chat/ChatLog.h"
#include "xmpp/XMPPClient.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

// The client may be null: no client signals are connected then, requestForm does nothing, and a
// search only becomes pending.
FriendSearchWindow::FriendSearchWindow(XMPPClient* client, const XMPPJid& searchService, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
    , m_searchService(searchService)
    , m_searchForm(XMPPDataForm::DataForm)
{
    buildForm();
    m_resultList->setColumnCount(1);

    if (m_client) {
        connect(m_client, &XMPPClient::connected, this, &FriendSearchWindow::onConnected);
        connect(m_client, &XMPPClient::disconnected, this, &FriendSearchWindow::onDisconnected);
        connect(m_client, &XMPPClient::requestSearchFormResult, this, &FriendSearchWindow::onRequestSearchFormResult);
        connect(m_client, &XMPPClient::requestSearchFormError, this, &FriendSearchWindow::onRequestSearchFormError);
        connect(m_client, &XMPPClient::searchReport, this, &FriendSearchWindow::onSearchReport);
        connect(m_client, &XMPPClient::searchError, this, &FriendSearchWindow::onSearchError);
    }

    // Return goes straight to on_searchButton_clicked, which checks only for empty text, not
    // minimumButtonText, so it can search even while the button is disabled.
    connect(m_searchInput, &QLineEdit::returnPressed, this, &FriendSearchWindow::on_searchButton_clicked);
    connect(m_searchInput, &QLineEdit::textChanged, this, &FriendSearchWindow::onSearchInputChanged);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    // A custom menu lets onResultTableContextMenu make the row under the cursor current before the
    // menu opens, so the add action acts on that row.
    m_resultList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_resultList, &QWidget::customContextMenuRequested, this, &FriendSearchWindow::onResultTableContextMenu);
    connect(m_resultList, &QTreeWidget::currentItemChanged, this, &FriendSearchWindow::onSelectionChanged);
    // The add button, the double-click and the menu action all run onAddAction.
    connect(m_resultList, &QTreeWidget::itemDoubleClicked, this, &FriendSearchWindow::onAddAction);

    m_addToFriendsButton->setEnabled(false);
    connect(m_addToFriendsButton, &QPushButton::clicked, this, &FriendSearchWindow::onAddAction);
    m_addAction = new QAction(this);
    connect(m_addAction, &QAction::triggered, this, &FriendSearchWindow::onAddAction);
    m_contextMenu.addAction(m_addAction);

    // Input and search stay disabled until onRequestSearchFormResult finds the search field.
    m_searchInput->setEnabled(false);
    m_searchButton->setEnabled(false);
    // retranslate sets the add action's text, so it must run after m_addAction is created.
    retranslate();

    // If the client is already connected the form is asked for now; otherwise onConnected asks for
    // it.
    requestForm();
}

FriendSearchWindow::~FriendSearchWindow() = default;

void FriendSearchWindow::buildForm()
{
    setObjectName(QStringLiteral("FriendSearchView"));
    resize(303, 304);
    setMinimumWidth(300);
    setMaximumWidth(600);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    outer->addWidget(m_label);

    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout"));
    auto* inputRow = new QHBoxLayout;
    inputRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_searchInput = new QLineEdit(this);
    m_searchInput->setObjectName(QStringLiteral("searchInput"));
    m_searchInput->setMinimumWidth(160);
    m_searchInput->setMaxLength(maximumInput);
    inputRow->addWidget(m_searchInput);
    m_searchButton = new QPushButton(this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    inputRow->addWidget(m_searchButton);
    body->addLayout(inputRow);

    auto* resultFrame = new QFrame(this);
    resultFrame->setObjectName(QStringLiteral("resultFrame"));
    resultFrame->setFrameShape(QFrame::NoFrame);
    resultFrame->setLineWidth(0);
    auto* resultLayout = new QVBoxLayout(resultFrame);
    resultLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_resultList = new QTreeWidget(resultFrame);
    m_resultList->setObjectName(QStringLiteral("resultList"));
    m_resultList->setMinimumSize(140, 200);
    m_resultList->setRootIsDecorated(false);
    m_resultList->setUniformRowHeights(true);
    m_resultList->setItemsExpandable(false);
    m_resultList->setSortingEnabled(false);
    m_resultList->setExpandsOnDoubleClick(false);
    resultLayout->addWidget(m_resultList);
    m_statusLabel = new QLabel(resultFrame);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    resultLayout->addWidget(m_statusLabel);
    body->addWidget(resultFrame);
    outer->addLayout(body);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    // Only the default right margin is kept; the other margins become zero. The expanding spacers
    // on both sides centre the two buttons.
    const QMargins margins = buttonRow->contentsMargins();
    buttonRow->setContentsMargins(0, 0, margins.right(), 0);
    buttonRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_addToFriendsButton = new QPushButton(this);
    m_addToFriendsButton->setObjectName(QStringLiteral("addToFriendsButton"));
    buttonRow->addWidget(m_addToFriendsButton);
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    buttonRow->addWidget(m_closeButton);
    buttonRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(buttonRow);

    connect(m_searchButton, &QPushButton::clicked, this, &FriendSearchWindow::on_searchButton_clicked);
}

// The status line is rebuilt from m_lastError and m_lastCount so that a change of language
// rewrites it. An error takes precedence, and a count of -1 (no result yet) leaves the label as it
// is.
void FriendSearchWindow::retranslate()
{
    setWindowTitle(QCoreApplication::translate("FriendSearchView", "Friend search results"));
    m_label->setText(QCoreApplication::translate("FriendSearchView", "Friend search results"));
    m_searchButton->setText(QCoreApplication::translate("FriendSearchView", "Search"));
    m_addToFriendsButton->setText(QCoreApplication::translate("FriendSearchView", "Add to friends"));
    m_closeButton->setText(QCoreApplication::translate("FriendSearchView", "Close"));
    m_resultList->setHeaderLabels({ tr("User") });
    m_addAction->setText(tr("Add to friends"));
    m_addAction->setToolTip(tr("Add item to friends list"));
    if (m_lastError)
        m_statusLabel->setText(tr("Search error"));
    else if (m_lastCount >= 0)
        m_statusLabel->setText(tr("%Ln user(s) found", nullptr, m_lastCount));
}

void FriendSearchWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// This does not search; the textChanged connection updates the search button's state.
void FriendSearchWindow::setSearchText(const QString& text)
{
    m_searchInput->setText(text);
}

// Empty text is ignored. With the field known and nothing pending, the search runs now; otherwise
// it is only marked pending, so onRequestSearchFormResult runs it when the form arrives.
void FriendSearchWindow::startSearch()
{
    if (m_searchInput->text().isEmpty())
        return;
    if (searchFieldKnown() && !m_searchPending)
        on_searchButton_clicked();
    else
        m_searchPending = true;
}

// The form is asked for only while connected, tagged so the reply can be matched.
void FriendSearchWindow::requestForm()
{
    if (m_client && m_client->state() == XMPPClient::ConnectedState)
        m_client->requestSearchForm(m_searchService, requestTag());
}

void FriendSearchWindow::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
}

void FriendSearchWindow::onConnected()
{
    requestForm();
}

// Everything goes back to the state before the form arrived: the field is forgotten, so new
// searches become pending, and a pending search is dropped. The count of -1 stops retranslate from
// rewriting the emptied status.
void FriendSearchWindow::onDisconnected()
{
    m_lastCount = -1;
    m_lastError = false;
    setStatus(QString());
    m_searchInput->setEnabled(false);
    m_searchButton->setEnabled(false);
    m_searchField = -1;
    m_searchPending = false;
}

// Only the search button is disabled; the input keeps whatever state it had.
void FriendSearchWindow::onRequestSearchFormError(const QString& tag)
{
    if (tag != requestTag())
        return;
    m_searchButton->setEnabled(false);
    m_lastError = true;
    setStatus(tr("Search error"));
}

// If several fields match, the last one wins because the loop does not stop at the first. With no
// match, the input stays disabled and a pending search stays unsent.
void FriendSearchWindow::onRequestSearchFormResult(const XMPPDataForm& form, const QString& tag)
{
    if (tag != requestTag())
        return;
    m_searchForm = form;
    m_searchField = -1;
    const QList<XMPPDataForm::Field*>& fields = m_searchForm.fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i)->type() == XMPPDataForm::TextSingle && fields.at(i)->var() == QLatin1String("search"))
            m_searchField = i;
    }
    if (m_searchField < 0) {
        qCDebug(lcChat) << "The search service offers no free-text field";
        return;
    }
    m_searchInput->setEnabled(true);
    m_searchInput->setFocus();
    // The button is re-evaluated because the text may have been set with setSearchText while the
    // input was disabled.
    onSearchInputChanged(m_searchInput->text());
    if (m_searchPending)
        on_searchButton_clicked();
}

// Empty text cancels any pending search. Without a known field or a client, the search is kept
// pending for the form reply. Otherwise the text is written into the stored form's search field
// and the whole form is sent.
void FriendSearchWindow::on_searchButton_clicked()
{
    const QString text = m_searchInput->text();
    if (text.isEmpty()) {
        m_searchPending = false;
        return;
    }
    if (!searchFieldKnown() || !m_client) {
        m_searchPending = true;
        return;
    }
    m_searchForm.fields().at(m_searchField)->setValue(text);
    m_client->search(m_searchService, m_searchForm, requestTag());
    m_searchPending = false;
}

// Text shorter than minimumButtonText disables the button but does not block Return or
// startSearch.
void FriendSearchWindow::onSearchInputChanged(const QString& text)
{
    m_searchButton->setEnabled(text.size() >= minimumButtonText);
}

// Earlier results are cleared first. Rows missing an address or a Name are skipped and not
// counted: three rows with one lacking a Name give a count of 2. The address is kept in
// Qt::UserRole for onAddAction. The tree is sorted once by name after filling, since its own
// sorting is off.
void FriendSearchWindow::onSearchReport(const XMPPDataReport& report, const QString& tag)
{
    if (tag != requestTag())
        return;
    m_resultList->clear();
    int count = 0;
    for (const QMap<QString, QString>& row : report.items()) {
        const XMPPJid jid = XMPPJid::fromString(row.value(QStringLiteral("jid")));
        const QString name = row.value(QStringLiteral("Name"));
        if (jid.isEmpty() || name.isEmpty())
            continue;
        // Item texts are shown as plain text: a remote name cannot bring markup.
        auto* item = new QTreeWidgetItem(m_resultList, { name });
        item->setData(0, Qt::UserRole, QVariant::fromValue(jid));
        ++count;
    }
    m_resultList->sortItems(0, Qt::AscendingOrder);
    m_lastError = false;
    m_lastCount = count;
    setStatus(tr("%Ln user(s) found", nullptr, count));
}

// The input and button are re-enabled whatever the current text length, so a new search can be
// sent at once.
void FriendSearchWindow::onSearchError(const QString& tag)
{
    if (tag != requestTag())
        return;
    m_searchInput->setEnabled(true);
    m_searchButton->setEnabled(true);
    m_lastError = true;
    setStatus(tr("Search error"));
}

// The current row's address is read back from Qt::UserRole; a missing row, a value that cannot
// convert, or an empty address emits nothing.
void FriendSearchWindow::onAddAction()
{
    const QTreeWidgetItem* item = m_resultList->currentItem();
    if (!item)
        return;
    const QVariant data = item->data(0, Qt::UserRole);
    if (!data.canConvert<XMPPJid>())
        return;
    const XMPPJid jid = data.value<XMPPJid>();
    if (jid.isEmpty())
        return;
    // The friends list checks the choice (oneself, a friend already listed) before asking.
    emit selectedJid(jid);
}

// Right-clicking empty space opens no menu.
void FriendSearchWindow::onResultTableContextMenu(QPoint pos)
{
    QTreeWidgetItem* item = m_resultList->itemAt(pos);
    if (!item)
        return;
    m_resultList->setCurrentItem(item);
    m_addAction->setEnabled(true);
    m_contextMenu.popup(m_resultList->viewport()->mapToGlobal(pos));
}

// Clearing the list leaves no current row, which disables the add button.
void FriendSearchWindow::onSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/)
{
    m_addToFriendsButton->setEnabled(current != nullptr);
}
