#pragma once

// The lobby of the stand-in game server: tables under all six rulesets, two tournaments,
// the service answers a client asks for after its login, and seats that are taken and
// freed every few seconds.

#include "net/MessageBuffer.h"
#include "server/ParamList.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fakeserver {

struct DemoTable {
    std::int32_t id = 0;
    std::string address; // "101/Regular/Classic/Low": lobby root first
    std::string name;
    std::int16_t seats = 4;
    std::int16_t seated = 0;
    std::int16_t bots = 0; // seated computer players; they stay
    styx::param_list params;
    std::string englishName; // localized names; "{tableId}" is the server's placeholder
    std::string germanName;
};

class DemoLobby : public QObject {
    Q_OBJECT

public:
    // Sends a frame to the client at any time.
    using Push = std::function<void(const message_t& frame)>;

    explicit DemoLobby(QObject* parent = nullptr);

    // The answer to one received message (class id and fields); empty when the message
    // is nothing the lobby answers.
    std::vector<message_t> answer(const message_t& received);

    // Seat changes go out through push every interval while a client is subscribed.
    void setPush(Push push) { m_push = std::move(push); }
    void startSeatChanges(int intervalMs);
    void stopSeatChanges();
    // Forgets the client's subscriptions (the connection is gone).
    void reset();

    const std::vector<DemoTable>& tables() const { return m_tables; }
    // The tables under a lobby path ("101/Regular" covers "101/Regular/...").
    std::vector<const DemoTable*> tablesUnder(const std::string& path) const;
    // The lobby path as the localization service writes it: "/Regular/Classic/Low/".
    static std::string serverPath(const std::string& address);

private:
    std::vector<message_t> answerService(std::int32_t seq, const std::string& serviceId, const message_t& inner);
    std::vector<message_t> answerLocalService(std::int32_t seq, const message_t& inner);
    void changeASeat();
    bool subscribed(const DemoTable& table) const;

    std::vector<DemoTable> m_tables;
    std::set<std::string> m_subscriptions;
    Push m_push;
    QTimer m_seatTimer;
    std::mt19937 m_random { 8 };
    std::int64_t m_balanceCounter = 0;
};

}
