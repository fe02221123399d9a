/*
 * A dialog shown after a hand ends without a winner: a lettering picture, the reason in words, a
 * countdown to the next hand, and buttons to get ready, leave or acknowledge. Each setter stores
 * its value and redraws the part it governs. updateButtons derives the whole button row from the
 * stored watching flag, game type and game-over flag. Every button hides the dialog after
 * forwarding its click, and a language change rebuilds all texts and the picture from the stored
 * state.
 */
#include "game/WashoutWindow.h"

#include "base/Clock.h"
#include "game/FormButtons.h"
#include "game/TimerView.h"
#include "game/WrappedLabelFitter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Names the content's widgets; setupForm creates them with content as their Qt parent, and the
// Form holds only the pointers.
struct WashoutWindow::Form {
    QWidget* content = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* textImage = nullptr;
    QLabel* washoutReason = nullptr;
    QLabel* nextRoundLabel = nullptr;
    TimerView* nextRoundTimer = nullptr;
    QPushButton* readyButton = nullptr;
    QPushButton* leaveButton = nullptr;
    QPushButton* okButton = nullptr;
};

WashoutWindow::WashoutWindow(QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
{
    setupForm();
    setContent(m_form->content);
    // Made after setupForm because it needs washoutReason to exist, and before any setReason call
    // uses it.
    m_fitter = new WrappedLabelFitter(this, { m_form->washoutReason });

    connect(m_form->readyButton, &QPushButton::clicked, this, &WashoutWindow::readyButtonClicked);
    connect(m_form->leaveButton, &QPushButton::clicked, this, &WashoutWindow::leaveButtonClicked);
    // After the signals, so a handler still finds the window up.
    for (QPushButton* button : { m_form->readyButton, m_form->leaveButton, m_form->okButton })
        connect(button, &QPushButton::clicked, this, &QWidget::hide);

    // Run once here so a picture and a button row are in place before any setter is called.
    loadPicture();
    updateButtons();
}

WashoutWindow::~WashoutWindow() = default;

TimerView* WashoutWindow::nextRoundTimer() const
{
    return m_form->nextRoundTimer;
}

void WashoutWindow::setupForm()
{
    Form& f = *m_form;
    f.content = new QWidget;
    f.content->setObjectName(QStringLiteral("WashoutWidget"));
    // Size and minimum are both 300 by 140, so the layout can grow the content but never shrink it
    // below that.
    f.content->resize(300, 140);
    f.content->setMinimumSize(300, 140);
    f.content->setAutoFillBackground(false);

    f.verticalLayout = new QVBoxLayout(f.content);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setContentsMargins(6, 6, 6, 6);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setObjectName(QStringLiteral("pictureRow"));
    pictureRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.textImage = new QLabel(f.content);
    f.textImage->setObjectName(QStringLiteral("textImage"));
    pictureRow->addWidget(f.textImage);
    pictureRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.verticalLayout->addLayout(pictureRow);

    f.washoutReason = new QLabel(f.content);
    f.washoutReason->setObjectName(QStringLiteral("washoutReason"));
    f.washoutReason->setAlignment(Qt::AlignCenter);
    f.washoutReason->setWordWrap(true);
    f.verticalLayout->addWidget(f.washoutReason);

    auto* timerRow = new QHBoxLayout;
    timerRow->setObjectName(QStringLiteral("timerRow"));
    timerRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.nextRoundLabel = new QLabel(f.content);
    f.nextRoundLabel->setObjectName(QStringLiteral("nextRoundLabel"));
    f.nextRoundLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timerRow->addWidget(f.nextRoundLabel);
    // The style sheet chooses the counter look.
    f.nextRoundTimer = new TimerView(f.content);
    f.nextRoundTimer->setObjectName(QStringLiteral("nextRoundTimer"));
    f.nextRoundTimer->setMinimumSize(32, 32);
    timerRow->addWidget(f.nextRoundTimer);
    timerRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.verticalLayout->addLayout(timerRow);

    f.readyButton = formButton(f.content, "readyButton");
    f.leaveButton = formButton(f.content, "leaveButton");
    f.okButton = formButton(f.content, "okButton");
    // All three buttons share one centred row; updateButtons later decides which of them show.
    f.verticalLayout->addLayout(centredButtonRow({ f.readyButton, f.leaveButton, f.okButton }, 10, 10));

    retranslateUi();
}

void WashoutWindow::retranslateUi()
{
    Form& f = *m_form;
    f.nextRoundLabel->setText(QCoreApplication::translate("WashoutWidget", "Next hand starts in:"));
    f.readyButton->setText(QCoreApplication::translate("WashoutWidget", "Ready"));
    f.leaveButton->setText(QCoreApplication::translate("WashoutWidget", "Leave Table"));
    f.okButton->setText(QCoreApplication::translate("WashoutWidget", "Ok"));
}

void WashoutWindow::loadPicture()
{
    // The lettering differs by language; the search path follows the language.
    m_form->textImage->setPixmap(QPixmap(QStringLiteral("textimages:washout.png")));
}

void WashoutWindow::setReason(int reason)
{
    // The raw value is kept even when no case matches, so a language change can replay it; an
    // unknown reason gives empty text and hides the label.
    m_reason = reason;
    QString text;
    switch (reason) {
    case NineTerminals:
        text = tr("Nine honors or terminals.");
        break;
    case FourKongs:
        text = tr("Four kongs.");
        break;
    case SameWindDiscard:
        text = tr("Same wind discard.");
        break;
    case AllRiichi:
        text = tr("No-one declared win after all player declared riichi.");
        break;
    default:
        break;
    }
    m_form->washoutReason->setText(text);
    m_form->washoutReason->setVisible(!text.isEmpty());
    m_fitter->fit();
}

void WashoutWindow::setGameOver(bool gameOver)
{
    m_gameOver = gameOver;
    updateButtons();
}

void WashoutWindow::setWatching(bool watching)
{
    m_watching = watching;
    updateButtons();
}

void WashoutWindow::setTableInfo(const TableInfo& ti)
{
    m_tableInfo = ti;
    updateButtons();
}

void WashoutWindow::setNextHandTime(const QDateTime& end)
{
    // The label and countdown show only for an end still ahead on the server clock. A past or
    // invalid end hides both, yet the timer still receives it and then draws nothing.
    const bool ahead = end.isValid() && mj::serverNow() < end;
    m_form->nextRoundLabel->setVisible(ahead);
    m_form->nextRoundTimer->setVisible(ahead);
    m_form->nextRoundTimer->setEndTime(end);
}

void WashoutWindow::hideNextHandTime()
{
    // An empty span clears the countdown, so it stops ticking before it is hidden.
    m_form->nextRoundTimer->setTimeSpan(TimeSpan());
    m_form->nextRoundLabel->hide();
    m_form->nextRoundTimer->hide();
}

void WashoutWindow::updateButtons()
{
    Form& f = *m_form;
    // A watcher gets only Ok, made the default button; ready loses its default so Enter cannot
    // send readiness.
    if (m_watching) {
        f.readyButton->hide();
        f.leaveButton->hide();
        f.okButton->show();
        f.readyButton->setDefault(false);
        f.okButton->setDefault(true);
        return;
    }
    f.okButton->hide();
    f.okButton->setDefault(false);
    // The table's own game type: a one-round full game plays its buttons as a full game.
    switch (m_tableInfo.gameType) {
    case 0:
        f.readyButton->setText(tr("Ready"));
        f.leaveButton->show();
        break;
    case 1:
        f.readyButton->setText(tr("Next hand"));
        f.leaveButton->hide();
        break;
    case 2:
        if (m_gameOver) {
            f.readyButton->setText(tr("Play (%1)").arg(m_tableInfo.value.buyInText()));
            f.leaveButton->show();
        } else {
            f.readyButton->setText(tr("Next hand"));
            f.leaveButton->hide();
        }
        break;
    default:
        break;
    }
    // Reached for every non-watching case, an unknown game type included, so ready always shows
    // and takes Enter.
    f.readyButton->show();
    f.readyButton->setDefault(true);
}

void WashoutWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        loadPicture();
        // Replayed from the stored values because their texts come from tr when set; retranslateUi
        // covers only the fixed texts.
        setReason(m_reason);
        updateButtons();
    }
    MahjongDialog::changeEvent(event);
}
