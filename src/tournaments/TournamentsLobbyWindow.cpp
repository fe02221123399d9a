/*
 * Builds the tournament tab in code and shows the model through a TournamentLobbyFilter proxy, so
 * sorting and the ruleset, buy-in, capacity and free-text filters all act in the proxy while the
 * view only displays its rows. Each check box stores its state in the owned QSettings under its
 * own key and pushes its values into the filter from its stateChanged slot. When the current row
 * changes, the window looks the tournament up in the model, loads its short information page below
 * the list and emits tournamentSelected. m_pageRequested lets only the loadFinished that follows
 * such a request decide whether the page stays visible. Tournament additions and language changes
 * restart a single-shot timer, so the columns are fitted to their contents once a burst has
 * settled.
 */
#include "tournaments/TournamentsLobbyWindow.h"

#include "base/Utils.h"
#include "tournaments/TournamentLobbyFilter.h"
#include "tournaments/TournamentsLobbyModel.h"
#include "tournaments/TournamentsLog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Capacity modes of the filter: every tournament, or only those with free places.
constexpr int showAll = TournamentLobbyFilter::AcceptAll;
constexpr int onlyWithFreePlaces = TournamentLobbyFilter::AcceptIfNotHolds;

// Widths while the list is empty, before any content can size the columns.
constexpr int emptyWidths[] = { 20, 45, 100, 90, 80, 80, 60, 60 };

}

// A default-constructed QSettings takes the organization and application names set on the
// application, so those must be set before this window is built.
TournamentsLobbyWindow::TournamentsLobbyWindow(QWidget* parent, InfoPageFactory pages)
    : TournamentsLobbyWindow(std::make_unique<QSettings>(), parent, std::move(pages))
{
}

TournamentsLobbyWindow::TournamentsLobbyWindow(
    std::unique_ptr<QSettings> settings, QWidget* parent, InfoPageFactory pages)
    : QWidget(parent)
    , m_filter(new TournamentLobbyFilter(this))
    , m_settings(std::move(settings))
{
    // Must come first: every connect and loadBox below goes through widget pointers that stay null
    // until buildForm creates them.
    buildForm(pages);
    connect(m_viewAll, &QCheckBox::stateChanged, this,
        &TournamentsLobbyWindow::on_viewAllAvailableTournamentsCheckBox_stateChanged);

    // Column 1 is the start time. Setting the header indicator and sorting the proxy directly
    // orders the rows by start before the user ever clicks a header.
    m_filter->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_tree->setModel(m_filter);
    m_tree->header()->setSortIndicator(1, Qt::AscendingOrder);
    connect(m_tree, &QTreeView::activated, this, &TournamentsLobbyWindow::onTournamentActivated);
    m_filter->sort(1, Qt::AscendingOrder);
    // The view only gets its selection model from setModel, so this connect has to follow it. The
    // view's model stays m_filter for the window's whole life, because the window's setModel only
    // swaps the filter's source, so this connection stays in place.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TournamentsLobbyWindow::onCurrentTournamentChanged);

    connect(m_webView, &InfoPage::loadFinished, this, &TournamentsLobbyWindow::onLoadFinished);
    connect(m_webView, &InfoPage::linkClicked, this, &TournamentsLobbyWindow::onLinkClicked);
    // Hidden until a current tournament has a short information URL and its page loads
    // successfully.
    m_webView->hide();

    // Boxes start unchecked and report only a change, so each is connected before it is set:
    // a box that becomes checked adds its values to the filter.
    connect(m_classicRules, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onClassicRulesChanged);
    connect(m_internationalRules, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onInternationalRulesChanged);
    connect(m_riichiRules, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onRiichiRulesChanged);
    connect(m_hongKongRules, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onHongKongRulesChanged);
    loadBox(m_classicRules, "mttlobby/classic");
    loadBox(m_internationalRules, "mttlobby/international");
    loadBox(m_riichiRules, "mttlobby/riichi");
    // Shared with the table lobby: one stored Hong Kong choice for both.
    loadBox(m_hongKongRules, "lobby/hongkong");
    m_filter->setRulesFilterEnabled(true);

    connect(m_level1BuyIn, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onLevel1BuyInChanged);
    connect(m_level2BuyIn, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onLevel2BuyInChanged);
    connect(m_level3BuyIn, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onLevel3BuyInChanged);
    connect(m_noBuyIn, &QCheckBox::stateChanged, this, &TournamentsLobbyWindow::onNoBuyInChanged);
    m_filter->setBuyInFilterEnabled(true);
    loadBox(m_level1BuyIn, "mttlobby/level1buyin");
    loadBox(m_level2BuyIn, "mttlobby/level2buyin");
    loadBox(m_level3BuyIn, "mttlobby/level3buyin");
    loadBox(m_noBuyIn, "mttlobby/nobuyin");

    loadBox(m_viewAll, "mttlobby/viewallavailabletournaments");
    // Set explicitly because an unchecked stored value leaves the box in its starting state and
    // emits no stateChanged, so the slot alone would never set the mode.
    m_filter->setCapacityMode(m_viewAll->checkState() == Qt::Checked ? showAll : onlyWithFreePlaces);

    connect(m_freeTextSearch, &QLineEdit::textChanged, this, &TournamentsLobbyWindow::onFreeTextSearchChanged);
    // Each start restarts the countdown. Additions arriving 500 ms apart therefore cause one fit,
    // 2000 ms after the last of them.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(resizeDelayMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &TournamentsLobbyWindow::onResizeColumnsTimeout);
}

