/*
 * Builds and runs the dialog that shows a seat's table terms, a countdown to the automatic unseat,
 * and Play and Leave buttons. The constructor builds the widgets through setupForm, hands their
 * content to MahjongDialog, and wires the buttons and the UTimer to private slots that stop the
 * timer and re-emit signals. onTableInfo fills the terms rows, shows or hides them, and keeps a
 * copy of the table info, which later name updates and language changes reuse. Timer updates are
 * rounded to whole seconds in m_secondsShown, which showCountdownText turns into the leave
 * warning.
 */
#include "game/SeatedWindow.h"
#include "game/FormButtons.h"

#include "game/TableNames.h"
#include "game/WrappedLabelFitter.h"
#include "ui/UTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Points at the child widgets that setupForm creates, and each pointer stays null until then.
// Every widget gets its Qt parent in setupForm, so the struct only refers to them.
struct SeatedWindow::Form {
    QWidget* content = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* tableName = nullptr;
    QFrame* hr1 = nullptr;
    QFrame* infoFrame = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* rules = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* buyIn = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* maxWin = nullptr;
    QLabel* placeBonusLabel = nullptr;
    QLabel* placeBonus = nullptr;
    QLabel* feedingPenaltyLabel = nullptr;
    QLabel* feedingPenalty = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* capacity = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* speed = nullptr;
    QLabel* feedingPenaltyInfo = nullptr;
    QFrame* hr2 = nullptr;
    QLabel* leaveWarning = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* leaveButton = nullptr;
};

namespace {

QLabel* plainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Table names and amounts come from the server: never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* ruleLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}

// names may be null, and every later use of m_names checks for that. The fitter is created only
// after setupForm, because it is handed labels that must already exist.
SeatedWindow::SeatedWindow(TableNames* names, QWidget* parent)
    : MahjongDialog(parent)
    , m_form(std::make_unique<Form>())
    , m_countdown(new UTimer(this))
    , m_names(names)
{
    setupForm();
    setContent(m_form->content);
    // Only the two word-wrapped labels go to the fitter. Every later change to their text or
    // visibility is followed by m_fitter->fit().
    m_fitter = new WrappedLabelFitter(this, { m_form->feedingPenaltyInfo, m_form->leaveWarning });

    connect(m_form->playButton, &QPushButton::clicked, this, &SeatedWindow::onPlayButtonClicked);
    connect(m_form->leaveButton, &QPushButton::clicked, this, &SeatedWindow::onLeaveButtonClicked);
    // The countdown's timeout is forwarded unchanged as this window's own timeout signal.
    connect(m_countdown, &UTimer::timeout, this, &SeatedWindow::timeout);
    connect(m_countdown, &UTimer::update, this, &SeatedWindow::onTimerUpdate);
    if (m_names)
        m_names->connectTableNamesUpdated(this, [this] { onTableNamesUpdated(); });
}

SeatedWindow::~SeatedWindow() = default;

