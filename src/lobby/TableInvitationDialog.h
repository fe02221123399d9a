#pragma once

#include "account/PlayerDb.h"
#include "domain/TableInfo.h"
#include "ui/MahjongDialog.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QTimer;
class ULabel;
class UPushButton;

// Another player's invitation to a table: who invites, a greeting, what the table is, and
// play, watch or decline. Visible at once; once the inviter's name and picture are both
// known it asks for the user's attention and closes itself after five minutes.
class TableInvitationDialog : public MahjongDialog {
    Q_OBJECT
public:
    // Draws the user's attention to a window for some milliseconds.
    using AttentionHandler = std::function<void(QWidget* widget, int ms)>;

    static constexpr int AttentionMs = 3000;
    static constexpr int CloseAfterMs = 300000;

    TableInvitationDialog(
        PlayerDb* playerDb, const TableInfo& table, qint32 inviterId, const QString& ownName, QWidget* parent);
    ~TableInvitationDialog() override;

    // Replaces QApplication::alert (tests record the requests); an empty handler restores it.
    static void setAttentionHandler(AttentionHandler handler);

    qint32 tableId() const { return m_table.id; }
    qint32 inviterId() const { return m_inviter; }
    // Name and picture of the inviter are known: the close timer runs.
    bool isReady() const;

signals:
    void accepted(qint32 tableId);
    void watch(qint32 tableId);

public slots:
    void onYesClicked();
    void onNoClicked();
    void onWatchClicked();
    void onPlayerNameUpdate(qint32 pid, const QString& name);
    void onPlayerPictureUpdate(qint32 pid);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void setupForm();
    void retranslate();
    QString tableSentence() const;
    void setInviterName(const QString& name);
    void setInviterPicture(const QPixmap& picture);
    void checkReady();

    QPointer<PlayerDb> m_playerDb;
    std::unique_ptr<Form> m_form;
    TableInfo m_table;
    qint32 m_inviter;
    QString m_ownName;
    QString m_inviterName;
    QPixmap m_inviterPicture;
    QTimer* m_closeTimer;
};
