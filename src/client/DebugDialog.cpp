/*
 * Builds a developer window with a ping readout and graph, network rates and a style-sheet path.
 * GraphWidget keeps a copy of the samples and their maximum, and turns them into line segments
 * each time it paints. DebugDialog creates its widgets in code, forwards the reload button to its
 * loadStyleSheet signal, and subscribes to the server clock's ping updates once that clock exists.
 * Each ping enters a window of at most MaxPingSamples, and the minimum, maximum and mean are
 * recomputed from the whole window. After setConnectionManager, a timer turns byte-counter
 * differences into rates every RateIntervalMs.
 */
#include "client/DebugDialog.h"

#include "account/ServerTime.h"
#include "server/ConnectionManager.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

GraphWidget::GraphWidget(QWidget* parent)
    : QFrame(parent)
{
}

void GraphWidget::setSamples(const std::deque<int>& samples)
{
    // A contiguous copy, so graphLines and samples() can work on a vector instead of the deque.
    m_samples.assign(samples.begin(), samples.end());
    // An empty window stores 0, which graphLines treats as having no scale.
    m_max = m_samples.empty() ? 0 : *std::max_element(m_samples.begin(), m_samples.end());
    update();
}

QList<QLineF> GraphWidget::graphLines(const std::vector<int>& samples, int maximum, const QSizeF& size)
{
    QList<QLineF> lines;
    const std::size_t n = samples.size();
    // One sample has no partner to join, so no segment is drawn for it.
    if (n < 2)
        return lines;
    const double w = size.width();
    const double h = size.height();
    const double max = maximum;
    // Dividing by a zero (or negative) maximum would put every point at infinity.
    const auto y = [&](int sample) { return max > 0 ? (max - sample) * h / max : h; };
    // There are n-1 gaps across the width; with n = 10 and w = 90, sample i sits at x = 10·i.
    const double last = double(n - 1);
    for (std::size_t i = 1; i < n; ++i) {
        // Example with h = 100 and max = 50: sample 50 maps to y = 0 (the top) and sample 25 maps
        // to y = 50.
        lines << QLineF(w * double(i - 1) / last, y(samples[i - 1]), w * double(i) / last, y(samples[i]));
    }
    return lines;
}

void GraphWidget::paintEvent(QPaintEvent* event)
{
    // The frame is painted first, so the lines are drawn on top of it.
    QFrame::paintEvent(event);
    // The segments are rebuilt from the current size on every paint, so resizing rescales the
    // graph.
    const QList<QLineF> lines = graphLines(m_samples, m_max, QSizeF(width(), height()));
    if (lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawLines(lines);
}

// Holds only the widgets the dialog writes to later; the group boxes and layouts are reached only
// through their Qt parents.
struct DebugDialog::Form {
    QLabel* ping = nullptr;
    GraphWidget* pingGraph = nullptr;
    QLabel* rx = nullptr;
    QLabel* tx = nullptr;
    QLabel* cssPath = nullptr;
    QPushButton* reloadCss = nullptr;

    void setupUi(DebugDialog* dialog);
};

void DebugDialog::Form::setupUi(DebugDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("DebugDialog"));
    dialog->resize(364, 610);
    auto* verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto* pingBox = new QGroupBox(dialog);
    pingBox->setObjectName(QStringLiteral("groupBox_2"));
    auto* pingLayout = new QVBoxLayout(pingBox);
    pingLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    ping = new QLabel(pingBox);
    ping->setObjectName(QStringLiteral("ping"));
    pingLayout->addWidget(ping);
    pingGraph = new GraphWidget(pingBox);
    pingGraph->setObjectName(QStringLiteral("pingGraph"));
    // Without a minimum height, the layout could squeeze the graph flat between the labels.
    pingGraph->setMinimumHeight(100);
    pingLayout->addWidget(pingGraph);
    verticalLayout->addWidget(pingBox);

    auto* networkBox = new QGroupBox(dialog);
    networkBox->setObjectName(QStringLiteral("groupBox_3"));
    auto* networkLayout = new QVBoxLayout(networkBox);
    networkLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* game = new QLabel(networkBox);
    game->setObjectName(QStringLiteral("label"));
    networkLayout->addWidget(game);
    auto* ratesLayout = new QHBoxLayout;
    ratesLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    rx = new QLabel(networkBox);
    rx->setObjectName(QStringLiteral("rx"));
    ratesLayout->addWidget(rx);
    tx = new QLabel(networkBox);
    tx->setObjectName(QStringLiteral("tx"));
    ratesLayout->addWidget(tx);
    networkLayout->addLayout(ratesLayout);
    verticalLayout->addWidget(networkBox);

    auto* cssBox = new QGroupBox(dialog);
    cssBox->setObjectName(QStringLiteral("groupBox"));
    auto* cssLayout = new QHBoxLayout(cssBox);
    cssLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    cssPath = new QLabel(cssBox);
    cssPath->setObjectName(QStringLiteral("cssPath"));
    cssPath->setMinimumHeight(100);
    cssPath->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    cssPath->setWordWrap(true);
    // Selectable, so the path can be copied out of the window.
    cssPath->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    cssLayout->addWidget(cssPath);
    verticalLayout->addWidget(cssBox);

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The expanding spacer pushes the reload button to the right edge.
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    reloadCss = new QPushButton(dialog);
    reloadCss->setObjectName(QStringLiteral("reloadCss"));
    buttonLayout->addWidget(reloadCss);
    verticalLayout->addLayout(buttonLayout);

    // The texts are translated once, while the window is being built.
    dialog->setWindowTitle(DebugDialog::tr("Debug info"));
    pingBox->setTitle(DebugDialog::tr("Ping"));
    networkBox->setTitle(DebugDialog::tr("Network"));
    game->setText(DebugDialog::tr("Game:"));
    cssBox->setTitle(DebugDialog::tr("Css"));
    reloadCss->setText(DebugDialog::tr("Reload css"));
}

