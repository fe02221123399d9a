/*
 * One claim row: kindFor maps an offer and the claimed tile to a row kind, and the constructor
 * draws the meld with a MeldView in the row's own scene and names the button after the kind. A
 * click emits the stored offer unchanged. The row owns the MeldView and removes it from the scene
 * in its destructor. When the tile graphics change, the meld is laid out again and the view refit;
 * a language change renames the button.
 */
#include "game/MeldChoice.h"

#include "game/GameLog.h"
#include "scene/TileGraphics.h"
#include "ui/UPushButton.h"

#include <QEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

std::optional<MeldChoice::Kind> MeldChoice::kindFor(const meld_offer& offer, tile claimedTile)
{
    switch (offer.type) {
    case CHOW: {
        // The claimed tile's distance from the run's first tile picks the kind, and this relies on
        // ChowLow, ChowMid and ChowHi being 0, 1 and 2: a run starting at code 3 with a claimed
        // tile of code 4 gives offset 1, ChowMid.
        const int offset = claimedTile.code - offer.t.code;
        if (offset >= 0 && offset <= 2)
            return Kind(ChowLow + offset);
        // A claimed tile before the run or more than two codes past its start gives no row.
        return std::nullopt;
    }
    case KONG:
        return Kong;
    case PONG:
        return Pong;
    default:
        return std::nullopt;
    }
}

MeldChoice::MeldChoice(QWidget* parent, const meld_offer& offer, tile claimedTile)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
    , m_offer(offer)
{
    // The kind is worked out once; a refused offer leaves m_meldView null, and every later use
    // checks it.
    m_kind = kindFor(offer, claimedTile);
    if (m_kind) {
        m_meldView = std::make_unique<MeldView>(BOTTOM, offer.type, offer.t, -1, -1, 0);
        // The base set: the row keeps its size whatever scale the table is drawn at.
        if (TileGraphics* graphics = TileGraphics::instance())
            m_meldView->setTilePainter(&graphics->basePainter());
    } else {
        qCWarning(lcGame) << "meld choice for an offer it cannot draw:" << offer;
    }

    setupForm();
    retranslateUi();
    if (m_meldView) {
        // The claimed tile is highlighted only after the form is built, just before the meld goes
        // into the scene.
        m_meldView->highlightTile(claimedTile);
        m_scene.addItem(m_meldView.get());
    }
    m_form->meldChoiceView->setScene(&m_scene);
    // The view is framed around the meld once it is in the scene.
    fitView();

    connect(m_form->meldChoiceButton, &QAbstractButton::clicked, this, &MeldChoice::buttonClicked);
    // Without a TileGraphics instance there is no connection, so the row is never refit to new
    // graphics.
    if (TileGraphics* graphics = TileGraphics::instance())
        connect(graphics, &TileGraphics::tileGraphicsChanged, this, &MeldChoice::onTileGraphicsChanged);
}

MeldChoice::~MeldChoice()
{
    // The scene must not delete the item it does not own.
    if (m_meldView)
        m_scene.removeItem(m_meldView.get());
}

void MeldChoice::setupForm()
{
    setObjectName(QStringLiteral("MeldChoice"));
    // As wide as the style sheet makes the panel's contents, so a row is never cut off.
    resize(PanelWidth, 86);

    m_form->verticalLayout = new QVBoxLayout(this);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_form->verticalLayout->setSpacing(3);
    m_form->verticalLayout->setContentsMargins(5, 3, 5, 3);

    m_form->meldChoiceView = new QGraphicsView(this);
    m_form->meldChoiceView->setObjectName(QStringLiteral("meldChoiceView"));
    // With the maximum height equal to the minimum, the view is fixed at 45 pixels high.
    m_form->meldChoiceView->setMinimumSize(215, 45);
    // Its least height: what the row has beyond it goes to the button.
    m_form->meldChoiceView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_form->meldChoiceView->setMaximumHeight(m_form->meldChoiceView->minimumHeight());
    m_form->meldChoiceView->setFrameShape(QFrame::NoFrame);
    m_form->meldChoiceView->setLineWidth(0);
    m_form->meldChoiceView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form->meldChoiceView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form->meldChoiceView->setRenderHint(QPainter::SmoothPixmapTransform);
    m_form->verticalLayout->addWidget(m_form->meldChoiceView);

    m_form->meldButtonSeparator = new QFrame(this);
    m_form->meldButtonSeparator->setObjectName(QStringLiteral("meldButtonSeparator"));
    m_form->meldButtonSeparator->setFrameShape(QFrame::HLine);
    m_form->meldButtonSeparator->setFrameShadow(QFrame::Sunken);
    m_form->verticalLayout->addWidget(m_form->meldButtonSeparator);

    m_form->horizontalLayout = new QHBoxLayout();
    m_form->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_form->horizontalLayout->addStretch();
    m_form->meldChoiceButton = new UPushButton(this);
    m_form->meldChoiceButton->setObjectName(QStringLiteral("meldChoiceButton"));
    // The button is at least 165 pixels wide whatever the length of its text.
    m_form->meldChoiceButton->setMinimumWidth(165);
    m_form->horizontalLayout->addWidget(m_form->meldChoiceButton);
    m_form->horizontalLayout->addStretch();
    m_form->verticalLayout->addLayout(m_form->horizontalLayout);
}

