/*
 * Builds the watching dialog's content in code: two centred, word-wrapped labels above one row of
 * Join and Leave Table buttons, handed to the MahjongDialog frame as its content. The buttons'
 * clicks are passed on as the window's own signals. Join's enabled state follows
 * onJoinableChanged, and setWatchingOnly hides the line about a lost seat. A WrappedLabelFitter
 * keeps both labels as tall as their wrapped text, and a language change first sets every text
 * again and then refits, in that order.
 */
#include "game/WatchingWindow.h"
#include "game/FormButtons.h"

#include "game/GameLog.h"
#include "game/WrappedLabelFitter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Plain pointers into the widget tree: the labels and buttons are children of content, and the
// struct only points at them.
struct WatchingWindow::Form {
    QWidget* content = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* pickedUpInfo = nullptr;
    QLabel* watchingInfo = nullptr;
    QPushButton* joinButton = nullptr;
    QPushButton* leaveButton = nullptr;
};

WatchingWindow::WatchingWindow(QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
{
    // setupForm must run before setContent and before the fitter is made, because both take the
    // form's widgets, which are still null until here.
    setupForm();
    setContent(m_form->content);
    // Parented to the window, so the fitter lives as long as the labels it filters.
    m_fitter = new WrappedLabelFitter(this, { m_form->pickedUpInfo, m_form->watchingInfo });
    connect(m_form->leaveButton, &QPushButton::clicked, this, &WatchingWindow::leaveButtonClicked);
    connect(m_form->joinButton, &QPushButton::clicked, this, &WatchingWindow::joinButtonClicked);
}

WatchingWindow::~WatchingWindow() = default;

void WatchingWindow::setupForm()
{
    Form& f = *m_form;
    f.content = new QWidget;
    f.content->setObjectName(QStringLiteral("WatchingWindowWidget"));
    // Only a starting size; the layout and the minimum below decide the size on show.
    f.content->resize(400, 142);
    // The frame shows its content at the minimum size: the form's width is that minimum.
    f.content->setMinimumSize(400, 100);

    f.verticalLayout = new QVBoxLayout(f.content);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    f.pickedUpInfo = new QLabel(f.content);
    f.pickedUpInfo->setObjectName(QStringLiteral("pickedUpInfo"));
    f.pickedUpInfo->setAlignment(Qt::AlignCenter);
    f.pickedUpInfo->setWordWrap(true);
    f.verticalLayout->addWidget(f.pickedUpInfo);

    f.watchingInfo = new QLabel(f.content);
    f.watchingInfo->setObjectName(QStringLiteral("watchingInfo"));
    f.watchingInfo->setAlignment(Qt::AlignCenter);
    f.watchingInfo->setWordWrap(true);
    f.verticalLayout->addWidget(f.watchingInfo);

    // Both buttons share one centred row beneath the two labels.
    f.joinButton = formButton(f.content, "joinButton");
    f.leaveButton = formButton(f.content, "leaveButton");
    f.verticalLayout->addLayout(centredButtonRow({ f.joinButton, f.leaveButton }));

    // Texts are set once here so the first show has them; changeEvent repeats this on every
    // language change.
    retranslateUi();
}

void WatchingWindow::retranslateUi()
{
    Form& f = *m_form;
    f.content->setWindowTitle(QCoreApplication::translate("WatchingWindowWidget", "Watching"));
    f.pickedUpInfo->setText(
        QCoreApplication::translate("WatchingWindowWidget", "You've been unseated from this table."));
    f.watchingInfo->setText(QCoreApplication::translate(
        "WatchingWindowWidget", "If you want to watch the game, just wait until it starts."));
    f.joinButton->setText(QCoreApplication::translate("WatchingWindowWidget", "Join"));
    f.leaveButton->setText(QCoreApplication::translate("WatchingWindowWidget", "Leave Table"));
}

void WatchingWindow::setWatchingOnly(bool watchingOnly)
{
    qCDebug(lcGame) << "setVisible: " << !watchingOnly;
    // Only the lost-seat line is hidden; the watching hint stays on show in both cases.
    m_form->pickedUpInfo->setVisible(!watchingOnly);
}

void WatchingWindow::onJoinableChanged(bool joinable)
{
    m_form->joinButton->setEnabled(joinable);
}

void WatchingWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // New texts do not reach the fitter through a resize, so the labels are refitted
        // explicitly, after retranslateUi, so that the new wording is what gets measured.
        m_fitter->fit();
    }
    // The base class still gets every event, including the language change.
    MahjongDialog::changeEvent(event);
}