DebugDialog::DebugDialog(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<Form>())
{
    // Must run before the connect below, because reloadCss stays null until setupUi creates it.
    m_form->setupUi(this);
    // The dialog does no reloading itself; a click is only passed on through the signal.
    connect(m_form->reloadCss, &QPushButton::clicked, this, &DebugDialog::loadStyleSheet);
    // The application object makes this window before the program installs its clock.
    ServerTime::whenInstalled(this, [this](ServerTime* serverTime) {
        // UniqueConnection stops a repeated callback for the same clock from adding a second
        // connection, which would enter each ping twice.
        connect(serverTime, &ServerTime::updatedPing, this, &DebugDialog::onUpdatedPing, Qt::UniqueConnection);
    });
}

DebugDialog::~DebugDialog() = default;

void DebugDialog::setConnectionManager(ConnectionManager* connectionManager)
{
    // A null manager is accepted; the timer still runs, but readNetworkStats returns early.
    m_connectionManager = connectionManager;
    if (connectionManager) {
        // Takes a baseline so the first reading shows traffic since this call, not the total since
        // the connection opened.
        const Connection& connection = connectionManager->connection();
        m_lastReceived = qint64(connection.bytesReceived());
        m_lastSent = qint64(connection.bytesSent());
    }
    // One timer for every connection: a second one would read the counters at its own ticks
    // and show rates over a fraction of the period it divides by.
    if (!m_rateTimer) {
        m_rateTimer = new QTimer(this);
        m_rateTimer->setObjectName(QStringLiteral("rateTimer"));
        connect(m_rateTimer, &QTimer::timeout, this, &DebugDialog::readNetworkStats);
    }
    // start() on a running timer restarts it, so the first rate after a new manager covers a full
    // interval.
    m_rateTimer->start(RateIntervalMs);
}

ConnectionManager* DebugDialog::connectionManager() const
{
    return m_connectionManager;
}

void DebugDialog::setCssPath(const QString& path)
{
    m_form->cssPath->setText(path);
}

QString DebugDialog::cssPath() const
{
    return m_form->cssPath->text();
}

void DebugDialog::readNetworkStats()
{
    // The QPointer reads as null once the manager is destroyed.
    if (!m_connectionManager)
        return;
    const Connection& connection = m_connectionManager->connection();
    const auto rx = qint64(connection.bytesReceived());
    const auto tx = qint64(connection.bytesSent());
    constexpr double seconds = RateIntervalMs / 1000.0;
    // With seconds = 5.0, a counter that grew by 12000 bytes gives 2400 b/s; the 'g' format with
    // precision -1 prints the shortest exact form.
    m_form->rx->setText(tr("rx: %1 b/s").arg(double(rx - m_lastReceived) / seconds, 0, 'g', -1));
    m_form->tx->setText(tr("tx: %1 b/s").arg(double(tx - m_lastSent) / seconds, 0, 'g', -1));
    m_lastReceived = rx;
    m_lastSent = tx;
}

void DebugDialog::onUpdatedPing()
{
    if (const ServerTime* serverTime = ServerTime::instance())
        addPingSample(serverTime->lastPing());
}

void DebugDialog::addPingSample(int pingMs)
{
    // Drops the oldest samples first, so the window holds at most MaxPingSamples once the new one
    // is added.
    while (m_pingSamples.size() >= std::size_t(MaxPingSamples))
        m_pingSamples.pop_front();
    m_pingSamples.push_back(pingMs);

    // The maximum starts at the most negative finite double, not at numeric_limits::min(), which
    // is the smallest positive value.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    double sum = 0;
    for (int sample : m_pingSamples) {
        minimum = std::min(minimum, double(sample));
        maximum = std::max(maximum, double(sample));
        sum += sample;
    }
    // The deque holds at least the sample just pushed, so this never divides by zero. For example,
    // samples 40, 60 and 50 give min 40, max 60 and mean 50.
    const double mean = sum / double(m_pingSamples.size());
    m_form->ping->setText(tr("%1ms (min %2, max %3, mean %4)")
                              .arg(pingMs)
                              .arg(minimum, 0, 'g', -1)
                              .arg(maximum, 0, 'g', -1)
                              .arg(mean, 0, 'g', -1));
    // The graph receives the whole window and works out its own maximum.
    m_form->pingGraph->setSamples(m_pingSamples);
}
