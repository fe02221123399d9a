#include "game/WatchingWindow.h"

#include "game/GameLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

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
    setupForm();
    setContent(m_form->content);
    connect(m_form->leaveButton, &QPushButton::clicked, this, &WatchingWindow::leaveButtonClicked);
    connect(m_form->joinButton, &QPushButton::clicked, this, &WatchingWindow::joinButtonClicked);
}

WatchingWindow::~WatchingWindow() = default;

void WatchingWindow::setupForm()
{
    Form& f = *m_form;
    f.content = new QWidget;
    f.content->setObjectName(QStringLiteral("WatchingWindowWidget"));
    f.content->resize(400, 142);
    f.content->setMinimumSize(200, 100);

    f.verticalLayout = new QVBoxLayout(f.content);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    f.pickedUpInfo = new QLabel(f.content);
    f.pickedUpInfo->setObjectName(QStringLiteral("pickedUpInfo"));
    f.pickedUpInfo->setAlignment(Qt::AlignCenter);
    f.verticalLayout->addWidget(f.pickedUpInfo);

    f.watchingInfo = new QLabel(f.content);
    f.watchingInfo->setObjectName(QStringLiteral("watchingInfo"));
    f.watchingInfo->setAlignment(Qt::AlignCenter);
    f.verticalLayout->addWidget(f.watchingInfo);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.joinButton = new QPushButton(f.content);
    f.joinButton->setObjectName(QStringLiteral("joinButton"));
    f.joinButton->setDefault(false);
    f.joinButton->setAutoDefault(false);
    buttons->addWidget(f.joinButton);
    f.leaveButton = new QPushButton(f.content);
    f.leaveButton->setObjectName(QStringLiteral("leaveButton"));
    f.leaveButton->setAutoDefault(false);
    buttons->addWidget(f.leaveButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.verticalLayout->addLayout(buttons);

    retranslateUi();
}

void WatchingWindow::retranslateUi()
{
    Form& f = *m_form;
    const auto tr = [](const char* text) { return QCoreApplication::translate("WatchingWindowWidget", text); };
    f.content->setWindowTitle(tr("Watching"));
    f.pickedUpInfo->setText(tr("You've been unseated from this table."));
    f.watchingInfo->setText(tr("If you want to watch the game, just wait until it starts."));
    f.joinButton->setText(tr("Join"));
    f.leaveButton->setText(tr("Leave Table"));
}

void WatchingWindow::setWatchingOnly(bool watchingOnly)
{
    qCDebug(lcGame) << "setVisible: " << !watchingOnly;
    m_form->pickedUpInfo->setVisible(!watchingOnly);
}

void WatchingWindow::onJoinableChanged(bool joinable)
{
    m_form->joinButton->setEnabled(joinable);
}

void WatchingWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    MahjongDialog::changeEvent(event);
}