TournamentsLobbyWindow::~TournamentsLobbyWindow()
{
    // The view lets go of the filter before the filter goes with the children.
    m_tree->setModel(nullptr);
}

void TournamentsLobbyWindow::buildForm(const InfoPageFactory& pages)
{
    setObjectName(QStringLiteral("TournamentsLobbyView"));
    auto* layout = new QVBoxLayout(this);

    m_topFrame = new QFrame(this);
    m_topFrame->setObjectName(QStringLiteral("lobbyViewTopFrame"));
    auto* top = new QHBoxLayout(m_topFrame);
    // Each box is parented to its group and placed in one grid cell. Its label is set later by
    // retranslateForm.
    auto makeBox = [](QWidget* parent, QGridLayout* grid, const char* name, int row, int column) {
        auto* box = new QCheckBox(parent);
        box->setObjectName(QLatin1String(name));
        grid->addWidget(box, row, column);
        return box;
    };
    m_rulesGroup = new QGroupBox(m_topFrame);
    m_rulesGroup->setObjectName(QStringLiteral("rulesGroup"));
    auto* rules = new QGridLayout(m_rulesGroup);
    m_riichiRules = makeBox(m_rulesGroup, rules, "riichiRules", 0, 0);
    m_hongKongRules = makeBox(m_rulesGroup, rules, "hongKongRules", 0, 1);
    m_internationalRules = makeBox(m_rulesGroup, rules, "internationalRules", 1, 0);
    m_classicRules = makeBox(m_rulesGroup, rules, "classicRules", 1, 1);
    top->addWidget(m_rulesGroup);
    m_buyInGroup = new QGroupBox(m_topFrame);
    m_buyInGroup->setObjectName(QStringLiteral("buyInGroup"));
    auto* buyIn = new QGridLayout(m_buyInGroup);
    m_level1BuyIn = makeBox(m_buyInGroup, buyIn, "level1BuyIn", 0, 0);
    m_level2BuyIn = makeBox(m_buyInGroup, buyIn, "level2BuyIn", 0, 1);
    m_level3BuyIn = makeBox(m_buyInGroup, buyIn, "level3BuyIn", 1, 0);
    m_noBuyIn = makeBox(m_buyInGroup, buyIn, "noBuyIn", 1, 1);
    top->addWidget(m_buyInGroup);
    top->addStretch(1);
    layout->addWidget(m_topFrame);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("tournamentsLobbyTreeView"));
    m_tree->setAlternatingRowColors(false);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSortingEnabled(true);
    m_tree->setAllColumnsShowFocus(true);
    // The registered column is an icon: narrower than the style's default minimum.
    m_tree->header()->setMinimumSectionSize(emptyWidths[0]);
    // The list and the information page both have stretch 1, so they split the spare height evenly
    // while the page is visible, and the list takes all of it while the page is hidden.
    layout->addWidget(m_tree, 1);

    // With an empty factory this uses whatever default was registered through setDefaultInfoPages.
    m_webView = createInfoPage(pages, this);
    m_webView->setObjectName(QStringLiteral("webView"));
    layout->addWidget(m_webView, 1);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* bottom = new QHBoxLayout(frame);
    m_viewAll = new QCheckBox(frame);
    m_viewAll->setObjectName(QStringLiteral("viewAllAvailableTournamentsCheckBox"));
    bottom->addWidget(m_viewAll);
    bottom->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_findLabel = new QLabel(frame);
    m_findLabel->setObjectName(QStringLiteral("findLabel"));
    bottom->addWidget(m_findLabel);
    m_freeTextSearch = new QLineEdit(frame);
    m_freeTextSearch->setObjectName(QStringLiteral("freeTextSearch"));
    m_freeTextSearch->setMinimumWidth(200);
    bottom->addWidget(m_freeTextSearch);
    layout->addWidget(frame);
    layout->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));

    // Every visible text is set here, so changeEvent can call it again to switch language.
    retranslateForm();
}

