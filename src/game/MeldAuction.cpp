/*
 * Builds the claim panel's widgets in code and turns its buttons, rows and default key into the
 * three choice signals. setupForm lays out a fixed stack: the rows' frame, the Mahjong button in
 * its own frame with a separator, then a centred row of Pass and Close. clear() hides all of that
 * and drops the rows, and addMeldChoice then fills the panel, one MeldChoice row plus separator
 * per drawable offer. It also sets the flags that mahjongClicked and passClicked check before they
 * emit. The panel is resized again on show, on layout requests and on a language change, since the
 * rows' heights follow their buttons' fonts.
 */
#include "game/MeldAuction.h"

#include "game/GameLog.h"
#include "game/MeldChoice.h"
#include "ui/UPushButton.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

MeldAuction::MeldAuction(QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
    , m_content(new QFrame)
    , m_defaultAction(new QShortcut(this))
{
    // The form must exist before the connects below, which read the buttons out of m_form.
    setupForm();
    setContent(m_content);
    // The default key works anywhere in the panel's window, not only while a button has focus;
    // what it triggers is chosen in onDefaultActionActivated.
    m_defaultAction->setContext(Qt::WindowShortcut);

    connect(m_form->closeButton, &QAbstractButton::clicked, this, &MeldAuction::closeClicked);
    connect(m_form->passButton, &QAbstractButton::clicked, this, &MeldAuction::passClicked);
    connect(m_form->mahjongButton, &QAbstractButton::clicked, this, &MeldAuction::mahjongClicked);
    connect(m_defaultAction, &QShortcut::activated, this, &MeldAuction::onDefaultActionActivated);
    // Escape clicks Pass even while Pass is hidden, but passClicked emits only once a pass has
    // been allowed.
    m_form->passButton->setShortcut(QKeySequence(Qt::Key_Escape));
    // Every button starts hidden and nothing is offered, so a new panel shows nothing until offers
    // or buttons are added.
    clear();
}

MeldAuction::~MeldAuction() = default;

void MeldAuction::setupForm()
{
    m_content->setObjectName(QStringLiteral("MeldAuction"));
    m_content->resize(297, 93);
    // The frame's layout would override the style sheet's width: every panel as wide as a row.
    m_content->setMinimumWidth(MeldChoice::PanelWidth);

    m_form->vboxLayout = new QVBoxLayout(m_content);
    m_form->vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_form->vboxLayout->setSpacing(0);
    m_form->vboxLayout->setContentsMargins(0, 0, 0, 0);

    m_form->meldChoice = new QFrame(m_content);
    m_form->meldChoice->setObjectName(QStringLiteral("meldChoice"));
    m_form->meldChoiceLayout = new QVBoxLayout(m_form->meldChoice);
    m_form->meldChoiceLayout->setObjectName(QStringLiteral("meldChoiceLayout"));
    m_form->meldChoiceLayout->setSpacing(0);
    m_form->meldChoiceLayout->setContentsMargins(0, 0, 0, 0);
    // With a fixed size constraint the rows' frame takes exactly its layout's size hint, so it
    // grows with each row added and shrinks when rows are removed.
    m_form->meldChoiceLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_form->vboxLayout->addWidget(m_form->meldChoice);

    m_form->mahjongButtonFrame = new QFrame(m_content);
    m_form->mahjongButtonFrame->setObjectName(QStringLiteral("mahjongButtonFrame"));
    m_form->mahjongButtonFrame->setLineWidth(0);
    m_form->horizontalLayout = new QHBoxLayout(m_form->mahjongButtonFrame);
    m_form->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_form->mahjongButton = new UPushButton(m_form->mahjongButtonFrame);
    m_form->mahjongButton->setObjectName(QStringLiteral("mahjongButton"));
    m_form->horizontalLayout->addWidget(m_form->mahjongButton);
    m_form->vboxLayout->addWidget(m_form->mahjongButtonFrame);

    // This separator under the Mahjong button is shown and hidden together with that button.
    m_form->meldChoiceSeparator = new QFrame(m_content);
    m_form->meldChoiceSeparator->setObjectName(QStringLiteral("meldChoiceSeparator"));
    m_form->meldChoiceSeparator->setFrameShape(QFrame::HLine);
    m_form->meldChoiceSeparator->setFrameShadow(QFrame::Sunken);
    m_form->vboxLayout->addWidget(m_form->meldChoiceSeparator);

    m_form->buttonRow = new QFrame(m_content);
    m_form->buttonRow->setObjectName(QStringLiteral("MeldAuctionButtonRow"));
    m_form->hboxLayout = new QHBoxLayout(m_form->buttonRow);
    m_form->hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    // The stretches on both sides keep Pass and Close centred whichever of them is shown.
    m_form->hboxLayout->addStretch();
    m_form->passButton = new UPushButton(m_form->buttonRow);
    m_form->passButton->setObjectName(QStringLiteral("passButton"));
    m_form->hboxLayout->addWidget(m_form->passButton);
    m_form->closeButton = new UPushButton(m_form->buttonRow);
    m_form->closeButton->setObjectName(QStringLiteral("closeButton"));
    m_form->hboxLayout->addWidget(m_form->closeButton);
    m_form->hboxLayout->addStretch();
    m_form->vboxLayout->addWidget(m_form->buttonRow);

    retranslateUi();
}

void MeldAuction::retranslateUi()
{
    m_form->mahjongButton->setText(tr("Mahjong"));
    // The key is translated with the button's text as the disambiguation, so a language can pick
    // its own Mahjong key.
    m_form->mahjongButton->setShortcut(QKeySequence(tr("Alt+M", "Mahjong")));
    m_form->passButton->setText(tr("Pass"));
    m_form->closeButton->setText(tr("Close"));
    // The title comes from the stored mode, so a language change keeps the title of the current
    // mode.
    m_content->setWindowTitle(modeTitle(m_mode));
}

QString MeldAuction::modeTitle(int mode)
{
    switch (mode) {
    // Claiming a discard and a self-drawn win share one title.
    case ClaimDiscard:
    case SelfDrawnWin:
        return tr("Choose Meld");
    case RobKong:
        return tr("Rob the Kong");
    case ReplaceTiles:
        return tr("Replace tiles");
    // Any other mode gets an empty title.
    default:
        return {};
    }
}

void MeldAuction::setDefaultActionKey(const QKeySequence& key)
{
    m_defaultAction->setKey(key);
}

bool MeldAuction::addMeldChoice(const meld_offer& offer, tile claimedTile)
{
    // Whatever else is offered, the claim can always be let go.
    m_passAllowed = true;
    // A win gets no row: it only reveals the Mahjong button, its frame and separator, and arms
    // mahjongClicked.
    if (offer.type == MAHJONG) {
        m_mahjongOffered = true;
        m_form->mahjongButton->show();
        m_form->mahjongButtonFrame->show();
        m_form->meldChoiceSeparator->show();
        return true;
    }
    // For example a chow offer whose run starts at code 5 with a claimed tile of code 9 gives
    // offset 4 in kindFor, and so no row.
    if (!MeldChoice::kindFor(offer, claimedTile)) {
        // Leaving one offer out keeps the rest of the panel usable. A chow the claimed tile is
        // no part of would go out as a claim the server never allowed.
        if (offer.type == CHOW)
            qCWarning(lcGame) << "claim panel leaves out an offer it cannot show:" << offer
                              << "does not hold the claimed tile" << claimedTile;
        else
            qCWarning(lcGame) << "claim panel leaves out an offer it cannot show:" << offer;
        return false;
    }
    // The row's selected signal feeds meldSelected directly, so the table receives the row's own
    // offer unchanged.
    auto* row = new MeldChoice(this, offer, claimedTile);
    connect(row, &MeldChoice::selected, this, &MeldAuction::meldSelected);
    m_form->meldChoiceLayout->addWidget(row);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("meldChoiceSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    m_form->meldChoiceLayout->addWidget(separator);
    // Both widgets are kept as guarded pointers, so an entry that was already deleted reads as
    // null in removeRows and choices.
    m_rowWidgets << row << separator;
    // The frame is resized after each row so that its fixed-size layout takes the new height at
    // once.
    m_form->meldChoice->resize(m_form->meldChoiceLayout->sizeHint());
    return true;
}

void MeldAuction::setMode(int mode)
{
    m_mode = mode;
    m_content->setWindowTitle(modeTitle(mode));
}

void MeldAuction::showPassButton()
{
    // Showing Pass also allows it, so Escape and the button both work from here on.
    m_passAllowed = true;
    m_form->passButton->show();
}

void MeldAuction::showCloseButton()
{
    m_form->closeButton->show();
}

void MeldAuction::removeRows()
{
    // Later, not at once: a row may be the sender of the signal being handled.
    for (const QPointer<QWidget>& widget : std::as_const(m_rowWidgets)) {
        // An entry is null when its widget was already destroyed.
        if (!widget)
            continue;
        m_form->meldChoiceLayout->removeWidget(widget);
        widget->hide();
        // Hidden and detached from the panel, the row vanishes from the layout and the panel's
        // children at once, while its deletion waits for the event loop.
        widget->setParent(nullptr);
        widget->deleteLater();
    }
    m_rowWidgets.clear();
}

void MeldAuction::clear()
{
    removeRows();
    m_mahjongOffered = false;
    m_passAllowed = false;
    m_form->mahjongButtonFrame->hide();
    m_form->meldChoiceSeparator->hide();
    m_form->mahjongButton->hide();
    m_form->closeButton->hide();
    m_form->passButton->hide();
}

QList<MeldChoice*> MeldAuction::choices() const
{
    QList<MeldChoice*> rows;
    for (const QPointer<QWidget>& widget : m_rowWidgets) {
        // The cast skips the separators and any entry that was already deleted.
        if (auto* row = qobject_cast<MeldChoice*>(widget.data()))
            rows << row;
    }
    return rows;
}

UPushButton* MeldAuction::mahjongButton() const
{
    return m_form->mahjongButton;
}

UPushButton* MeldAuction::passButton() const
{
    return m_form->passButton;
}

UPushButton* MeldAuction::closeButton() const
{
    return m_form->closeButton;
}

void MeldAuction::mahjongClicked()
{
    // Only a panel that was offered a win emits it; the emitted offer carries tile(0), because
    // addMeldChoice does not keep the win offer's own tile.
    if (m_mahjongOffered)
        emit meldSelected(meld_offer { MAHJONG, tile(0) });
}

void MeldAuction::passClicked()
{
    // Escape reaches this slot even before a pass was allowed, and then nothing is emitted.
    if (m_passAllowed)
        emit passSelected();
}

void MeldAuction::closeClicked()
{
    // Close checks no flag and hides the panel before its receivers run.
    hide();
    emit closeSelected();
}

void MeldAuction::onDefaultActionActivated()
{
    // A hidden panel ignores its default key.
    if (!isVisible())
        return;
    // A win takes precedence over every row.
    if (m_mahjongOffered) {
        m_form->mahjongButton->animateClick();
        return;
    }
    // Only an obvious choice: Pass and Close never are.
    const QList<MeldChoice*> rows = choices();
    // With no rows or with two or more rows, the key does nothing.
    if (rows.size() == 1)
        rows.first()->animateClick();
}

bool MeldAuction::event(QEvent* event)
{
    // The base class handles the event first; the result is returned unchanged.
    const bool handled = MahjongDialog::event(event);
    // A row or button that changed its size since: the preferred size again.
    if (event->type() == QEvent::LayoutRequest && isVisible() && size() != sizeHint())
        adjustSize();
    return handled;
}

void MeldAuction::showEvent(QShowEvent* event)
{
    // The frame only keeps to its minimum, which the style sheet's button heights undercut:
    // the preferred size, once the style sheet's fonts are in. A row's hint depends on its
    // button's polished font.
    for (MeldChoice* row : choices())
        row->updateGeometry();
    m_form->meldChoice->resize(m_form->meldChoiceLayout->sizeHint());
    // The panel is refit before the base class handles the show.
    adjustSize();
    MahjongDialog::showEvent(event);
}

void MeldAuction::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Retranslated texts change the buttons' widths, so a shown panel is refit to them.
        retranslateUi();
        if (isVisible())
            adjustSize();
    }
    MahjongDialog::changeEvent(event);
}