// Builds the whole tree under a parentless content widget, which the constructor then passes to
// setContent. It must run before anything reads m_form's pointers, since they start out null.
void SeatedWindow::setupForm()
{
    Form& f = *m_form;
    f.content = new QWidget;
    f.content->setObjectName(QStringLiteral("SeatedWindowWidget"));
    f.content->resize(360, 334);
    f.content->setMinimumWidth(360);

    f.verticalLayout = new QVBoxLayout(f.content);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // SetMinimumSize keeps the content at no less than its layout's minimum size, on top of the
    // 360-pixel minimum width set above.
    f.verticalLayout->setSizeConstraint(QLayout::SetMinimumSize);

    f.tableName = plainLabel(f.content, "tableName");
    f.tableName->setAlignment(Qt::AlignCenter);
    f.verticalLayout->addWidget(f.tableName);

    f.hr1 = ruleLine(f.content, "hr1");
    f.verticalLayout->addWidget(f.hr1);

    f.infoFrame = new QFrame(f.content);
    f.infoFrame->setObjectName(QStringLiteral("infoFrame"));
    f.infoFrame->setFrameShape(QFrame::StyledPanel);
    f.infoFrame->setFrameShadow(QFrame::Raised);
    f.infoFrame->setLineWidth(0);
    auto* infoRow = new QHBoxLayout(f.infoFrame);
    infoRow->setObjectName(QStringLiteral("infoRow"));
    // The expanding spacers on both sides centre the label and value columns in the frame instead
    // of stretching them across it.
    infoRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.formLayout = new QFormLayout;
    f.formLayout->setObjectName(QStringLiteral("formLayout"));
    f.formLayout->setHorizontalSpacing(6);
    f.formLayout->setVerticalSpacing(0);
    f.formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Each row gets a caption label and a value label, both plain text and parented to infoFrame.
    // The reference parameters store them directly into the Form fields.
    const auto addRow = [&](QLabel*& label, const char* labelName, QLabel*& value, const char* valueName) {
        label = plainLabel(f.infoFrame, labelName);
        value = plainLabel(f.infoFrame, valueName);
        f.formLayout->addRow(label, value);
    };
    addRow(f.label, "label", f.rules, "rules");
    addRow(f.label_2, "label_2", f.buyIn, "buyIn");
    addRow(f.label_5, "label_5", f.maxWin, "maxWin");
    addRow(f.placeBonusLabel, "placeBonusLabel", f.placeBonus, "placeBonus");
    // One short line per place, broken by the text itself: a wrapped label here is sized
    // for more lines than it has.
    // The bonus lines stand beside the first line of their label.
    f.placeBonusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addRow(f.feedingPenaltyLabel, "feedingPenaltyLabel", f.feedingPenalty, "feedingPenalty");
    addRow(f.label_4, "label_4", f.capacity, "capacity");
    addRow(f.label_3, "label_3", f.speed, "speed");
    infoRow->addLayout(f.formLayout);
    infoRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.verticalLayout->addWidget(f.infoFrame);

    f.feedingPenaltyInfo = plainLabel(f.content, "feedingPenaltyInfo");
    f.feedingPenaltyInfo->setAlignment(Qt::AlignCenter);
    f.feedingPenaltyInfo->setWordWrap(true);
    f.verticalLayout->addWidget(f.feedingPenaltyInfo);

    f.hr2 = ruleLine(f.content, "hr2");
    f.verticalLayout->addWidget(f.hr2);

    f.leaveWarning = plainLabel(f.content, "leaveWarning");
    f.leaveWarning->setAlignment(Qt::AlignCenter);
    f.leaveWarning->setWordWrap(true);
    f.verticalLayout->addWidget(f.leaveWarning);

    f.playButton = formButton(f.content, "playButton");
    f.leaveButton = formButton(f.content, "leaveButton");
    f.verticalLayout->addLayout(centredButtonRow({ f.playButton, f.leaveButton }));
    QWidget::setTabOrder(f.playButton, f.leaveButton);

    // Setting the texts here gives the labels their captions before the first show. changeEvent
    // calls retranslateUi again on a language change.
    retranslateUi();
}

// Sets only the fixed captions and button texts. Table values and the countdown are rebuilt
// separately by onTableInfo and showCountdownText.
void SeatedWindow::retranslateUi()
{
    Form& f = *m_form;
    f.content->setWindowTitle(QCoreApplication::translate("SeatedWindowWidget", "You have been seated"));
    f.label->setText(QCoreApplication::translate("SeatedWindowWidget", "Rules:"));
    f.label_2->setText(QCoreApplication::translate("SeatedWindowWidget", "Bet:"));
    f.label_5->setText(QCoreApplication::translate("SeatedWindowWidget", "Max win:"));
    f.placeBonusLabel->setText(QCoreApplication::translate("SeatedWindowWidget", "Place bonus:"));
    f.feedingPenaltyLabel->setText(QCoreApplication::translate("SeatedWindowWidget", "Feeding penalty:"));
    f.label_4->setText(QCoreApplication::translate("SeatedWindowWidget", "Number of players:"));
    f.label_3->setText(QCoreApplication::translate("SeatedWindowWidget", "Speed:"));
    f.feedingPenaltyInfo->setText(QCoreApplication::translate(
        "SeatedWindowWidget", "If you discard the winning tile, you will pay the feeding penalty."));
    f.playButton->setText(QCoreApplication::translate("SeatedWindowWidget", "Play"));
    f.leaveButton->setText(QCoreApplication::translate("SeatedWindowWidget", "Leave Table"));
}