void TournamentsLobbyWindow::retranslateForm()
{
    // A fixed translation context is used, so entries are looked up under "TournamentsLobbyView"
    // rather than the class name that tr() would use.
    m_rulesGroup->setTitle(QCoreApplication::translate("TournamentsLobbyView", "Rules"));
    m_riichiRules->setText(QCoreApplication::translate("TournamentsLobbyView", "Riichi"));
    m_hongKongRules->setText(QCoreApplication::translate("TournamentsLobbyView", "Hong Kong"));
    m_internationalRules->setText(QCoreApplication::translate("TournamentsLobbyView", "MCR"));
    m_classicRules->setText(QCoreApplication::translate("TournamentsLobbyView", "Classic"));
    m_buyInGroup->setTitle(QCoreApplication::translate("TournamentsLobbyView", "Buy-in"));
    m_level1BuyIn->setText(QCoreApplication::translate("TournamentsLobbyView", "$0-$10"));
    m_level2BuyIn->setText(QCoreApplication::translate("TournamentsLobbyView", "$11-$50"));
    m_level3BuyIn->setText(QCoreApplication::translate("TournamentsLobbyView", "$51-"));
    m_noBuyIn->setText(QCoreApplication::translate("TournamentsLobbyView", "Practice"));
    m_viewAll->setText(QCoreApplication::translate("TournamentsLobbyView", "View all available tournaments"));
    m_findLabel->setText(QCoreApplication::translate("TournamentsLobbyView", "Find:"));
}

void TournamentsLobbyWindow::loadBox(QCheckBox* box, const char* key)
{
    box->setCheckState(Utils::settingsCheckState(*m_settings, key, true));
}

void TournamentsLobbyWindow::setModel(TournamentsLobbyModel* model)
{
    // Only tournamentAdded is connected directly to the model; rows reach the view through the
    // filter.
    if (m_model)
        disconnect(m_model, &TournamentsLobbyModel::tournamentAdded, this, &TournamentsLobbyWindow::onTournamentAdded);
    m_model = model;
    if (m_model)
        connect(m_model, &TournamentsLobbyModel::tournamentAdded, this, &TournamentsLobbyWindow::onTournamentAdded);
    m_filter->setSourceModel(model);
    // A filled model is fitted to its contents at once. An empty one gets fixed widths, for
    // example 20 px for the registered icon and 45 px for the start column.
    if (m_model && m_model->rowCount() > 0) {
        fitColumns();
    } else {
        for (int column = 0; column < int(std::size(emptyWidths)); ++column)
            m_tree->header()->resizeSection(column, emptyWidths[column]);
    }
}

