/*
 * Builds an invitation dialog for one table that stays hidden until the inviter's screen name and
 * picture are both known. It takes them from the player database at construction and from its
 * update signals afterwards. Once ready, it is shown and centred the first time, asks for the
 * user's attention and starts a close timer. The dialog deletes itself on close. Yes and Watch
 * emit the table id before closing, No just closes, and texts are rebuilt on language change.
 */
#include "lobby/TableInvitationDialog.h"

#include "account/PlayerDb.h"
#include "domain/LobbyValues.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// A function-local static, created on first use and shared by every dialog.
TableInvitationDialog::AttentionHandler& attentionHandler()
{
    static TableInvitationDialog::AttentionHandler handler;
    return handler;
}

void requestAttention(QWidget* widget, int ms)
{
    // An empty handler falls back to QApplication::alert.
    if (const auto& handler = attentionHandler())
        handler(widget, ms);
    else
        QApplication::alert(widget, ms);
}

}

// Plain handles to widgets that setupForm creates under the dialog's content frame; Qt parenting
// owns them, not Form.
struct TableInvitationDialog::Form {
    QFrame* content = nullptr;
    QFrame* infoContainer = nullptr;
    QLabel* avatarLabel = nullptr;
    ULabel* screenNameLabel = nullptr;
    QLabel* greeting = nullptr;
    QLabel* info = nullptr;
    QFrame* buttonContainer = nullptr;
    UPushButton* yesButton = nullptr;
    UPushButton* watchButton = nullptr;
    UPushButton* noButton = nullptr;
};

TableInvitationDialog::TableInvitationDialog(
    PlayerDb* playerDb, const TableInfo& table, qint32 inviterId, const QString& ownName, QWidget* parent)
    : MahjongDialog(parent, MahjongDialog::ShowCloseButton)
    , m_playerDb(playerDb)
    , m_form(std::make_unique<Form>())
    , m_table(table)
    , m_inviter(inviterId)
    , m_ownName(ownName)
    , m_closeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("TableInvitationDialog"));
    setupForm();
    // Stays hidden until checkReady finds both a name and a picture.
    hide();
    // Closing deletes the dialog, which is why the Yes and Watch slots guard with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(CloseAfterMs);
    // Single shot: an invitation nobody answers closes, and so deletes, itself after CloseAfterMs.
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);

    connect(m_form->yesButton, &QAbstractButton::clicked, this, &TableInvitationDialog::onYesClicked);
    connect(m_form->noButton, &QAbstractButton::clicked, this, &TableInvitationDialog::onNoClicked);
    connect(m_form->watchButton, &QAbstractButton::clicked, this, &TableInvitationDialog::onWatchClicked);

    retranslate();

    if (m_playerDb) {
        connect(m_playerDb, &PlayerDb::playerNameUpdate, this, &TableInvitationDialog::onPlayerNameUpdate);
        connect(m_playerDb, &PlayerDb::playerPictureUpdate, this, &TableInvitationDialog::onPlayerPictureUpdate);
        const QString name = m_playerDb->screenname(m_inviter, false);
        // A null result leaves the name to onPlayerNameUpdate.
        if (!name.isNull())
            setInviterName(name);
        // Asking may send for the inviter's vCard; it comes back as playerPictureUpdate.
        const QPixmap picture = m_playerDb->picture(m_inviter, false);
        if (!picture.isNull())
            setInviterPicture(picture);
    }
    // If both were already known, the dialog shows here, before the constructor returns.
    checkReady();
}

TableInvitationDialog::~TableInvitationDialog() = default;

void TableInvitationDialog::setAttentionHandler(AttentionHandler handler)
{
    attentionHandler() = std::move(handler);
}

bool TableInvitationDialog::isReady() const
{
    // An empty but non-null name still counts as not ready.
    return !m_inviterName.isEmpty() && !m_inviterPicture.isNull();
}