void MeldChoice::retranslateUi()
{
    // Each shortcut is translated with its button's text as the comment, so a language may
    // give each kind its own key.
    QString text;
    QString shortcut;
    // A refused offer leaves the text and the key empty: a blank button with no shortcut.
    if (m_kind) {
        switch (*m_kind) {
        case ChowLow:
            text = tr("Chow Low");
            shortcut = tr("Alt+1", "Chow Low");
            break;
        case ChowMid:
            text = tr("Chow Mid");
            shortcut = tr("Alt+2", "Chow Mid");
            break;
        case ChowHi:
            text = tr("Chow Hi");
            shortcut = tr("Alt+3", "Chow Hi");
            break;
        case Kong:
            text = tr("Kong");
            shortcut = tr("Alt+K", "Kong");
            break;
        case Pong:
            text = tr("Pong");
            shortcut = tr("Alt+P", "Pong");
            break;
        }
    }
    m_form->meldChoiceButton->setText(text);
    m_form->meldChoiceButton->setShortcut(QKeySequence(shortcut));
    // The meld's tool tips are refreshed so they follow the new language too.
    if (m_meldView)
        m_meldView->updateToolTips();
}

UPushButton* MeldChoice::button() const
{
    return m_form->meldChoiceButton;
}

QGraphicsView* MeldChoice::view() const
{
    return m_form->meldChoiceView;
}

void MeldChoice::animateClick()
{
    m_form->meldChoiceButton->animateClick();
}

QSize MeldChoice::sizeHint() const
{
    // The size the row was given, taller when the button's type needs it (some languages'
    // fonts are taller); the drawing keeps its least height.
    const QMargins margins = m_form->verticalLayout->contentsMargins();
    // Two spacings for the three items, with the separator's hint held within its limits; with a
    // separator of 3 and a button of 30, needed is 3 + 3 + 6 + 45 + 3 + 30 = 90, above the 86 that
    // setupForm gives the row.
    const int needed = margins.top() + margins.bottom() + 2 * m_form->verticalLayout->spacing()
        + m_form->meldChoiceView->minimumHeight()
        + qBound(m_form->meldButtonSeparator->minimumHeight(), m_form->meldButtonSeparator->sizeHint().height(),
            m_form->meldButtonSeparator->maximumHeight())
        + m_form->meldChoiceButton->sizeHint().height();
    // The width stays as it is; only the height can grow.
    return QSize(width(), qMax(height(), needed));
}

void MeldChoice::buttonClicked()
{
    // The kind is not checked, so the button of an empty row emits its offer as well.
    emit selected(m_offer);
}

void MeldChoice::onTileGraphicsChanged()
{
    // The meld is laid out again for the new graphics before the view is refit to it.
    if (m_meldView)
        m_meldView->updateLayout();
    fitView();
}

void MeldChoice::fitView()
{
    if (!m_meldView)
        return;
    // The scene rect is set to the bounding rect of the meld's child items, and the view centres
    // on it with no scaling.
    const QRectF area = m_meldView->childrenBoundingRect();
    m_form->meldChoiceView->setSceneRect(area);
    m_form->meldChoiceView->centerOn(area.center());
}

void MeldChoice::paintEvent(QPaintEvent*)
{
    // Only the widget primitive: the style sheet paints the row's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MeldChoice::changeEvent(QEvent* event)
{
    // The base class still handles the language change after the button is renamed.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}