void TournamentsLobbyWindow::fitColumns()
{
    // A cell fitted to the pixel loses its last glyph wherever the font draws past the
    // glyph's advance (the ")" of the Hong Kong rules in Japanese): a character to spare.
    QHeaderView* header = m_tree->header();
    header->resizeSections(QHeaderView::ResizeToContents);
    // With an average character width of 7 px, a Name column fitted to 130 px ends up 137 px wide.
    const int room = m_tree->fontMetrics().averageCharWidth();
    // Column 0 holds the registered mark, no text.
    for (int column = 1; column < header->count(); ++column)
        header->resizeSection(column, header->sectionSize(column) + room);
}

// Reads Qt::UserRole through the filter from whichever cell the index names. A missing value or
// one that does not convert to int gives -1, as does a view without a model.
qint32 TournamentsLobbyWindow::tournamentIdAt(const QModelIndex& index) const
{
    if (!m_tree->model() || !index.isValid())
        return -1;
    bool ok = false;
    const qint32 id = index.data(Qt::UserRole).toInt(&ok);
    return ok ? id : -1;
}

void TournamentsLobbyWindow::onCurrentTournamentChanged(const QModelIndex& current)
{
    const qint32 id = tournamentIdAt(current);
    // A cleared current index gives -1 and leaves the previous page as it was.
    if (id == -1)
        return;
    const std::optional<TournamentInfo> info = m_model ? m_model->tournamentInfo(id) : std::nullopt;
    // The model may be gone, since m_model is a QPointer, or the tournament may already have been
    // removed. Either way the page is left untouched.
    if (!info) {
        qCWarning(lcTournaments) << "no tournament info for tmntId = " << id;
        return;
    }
    // Halts any page still loading for the previous tournament before the view is cleared or
    // pointed elsewhere.
    m_webView->stop();
    const QUrl url = info->shortInfoUrl;
    // With no URL the page is hidden and blanked, and the flag is lowered so no later load can
    // show it again.
    if (url.isEmpty()) {
        m_webView->hide();
        m_pageRequested = false;
        m_webView->clear();
    } else {
        qCDebug(lcTournaments) << "showing" << url;
        m_webView->setTransparent();
        m_webView->clear();
        m_webView->show();
        // Marks that the next finished load decides whether the page stays shown.
        m_pageRequested = true;
        m_webView->load(url);
    }
    // Emitted whether or not the tournament has a page.
    emit tournamentSelected(id);
}

void TournamentsLobbyWindow::onLoadFinished(bool ok)
{
    // Loads the window did not ask for (the blank first page, a cleared one) do not count.
    if (!m_pageRequested)
        return;
    // Lowered at once, so navigation inside the page cannot hide or re-show it until the next
    // request.
    m_pageRequested = false;
    if (!ok) {
        m_webView->hide();
        return;
    }
    m_webView->setTransparent();
    m_webView->show();
    // The page now takes part of the height: keep the current row in sight.
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid())
        m_tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void TournamentsLobbyWindow::onTournamentActivated(const QModelIndex& index)
{
    // The emitted id is -1 when the activated cell carries none.
    if (index.isValid())
        emit tournamentActivated(tournamentIdAt(index));
}

void TournamentsLobbyWindow::onLinkClicked(const QUrl& url)
{
    // Only external links clicked inside the page arrive here; they are passed on as text.
    emit launchBrowser(url.toString());
}

void TournamentsLobbyWindow::onTournamentAdded(const TournamentInfo&)
{
    // A burst of additions leads to one resize after the last of them.
    m_resizeTimer.start();
}

void TournamentsLobbyWindow::onResizeColumnsTimeout()
{
    fitColumns();
}