void TableInvitationDialog::setupForm()
{
    auto& f = *m_form;
    f.content = new QFrame(this);
    f.content->setObjectName(QStringLiteral("TableInvitationForm"));
    auto* contentLayout = new QVBoxLayout(f.content);

    f.infoContainer = new QFrame(f.content);
    f.infoContainer->setObjectName(QStringLiteral("infoContainer"));
    auto* infoLayout = new QHBoxLayout(f.infoContainer);

    auto* left = new QVBoxLayout();
    auto* avatarRow = new QHBoxLayout();
    avatarRow->addStretch();
    f.avatarLabel = new QLabel(f.infoContainer);
    f.avatarLabel->setObjectName(QStringLiteral("avatarLabel"));
    // The picture gets a fixed square of PlayerDb::PictureSize. With scaling off, a picture of
    // another size is shown unscaled and centred in that square.
    f.avatarLabel->setFixedSize(PlayerDb::PictureSize, PlayerDb::PictureSize);
    f.avatarLabel->setScaledContents(false);
    f.avatarLabel->setAlignment(Qt::AlignCenter);
    avatarRow->addWidget(f.avatarLabel);
    avatarRow->addStretch();
    left->addLayout(avatarRow);
    f.screenNameLabel = new ULabel(f.infoContainer);
    f.screenNameLabel->setObjectName(QStringLiteral("screenNameLabel"));
    // Names are the players' own texts: never markup.
    f.screenNameLabel->setTextFormat(Qt::PlainText);
    f.screenNameLabel->setAlignment(Qt::AlignCenter);
    // Room for most names under the picture; longer ones are elided.
    f.screenNameLabel->setMinimumWidth(2 * PlayerDb::PictureSize);
    f.screenNameLabel->setMaximumWidth(2 * PlayerDb::PictureSize);
    left->addWidget(f.screenNameLabel);
    infoLayout->addLayout(left);

    auto* right = new QVBoxLayout();
    f.greeting = new QLabel(f.infoContainer);
    f.greeting->setObjectName(QStringLiteral("greeting"));
    f.greeting->setTextFormat(Qt::PlainText);
    f.greeting->setAlignment(Qt::AlignCenter);
    f.greeting->setWordWrap(false);
    right->addWidget(f.greeting);
    f.info = new QLabel(f.infoContainer);
    f.info->setObjectName(QStringLiteral("info"));
    f.info->setTextFormat(Qt::PlainText);
    f.info->setAlignment(Qt::AlignCenter);
    f.info->setWordWrap(true);
    // Wide enough that the sentence wraps between words, not at "4-player".
    f.info->setMinimumWidth(320);
    right->addWidget(f.info);
    right->addStretch();
    infoLayout->addLayout(right, 1);
    contentLayout->addWidget(f.infoContainer);

    f.buttonContainer = new QFrame(f.content);
    f.buttonContainer->setObjectName(QStringLiteral("buttonContainer"));
    auto* buttonLayout = new QHBoxLayout(f.buttonContainer);
    buttonLayout->addStretch();
    f.yesButton = new UPushButton(f.buttonContainer);
    f.yesButton->setObjectName(QStringLiteral("yesButton"));
    f.yesButton->setDefault(true);
    buttonLayout->addWidget(f.yesButton);
    f.watchButton = new UPushButton(f.buttonContainer);
    f.watchButton->setObjectName(QStringLiteral("watchButton"));
    buttonLayout->addWidget(f.watchButton);
    f.noButton = new UPushButton(f.buttonContainer);
    f.noButton->setObjectName(QStringLiteral("noButton"));
    buttonLayout->addWidget(f.noButton);
    buttonLayout->addStretch();
    contentLayout->addWidget(f.buttonContainer);

    setContent(f.content);
}

void TableInvitationDialog::retranslate()
{
    auto& f = *m_form;
    f.content->setWindowTitle(tr("Table invitation"));
    f.yesButton->setText(tr("Yes"));
    f.watchButton->setText(tr("Watch"));
    // Setting a button's text replaces its shortcut with the text's mnemonic.
    f.watchButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_W));
    f.noButton->setText(tr("No"));
    f.greeting->setText(tr("Hi %1").arg(m_ownName));
    f.info->setText(tableSentence());
}

QString TableInvitationDialog::tableSentence() const
{
    // The game-type texts begin with a space for use after other words; here the
    // sentence spaces its words itself.
    const QString gameType = TableInfo::gameTypeSuffix(m_table.effectiveGameType()).trimmed();
    const QString ruleset = TableInfo::rulesetName(m_table.ruleset);
    const int seats = m_table.capacity.seats;
    if (m_table.value.isFree())
        return tr("Would you like to play a free %L1-player %2 %3 game?").arg(seats).arg(ruleset, gameType);
    return tr("Would you like to play a %1 %L2-player %3 %4 game?")
        .arg(betAmountText(m_table.value.buyIn()))
        .arg(seats)
        .arg(ruleset, gameType);
}

void TableInvitationDialog::setInviterName(const QString& name)
{
    m_inviterName = name;
    m_form->screenNameLabel->setText(name);
}

void TableInvitationDialog::setInviterPicture(const QPixmap& picture)
{
    m_inviterPicture = picture;
    m_form->avatarLabel->setPixmap(picture);
}

void TableInvitationDialog::checkReady()
{
    if (!isReady())
        return;
    // Shown and placed once; a later update must not move a dialog the user dragged.
    if (isHidden()) {
        show();
        centerInParent();
    }
    requestAttention(this, AttentionMs);
    // Each update that finds the dialog ready, such as a later picture, alerts again and restarts
    // the full close countdown.
    m_closeTimer->start(CloseAfterMs);
}

void TableInvitationDialog::onYesClicked()
{
    // Receivers of accepted may close or delete the dialog. The QPointer goes null if it was
    // deleted, so close runs only on a live object.
    const QPointer<TableInvitationDialog> self(this);
    emit accepted(m_table.id);
    if (self)
        close();
}

void TableInvitationDialog::onNoClicked()
{
    // With WA_DeleteOnClose this also destroys the dialog.
    close();
}

void TableInvitationDialog::onWatchClicked()
{
    const QPointer<TableInvitationDialog> self(this);
    // The same guard as onYesClicked, for the watch signal.
    emit watch(m_table.id);
    if (self)
        close();
}

void TableInvitationDialog::onPlayerNameUpdate(qint32 pid, const QString& name)
{
    // Updates for other players are ignored. An update for the inviter may come after the dialog
    // is shown and changes the name in place.
    if (pid != m_inviter)
        return;
    setInviterName(name);
    checkReady();
}

void TableInvitationDialog::onPlayerPictureUpdate(qint32 pid)
{
    if (pid != m_inviter || !m_playerDb)
        return;
    setInviterPicture(m_playerDb->picture(m_inviter, true));
    checkReady();
}

void TableInvitationDialog::changeEvent(QEvent* event)
{
    // The content check keeps retranslate from touching widgets before setupForm has created them.
    if (event->type() == QEvent::LanguageChange && m_form->content)
        retranslate();
    MahjongDialog::changeEvent(event);
}
