#pragma once

#include "xmpp/XMPPDataForm.h"
#include "xmpp/XMPPJid.h"

#include <QMenu>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class XMPPClient;

// Finds players through the server's user-search service: asks for its form once the
// session is up, fills its free-text field and lists the matches by name. Choosing a match
// hands it to the friends list, which decides whether a subscription request goes out.
class FriendSearchWindow : public QWidget {
    Q_OBJECT

public:
    // Every request of every window carries this tag; answers with another one are not ours.
    static QString requestTag() { return QStringLiteral("FriendSearchWindow"); }
    // Texts shorter than this do not enable the button (Return still searches).
    static constexpr int minimumButtonText = 2;
    static constexpr int maximumInput = 50;

    FriendSearchWindow(XMPPClient* client, const XMPPJid& searchService, QWidget* parent = nullptr);
    ~FriendSearchWindow() override;

    void setSearchText(const QString& text);
    // Searches for the input's text now, or as soon as the service's form is known.
    void startSearch();

    XMPPJid searchService() const { return m_searchService; }
    bool searchPending() const { return m_searchPending; }
    bool searchFieldKnown() const { return m_searchField >= 0; }

signals:
    // The user chose this match to add; nothing has been sent for it.
    void selectedJid(XMPPJid jid);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onConnected();
    void onDisconnected();
    void onRequestSearchFormError(const QString& requestTag);
    void onRequestSearchFormResult(const XMPPDataForm& form, const QString& requestTag);
    void onSearchReport(const XMPPDataReport& report, const QString& requestTag);
    void onSearchError(const QString& requestTag);
    void on_searchButton_clicked();
    void onSearchInputChanged(const QString& text);
    void onAddAction();
    void onResultTableContextMenu(QPoint pos);
    void onSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

private:
    void buildForm();
    void retranslate();
    void requestForm();
    void setStatus(const QString& text);

    XMPPClient* m_client;
    XMPPJid m_searchService;
    XMPPDataForm m_searchForm;
    // Position of the form's text-single "search" field in m_searchForm.fields(); -1 while
    // unknown. An index, not a pointer, so a new form never leaves it dangling.
    int m_searchField = -1;
    bool m_searchPending = false;
    int m_lastCount = -1; // the shown count, for re-translation; -1: none shown
    bool m_lastError = false;
    QAction* m_addAction = nullptr;
    QMenu m_contextMenu;

    QLabel* m_label = nullptr;
    QLineEdit* m_searchInput = nullptr;
    QPushButton* m_searchButton = nullptr;
    QTreeWidget* m_resultList = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_addToFriendsButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