void TournamentsLobbyWindow::showTournament(qint32 persistentId)
{
    if (!m_model)
        return;
    const qint32 id = m_model->tournamentIdForPersistentId(persistentId);
    // Both -1 (no tournament has this persistent id) and zero are treated as unknown.
    if (id <= 0)
        return;
    // indexOf gives column 0 of the source row. The mapping is invalid when the filter hides the
    // tournament, in which case nothing is selected, but the tournament is still announced.
    const QModelIndex shown = m_filter->mapFromSource(m_model->indexOf(id));
    if (shown.isValid()) {
        m_tree->selectionModel()->setCurrentIndex(
            shown, QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    }
    emit tournamentSelected(id);
}

void TournamentsLobbyWindow::rulesBoxChanged(const char* key, int state, std::initializer_list<int> gameTypes)
{
    // Any state other than Checked, partially checked included, stores false and removes the
    // rulesets.
    m_settings->setValue(QLatin1String(key), state == Qt::Checked);
    for (int gameType : gameTypes) {
        if (state == Qt::Checked)
            m_filter->addRuleset(gameType);
        else
            m_filter->removeRuleset(gameType);
    }
}

void TournamentsLobbyWindow::buyInBoxChanged(const char* key, int state, int level)
{
    m_settings->setValue(QLatin1String(key), state == Qt::Checked);
    if (state == Qt::Checked)
        m_filter->addBuyInLevel(level);
    else
        m_filter->removeBuyInLevel(level);
}

void TournamentsLobbyWindow::onClassicRulesChanged(int state)
{
    rulesBoxChanged("mttlobby/classic", state, { 0 });
}

void TournamentsLobbyWindow::onInternationalRulesChanged(int state)
{
    rulesBoxChanged("mttlobby/international", state, { 1 });
}

void TournamentsLobbyWindow::onRiichiRulesChanged(int state)
{
    // One box can stand for several rulesets: this box adds or removes 2, 3 and 4 together.
    rulesBoxChanged("mttlobby/riichi", state, { 2, 3, 4 });
}

void TournamentsLobbyWindow::onHongKongRulesChanged(int state)
{
    rulesBoxChanged("lobby/hongkong", state, { 5 });
}

void TournamentsLobbyWindow::onLevel1BuyInChanged(int state)
{
    buyInBoxChanged("mttlobby/level1buyin", state, 1);
}

void TournamentsLobbyWindow::onLevel2BuyInChanged(int state)
{
    buyInBoxChanged("mttlobby/level2buyin", state, 2);
}

void TournamentsLobbyWindow::onLevel3BuyInChanged(int state)
{
    buyInBoxChanged("mttlobby/level3buyin", state, 3);
}

void TournamentsLobbyWindow::onNoBuyInChanged(int state)
{
    // Practice maps to level 0, and the three priced boxes map to levels 1 to 3.
    buyInBoxChanged("mttlobby/nobuyin", state, 0);
}

void TournamentsLobbyWindow::on_viewAllAvailableTournamentsCheckBox_stateChanged(int state)
{
    m_settings->setValue(QStringLiteral("mttlobby/viewallavailabletournaments"), state == Qt::Checked);
    // A partially checked state stores false but leaves the capacity mode as it was.
    if (state == Qt::Checked)
        m_filter->setCapacityMode(showAll);
    else if (state == Qt::Unchecked)
        m_filter->setCapacityMode(onlyWithFreePlaces);
}

void TournamentsLobbyWindow::onFreeTextSearchChanged(const QString& text)
{
    // The filter is updated on every keystroke, not only when editing finishes.
    m_filter->setFreeText(text);
}

void TournamentsLobbyWindow::changeEvent(QEvent* event)
{
    // Skipped while m_tree is still null, which is before buildForm has created the widgets that
    // retranslateForm touches.
    if (event->type() == QEvent::LanguageChange && m_tree) {
        retranslateForm();
        if (m_model) {
            m_model->retranslate();
            // Translated headers change the column widths, so the columns are fitted again after
            // the usual delay.
            m_resizeTimer.start();
        }
    }
    QWidget::changeEvent(event);
}