// ti is taken by value so it can be moved into m_tableInfo once every field has been read.
// changeEvent passes m_tableInfo itself, which is copied into ti first, so the move never reads a
// moved-from member.
void SeatedWindow::onTableInfo(TableInfo ti)
{
    Form& f = *m_form;
    const ValueColumnType& value = ti.value;
    // With no TableNames, the raw name from the table info is shown.
    f.tableName->setText(m_names ? m_names->tableName(ti) : ti.name);
    f.rules->setText(ti.description());
    f.buyIn->setText(value.buyInDetailText());
    f.maxWin->setText(winAmountText(value.maxWin()));
    f.speed->setText(TableInfo::speedText(ti.speed));
    f.capacity->setText(QStringLiteral("%L1").arg(ti.capacity.seats));

    const bool placeBonus = value.hasPlaceBonus();
    // Each place bonus text gets its own line, so two texts become a two-line value beside the
    // top-aligned caption. With no bonus, the text is emptied and both caption and value are
    // hidden.
    f.placeBonus->setText(placeBonus ? value.placeBonusTexts().join(QLatin1Char('\n')) : QString());
    f.placeBonus->setVisible(placeBonus);
    f.placeBonusLabel->setVisible(placeBonus);

    const bool feedingPenalty = value.hasFeedingPenalty();
    f.feedingPenalty->setText(feedingPenalty ? value.feedingPenaltyText() : QString());
    f.feedingPenalty->setVisible(feedingPenalty);
    f.feedingPenaltyLabel->setVisible(feedingPenalty);
    // The explanatory sentence below the form appears only when a feeding penalty applies.
    f.feedingPenaltyInfo->setVisible(feedingPenalty);

    m_tableInfo = std::move(ti);
    // The flag is set only after the member holds the info, so onTableNamesUpdated and changeEvent
    // never rebuild from an empty record.
    m_hasTableInfo = true;
    // The visibility of feedingPenaltyInfo may have changed, so the wrapped heights are refitted.
    m_fitter->fit();
}

void SeatedWindow::onTableNamesUpdated()
{
    // Before any table info has arrived there is no name to look up, so a rename is ignored.
    if (!m_hasTableInfo)
        return;
    m_form->tableName->setText(m_names ? m_names->tableName(m_tableInfo) : m_tableInfo.name);
}

void SeatedWindow::startCountdown(const TimeSpan& span)
{
    // The text itself is set only when onTimerUpdate runs.
    m_countdown->start(span);
}

void SeatedWindow::stopCountdown()
{
    m_countdown->stop();
    // Resetting the count to 0 makes showCountdownText clear the warning and refit.
    m_secondsShown = 0;
    showCountdownText();
}

void SeatedWindow::onPlayButtonClicked()
{
    // The countdown's last text stays until the game window hides the window.
    m_countdown->stop();
    emit playButtonClicked();
}

void SeatedWindow::onLeaveButtonClicked()
{
    m_countdown->stop();
    emit leaveButtonClicked();
}

void SeatedWindow::onTimerUpdate(int left_ms)
{
    // Nearest whole second, a half rounding up; wide enough for the largest report.
    const qint64 seconds = (qint64(left_ms) + 500) / 1000;
    // At zero or below, the count is cleared and the window hidden. The timeout signal comes from
    // the timer itself, not from here.
    if (seconds <= 0) {
        // A stale count must not greet the player when the window is shown again.
        m_secondsShown = 0;
        showCountdownText();
        hide();
        return;
    }
    m_secondsShown = seconds;
    showCountdownText();
}

void SeatedWindow::showCountdownText()
{
    if (m_secondsShown <= 0) {
        m_form->leaveWarning->clear();
        m_fitter->fit();
        return;
    }
    // A plain count: lupdate passes over a tr() whose count is an expression.
    const int n = static_cast<int>(m_secondsShown);
    // %Ln picks the plural form and formats n for the locale, so 1 gives the singular wording.
    m_form->leaveWarning->setText(tr("You will automatically be unseated from this table in %Ln second(s)", "", n));
    m_fitter->fit();
}

// On a language change, this rebuilds the captions, the table-derived texts (only once table info
// exists) and the countdown text. The event then still goes on to MahjongDialog.
void SeatedWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        if (m_hasTableInfo)
            onTableInfo(m_tableInfo);
        showCountdownText();
    }
    MahjongDialog::changeEvent(event);
}
