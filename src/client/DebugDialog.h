#pragma once

#include <QFrame>
#include <QLineF>
#include <QList>
#include <QPointer>
#include <QSizeF>

#include <deque>
#include <memory>
#include <vector>

class ConnectionManager;
class QTimer;

// A line graph of the recent ping samples: the oldest at the left edge, the newest at the
// right, the largest touching the top and 0 on the bottom edge.
class GraphWidget : public QFrame {
    Q_OBJECT
public:
    explicit GraphWidget(QWidget* parent = nullptr);

    void setSamples(const std::deque<int>& samples);
    const std::vector<int>& samples() const { return m_samples; }
    int maximum() const { return m_max; }

    // The segments painted for these samples in an area of the given size. A window without
    // a positive sample has no scale; it lies flat on the bottom edge.
    static QList<QLineF> graphLines(const std::vector<int>& samples, int maximum, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_samples;
    int m_max = 0;
};

// Developer window opened by "-d"/"--debug": round trip of the server-time queries, the game
// connection's traffic, and the style-sheet path of the widget under the mouse.
class DebugDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int MaxPingSamples = 10;
    static constexpr int RateIntervalMs = 5000;

    explicit DebugDialog(QWidget* parent = nullptr);
    ~DebugDialog() override;
    DebugDialog(const DebugDialog&) = delete;
    DebugDialog& operator=(const DebugDialog&) = delete;

    // Starts (or, after a reconnection, restarts) the traffic readings of this manager's
    // connection. Every call reuses the one rate timer.
    void setConnectionManager(ConnectionManager* connectionManager);
    ConnectionManager* connectionManager() const;

    void setCssPath(const QString& path);
    QString cssPath() const;

    // Enters one round trip in milliseconds; onUpdatedPing takes it from the server time.
    void addPingSample(int pingMs);
    const std::deque<int>& pingSamples() const { return m_pingSamples; }

signals:
    void loadStyleSheet();

public slots:
    void onUpdatedPing();
    void readNetworkStats();

private:
    struct Form;

    std::deque<int> m_pingSamples;
    std::unique_ptr<Form> m_form;
    // Not owned; a manager that goes away stops the readings rather than leaving a dangling
    // pointer for the next tick.
    QPointer<ConnectionManager> m_connectionManager;
    qint64 m_lastReceived = 0;
    qint64 m_lastSent = 0;
    QTimer* m_rateTimer = nullptr; // child, made by the first setConnectionManager
};
