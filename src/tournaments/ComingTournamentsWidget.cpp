/*
 * Builds the upcoming-tournaments box and keeps its rows in step with a tournaments lobby model.
 * Each added, updated or removed tournament calls refresh(), which recomputes the list with
 * upcoming() and rebuilds every row only when the sequence of ids differs from the one shown. An
 * update first changes an existing row's register button if its registered flag changed. Each row
 * owns its frame through FrameDeleter, so clearing m_rows hides the old frames and deletes them
 * later. Register clicks open the join dialog through the controller, or go out as
 * unregisterTournament for a registered row.
 */
#include "tournaments/ComingTournamentsWidget.h"

#include "tournaments/TournamentDialogOpener.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "ui/ULabel.h"
#include "ui/UPushButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

void ComingTournamentsWidget::FrameDeleter::operator()(QFrame* frame) const
{
    // A click on one of the row's own buttons may be on the stack.
    frame->hide();
    // The frame disappears from view now, while deletion waits for the event loop.
    frame->deleteLater();
}

ComingTournamentsWidget::ComingTournamentsWidget(QWidget* parent)
    : QFrame(parent)
{
    buildForm();
}

ComingTournamentsWidget::~ComingTournamentsWidget() = default;

void ComingTournamentsWidget::buildForm()
{
    setObjectName(QStringLiteral("ComingTournamentsWidget"));
    // With a fixed vertical policy the box keeps its size hint's height, and never less than 80.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(80);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("comingTournamentsHeader"));
    header->setFrameShape(QFrame::NoFrame);
    header->setFrameShadow(QFrame::Raised);
    auto* headerLayout = new QHBoxLayout(header);
    m_headerLabel = new ULabel(header);
    m_headerLabel->setObjectName(QStringLiteral("comingTournamentsHeaderLabel"));
    headerLayout->addWidget(m_headerLabel);
    layout->addWidget(header);

    auto* middle = new QFrame(this);
    middle->setObjectName(QStringLiteral("comingTournamentsMiddle"));
    auto* vboxLayout1 = new QVBoxLayout(middle);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    // Rows go into this grid, one per grid row in column 0; the expanding spacer added below keeps
    // them at the top of the middle frame.
    m_tournamentListLayout = new QGridLayout;
    m_tournamentListLayout->setObjectName(QStringLiteral("tournamentListLayout"));
    m_tournamentListLayout->setSpacing(0);
    m_tournamentListLayout->setContentsMargins(6, 6, 6, 6);
    vboxLayout1->addLayout(m_tournamentListLayout);
    vboxLayout1->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(middle);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("comingTournamentsBottom"));
    layout->addWidget(bottom);

    // Set again in changeEvent on every language change.
    m_headerLabel->setText(tr("Upcoming tournaments"));
}

void ComingTournamentsWidget::setModel(TournamentsLobbyModel* model)
{
    // Setting the same model again does nothing, not even a refresh.
    if (model == m_model)
        return;
    // Every connection from the old model to this widget is cut, so its signals stop reaching the
    // box.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &TournamentsLobbyModel::tournamentAdded, this, &ComingTournamentsWidget::onTournamentAdded);
        connect(
            m_model, &TournamentsLobbyModel::tournamentUpdated, this, &ComingTournamentsWidget::onTournamentUpdated);
        connect(
            m_model, &TournamentsLobbyModel::tournamentRemoved, this, &ComingTournamentsWidget::onTournamentRemoved);
    }
    // Also runs for a null model, which empties the box.
    refresh();
}

QList<qint32> ComingTournamentsWidget::shownIds() const
{
    QList<qint32> ids;
    for (const TournamentInfo& info : m_shown)
        ids << info.id;
    return ids;
}

QList<TournamentInfo> ComingTournamentsWidget::upcoming(const TournamentsLobbyModel& model, int limit)
{
    QList<TournamentInfo> open;
    // Only tournaments the model has a record for and whose status is Open are kept.
    for (qint32 id : model.tournamentIds()) {
        if (const std::optional<TournamentInfo> info = model.tournamentInfo(id);
            info && info->status == TournamentInfo::Open)
            open << *info;
    }
    // Registrations closing together are ordered by id, so the box does not reshuffle.
    std::sort(open.begin(), open.end(), [](const TournamentInfo& a, const TournamentInfo& b) {
        // Example: closing at t=2 with id 7, t=2 with id 3 and t=1 with id 9 gives the order 9, 3,
        // 7.
        if (a.closeRegister != b.closeRegister)
            return a.closeRegister < b.closeRegister;
        return a.id < b.id;
    });
    // A negative limit always fails this test and resizes to 0. With five open tournaments and
    // limit 3, the first three are kept.
    if (open.size() > limit)
        open.resize(std::max(limit, 0));
    return open;
}

void ComingTournamentsWidget::refresh()
{
    const QList<TournamentInfo> next = m_model ? upcoming(*m_model, m_rowLimit) : QList<TournamentInfo>();
    // Only ids and their order are compared, so a new name or close time for a shown tournament
    // does not rebuild its row.
    const bool same = next.size() == m_shown.size()
        && std::equal(next.begin(), next.end(), m_shown.begin(),
            [](const TournamentInfo& a, const TournamentInfo& b) { return a.id == b.id; });
    if (same)
        return;
    m_shown = next;
    // Destroying the old Rows hands their frames to FrameDeleter, so a click handler of an old
    // button can still return safely.
    m_rows.clear();
    int position = 0;
    for (const TournamentInfo& info : m_shown) {
        Row row = makeRow(info);
        m_tournamentListLayout->addWidget(row.frame.get(), position++, 0);
        // Not left to the layout, which shows new children only later.
        row.frame->show();
        // Keyed by id for clicks and updates; the display order lives in m_shown.
        m_rows.emplace(info.id, std::move(row));
    }
    for (auto& [id, row] : m_rows)
        setButtonTexts(row);
}

ComingTournamentsWidget::Row ComingTournamentsWidget::makeRow(const TournamentInfo& info)
{
    Row row;
    // Starts from the tournament's flag; onTournamentUpdated keeps it in step afterwards.
    row.registered = info.flag;
    // The widget is the parent, but the Row's unique_ptr decides when the frame goes.
    row.frame.reset(new QFrame(this));
    auto* rowLayout = new QHBoxLayout(row.frame.get());
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* name = new ULabel(row.frame.get());
    name->setObjectName(QStringLiteral("nameLabel"));
    name->setTextFormat(Qt::PlainText);
    name->setElideMode(Qt::ElideRight);
    name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    name->setText(info.name);
    rowLayout->addWidget(name);

    auto* buttons = new QWidget(row.frame.get());
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row.joinLeaveButton = new UPushButton(buttons);
    row.joinLeaveButton->setObjectName(QStringLiteral("joinLeaveButton"));
    row.joinLeaveButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row.joinLeaveButton->setId(info.id);
    buttonsLayout->addWidget(row.joinLeaveButton);
    buttonsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row.infoButton = new UPushButton(buttons);
    row.infoButton->setObjectName(QStringLiteral("infoButton"));
    row.infoButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row.infoButton->setId(info.id);
    buttonsLayout->addWidget(row.infoButton);
    rowLayout->addWidget(buttons);

    connect(row.joinLeaveButton, &UPushButton::clicked, this, &ComingTournamentsWidget::onJoinLeaveButtonClicked);
    connect(row.infoButton, &UPushButton::clicked, this, &ComingTournamentsWidget::onInfoButtonClicked);
    return row;
}

void ComingTournamentsWidget::setButtonTexts(Row& row)
{
    // As wide as the wider of its two texts, so the buttons of all rows line up.
    UPushButton* button = row.joinLeaveButton;
    // Polished first so the style's font and margins are in the size hints measured below.
    button->ensurePolished();
    int width = 0;
    // Example: if Register needs 70 px and Unregister 90 px, the minimum width is 90 whichever
    // text is shown.
    for (const QString& text : { tr("Register"), tr("Unregister") }) {
        button->setText(text);
        width = std::max(width, button->sizeHint().width());
    }
    button->setMinimumWidth(width);
    button->setText(row.registered ? tr("Unregister") : tr("Register"));
    row.infoButton->setText(tr("Info"));
}

void ComingTournamentsWidget::onTournamentAdded(const TournamentInfo&)
{
    refresh();
}

void ComingTournamentsWidget::onTournamentUpdated(const TournamentInfo& ti)
{
    // Changes the text in place only when the flag changed. The refresh that follows may still
    // rebuild every row, and new rows take the flag from the model.
    if (auto it = m_rows.find(ti.id); it != m_rows.end() && it->second.registered != ti.flag) {
        it->second.registered = ti.flag;
        setButtonTexts(it->second);
    }
    refresh();
}

void ComingTournamentsWidget::onTournamentRemoved(qint32)
{
    refresh();
}

void ComingTournamentsWidget::onJoinLeaveButtonClicked(qint32 tournamentId)
{
    const auto it = m_rows.find(tournamentId);
    // A click for an id no longer in the map is ignored.
    if (it == m_rows.end())
        return;
    // Unregistering goes out as a signal with no dialog; registering opens the join dialog, but
    // only if a controller is set.
    if (it->second.registered)
        emit unregisterTournament(tournamentId);
    else if (m_controller)
        m_controller->createJoinTournamentDialog(tournamentId);
}

void ComingTournamentsWidget::onInfoButtonClicked(qint32 tournamentId)
{
    // Without a controller, Info does nothing.
    if (m_controller)
        m_controller->createTournamentDetailDialog(tournamentId);
}

void ComingTournamentsWidget::changeEvent(QEvent* event)
{
    // Retranslates the header and every row's buttons, measuring the register widths again for the
    // new texts.
    if (event->type() == QEvent::LanguageChange && m_headerLabel) {
        m_headerLabel->setText(tr("Upcoming tournaments"));
        for (auto& [id, row] : m_rows)
            setButtonTexts(row);
    }
    QFrame::changeEvent(event);
}
